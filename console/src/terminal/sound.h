// The speaker of the terminal backend: melodies as square waves, played in
// the background on the sound device (SDL2's audio queue), or written to a
// WAV file, or not at all.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/platform.h"
#include "settings.h"

namespace con::terminal {

constexpr int kSampleRate = 44100;

// The samples of the notes as square waves (16-bit mono at kSampleRate).
// Each note lasts exactly its length; its last few milliseconds are silent so
// that repeated notes stay apart.
std::vector<std::int16_t> render_square_wave(const std::vector<Note>& notes);

class Sound {
  public:
    virtual ~Sound() = default;
    // Queue the notes behind those still playing; returns at once.
    virtual void play(const std::vector<Note>& notes) = 0;
    // The program ends: let what is queued finish (a few seconds at most).
    virtual void finish() = 0;
};

std::unique_ptr<Sound> make_sound(const SoundSetting& setting);

}  // namespace con::terminal
