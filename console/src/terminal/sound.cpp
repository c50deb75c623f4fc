#include "sound.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#ifdef CONSOLE_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace con::terminal {

namespace {

constexpr std::int16_t kAmplitude = 6000;
constexpr double kGapSeconds = 0.008;

#ifdef CONSOLE_HAVE_ALSA
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}
#endif

void quiet_sdl_log(void*, int, SDL_LogPriority, const char*) {}

// Runs f with the process's standard error sent to /dev/null: the sound
// libraries print their complaints there, which would tear the screen.
template <typename F>
auto with_stderr_silenced(F f) {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
    if (null_fd >= 0) close(null_fd);
    auto result = f();
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    return result;
}

class SilentSound : public Sound {
  public:
    void play(const std::vector<Note>&) override {}
    void finish() override {}
};

// The sound device, opened when the first melody plays; silent for good when
// there is none.
class DeviceSound : public Sound {
  public:
    ~DeviceSound() override {
        if (device_ != 0) {
            SDL_CloseAudioDevice(device_);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    void play(const std::vector<Note>& notes) override {
        if (!open()) return;
        const auto samples = render_square_wave(notes);
        if (samples.empty()) return;
        SDL_QueueAudio(device_, samples.data(),
                       static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
        SDL_PauseAudioDevice(device_, 0);
    }
    void finish() override {
        if (device_ == 0) return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (SDL_GetQueuedAudioSize(device_) > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

  private:
    bool open() {
        if (device_ != 0) return true;
        if (failed_) return false;
        failed_ = true;
#ifdef CONSOLE_HAVE_ALSA
        snd_lib_error_set_handler(&quiet_alsa);
#endif
        SDL_LogSetOutputFunction(&quiet_sdl_log, nullptr);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        device_ = with_stderr_silenced([]() -> SDL_AudioDeviceID {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
            SDL_AudioSpec want{};
            want.freq = kSampleRate;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 1024;
            SDL_AudioSpec have{};
            const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (id == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return id;
        });
        failed_ = device_ == 0;
        return !failed_;
    }

    SDL_AudioDeviceID device_ = 0;
    bool failed_ = false;
};

void put_u32(std::FILE* f, std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

void put_u16(std::FILE* f, std::uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

// What would be played, as one WAV file (16-bit mono PCM) for the whole run;
// its header is brought up to date after every melody.
class WavSound : public Sound {
  public:
    explicit WavSound(std::string path) : path_(std::move(path)) {}
    ~WavSound() override {
        if (file_) std::fclose(file_);
    }
    void play(const std::vector<Note>& notes) override {
        if (!file_ && !failed_) {
            file_ = std::fopen(path_.c_str(), "wb");
            failed_ = file_ == nullptr;
            if (file_) write_header();
        }
        if (!file_) return;
        const auto samples = render_square_wave(notes);
        std::fseek(file_, 0, SEEK_END);
        for (std::int16_t s : samples) put_u16(file_, static_cast<std::uint16_t>(s));
        data_bytes_ += static_cast<std::uint32_t>(samples.size() * 2);
        write_header();
        std::fflush(file_);
    }
    void finish() override {
        if (file_) std::fflush(file_);
    }

  private:
    void write_header() {
        std::fseek(file_, 0, SEEK_SET);
        std::fwrite("RIFF", 1, 4, file_);
        put_u32(file_, 36 + data_bytes_);
        std::fwrite("WAVEfmt ", 1, 8, file_);
        put_u32(file_, 16);
        put_u16(file_, 1);  // PCM
        put_u16(file_, 1);  // mono
        put_u32(file_, kSampleRate);
        put_u32(file_, kSampleRate * 2);
        put_u16(file_, 2);
        put_u16(file_, 16);
        std::fwrite("data", 1, 4, file_);
        put_u32(file_, data_bytes_);
    }

    std::string path_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    std::uint32_t data_bytes_ = 0;
};

}  // namespace

std::vector<std::int16_t> render_square_wave(const std::vector<Note>& notes) {
    std::vector<std::int16_t> out;
    double elapsed = 0;  // note boundaries fall on whole samples of the running total
    for (const Note& n : notes) {
        const auto start = static_cast<long long>(std::llround(elapsed * kSampleRate));
        elapsed += n.seconds;
        const auto end = static_cast<long long>(std::llround(elapsed * kSampleRate));
        const long long count = end - start;
        if (count <= 0) continue;
        long long sounding = count;
        const auto gap = static_cast<long long>(kGapSeconds * kSampleRate);
        if (count > 4 * gap) sounding = count - gap;
        for (long long i = 0; i < count; ++i) {
            std::int16_t v = 0;
            if (n.frequency > 0 && i < sounding) {
                const double phase =
                    std::fmod(static_cast<double>(i) * n.frequency / kSampleRate, 1.0);
                v = phase < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
            }
            out.push_back(v);
        }
    }
    return out;
}

std::unique_ptr<Sound> make_sound(const SoundSetting& setting) {
    switch (setting.kind) {
        case SoundSetting::Kind::Off:
            return std::make_unique<SilentSound>();
        case SoundSetting::Kind::Wav:
            return std::make_unique<WavSound>(setting.path);
        case SoundSetting::Kind::Device:
            break;
    }
    return std::make_unique<DeviceSound>();
}

}  // namespace con::terminal
