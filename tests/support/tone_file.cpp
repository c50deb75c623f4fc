/*
 * Synthesizes sine tones in memory and encodes them through libsndfile, and decodes sound files
 * back to 16-bit samples. The format numbers at the end are built from the same constants as in
 * write_tone, so a caller can check what read_sound reports without including sndfile.h.
 */
#include "tone_file.h"

#include <sndfile.h>

#include <cmath>
#include <vector>

namespace test_support {

std::string extension_of(SoundFormat format) {
    switch (format) {
        case SoundFormat::Wav:
            return ".wav";
        case SoundFormat::Flac:
            return ".flac";
        case SoundFormat::OggVorbis:
            return ".ogg";
        case SoundFormat::Opus:
            return ".opus";
        case SoundFormat::Mp3:
            return ".mp3";
    }
    // Reached only by a value outside the enumeration.
    return ".wav";
}

bool write_tone(const std::filesystem::path& path, SoundFormat format, double seconds,
                double frequency, int rate, int channels) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    switch (format) {
        case SoundFormat::Wav:
            info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
            break;
        case SoundFormat::Flac:
            info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
            break;
        case SoundFormat::OggVorbis:
            info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
            break;
        case SoundFormat::Opus:
            info.format = SF_FORMAT_OGG | SF_FORMAT_OPUS;
            break;
        case SoundFormat::Mp3:
            info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
            break;
    }
    // libsndfile refuses settings a codec can't hold: Opus accepts a rate of 48000 but not 44100,
    // and such a call ends here with false.
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    // A frame is one sample for each channel: 0.5 s at 44100 gives 22050 frames, so 44100 floats
    // in stereo.
    const auto frames = static_cast<std::size_t>(std::llround(seconds * rate));
    std::vector<float> data(frames * static_cast<std::size_t>(channels));
    const double pi = std::acos(-1.0);
    for (std::size_t i = 0; i < frames; ++i) {
        // Half of full scale; a frequency of 0 keeps the sine at 0.
        const float v =
            static_cast<float>(0.5 * std::sin(2 * pi * frequency * static_cast<double>(i) / rate));
        for (int ch = 0; ch < channels; ++ch) data[i * static_cast<std::size_t>(channels) + ch] = v;
    }
    const bool ok = sf_writef_float(file, data.data(), static_cast<sf_count_t>(frames)) ==
                    static_cast<sf_count_t>(frames);
    // The close stands first in the condition, so the file is closed even after a short write.
    return sf_close(file) == 0 && ok;
}

SoundRead read_sound(const std::filesystem::path& path) {
    SoundRead out;
    // libsndfile wants the format field at 0 when it opens a file for reading.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return out;
    out.rate = info.samplerate;
    out.channels = info.channels;
    out.format = info.format;
    out.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t got = sf_readf_short(file, out.samples.data(), info.frames);
    // Decoding can stop before the announced frame count; the unread tail is cut off here rather
    // than left as zeros.
    out.samples.resize(static_cast<std::size_t>(got * info.channels));
    out.ok = sf_close(file) == 0;
    return out;
}

int ogg_vorbis_format() {
    return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
}

int wav_pcm16_format() {
    return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
}

}  // namespace test_support
