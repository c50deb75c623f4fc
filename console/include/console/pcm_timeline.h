// A sound queue timed by a clock instead of a sound card: samples queued are
// heard at kPcmRate from the moment they reach the head of the queue, and
// those heard are handed on (to a WAV file, to a test's record) in order.
// Time only counts while something is queued, so a pause adds nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

namespace con {

class PcmTimeline {
  public:
    using Heard = std::function<void(const std::int16_t* samples, std::size_t count)>;
    explicit PcmTimeline(Heard heard = {}) : heard_(std::move(heard)) {}

    // "now" is any clock in seconds that never goes back.
    void queue(const std::int16_t* samples, std::size_t count, double now);
    std::size_t queued(double now);
    // What is not heard yet is dropped.
    void clear(double now);
    // Everything queued is heard at once (the end of a run).
    void finish();

  private:
    void advance(double now);
    void hear(std::size_t count);

    Heard heard_;
    std::deque<std::int16_t> pending_;
    double since_ = 0;  // the clock when the head of the queue started
    double owed_ = 0;   // fraction of a sample carried to the next advance
};

}  // namespace con
