// The speaker of the terminal backend: melodies as square waves, played in
// the background on the sound device (SDL2's audio queue, the library loaded
// when the first sound plays), or written to a WAV file, or not at all; and
// recorded sound the same ways, on the same queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/pcm_timeline.h"
#include "console/platform.h"
#include "settings.h"

namespace con::terminal {

constexpr int kSampleRate = 44100;

// The samples of the notes as square waves (16-bit mono at kSampleRate).
// Each note lasts exactly its length; its last 8 ms (a quarter of a note
// shorter than 32 ms) are silent so that repeated notes stay apart.
std::vector<std::int16_t> render_square_wave(const std::vector<Note>& notes);

// The sound device for a stream of 16-bit samples (interleaved when there are
// two channels), played in the background. It opens on the first open() or
// queue(); without a device or without SDL2 it stays closed for good, and
// every call does nothing.
class AudioOutput {
  public:
    AudioOutput(int rate, int channels) : rate_(rate), channels_(channels) {}
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool open();
    bool is_open() const { return device_ != 0; }
    // Queue the samples behind those still playing, and play.
    void queue(const std::int16_t* samples, std::size_t count);
    std::size_t queued_bytes() const;
    void clear();  // drop what is still queued
    void pause(bool paused);

  private:
    int rate_;
    int channels_;
    std::uint32_t device_ = 0;
    bool tried_ = false;
};

// The recording device (the microphone) for 16-bit mono samples at a rate,
// opened on the first start() through SDL2 like AudioOutput; without a
// device or without SDL2 it stays closed for good and start() is false.
// What it hears waits in SDL2's queue until take() collects it.
class AudioInput {
  public:
    explicit AudioInput(int rate) : rate_(rate) {}
    ~AudioInput();
    AudioInput(const AudioInput&) = delete;
    AudioInput& operator=(const AudioInput&) = delete;

    bool start();
    std::size_t take(std::int16_t* out, std::size_t max);
    void stop();

  private:
    int rate_;
    std::uint32_t device_ = 0;
    bool tried_ = false;
};

class Sound {
  public:
    virtual ~Sound() = default;
    // Queue the notes behind those still playing; returns at once.
    virtual void play(const std::vector<Note>& notes) = 0;
    // The program ends: let what is queued finish (a few seconds at most).
    virtual void finish() = 0;

    // Recorded sound (16-bit mono at kSampleRate), behind the melodies
    // queued before it. Without a device it is timed as if heard, silently.
    virtual bool pcm_audible() { return false; }
    virtual void pcm_queue(const std::int16_t* samples, std::size_t count) {
        silent_.queue(samples, count, clock());
    }
    virtual std::size_t pcm_queued() { return silent_.queued(clock()); }
    virtual void pcm_clear() { silent_.clear(clock()); }

  protected:
    static double clock();  // seconds, never going back

  private:
    PcmTimeline silent_;
};

std::unique_ptr<Sound> make_sound(const SoundSetting& setting);

}  // namespace con::terminal
