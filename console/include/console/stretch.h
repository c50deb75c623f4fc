// Time-stretching of our own, for machines without a stretching library (the
// browser, a desktop without libSoundTouch): plays 16-bit mono at kPcmRate
// slower (or faster) at the same pitch, by waveform-similarity overlap-add.
// Short frames of the recording are laid one after the other with soft
// edges, each taken where it best continues the one before, so that voices
// and songs keep their pitch with no clicks and no echo.
#pragma once

#include <memory>

#include "console/recording.h"

namespace con {

// A stream playing at this speed (0.5 is twice as slow). Speed 1 gives the
// samples back as they are; other speeds are held between 0.25 and 2. After
// flush() the whole output is round(input / speed) samples long, the length
// the player gives a span at that speed.
std::unique_ptr<Stretcher> make_time_stretcher(double speed);

}  // namespace con
