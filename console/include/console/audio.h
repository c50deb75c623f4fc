// The desktop codec for recorded sound: libsndfile reads the file (WAV,
// FLAC, Ogg Vorbis, Opus, MP3 and the other formats it knows) and
// libSoundTouch stretches it in time (without it, make_time_stretcher of
// console/stretch.h does). Linked from the console_audio library
// by a program's main (and by the tests); the programs' own code sees only
// con::AudioCodec.
#pragma once

#include <memory>

#include "console/recording.h"

namespace con {

std::unique_ptr<AudioCodec> make_sound_file_codec();

}  // namespace con
