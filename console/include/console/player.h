// A recording played in the background through the machine's sound queue,
// like a tape recorder with a counter: play and pause, wind back or on,
// replay a span and stop, and three speeds at the same pitch. It never
// blocks: the program calls pump() whenever it waits for a key (each clock
// tick), and the player keeps a fraction of a second queued ahead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "console/platform.h"
#include "console/recording.h"

namespace con {

class Player {
  public:
    // The speeds that next_speed() goes through, in order.
    static constexpr double kSpeeds[] = {1.0, 0.75, 0.5};

    // codec stretches the slower speeds; without one the player keeps to 1.
    Player(Platform& output, const Recording& recording, AudioCodec* codec);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Keeps the queue fed; stops at the end of the span being played.
    void pump();

    // Play from the position to the end (from the start once at the end),
    // or pause where it is.
    void play_or_pause();
    // Play from one time to another, then stop there (seconds).
    void play_span(double from, double to);
    // Wind back (negative) or on by this many seconds, playing or not.
    void skip(double seconds);
    // Back to the start, playing or not.
    void rewind();
    // The next speed of kSpeeds; a playing recording goes on at it.
    void next_speed();

    bool playing() const { return playing_; }
    double speed() const { return speed_; }
    double position();  // seconds from the start, as heard
    double length() const { return recording_.seconds(); }
    bool audible() { return output_.pcm_audible(); }

  private:
    std::size_t position_samples();
    void start(std::size_t from, std::size_t to);
    void halt();
    std::size_t produce(std::int16_t* out, std::size_t max);

    Platform& output_;
    const Recording& recording_;
    AudioCodec* codec_;
    double speed_ = 1.0;
    bool playing_ = false;
    std::size_t at_ = 0;    // position while not playing (samples of the recording)
    std::size_t stop_ = 0;  // where the span being played ends

    // The span being played: its start, the output it makes (its length at
    // the speed), what was queued of it and what was fed to the stretcher.
    std::size_t span_start_ = 0;
    std::size_t span_output_ = 0;
    std::size_t sent_ = 0;
    std::size_t fed_ = 0;
    bool flushed_ = false;
    std::unique_ptr<Stretcher> stretcher_;
    std::vector<std::int16_t> piece_;  // one piece on its way to the sound queue
};

}  // namespace con
