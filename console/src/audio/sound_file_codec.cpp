// Recorded sound on a desktop: libsndfile decodes, libSoundTouch stretches.
#include <SoundTouch.h>
#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <vector>

#include "console/audio.h"

namespace con {

namespace {

// Mono at kPcmRate from frames at another rate, by linear interpolation.
std::vector<std::int16_t> to_pcm_rate(const std::vector<float>& mono, int rate) {
    std::vector<std::int16_t> out;
    if (mono.empty() || rate <= 0) return out;
    const auto to_sample = [](float v) {
        const float clipped = std::clamp(v, -1.0f, 1.0f);
        return static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
    };
    if (rate == kPcmRate) {
        out.reserve(mono.size());
        for (float v : mono) out.push_back(to_sample(v));
        return out;
    }
    const double step = static_cast<double>(rate) / kPcmRate;
    const auto count =
        static_cast<std::size_t>(std::llround(static_cast<double>(mono.size()) / step));
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto k = static_cast<std::size_t>(at);
        const double f = at - static_cast<double>(k);
        const float a = mono[std::min(k, mono.size() - 1)];
        const float b = mono[std::min(k + 1, mono.size() - 1)];
        out.push_back(to_sample(static_cast<float>(a + (b - a) * f)));
    }
    return out;
}

class SoundTouchStretcher : public Stretcher {
  public:
    explicit SoundTouchStretcher(double speed) {
        touch_.setSampleRate(kPcmRate);
        touch_.setChannels(1);
        touch_.setTempo(speed);
        // Speech: the sequence settings that suit voices.
        touch_.setSetting(SETTING_SEQUENCE_MS, 40);
        touch_.setSetting(SETTING_SEEKWINDOW_MS, 15);
        touch_.setSetting(SETTING_OVERLAP_MS, 8);
    }
    void put(const std::int16_t* samples, std::size_t count) override {
        buffer_.resize(count);
        for (std::size_t i = 0; i < count; ++i) buffer_[i] = samples[i] / 32768.0f;
        touch_.putSamples(buffer_.data(), static_cast<unsigned>(count));
    }
    void flush() override { touch_.flush(); }
    std::size_t take(std::int16_t* out, std::size_t max) override {
        buffer_.resize(max);
        const unsigned got = touch_.receiveSamples(buffer_.data(), static_cast<unsigned>(max));
        for (unsigned i = 0; i < got; ++i) {
            const float v = std::clamp(buffer_[i], -1.0f, 1.0f);
            out[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
        }
        return got;
    }

  private:
    soundtouch::SoundTouch touch_;
    std::vector<float> buffer_;
};

class SoundFileCodec : public AudioCodec {
  public:
    std::optional<Recording> load(const std::string& path, std::string& error) override {
        std::FILE* probe = std::fopen(path.c_str(), "rb");
        if (!probe) {
            error = errno == ENOENT ? "fichier introuvable" : "lecture impossible";
            return std::nullopt;
        }
        std::fclose(probe);
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        if (!file) {
            error = "format de son non reconnu";
            return std::nullopt;
        }
        std::vector<float> mono;
        std::vector<float> frames(static_cast<std::size_t>(4096) *
                                  static_cast<std::size_t>(std::max(info.channels, 1)));
        bool failed = info.channels < 1 || info.samplerate < 1;
        while (!failed) {
            const sf_count_t got = sf_readf_float(file, frames.data(), 4096);
            if (got <= 0) break;
            for (sf_count_t f = 0; f < got; ++f) {
                float sum = 0;
                for (int ch = 0; ch < info.channels; ++ch)
                    sum += frames[static_cast<std::size_t>(f * info.channels + ch)];
                mono.push_back(sum / static_cast<float>(info.channels));
            }
        }
        if (sf_error(file) != SF_ERR_NO_ERROR) failed = true;
        sf_close(file);
        if (failed) {
            error = "son impossible à décoder";
            return std::nullopt;
        }
        if (mono.empty()) {
            error = "enregistrement vide";
            return std::nullopt;
        }
        Recording r;
        r.samples = to_pcm_rate(mono, info.samplerate);
        return r;
    }

    std::unique_ptr<Stretcher> stretcher(double speed) override {
        return std::make_unique<SoundTouchStretcher>(speed);
    }
};

}  // namespace

std::unique_ptr<AudioCodec> make_sound_file_codec() {
    return std::make_unique<SoundFileCodec>();
}

}  // namespace con
