// The browser platform. The page's script (web/pc.js) owns the canvas, the
// keys, the sound and the file list; this side hands it the Screen model and
// waits through Asyncify, so that the program's blocking waits give the page
// back to the browser.
//
// Files: the console's file layer writes the excerpt and result files into
// the working folder of emscripten's in-memory file system, which the page
// fills from the browser's storage at start and copies back after every
// change. The files the reader opens are put in another folder of it before
// the program starts (web_opening).

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/files.h"
#include "console/json.h"
#include "console/pcm_timeline.h"
#include "console/recording.h"
#include "console/stretch.h"
#include "console/typed_key.h"
#include "console/web.h"

// clang-format off
// `constants`: what the page and the program agree on (JSON, see page_constants).
EM_JS(void, pc_js_start, (const char* program, const std::uint32_t* glyphs, const char* constants), {
    Module.pc.start(UTF8ToString(program), HEAPU32.subarray(glyphs >> 2, (glyphs >> 2) + 256),
                    UTF8ToString(constants));
});
// `pixels`: the graphics pixels when they changed since the last call, else null.
EM_JS(void, pc_js_present, (const std::uint8_t* cells, int cells_size, int width, int mode,
                            int cursor_row, int cursor_column, int cursor_visible,
                            const std::uint8_t* pixels, int pixels_size), {
    Module.pc.present(HEAPU8.subarray(cells, cells + cells_size), width, mode, cursor_row,
                      cursor_column, cursor_visible,
                      pixels ? HEAPU8.subarray(pixels, pixels + pixels_size) : null);
});
EM_JS(int, pc_js_poll_key, (), { return Module.pc.pollKey(); });
EM_ASYNC_JS(void, pc_js_wait_key, (double timeout), { await Module.pc.waitKey(timeout); });
EM_JS(double, pc_js_now, (), { return Module.pc.now(); });
EM_JS(void, pc_js_play, (const double* notes, int count), {
    Module.pc.play(HEAPF64.subarray(notes >> 3, (notes >> 3) + 2 * count));
});
EM_JS(void, pc_js_print, (const char* bytes, int length), {
    Module.pc.print(HEAPU8.subarray(bytes, bytes + length));
});
EM_JS(void, pc_js_shutdown, (), { Module.pc.shutdown(); });
EM_JS(int, pc_js_pcm_audible, (), { return Module.pc.pcmAudible() ? 1 : 0; });
EM_JS(void, pc_js_pcm_queue, (const std::int16_t* samples, int count), {
    Module.pc.pcmQueue(HEAP16.subarray(samples >> 1, (samples >> 1) + count));
});
EM_JS(double, pc_js_pcm_queued, (), { return Module.pc.pcmQueued(); });
EM_JS(void, pc_js_pcm_clear, (), { Module.pc.pcmClear(); });
EM_JS(int, pc_js_opening, (char* path, int size), {
    const o = Module.pc.opening();
    stringToUTF8(o.path, path, size);
    return (o.folder ? 1 : 0) | (o.test ? 2 : 0) | (o.platform ? 4 : 0) | (o.prepare ? 8 : 0);
});
// The microphone: started once the user allowed it (1), or not (0).
EM_ASYNC_JS(int, pc_js_capture_start, (), { return (await Module.pc.captureStart()) ? 1 : 0; });
EM_JS(int, pc_js_capture_take, (std::int16_t* out, int max), {
    return Module.pc.captureTake(HEAP16.subarray(out >> 1, (out >> 1) + max));
});
EM_JS(void, pc_js_capture_stop, (), { Module.pc.captureStop(); });
// A file the program wrote, handed to the page: its name, its bytes, and
// where it is in the program's folders.
EM_JS(void, pc_js_download,
      (const char* name, const std::uint8_t* bytes, int length, const char* path), {
    Module.pc.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length), UTF8ToString(path));
});
EM_JS(void, pc_js_learner, (char* name, int size), {
    stringToUTF8(Module.pc.opening().learner || "", name, size);
});
// The learner's result, as JSON (see report_json), for the learning platform.
EM_JS(void, pc_js_report, (const char* json), { Module.pc.report(UTF8ToString(json)); });
EM_JS(void, pc_js_refuse, (const char* message), { Module.pc.refuse(UTF8ToString(message)); });
// The recording's samples, decoded by the browser: their count, or -1 and
// a French reason in `why`. pc_js_take_decoded then copies them out.
EM_ASYNC_JS(int, pc_js_decode, (const std::uint8_t* bytes, int length, char* why, int size), {
    const r = await Module.pc.decode(HEAPU8.slice(bytes, bytes + length));
    if (r.error) {
        stringToUTF8(r.error, why, size);
        return -1;
    }
    return r.count;
});
EM_JS(void, pc_js_take_decoded, (std::int16_t* out), {
    Module.pc.takeDecoded(HEAP16.subarray(out >> 1));
});
// clang-format on

namespace con {

namespace {

constexpr const char* kFilesFolder = "/fichiers";
// The page's keys: a code page 437 character, kExtended + the scan code of an
// extended key, kFunction + n for Fn, or kTyped + the code point of typed text.
constexpr int kExtended = 256;
constexpr int kFunction = 512;
constexpr int kTyped = 0x1000000;
// Each cell goes to the page as 4 bytes: character, foreground, background,
// blink; row by row, kMaxColumns cells a row.
constexpr int kCellBytes = 4;
// The sixteen colours of the PC's text screen.
constexpr std::array<std::array<int, 3>, 16> kPalette{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xaa},
    {0x00, 0xaa, 0x00},
    {0x00, 0xaa, 0xaa},
    {0xaa, 0x00, 0x00},
    {0xaa, 0x00, 0xaa},
    {0xaa, 0x55, 0x00},
    {0xaa, 0xaa, 0xaa},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xff},
    {0x55, 0xff, 0x55},
    {0x55, 0xff, 0xff},
    {0xff, 0x55, 0x55},
    {0xff, 0x55, 0xff},
    {0xff, 0xff, 0x55},
    {0xff, 0xff, 0xff},
}};

// The values above for the page, as JSON.
std::string page_constants() {
    std::string json = "{\"rows\":" + std::to_string(kRows) +
                       ",\"columns\":" + std::to_string(kMaxColumns) +
                       ",\"cellBytes\":" + std::to_string(kCellBytes) +
                       ",\"pixelWidth\":" + std::to_string(kPixelWidth) +
                       ",\"pixelHeight\":" + std::to_string(kPixelHeight) +
                       ",\"extended\":" + std::to_string(kExtended) +
                       ",\"function\":" + std::to_string(kFunction) +
                       ",\"typed\":" + std::to_string(kTyped) + ",\"folder\":\"" + kFilesFolder +
                       "\",\"blink\":" + std::to_string(kBlinkHalfPeriod) + ",\"palette\":[";
    for (std::size_t i = 0; i < kPalette.size(); ++i) {
        if (i) json += ",";
        json += "[" + std::to_string(kPalette[i][0]) + "," + std::to_string(kPalette[i][1]) + "," +
                std::to_string(kPalette[i][2]) + "]";
    }
    return json + "]}";
}

// A code page 437 text as a JSON string (UTF-8, quoted and escaped).
std::string json_text(const std::string& cp437_text) {
    return json_string(utf8_from_cp437(cp437_text));
}

// A learner's result for the page: {"finished":true,"score":75,"mastery":80,
// "lines":[{"number":1,"expected":"...","typed":"...","correct":false}]}
// (score and mastery -1 when there are none).
std::string report_json(const ActivityReport& r) {
    std::string json = std::string("{\"finished\":") + (r.finished ? "true" : "false") +
                       ",\"score\":" + std::to_string(r.score) +
                       ",\"mastery\":" + std::to_string(r.mastery) + ",\"lines\":[";
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        const ActivityReport::Line& line = r.lines[i];
        if (i) json += ",";
        json += "{\"number\":" + std::to_string(line.number) +
                ",\"expected\":" + json_text(line.expected) +
                ",\"typed\":" + json_text(line.typed) +
                ",\"correct\":" + (line.correct ? "true" : "false") + "}";
    }
    return json + "]}";
}

class WebPlatform : public Platform {
  public:
    explicit WebPlatform(const std::string& program) {
        ::mkdir(kFilesFolder, 0777);
        ::chdir(kFilesFolder);
        std::array<std::uint32_t, 256> glyphs{};
        for (int code = 0; code < 256; ++code)
            glyphs[static_cast<std::size_t>(code)] =
                code == 0 ? U' ' : cp437_glyph(static_cast<std::uint8_t>(code));
        pc_js_start(program.c_str(), glyphs.data(), page_constants().c_str());
    }

    bool accepts_mode(int) override { return true; }

    void present(const Screen& screen) override {
        std::size_t i = 0;
        for (const auto& row : screen.cells)
            for (const Cell& cell : row) {
                cells_[i++] = cell.ch;
                cells_[i++] = cell.fg;
                cells_[i++] = cell.bg;
                cells_[i++] = cell.blink ? 1 : 0;
            }
        // The pixels go to the page only when they changed: a plane not drawn
        // on since the last screen is shared with it.
        const bool graphics = screen.mode == 1 || screen.mode == 2;
        const bool new_pixels = graphics && (!pixels_sent_ || !(screen.pixels == shown_pixels_));
        if (new_pixels) {
            shown_pixels_ = screen.pixels;
            for (int y = 0; y < kPixelHeight; ++y)
                for (int x = 0; x < kPixelWidth; ++x)
                    pixels_[static_cast<std::size_t>(y * kPixelWidth + x)] =
                        static_cast<std::uint8_t>(screen.pixel(x, y));
        }
        pixels_sent_ = graphics;
        pc_js_present(cells_.data(), static_cast<int>(cells_.size()), screen.width, screen.mode,
                      screen.cursor_row, screen.cursor_column, screen.cursor_visible ? 1 : 0,
                      new_pixels ? pixels_.data() : nullptr, static_cast<int>(pixels_.size()));
    }

    std::optional<KeyEvent> poll_key() override {
        if (!typed_rest_.empty()) {
            const KeyEvent k = typed_rest_.front();
            typed_rest_.pop_front();
            return k;
        }
        int key = pc_js_poll_key();
        // A typed character (kTyped + its code point): folded as from any
        // keyboard (œ is two keys, o then e); one the PC can't type is no key.
        while (key >= kTyped) {
            const std::vector<KeyEvent> keys = typed_keys(static_cast<char32_t>(key - kTyped));
            if (!keys.empty()) {
                typed_rest_.assign(keys.begin() + 1, keys.end());
                return keys.front();
            }
            key = pc_js_poll_key();
        }
        if (key < 0) return std::nullopt;
        const auto code = static_cast<std::uint8_t>(key & 0xff);
        switch (key & ~0xff) {
            case kExtended:
                return KeyEvent::ext(code);
            case kFunction:
                return KeyEvent::fn(code);
            default:
                return KeyEvent::chr(code);
        }
    }

    void wait_for_key(double timeout) override { pc_js_wait_key(timeout); }

    double now() override { return pc_js_now(); }

    void play(const std::vector<Note>& notes, std::string_view) override {
        if (notes.empty()) return;
        std::vector<double> flat;
        flat.reserve(notes.size() * 2);
        for (const Note& note : notes) {
            flat.push_back(note.frequency);
            flat.push_back(note.seconds);
        }
        pc_js_play(flat.data(), static_cast<int>(notes.size()));
    }

    // Recorded sound goes to the page's WebAudio queue, behind the melodies.
    // A browser without WebAudio times it as if it were heard, so that a
    // player's position moves on.
    bool pcm_audible() override { return pc_js_pcm_audible() != 0; }
    void pcm_queue(const std::int16_t* samples, std::size_t count) override {
        if (count == 0) return;
        if (pcm_audible())
            pc_js_pcm_queue(samples, static_cast<int>(count));
        else
            silent_.queue(samples, count, seconds());
    }
    std::size_t pcm_queued() override {
        if (pcm_audible()) return static_cast<std::size_t>(pc_js_pcm_queued());
        return silent_.queued(seconds());
    }
    void pcm_clear() override {
        silent_.clear(seconds());
        if (pcm_audible()) pc_js_pcm_clear();
    }

    bool capture_start() override { return pc_js_capture_start() != 0; }
    std::size_t capture_take(std::int16_t* out, std::size_t max) override {
        return static_cast<std::size_t>(pc_js_capture_take(out, static_cast<int>(max)));
    }
    void capture_stop() override { pc_js_capture_stop(); }

    bool print(std::string_view bytes) override {
        pc_js_print(bytes.data(), static_cast<int>(bytes.size()));
        return true;
    }

    void shutdown() override { pc_js_shutdown(); }

    void report(const ActivityReport& result) override {
        pc_js_report(report_json(result).c_str());
    }

  private:
    static double seconds() { return emscripten_get_now() / 1000.0; }

    PcmTimeline silent_;  // recorded sound without WebAudio
    std::array<std::uint8_t, kRows * kMaxColumns * kCellBytes> cells_{};
    std::vector<std::uint8_t> pixels_ =
        std::vector<std::uint8_t>(static_cast<std::size_t>(kPixelWidth) * kPixelHeight);
    PixelPlane shown_pixels_;          // the plane pixels_ was copied from
    bool pixels_sent_ = false;         // the page holds shown_pixels_ (a graphics mode is shown)
    std::deque<KeyEvent> typed_rest_;  // the keys after the first of one typed character
};

// A file's bytes (C stdio: the streams would add their locale machinery to
// the page).
bool read_whole(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::array<std::uint8_t, 65536> chunk{};
    std::size_t n = 0;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), file)) > 0)
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
    std::fclose(file);
    return true;
}

class WebAudioCodec : public AudioCodec {
  public:
    Outcome<Recording> load(const std::string& path) override {
        std::vector<std::uint8_t> bytes;
        if (!read_whole(path, bytes)) {
            return unreadable_recording(path, "fichier introuvable");
        }
        if (bytes.empty()) {
            return unreadable_recording(path, "enregistrement vide");
        }
        std::array<char, 256> why{};
        const int count = pc_js_decode(bytes.data(), static_cast<int>(bytes.size()), why.data(),
                                       static_cast<int>(why.size()));
        if (count < 0) {
            return unreadable_recording(path, why.data());
        }
        if (count == 0) {
            return unreadable_recording(path, "enregistrement vide");
        }
        if (count > kMaxRecordingSeconds * kPcmRate) {
            return unreadable_recording(path, "enregistrement trop long (" +
                                                  std::to_string(kMaxRecordingSeconds / 60) +
                                                  " minutes au plus)");
        }
        Recording recording;
        recording.samples.resize(static_cast<std::size_t>(count));
        pc_js_take_decoded(recording.samples.data());
        return recording;
    }

    std::unique_ptr<Stretcher> stretcher(double speed) override {
        return make_time_stretcher(speed);
    }

    // The page has no Ogg encoder: a recording is a WAV file (16-bit mono).
    Outcome<> save(const std::string& path, const Recording& recording) override {
        const std::size_t dot = path.rfind('.');
        if (dot == std::string::npos ||
            (path.compare(dot, 4, ".wav") != 0 && path.compare(dot, 4, ".WAV") != 0))
            return unwritable_recording(path, "seul le format .wav s'écrit ici");
        const auto data = static_cast<std::uint32_t>(recording.samples.size() * 2);
        std::string bytes;
        const auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xff);
        };
        const auto u16 = [&](std::uint16_t v) {
            bytes += static_cast<char>(v & 0xff);
            bytes += static_cast<char>(v >> 8);
        };
        bytes += "RIFF";
        u32(36 + data);
        bytes += "WAVEfmt ";
        u32(16);
        u16(1);
        u16(1);
        u32(kPcmRate);
        u32(kPcmRate * 2);
        u16(2);
        u16(16);
        bytes += "data";
        u32(data);
        for (std::int16_t v : recording.samples) u16(static_cast<std::uint16_t>(v));
        if (!replace_file(path, bytes)) return unwritable_recording(path, "écriture impossible");
        return {};
    }
};

}  // namespace

std::unique_ptr<Platform> make_web_platform(const std::string& program) {
    return std::make_unique<WebPlatform>(program);
}

std::string web_files_folder() {
    return kFilesFolder;
}

std::vector<std::string> web_lines(const char* text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char* c = text; *c; ++c) {
        if (*c != '\n') {
            line += *c;
        } else {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

WebOpening web_opening() {
    std::array<char, 4096> path{};
    const int flags = pc_js_opening(path.data(), static_cast<int>(path.size()));
    WebOpening opening;
    opening.path = path.data();
    opening.folder = (flags & 1) != 0;
    opening.test = (flags & 2) != 0;
    opening.platform = (flags & 4) != 0;
    std::array<char, 1024> learner{};
    pc_js_learner(learner.data(), static_cast<int>(learner.size()));
    opening.learner = learner.data();
    opening.prepare = (flags & 8) != 0;
    return opening;
}

void web_download(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!read_whole(path, bytes)) return;
    pc_js_download(base_name(path).c_str(), bytes.data(), static_cast<int>(bytes.size()),
                   path.c_str());
}

void web_refuse(const std::string& message) {
    pc_js_refuse(message.c_str());
}

std::unique_ptr<AudioCodec> make_web_audio_codec() {
    return std::make_unique<WebAudioCodec>();
}

}  // namespace con
