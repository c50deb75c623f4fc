#include "sound.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "shared_library.h"
#include "sound_sdl.h"

namespace con::terminal {

namespace {

constexpr std::int16_t kAmplitude = 6000;
constexpr double kGapSeconds = 0.008;

// ALSA's complaints (no card, no configuration) go to standard error unless
// its error handler is replaced; the library is the one SDL2 loads itself.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

void silence_alsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;  // kept loaded: SDL2 uses the same handle
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&quiet_alsa);
}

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

struct LoadedSdl {
    SdlAudio functions{};
    bool ok = false;
};

LoadedSdl load_sdl_audio() {
    LoadedSdl loaded;
    SdlAudio& a = loaded.functions;
    const char* name = std::getenv("CONSOLE_SDL_LIBRARY");
    if (!name || !*name) name = kSdlLibrary;
    void* library = with_stderr_silenced([&] { return dlopen(name, RTLD_NOW | RTLD_LOCAL); });
    if (!library) return loaded;
    loaded.ok = look_up(library, "SDL_InitSubSystem", a.InitSubSystem) &&
                look_up(library, "SDL_QuitSubSystem", a.QuitSubSystem) &&
                look_up(library, "SDL_OpenAudioDevice", a.OpenAudioDevice) &&
                look_up(library, "SDL_CloseAudioDevice", a.CloseAudioDevice) &&
                look_up(library, "SDL_QueueAudio", a.QueueAudio) &&
                look_up(library, "SDL_GetQueuedAudioSize", a.GetQueuedAudioSize) &&
                look_up(library, "SDL_DequeueAudio", a.DequeueAudio) &&
                look_up(library, "SDL_ClearQueuedAudio", a.ClearQueuedAudio) &&
                look_up(library, "SDL_PauseAudioDevice", a.PauseAudioDevice) &&
                look_up(library, "SDL_LogSetOutputFunction", a.LogSetOutputFunction) &&
                look_up(library, "SDL_SetHint", a.SetHint);
    if (!loaded.ok) dlclose(library);  // not SDL2, or an unusable one
    return loaded;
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
    void play(const std::vector<Note>& notes) override {
        if (!output_.open()) return;
        const auto samples = render_square_wave(notes);
        output_.queue(samples.data(), samples.size());
    }
    void finish() override {
        if (!output_.is_open()) return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (output_.queued_bytes() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    bool pcm_audible() override { return output_.open(); }
    void pcm_queue(const std::int16_t* samples, std::size_t count) override {
        if (output_.open()) {
            output_.queue(samples, count);
        } else {
            Sound::pcm_queue(samples, count);
        }
    }
    std::size_t pcm_queued() override {
        return output_.is_open() ? output_.queued_bytes() / sizeof(std::int16_t)
                                 : Sound::pcm_queued();
    }
    void pcm_clear() override {
        if (output_.is_open()) {
            output_.clear();
        } else {
            Sound::pcm_clear();
        }
    }

  private:
    AudioOutput output_{kSampleRate, 1};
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

// What would be heard, as one WAV file (16-bit mono PCM) for the whole run:
// melodies and recorded sound go through one queue timed by the clock, as a
// sound card would play them, and each sample is written once it is heard
// (what is cleared before that never is; a pause adds nothing). The header
// is brought up to date after every write; at the end what is still queued
// is written.
class WavSound : public Sound {
  public:
    explicit WavSound(std::string path) : path_(std::move(path)) {}
    ~WavSound() override {
        queue_.finish();
        if (file_) std::fclose(file_);
    }
    void play(const std::vector<Note>& notes) override {
        const auto samples = render_square_wave(notes);
        queue_.queue(samples.data(), samples.size(), clock());
    }
    void finish() override {
        queue_.finish();
        if (file_) std::fflush(file_);
    }
    bool pcm_audible() override { return true; }
    void pcm_queue(const std::int16_t* samples, std::size_t count) override {
        queue_.queue(samples, count, clock());
    }
    std::size_t pcm_queued() override { return queue_.queued(clock()); }
    void pcm_clear() override { queue_.clear(clock()); }

  private:
    void write(const std::int16_t* samples, std::size_t count) {
        if (!file_ && !failed_) {
            file_ = std::fopen(path_.c_str(), "wb");
            failed_ = file_ == nullptr;
            if (file_) write_header();
        }
        if (!file_) return;
        std::fseek(file_, 0, SEEK_END);
        for (std::size_t i = 0; i < count; ++i)
            put_u16(file_, static_cast<std::uint16_t>(samples[i]));
        data_bytes_ += static_cast<std::uint32_t>(count * 2);
        write_header();
        std::fflush(file_);
    }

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
    PcmTimeline queue_{
        [this](const std::int16_t* samples, std::size_t count) { write(samples, count); }};
};

}  // namespace

double Sound::clock() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const SdlAudio* sdl_audio() {
    static const LoadedSdl loaded = load_sdl_audio();
    return loaded.ok ? &loaded.functions : nullptr;
}

namespace {

// Opens SDL's default playback or recording device for 16-bit samples
// (SDL2 converts whatever the device takes or gives); 0 when there is none.
// SDL's and ALSA's complaints about a missing device are kept quiet.
SDL_AudioDeviceID open_sdl_device(int rate, int channels, bool capture) {
    const SdlAudio* sdl = sdl_audio();
    if (!sdl) return 0;
    silence_alsa();
    sdl->LogSetOutputFunction(&quiet_sdl_log, nullptr);
    sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return with_stderr_silenced([&]() -> SDL_AudioDeviceID {
        if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
        SDL_AudioSpec want{};
        want.freq = rate;
        want.format = AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(channels);
        want.samples = 1024;
        SDL_AudioSpec have{};
        const SDL_AudioDeviceID id =
            sdl->OpenAudioDevice(nullptr, capture ? 1 : 0, &want, &have, 0);
        if (id == 0) sdl->QuitSubSystem(SDL_INIT_AUDIO);
        return id;
    });
}

}  // namespace

AudioOutput::~AudioOutput() {
    if (device_ == 0) return;
    const SdlAudio* sdl = sdl_audio();
    sdl->CloseAudioDevice(device_);
    sdl->QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::open() {
    if (device_ != 0) return true;
    if (tried_) return false;
    tried_ = true;
    device_ = open_sdl_device(rate_, channels_, false);
    return device_ != 0;
}

void AudioOutput::queue(const std::int16_t* samples, std::size_t count) {
    if (count == 0 || !open()) return;
    const SdlAudio* sdl = sdl_audio();
    sdl->QueueAudio(device_, samples, static_cast<Uint32>(count * sizeof(std::int16_t)));
    sdl->PauseAudioDevice(device_, 0);
}

std::size_t AudioOutput::queued_bytes() const {
    return device_ == 0 ? 0 : sdl_audio()->GetQueuedAudioSize(device_);
}

void AudioOutput::clear() {
    if (device_ != 0) sdl_audio()->ClearQueuedAudio(device_);
}

void AudioOutput::pause(bool paused) {
    if (device_ != 0) sdl_audio()->PauseAudioDevice(device_, paused ? 1 : 0);
}

AudioInput::~AudioInput() {
    if (device_ == 0) return;
    const SdlAudio* sdl = sdl_audio();
    sdl->CloseAudioDevice(device_);
    sdl->QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioInput::start() {
    if (device_ == 0) {
        if (tried_) return false;
        tried_ = true;
        device_ = open_sdl_device(rate_, 1, true);
        if (device_ == 0) return false;
    }
    const SdlAudio* sdl = sdl_audio();
    sdl->ClearQueuedAudio(device_);  // what was heard before this start is no part of it
    sdl->PauseAudioDevice(device_, 0);
    return true;
}

std::size_t AudioInput::take(std::int16_t* out, std::size_t max) {
    if (device_ == 0 || max == 0) return 0;
    const Uint32 bytes =
        sdl_audio()->DequeueAudio(device_, out, static_cast<Uint32>(max * sizeof(std::int16_t)));
    return bytes / sizeof(std::int16_t);
}

void AudioInput::stop() {
    if (device_ != 0) sdl_audio()->PauseAudioDevice(device_, 1);
}

std::vector<std::int16_t> render_square_wave(const std::vector<Note>& notes) {
    std::vector<std::int16_t> out;
    double elapsed = 0;  // note boundaries fall on whole samples of the running total
    for (const Note& n : notes) {
        const auto start = static_cast<long long>(std::llround(elapsed * kSampleRate));
        elapsed += n.seconds;
        const auto end = static_cast<long long>(std::llround(elapsed * kSampleRate));
        const long long count = end - start;
        if (count <= 0) continue;
        // The silence that keeps repeated notes apart: 8 ms, or a quarter of
        // a shorter note.
        const auto gap = std::min(static_cast<long long>(kGapSeconds * kSampleRate), count / 4);
        const long long sounding = count - gap;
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
