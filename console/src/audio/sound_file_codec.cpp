// Recorded sound on a desktop: libsndfile decodes, libSoundTouch stretches
// (or, without it, the console's own stretcher).
//
// Both libraries are opened when the first recording is loaded, not when the
// program starts: a session without a recording never maps them (nor the
// codec libraries libsndfile brings), which keeps the start-up as quick as
// the built-in song needs. A missing library is a clear failure to load the
// recording, never a failed start.
#include <dlfcn.h>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "console/audio.h"
#include "console/stretch.h"

namespace con {

namespace {

// The C functions used, looked up once in the shared libraries.
struct SoundLibraries {
    using Handle = void*;
    // dlsym returns an untyped address and the cast in find() checks nothing, so each signature
    // here must match the library's C declaration exactly.
    SNDFILE* (*sf_open_fd)(int, int, SF_INFO*, int) = nullptr;
    sf_count_t (*sf_readf_float)(SNDFILE*, float*, sf_count_t) = nullptr;
    int (*sf_error)(SNDFILE*) = nullptr;
    int (*sf_close)(SNDFILE*) = nullptr;
    sf_count_t (*sf_writef_short)(SNDFILE*, const short*, sf_count_t) = nullptr;
    int (*sf_format_check)(const SF_INFO*) = nullptr;
    bool encoder = false;  // libsndfile's writing functions were found too

    Handle (*st_create)() = nullptr;
    void (*st_destroy)(Handle) = nullptr;
    int (*st_set_sample_rate)(Handle, unsigned) = nullptr;
    int (*st_set_channels)(Handle, unsigned) = nullptr;
    void (*st_set_tempo)(Handle, float) = nullptr;
    int (*st_set_setting)(Handle, int, int) = nullptr;
    int (*st_put_samples)(Handle, const float*, unsigned) = nullptr;
    int (*st_flush)(Handle) = nullptr;
    unsigned (*st_receive_samples)(Handle, float*, unsigned) = nullptr;

    // The function pointers may be called only when the flag of their group is true: a search
    // stops at the first name not found and leaves the later pointers null.
    bool decoder = false;    // libsndfile's functions were all found
    bool stretcher = false;  // libSoundTouch's functions were all found

    template <class F>
    static bool find(void* library, const char* name, F& f) {
        // A null library, from a dlopen that failed, gives a null pointer too, so a missing
        // library and a missing function end in the same false flag.
        f = library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
        return f != nullptr;
    }

    SoundLibraries() {
        // RTLD_NOW resolves the symbols here, so a library that can't be fully linked fails at
        // this point and not in the middle of a sound. The handles are not closed, which keeps the
        // pointers valid for the whole run.
        void* sndfile = dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL);
        decoder = find(sndfile, "sf_open_fd", sf_open_fd) &&
                  find(sndfile, "sf_readf_float", sf_readf_float) &&
                  find(sndfile, "sf_error", sf_error) && find(sndfile, "sf_close", sf_close);
        // Requires decoder because writing also goes through sf_open_fd and sf_close, which are
        // looked up only there.
        encoder = decoder && find(sndfile, "sf_writef_short", sf_writef_short) &&
                  find(sndfile, "sf_format_check", sf_format_check);
        void* touch = dlopen("libSoundTouchDll.so.1", RTLD_NOW | RTLD_LOCAL);
        stretcher = find(touch, "soundtouch_createInstance", st_create) &&
                    find(touch, "soundtouch_destroyInstance", st_destroy) &&
                    find(touch, "soundtouch_setSampleRate", st_set_sample_rate) &&
                    find(touch, "soundtouch_setChannels", st_set_channels) &&
                    find(touch, "soundtouch_setTempo", st_set_tempo) &&
                    find(touch, "soundtouch_setSetting", st_set_setting) &&
                    find(touch, "soundtouch_putSamples", st_put_samples) &&
                    find(touch, "soundtouch_flush", st_flush) &&
                    find(touch, "soundtouch_receiveSamples", st_receive_samples);
    }
};

// Opened on first use, then kept for the rest of the run.
const SoundLibraries& libraries() {
    // A static local is built once, at the first call. A failed search is kept as well: a library
    // installed meanwhile is seen only at the next run.
    static const SoundLibraries loaded;
    return loaded;
}

// Sequence settings of libSoundTouch (its SETTING_ numbers).
constexpr int kSettingSequenceMs = 3, kSettingSeekWindowMs = 4, kSettingOverlapMs = 5;

// Mono at kPcmRate from frames at another rate, by linear interpolation.
std::vector<std::int16_t> to_pcm_rate(const std::vector<float>& mono, int rate) {
    std::vector<std::int16_t> out;
    // Without this test an empty input would make mono.size() - 1 below wrap round to a huge
    // index.
    if (mono.empty() || rate <= 0) return out;
    const auto to_sample = [](float v) {
        // Decoded floats can go past full scale; unclipped, they would not fit 16 bits. The result
        // runs from -32767 to 32767.
        const float clipped = std::clamp(v, -1.0f, 1.0f);
        return static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
    };
    if (rate == kPcmRate) {
        out.reserve(mono.size());
        for (float v : mono) out.push_back(to_sample(v));
        return out;
    }
    // Frames of the source per output sample: at 22050 Hz step is 0.5, so 100 frames become 200
    // samples.
    const double step = static_cast<double>(rate) / kPcmRate;
    const auto count =
        static_cast<std::size_t>(std::llround(static_cast<double>(mono.size()) / step));
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto k = static_cast<std::size_t>(at);
        const double f = at - static_cast<double>(k);
        // Both indexes are held to the last frame. With 100 frames at 22050 Hz, sample 199 falls
        // at 99.5: a and b are both frame 99, and the end holds its value.
        const float a = mono[std::min(k, mono.size() - 1)];
        const float b = mono[std::min(k + 1, mono.size() - 1)];
        out.push_back(to_sample(static_cast<float>(a + (b - a) * f)));
    }
    return out;
}

// Turns 16-bit samples into the floats libSoundTouch works on and back. When the library gives no
// instance, touch_ is null and the stream takes input but yields nothing.
class SoundTouchStretcher : public Stretcher {
  public:
    SoundTouchStretcher(const SoundLibraries& lib, double speed)
        : lib_(lib), touch_(lib.st_create()) {
        if (!touch_) return;
        lib_.st_set_sample_rate(touch_, kPcmRate);
        lib_.st_set_channels(touch_, 1);
        // Tempo changes the duration and leaves the pitch alone: 0.5 makes the output about twice
        // as long.
        lib_.st_set_tempo(touch_, static_cast<float>(speed));
        // Speech: the sequence settings that suit voices.
        lib_.st_set_setting(touch_, kSettingSequenceMs, 40);
        lib_.st_set_setting(touch_, kSettingSeekWindowMs, 15);
        lib_.st_set_setting(touch_, kSettingOverlapMs, 8);
    }
    ~SoundTouchStretcher() override {
        if (touch_) lib_.st_destroy(touch_);
    }
    // A copy would hold the same touch_ and destroy it a second time.
    SoundTouchStretcher(const SoundTouchStretcher&) = delete;
    SoundTouchStretcher& operator=(const SoundTouchStretcher&) = delete;

    void put(const std::int16_t* samples, std::size_t count) override {
        if (!touch_) return;
        buffer_.resize(count);
        // Dividing by 32768 puts the lowest sample, -32768, at exactly -1. take() multiplies by
        // 32767, so a full-scale 32767 comes back as 32766.
        for (std::size_t i = 0; i < count; ++i) buffer_[i] = samples[i] / 32768.0f;
        lib_.st_put_samples(touch_, buffer_.data(), static_cast<unsigned>(count));
    }
    void flush() override {
        if (touch_) lib_.st_flush(touch_);
    }
    std::size_t take(std::int16_t* out, std::size_t max) override {
        if (!touch_) return 0;
        buffer_.resize(max);
        const unsigned got =
            lib_.st_receive_samples(touch_, buffer_.data(), static_cast<unsigned>(max));
        for (unsigned i = 0; i < got; ++i) {
            // Mixing overlapped frames can overshoot full scale, hence the clamp before the
            // conversion to 16 bits.
            const float v = std::clamp(buffer_[i], -1.0f, 1.0f);
            out[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
        }
        return got;
    }

  private:
    // Refers to the static object of libraries(), which outlives a stretcher used during the run.
    const SoundLibraries& lib_;
    void* touch_;
    // Scratch space shared by put() and take(), resized at each call; nothing in it has to last
    // between calls.
    std::vector<float> buffer_;
};

// Opens a recording without waiting (a FIFO or a device would hold the
// program) and keeps it only when it is an ordinary file; -1 and the reason
// otherwise.
int open_recording(const std::string& path, std::string& error) {
    int fd;
    do {
        // O_NONBLOCK makes opening a FIFO return at once even with no writer, and O_NOCTTY keeps a
        // terminal from becoming the program's controlling one. A signal can interrupt the call,
        // hence the retry on EINTR.
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = errno == ENOENT || errno == ENOTDIR ? "fichier introuvable" : "lecture impossible";
        return -1;
    }
    struct stat st {};
    // The test is made on the open descriptor, not on the path, so the file checked is the very
    // one that will be read. If fstat fails, st is still zero and the second message is given.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = S_ISDIR(st.st_mode) ? "c'est un dossier" : "ce n'est pas un fichier ordinaire";
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The descriptor now belongs to the caller, back in blocking mode.
    return fd;
}

std::string too_long_reason() {
    return "enregistrement trop long (" + std::to_string(kMaxRecordingSeconds / 60) +
           " minutes au plus)";
}

class SoundFileCodec : public AudioCodec {
  public:
    Outcome<Recording> load(const std::string& path) override {
        std::string error;
        std::optional<Recording> recording;
        // Half an hour of sound needs large buffers; running out of memory becomes a failure
        // naming the file, like the others, and doesn't end the program.
        try {
            recording = decoded(path, error);
        } catch (const std::bad_alloc&) {
            error = "mémoire insuffisante pour cet enregistrement";
        }
        if (!recording) return unreadable_recording(path, error);
        // Moved, not copied: 30 minutes at kPcmRate is about 159 MB of samples.
        return std::move(*recording);
    }

    std::unique_ptr<Stretcher> stretcher(double speed) override {
        const SoundLibraries& lib = libraries();
        // Without the library, the console's own stretching.
        if (!lib.stretcher) return make_time_stretcher(speed);
        return std::make_unique<SoundTouchStretcher>(lib, speed);
    }

    Outcome<> save(const std::string& path, const Recording& recording) override {
        const SoundLibraries& lib = libraries();
        if (!lib.encoder) return unwritable_recording(path, "bibliothèque libsndfile absente");
        const int format = format_for(path);
        if (format == 0)
            return unwritable_recording(path, "extension .ogg, .opus, .flac ou .wav attendue");
        SF_INFO info{};
        info.samplerate = kPcmRate;
        info.channels = 1;
        info.format = format;
        // Opus knows 48 kHz and its fractions only: the sound is written at 48 kHz.
        std::vector<std::int16_t> resampled;
        const std::vector<std::int16_t>* samples = &recording.samples;
        // The mask leaves only the encoding: .ogg and .opus share the same Ogg container bits and
        // differ just there.
        if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_OPUS) {
            info.samplerate = 48000;
            resampled = at_rate(recording.samples, info.samplerate);
            // Going through a pointer spares the other formats a copy of the recording. resampled
            // is declared outside this block because the writing loop still reads it.
            samples = &resampled;
        }
        if (!lib.sf_format_check(&info))
            return unwritable_recording(path, "ce format n'est pas disponible ici");
        // A new file beside the old one, renamed over it once whole.
        const std::size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
        // "marche.ogg" gives "./.marche.ogg.XXXXXX". Being in the destination's own folder lets
        // rename replace the old file in one step, which can't be done across file systems.
        std::string temp = folder + "/." + base_name(path) + ".XXXXXX";
        // mkstemp writes the real suffix over the X's, so from here on temp holds the name to
        // rename or unlink.
        const int fd = ::mkstemp(temp.data());
        if (fd < 0) return unwritable_recording(path, "écriture refusée dans ce dossier");
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        // The mask can only be read by setting it, so it is put back at once. mkstemp creates the
        // file as 0600; with a mask of 022 it becomes 0644, like an ordinary new file.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        bool ok = false;
        // The last argument, 0, leaves fd open after sf_close, since it must still be synced
        // below. If the open fails, ok stays false.
        if (SNDFILE* file = lib.sf_open_fd(fd, SFM_WRITE, &info, 0)) {
            // In blocks: given a long recording at once, the Vorbis encoder
            // works on it on the stack and a minute of sound overflows it.
            constexpr std::size_t kBlock = 4096;
            ok = true;
            for (std::size_t at = 0; ok && at < samples->size(); at += kBlock) {
                // 10000 samples go out as 4096, 4096 and 1808. A block written short ends the
                // loop.
                const auto frames = static_cast<sf_count_t>(std::min(kBlock, samples->size() - at));
                ok = lib.sf_writef_short(file, samples->data() + at, frames) == frames;
            }
            // sf_close stands first so that it runs even after a failed write. It finishes the
            // file, so its own failure counts too.
            ok = lib.sf_close(file) == 0 && ok;
        }
        // The data must reach the disk before the rename, or a crash could leave the final name on
        // an incomplete file. EINVAL means that this kind of file can't be synced, which is not a
        // write error.
        ok = ok && (::fsync(fd) == 0 || errno == EINVAL);
        if (::close(fd) != 0) ok = false;
        if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false;
        // Whichever step failed, the temporary file is still under its own name and the old
        // recording is as it was.
        if (!ok) {
            ::unlink(temp.c_str());
            return unwritable_recording(path, "écriture impossible");
        }
        // Syncing the folder makes the rename itself last through a crash. Its result is ignored:
        // the new file is already in place.
        if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return {};
    }

  private:
    // The samples (at kPcmRate) at another rate, by linear interpolation.
    static std::vector<std::int16_t> at_rate(const std::vector<std::int16_t>& in, int rate) {
        if (in.empty()) return {};
        const double step = static_cast<double>(kPcmRate) / rate;
        // Rounded down, which keeps j below inside the input: at 48000 Hz step is 0.91875, so 100
        // samples give 108, and the last one falls at 98.3.
        const auto count = static_cast<std::size_t>(static_cast<double>(in.size()) / step);
        std::vector<std::int16_t> out(count);
        for (std::size_t i = 0; i < count; ++i) {
            const double where = static_cast<double>(i) * step;
            const auto j = static_cast<std::size_t>(where);
            const double part = where - static_cast<double>(j);
            // The last sample has no successor and is used twice. A value between two 16-bit
            // samples fits 16 bits, so no clamp is needed.
            const double next = j + 1 < in.size() ? in[j + 1] : in[j];
            out[i] = static_cast<std::int16_t>(std::lround(in[j] + (next - in[j]) * part));
        }
        return out;
    }

    // The sound file's kind for its name's extension (any case); 0: none.
    static int format_for(const std::string& path) {
        const std::size_t dot = path.rfind('.');
        if (dot == std::string::npos) return 0;
        std::string ext = path.substr(dot);
        // tolower is undefined for negative values, which the bytes of accented UTF-8 letters are
        // where char is signed.
        for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (ext == ".ogg") return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        if (ext == ".opus") return SF_FORMAT_OGG | SF_FORMAT_OPUS;
        if (ext == ".flac") return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        if (ext == ".wav") return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        return 0;
    }

    // Gives the recording, or nothing with the reason in error. load() relies on error being set
    // at each of the empty returns.
    static std::optional<Recording> decoded(const std::string& path, std::string& error) {
        const SoundLibraries& lib = libraries();
        if (!lib.decoder) {
            error = "bibliothèque libsndfile absente";
            return std::nullopt;
        }
        const int fd = open_recording(path, error);
        if (fd < 0) return std::nullopt;
        // Zeroed because libsndfile wants the format field at 0 when it opens a file for reading.
        SF_INFO info{};
        SNDFILE* file = lib.sf_open_fd(fd, SFM_READ, &info, 1);  // closes fd
        if (!file) {
            error = "format de son non reconnu";
            return std::nullopt;
        }
        // The channel count sizes the buffer and divides the sum below, and the rate sets the
        // limit, so both must be at least 1.
        if (info.channels < 1 || info.samplerate < 1) {
            lib.sf_close(file);
            error = "son impossible à décoder";
            return std::nullopt;
        }
        // The length its header gives is checked before anything is
        // decoded; a header that says less than the file holds is caught as
        // the frames come.
        const sf_count_t limit = static_cast<sf_count_t>(kMaxRecordingSeconds) * info.samplerate;
        // SF_COUNT_MAX stands for a length the library doesn't know; such a file goes on to the
        // count made in the loop.
        if (info.frames > limit && info.frames != SF_COUNT_MAX) {
            lib.sf_close(file);
            error = too_long_reason();
            return std::nullopt;
        }
        std::vector<float> mono;
        // Reserving only up to the limit keeps a header from asking for more memory than the
        // longest accepted recording needs.
        if (info.frames > 0 && info.frames <= limit)
            mono.reserve(static_cast<std::size_t>(info.frames));
        // Room for 4096 frames with their channels interleaved: 8192 floats in stereo.
        std::vector<float> frames(static_cast<std::size_t>(4096) *
                                  static_cast<std::size_t>(info.channels));
        bool too_long = false;
        for (;;) {
            const sf_count_t got = lib.sf_readf_float(file, frames.data(), 4096);
            if (got <= 0) break;
            // Tested before the block is added, so mono stays within the limit; a recording of
            // exactly that length is accepted.
            if (static_cast<sf_count_t>(mono.size()) + got > limit) {
                too_long = true;
                break;
            }
            for (sf_count_t f = 0; f < got; ++f) {
                float sum = 0;
                for (int ch = 0; ch < info.channels; ++ch)
                    sum += frames[static_cast<std::size_t>(f * info.channels + ch)];
                // The average, not the sum, keeps the mix in range: 0.5 and 0.25 give 0.375.
                mono.push_back(sum / static_cast<float>(info.channels));
            }
        }
        // A read of 0 frames means the end or an error, and only sf_error tells them apart. It
        // must be asked before sf_close, which frees the file.
        const bool failed = lib.sf_error(file) != SF_ERR_NO_ERROR;
        lib.sf_close(file);
        if (too_long) {
            error = too_long_reason();
            return std::nullopt;
        }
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
};

}  // namespace

// Building the codec opens no library; the first load(), stretcher() or save() does, through
// libraries().
std::unique_ptr<AudioCodec> make_sound_file_codec() {
    return std::make_unique<SoundFileCodec>();
}

}  // namespace con
