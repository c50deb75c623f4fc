// Sound files made by the tests themselves: a tone (or silence) of a given
// length, written by libsndfile in any of the formats a program reads.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace test_support {

enum class SoundFormat { Wav, Flac, OggVorbis, Opus, Mp3 };

// The usual extension: ".wav", ".flac", ".ogg", ".opus", ".mp3".
std::string extension_of(SoundFormat format);

// A sine tone of this frequency (0: silence) lasting seconds, at the rate
// and with the channels given. False when the file could not be written.
bool write_tone(const std::filesystem::path& path, SoundFormat format, double seconds,
                double frequency = 440, int rate = 44100, int channels = 1);

// A sound file read back: its 16-bit samples (channels interleaved), its
// rate, channels and libsndfile format (major type | subtype). ok false
// when it could not be read.
struct SoundRead {
    bool ok = false;
    std::vector<short> samples;
    int rate = 0;
    int channels = 0;
    int format = 0;
};
SoundRead read_sound(const std::filesystem::path& path);
// libsndfile's format numbers for the kinds the tests check.
int ogg_vorbis_format();
int wav_pcm16_format();

// A folder of its own for one test, removed afterwards: the test's
// temporary folder, its path as a field.
struct ScratchDir {
    testsupport::TempDir folder{"tests"};
    const std::filesystem::path& path = folder.path();
};

}  // namespace test_support
