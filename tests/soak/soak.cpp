// The soak: both programs on the headless backend, driven by random keys
// until a given number of keys has gone through each, looking for crashes,
// sanitizer reports, hangs and unexpected exceptions.
//
//   soak [--keys N] [--seed BASE] [--jobs J] [--program lisorama|soniverb]
//   soak --replay SEED
//
// Each run starts one program afresh (on a colour, monochrome or text-only
// display, its clock at a random time of day or a little before midnight, its
// printer working or failing) and types up to a few thousand keys, drawn one
// at a time while the program waits: letters seen on the screen, capitals and
// digits shown there (the screens' own keys), Enter, Escape, Space, arrows and
// the other extended keys, function keys, accented letters, control codes,
// Alt keys, code page 437 symbols, and pauses on the virtual clock. A run ends
// when the program ends or its keys are typed.
//
// Some of soniverb's runs start on the teacher's screens instead of the
// menu, over small files of their own in the run's folder: the preparation
// of an exercise with a recording beside it, or with the scripted
// microphone (which sometimes is missing), the class's results of a few
// result files (`soniverb --bilan`), and the menu with result files beside
// it (its "Bilan de la classe"). After such a run, the files found in its
// folder must be the ones it was given or ones the screen may write there
// (the exercise's backup, its recording, the report's text file), nothing
// half-written is left, and nothing was written beside the folder.
//
// Every run is a child process of its own, so that a crash or a sanitizer
// report ends that run only. A failure prints the run's seed and its key
// list; `--replay SEED` plays that run again in this process, its keys shown
// as they are typed. The seed's lowest bit names the program (0 lisorama,
// 1 soniverb). The last line says `keys: N, runs: R, failures: F`.
//
// A hang is the virtual clock and the key count going without progress for
// a minute of real time: a program that computes for ever, or one that looks
// at the keyboard again and again without waiting.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/audio.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "lisorama/frame/program.h"
#include "soniverb/class_results.h"
#include "soniverb/lesson.h"
#include "soniverb/preparation.h"
#include "soniverb/program.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kProgramNames[] = {"lisorama", "soniverb"};
constexpr double kHangSeconds = 60;

// ------------------------------------------------------------------ a run

// Where a run starts: the program's menu, or one of soniverb's screens
// for the teacher over files of the run's own.
enum class Scene {
    Program,            // the program from its start, in an empty folder
    PrepareRecording,   // soniverb --preparer, a recording beside the exercise
    PrepareMicrophone,  // soniverb --preparer, the scripted microphone (or none)
    ClassResults,       // soniverb --bilan over a folder of result files
    MenuWithResults,    // soniverb's menu, result files in its folder
};
constexpr const char* kSceneNames[] = {"program", "preparation on a recording",
                                       "preparation with the microphone", "class results",
                                       "menu with result files"};

// What a run is, all drawn from its seed.
struct RunSetup {
    std::uint64_t seed = 0;
    int program = 0;  // 0 lisorama, 1 soniverb
    con::HeadlessPlatform::Display display = con::HeadlessPlatform::Display::Colour;
    double start_time = 0;  // seconds since midnight
    bool printer_ready = true;
    long budget = 0;  // keys to type at most
    Scene scene = Scene::Program;
    bool microphone = true;  // PrepareMicrophone: a capture device is there
    double reaction = soniverb::kDefaultReaction;
};

RunSetup setup_from_seed(std::uint64_t seed) {
    RunSetup s;
    s.seed = seed;
    s.program = static_cast<int>(seed & 1);
    std::mt19937_64 rng(seed);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const int display = pick(20);
    s.display = display < 14   ? con::HeadlessPlatform::Display::Colour
                : display < 17 ? con::HeadlessPlatform::Display::Monochrome
                               : con::HeadlessPlatform::Display::TextOnly;
    // A quarter of the runs start in the last two minutes before midnight.
    if (pick(4) == 0)
        s.start_time = 86400.0 - 1.0 - pick(120000) / 1000.0;
    else
        s.start_time = pick(86400000) / 1000.0;
    s.printer_ready = pick(4) != 0;
    s.budget = 100 + pick(4000);
    // Drawn last, so that the draws above stay those of earlier soaks.
    if (s.program == 1) {
        const int scene = pick(20);
        s.scene = scene < 11   ? Scene::Program
                  : scene < 14 ? Scene::PrepareRecording
                  : scene < 16 ? Scene::PrepareMicrophone
                  : scene < 18 ? Scene::ClassResults
                               : Scene::MenuWithResults;
        s.microphone = pick(4) != 0;
        s.reaction = pick(41) * 0.05;
    }
    return s;
}

// ------------------------------------------------------------------ the teacher's files

// The files a scene starts with, by path in the run's folder.
using Files = std::map<std::string, std::string>;

// A mono 16-bit WAV file of a tone, `seconds` long.
std::string wav_tone(double seconds) {
    const auto samples = static_cast<std::uint32_t>(seconds * 8000);
    std::string out;
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    const auto u16 = [&](std::uint16_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    };
    out += "RIFF";
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    out += "data";
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(6000 * std::sin(2 * 3.14159265358979 * 440 * i / 8000.0))));
    return out;
}

const char* const kExercise =
    "titre: Au marché\n"
    "introduction: Préparez-moi !\n"
    "\n"
    "Le marchand crie.\n"
    "{il vend des fruits}Des pommes, des poires !\n"
    "[00:03.00]Voilà le=marché, « c'est l'été ».\n"
    "Un dernier mot\n";

// Result files as a class leaves them: today's format, an older one without
// the last columns (semicolons, Windows-1252 as a spreadsheet saved it), a
// line that is no result, and a .csv and a .txt that are no result files.
Files result_fixture(const std::string& folder) {
    const std::string at = folder.empty() ? "" : folder + "/";
    Files f;
    f[at + "classe.csv"] =
        "date,apprenant,exercice,mode,essais,durée (s),mots,mots identifiés,échecs,"
        "pourcentage,dont lettres en trop,mots de l'exercice,mots atteints,mots échoués\n"
        "2026-12-01T10:00:00+01:00,Léa,Au marché,test,4,61,12,10,2,83,0,12,12,marché été\n"
        "2026-12-02T10:00:00+01:00,léa,Au marché,test,4,40,12,12,0,100,0,12,12,\n"
        "2026-12-01T10:05:00+01:00,'=Paul,\"Au marché, bis\",entraînement,4,300,9,5,4,56,1,"
        "12,9,\"poires poires\"\n"
        "pas une ligne de résultat\n"
        "2026-12-03T09:00:00+01:00,Zoé,Au marché,test,4,3600,12,0,12,0,0,12,0,\n";
    f[at + "ancien.csv"] =
        "date;apprenant;exercice;mode;essais;dur\xE9"
        "e (s);mots;mots identifi\xE9"
        "s;"
        "\xE9"
        "checs;pourcentage\r\n"
        "2026-11-20T14:00:00+01:00;Andr\xE9;Dict\xE9"
        "e;test;4;120;20;15;5;75\r\n";
    f[at + "notes.csv"] = "nom,note\nLéa,12\n";
    f[at + "lisez-moi.txt"] = "Les résultats de la classe.\n";
    return f;
}

Files scene_files(const RunSetup& s) {
    Files f;
    switch (s.scene) {
        case Scene::Program:
            break;
        case Scene::PrepareRecording:
            f["cours/dictee.txt"] = kExercise;
            f["cours/dictee.wav"] = wav_tone(8);
            break;
        case Scene::PrepareMicrophone:
            f["cours/dictee.txt"] = kExercise;
            break;
        case Scene::ClassResults:
            f = result_fixture("classe");
            break;
        case Scene::MenuWithResults:
            f = result_fixture("");
            break;
    }
    return f;
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// May the scene have written this file (a path in the run's folder)?
bool may_write(const RunSetup& s, const std::string& path) {
    switch (s.scene) {
        case Scene::Program:
            return true;
        case Scene::PrepareRecording:
            return path == "cours/dictee.txt.bak";
        case Scene::PrepareMicrophone:
            return path == "cours/dictee.txt.bak" || path == "cours/dictee.ogg";
        case Scene::ClassResults:
            // The report, in the results' folder.
            return path.rfind("classe/", 0) == 0 && path.find('/', 7) == std::string::npos &&
                   ends_with(path, ".txt");
        case Scene::MenuWithResults:
            // The report, the sessions' results and the printer's pages.
            return path.find('/') == std::string::npos &&
                   (ends_with(path, ".txt") || ends_with(path, ".csv") || ends_with(path, ".TXT"));
    }
    return false;
}

void write_files(const Files& files) {
    for (const auto& [path, bytes] : files) {
        const std::filesystem::path p(path);
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
            std::fclose(f) != 0) {
            std::perror(path.c_str());
            std::exit(1);
        }
    }
}

// A file's bytes; none when it can't be read.
std::optional<std::string> file_text(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string bytes;
    char buf[8192];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
    return bytes;
}

// What is wrong with the files of the run's folder once the run is over
// (empty: nothing). The run's folder is the only entry of the folder above it.
std::string files_problem(const RunSetup& s, const Files& given) {
    namespace fs = std::filesystem;
    std::string problem;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator("..", ec))
        if (e.path().filename() != "ici")
            problem += "written beside the run's folder: " + e.path().filename().string() + "; ";
    for (auto it = fs::recursive_directory_iterator(".", ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file()) {
            if (!it->is_directory()) problem += "not a file: " + it->path().string() + "; ";
            continue;
        }
        const std::string path = it->path().lexically_relative(".").generic_string();
        if (given.count(path) == 0 && !may_write(s, path))
            problem += "unexpected file: " + path + "; ";
    }
    for (const auto& [path, bytes] : given) {
        if (s.scene == Scene::Program) break;
        // The preparation rewrites its exercise; every other given file stays.
        if (path == "cours/dictee.txt") continue;
        if (file_text(path) != bytes) problem += "changed or gone: " + path + "; ";
    }
    // The exercise is the old one, or one with its tags and the old one as its backup.
    if (s.scene == Scene::PrepareRecording || s.scene == Scene::PrepareMicrophone) {
        const std::optional<std::string> now = file_text("cours/dictee.txt");
        if (!now)
            problem += "the exercise is gone; ";
        else if (*now != kExercise && (file_text("cours/dictee.txt.bak") != kExercise ||
                                       now->find("]Le marchand crie.\n") == std::string::npos))
            problem += "the exercise changed without its tags or its backup; ";
    }
    return problem;
}

// The keys of a run, as a person reads them in a failure report.
std::string key_name(const con::KeyEvent& k) {
    using Kind = con::KeyEvent::Kind;
    static const std::map<int, const char*> kExtended = {
        {72, "Up"},       {80, "Down"},      {75, "Left"},    {77, "Right"}, {71, "Home"},
        {79, "End"},      {73, "PgUp"},      {81, "PgDn"},    {82, "Ins"},   {83, "Del"},
        {14, "Alt+Bksp"}, {28, "Alt+Enter"}, {165, "Alt+Tab"}};
    static const char kAltLetters[] = "QWERTYUIOP[]##ASDFGHJKL;'`#\\ZXCVBNM,./";
    switch (k.kind) {
        case Kind::Char:
            switch (k.code) {
                case 8:
                    return "<Backspace>";
                case 9:
                    return "<Tab>";
                case 13:
                    return "<Enter>";
                case 27:
                    return "<Esc>";
                case 32:
                    return "<Space>";
                default:
                    break;
            }
            if (k.code < 32) return "<^" + std::string(1, static_cast<char>('@' + k.code)) + ">";
            if (k.code == '<') return "<lt>";
            return con::utf8_from_cp437(std::string(1, static_cast<char>(k.code)));
        case Kind::Function:
            return "<F" + std::to_string(k.code) + ">";
        case Kind::Extended:
            if (auto it = kExtended.find(k.code); it != kExtended.end())
                return std::string("<") + it->second + ">";
            if (k.code >= 16 && k.code <= 53 && kAltLetters[k.code - 16] != '#')
                return "<Alt+" + std::string(1, kAltLetters[k.code - 16]) + ">";
            if (k.code >= 120 && k.code <= 131)
                return "<Alt+" + std::string(1, "1234567890-="[k.code - 120]) + ">";
            return "<ext " + std::to_string(k.code) + ">";
    }
    return "<?>";
}

// Draws the keys of a run, one at a time, from what the screen shows.
class KeyDraw {
  public:
    // Runs differ in how often Escape comes: in most of them it is rare, so
    // that the run goes deep into the activities instead of leaving them.
    explicit KeyDraw(std::uint64_t seed) : rng_(seed ^ 0x9E3779B97F4A7C15ull) {
        escape_weight_ = pick(10) < 7 ? 4 : 40;
    }

    // A pause to make before the next key (0: none).
    double pause() {
        if (pick(100) >= 8) return 0;
        const int kind = pick(20);
        if (kind < 14) return 0.05 + pick(1950) / 1000.0;
        if (kind < 19) return 2 + pick(58000) / 1000.0;
        return 60 + pick(1740);
    }

    con::KeyEvent next(const con::Screen& screen) {
        using con::KeyEvent;
        enum Draw {
            ScreenLetter,
            ScreenKey,
            Letter,
            Enter,
            Escape,
            Space,
            Arrow,
            OtherExtended,
            Function,
            Accented,
            Backspace,
            Control,
            Alt,
            Sign,
            HighCode,
            Tab,
            Ascii
        };
        // Weights in thousandths (Escape's is the run's own).
        const int weights[] = {250, 150, 100, 90, escape_weight_, 50, 80, 30, 40, 40, 25, 25, 20,
                               20,  15,  15,  10};
        int total = 0;
        for (int w : weights) total += w;
        int w = pick(static_cast<std::size_t>(total));
        int draw = 0;
        while (w >= weights[draw]) w -= weights[draw++];
        switch (static_cast<Draw>(draw)) {
            case ScreenLetter:
            case ScreenKey:
                if (auto c = from_screen(screen, draw == ScreenKey)) return KeyEvent::chr(*c);
                [[fallthrough]];
            case Letter:
                return KeyEvent::chr(static_cast<std::uint8_t>('a' + pick(26)));
            case Enter:
                return KeyEvent::chr(13);
            case Escape:
                return KeyEvent::chr(27);
            case Space:
                return KeyEvent::chr(32);
            case Arrow: {
                static constexpr std::uint8_t kArrows[] = {72, 80, 75, 77};
                return KeyEvent::ext(kArrows[pick(4)]);
            }
            case OtherExtended: {
                static constexpr std::uint8_t kOthers[] = {71, 79, 73, 81, 82, 83};
                return KeyEvent::ext(kOthers[pick(6)]);
            }
            case Function:
                return KeyEvent::fn(static_cast<std::uint8_t>(1 + pick(10)));
            case Accented: {
                static const std::string kAccented = con::cp437("éèêëàâäçùûüôöîïÉÇÀÈ«»");
                return KeyEvent::chr(static_cast<std::uint8_t>(kAccented[pick(kAccented.size())]));
            }
            case Backspace:
                return KeyEvent::chr(8);
            case Control:
                return KeyEvent::chr(static_cast<std::uint8_t>(pick(32)));
            case Alt: {
                // Alt and a letter or a digit, as the terminal gives them.
                static constexpr std::uint8_t kAltKeys[] = {
                    16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  30,  31, 32,
                    33,  34,  35,  36,  37,  38,  44,  45,  46,  47,  48,  49, 50,
                    120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131};
                return KeyEvent::ext(kAltKeys[pick(sizeof kAltKeys)]);
            }
            case Sign: {
                static const std::string kSigns = "0123456789=*?.,;:!'\"-+()";
                return KeyEvent::chr(static_cast<std::uint8_t>(kSigns[pick(kSigns.size())]));
            }
            case HighCode:
                return KeyEvent::chr(static_cast<std::uint8_t>(128 + pick(128)));
            case Tab:
                return KeyEvent::chr(9);
            case Ascii:
                break;
        }
        const auto c = static_cast<std::uint8_t>(33 + pick(94));
        return KeyEvent::chr(c == '/' ? '_' : c);
    }

    int pick(std::size_t n) { return static_cast<int>(rng_() % n); }

  private:
    // A character shown on the screen; with keys_only, a capital, digit or
    // sign (what the screens offer as their keys). Never a slash: a typed
    // file name stays in the run's folder.
    std::optional<std::uint8_t> from_screen(const con::Screen& screen, bool keys_only) {
        for (int tries = 0; tries < 12; ++tries) {
            const int row = 1 + pick(25);
            const int column = 1 + pick(static_cast<std::size_t>(std::max(1, screen.width)));
            if (row > static_cast<int>(screen.cells.size())) continue;
            const auto& cells = screen.cells[static_cast<std::size_t>(row - 1)];
            if (column > static_cast<int>(cells.size())) continue;
            const auto c =
                static_cast<std::uint8_t>(cells[static_cast<std::size_t>(column - 1)].ch);
            if (c <= 32 || c == '/' || c == '\\' || c == 127) continue;
            if (keys_only && !((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                               (c < 128 && !std::isalnum(c))))
                continue;
            return c;
        }
        return std::nullopt;
    }

    std::mt19937_64 rng_;
    int escape_weight_ = 4;
};

// Where the run's keys are told as they are drawn (the parent, or the
// screen in a replay), and the progress the watchdog looks at.
struct Reporter {
    int fd = -1;
    bool plain = false;  // for a person (a replay): the lines without their marks
    std::atomic<std::uint64_t> progress{0};
    void send(std::string_view line) const {
        if (plain && !line.empty() && (line[0] == 'k' || line[0] == '=')) line.remove_prefix(1);
        std::string s(line);
        s += '\n';
        std::size_t done = 0;
        while (done < s.size()) {
            const ssize_t w = write(fd, s.data() + done, s.size() - done);
            if (w <= 0) return;
            done += static_cast<std::size_t>(w);
        }
    }
};

// The headless backend that tells each key and each move of its clock.
class SoakPlatform : public con::HeadlessPlatform {
  public:
    SoakPlatform(Display d, Reporter& r) : HeadlessPlatform(d), reporter_(r) {}

    std::optional<con::KeyEvent> poll_key() override {
        auto k = HeadlessPlatform::poll_key();
        if (k) {
            ++delivered_;
            ++reporter_.progress;
        }
        return k;
    }
    void wait_for_key(double timeout) override {
        const double before = time();
        HeadlessPlatform::wait_for_key(timeout);
        if (time() != before) ++reporter_.progress;
    }
    long delivered() const { return delivered_; }

  private:
    Reporter& reporter_;
    long delivered_ = 0;
};

// soniverb from the scene's start, as its command line would start it.
void play_soniverb(const RunSetup& setup, con::HeadlessPlatform& platform, con::Console& console) {
    auto codec = con::make_sound_file_codec();
    auto run = std::make_unique<soniverb::Run>();
    run->lesson.codec = codec.get();
    switch (setup.scene) {
        case Scene::Program:
        case Scene::MenuWithResults:
            soniverb::run_program(console, *run);
            break;
        case Scene::PrepareRecording:
        case Scene::PrepareMicrophone: {
            platform.set_capture_device(setup.scene == Scene::PrepareRecording || setup.microphone);
            // Five seconds of the teacher's voice, then silence.
            std::vector<std::int16_t> voice(5 * con::kPcmRate);
            for (std::size_t i = 0; i < voice.size(); ++i)
                voice[i] = static_cast<std::int16_t>(4000 * std::sin(static_cast<double>(i) / 20));
            platform.set_capture_input(std::move(voice));
            run->lesson.recording_may_be_missing = true;
            const con::Outcome<> opened = soniverb::open_exercise(run->lesson, "cours/dictee.txt");
            if (!opened) throw std::runtime_error("the exercise: " + opened.message());
            if (const std::string problem = soniverb::preparation_problem(run->lesson);
                !problem.empty())
                throw std::runtime_error("the exercise: " + problem);
            soniverb::prepare_exercise(console, *run, setup.reaction);
            break;
        }
        case Scene::ClassResults:
            soniverb::run_class_results(console, *run, soniverb::result_files_in("classe"),
                                        "classe");
            break;
    }
    run->lesson.player.reset();  // it plays on the platform, which goes first
}

// Plays one run; returns normally when the program ended or the keys ran
// out. Anything else (an exception, a crash, a sanitizer report) escapes.
void play_run(const RunSetup& setup, Reporter& reporter) {
    SoakPlatform platform(setup.display, reporter);
    platform.set_time(setup.start_time);
    platform.set_printer_ready(setup.printer_ready);
    platform.set_idle_limit(120);
    KeyDraw draw(setup.seed);
    long drawn = 0;
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        if (drawn >= setup.budget) return false;
        // Now and then the printer comes back or goes away.
        if (draw.pick(400) == 0) p.set_printer_ready(draw.pick(2) == 0);
        if (const double s = draw.pause(); s > 0) {
            p.pause(s);
            char text[40];
            std::snprintf(text, sizeof text, "<pause %.2fs>", s);
            reporter.send(text);
        }
        const con::KeyEvent k = draw.next(p.shown());
        p.key(k);
        ++drawn;
        reporter.send("k" + key_name(k));
        return true;
    });
    con::Console console(platform);
    try {
        if (setup.program == 0)
            lisorama::run_program(console);
        else
            play_soniverb(setup, platform, console);
    } catch (const con::ScriptEnded&) {
    }
}

// Watches the run's progress from a thread of its own: a minute without it
// is a hang, reported and ended here (the run's thread is stuck).
void start_watchdog(Reporter& reporter) {
    std::thread([&reporter] {
        std::uint64_t seen = reporter.progress.load();
        auto since = Clock::now();
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            const std::uint64_t now = reporter.progress.load();
            if (now != seen) {
                seen = now;
                since = Clock::now();
            } else if (Clock::now() - since > std::chrono::duration<double>(kHangSeconds)) {
                std::fputs("hang: neither the clock nor the keys moved for a minute\n", stderr);
                std::fflush(stderr);
                _exit(3);
            }
        }
    }).detach();
}

// The run in this process (the child, or a replay): 0 when it went well.
int run_here(const RunSetup& setup, int report_fd, bool plain) {
    // It outlives the run: the watchdog keeps looking at it until the end.
    static Reporter reporter;
    reporter.fd = report_fd;
    reporter.plain = plain;
    start_watchdog(reporter);
    const Files given = scene_files(setup);
    write_files(given);
    try {
        play_run(setup, reporter);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exception: %s\n", e.what());
        return 2;
    } catch (...) {
        std::fputs("exception of an unknown type\n", stderr);
        return 2;
    }
    if (const std::string problem = files_problem(setup, given); !problem.empty()) {
        std::fprintf(stderr, "files: %s\n", problem.c_str());
        return 2;
    }
    reporter.send("=done");
    return 0;
}

// ------------------------------------------------------------------ the soak

std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

struct Child {
    pid_t pid = -1;
    RunSetup setup;
    int out = -1;  // the key lines
    int err = -1;  // its standard error
    std::string lines, errors;
    long keys = 0;
    bool done = false;  // said "=done"
    Clock::time_point last;
    std::filesystem::path folder;
};

void drain(int& fd, std::string& into, std::size_t keep) {
    char buf[8192];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            into.append(buf, static_cast<std::size_t>(n));
            if (into.size() > keep) into.erase(0, into.size() - keep);
            continue;
        }
        if (n == 0) {
            close(fd);
            fd = -1;
        }
        return;
    }
}

// Counts the complete key lines of a child and keeps them.
void take_lines(Child& c, std::string& pending) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = pending.find('\n', start);
        if (end == std::string::npos) break;
        const std::string_view line(pending.data() + start, end - start);
        if (line == "=done") {
            c.done = true;
        } else if (!line.empty() && line[0] == 'k') {
            ++c.keys;
            c.lines.append(line.substr(1));
            c.lines += ' ';
        } else {
            c.lines.append(line);
            c.lines += ' ';
        }
        start = end + 1;
    }
    pending.erase(0, start);
}

struct Totals {
    long keys[2] = {0, 0};
    long runs[2] = {0, 0};
    long failures[2] = {0, 0};
};

std::filesystem::path make_folder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/soak_XXXXXX";
    if (!mkdtemp(tmpl.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    // The run works in ici/, so that a file written beside it is seen.
    std::error_code ec;
    std::filesystem::create_directory(std::filesystem::path(tmpl) / "ici", ec);
    if (ec) {
        std::fprintf(stderr, "%s/ici: %s\n", tmpl.c_str(), ec.message().c_str());
        std::exit(1);
    }
    return tmpl;
}

Child start_child(const RunSetup& setup) {
    Child c;
    c.setup = setup;
    c.folder = make_folder();
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    std::fflush(nullptr);
    c.pid = fork();
    if (c.pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (c.pid == 0) {
        close(out[0]);
        close(err[0]);
        dup2(err[1], STDERR_FILENO);
        close(err[1]);
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) dup2(devnull, STDIN_FILENO);
        if (chdir((c.folder / "ici").c_str()) != 0) _exit(4);
        const int rc = run_here(setup, out[1], false);
        std::fflush(nullptr);
        std::exit(rc);  // through the exit handlers: the leak check runs too
    }
    close(out[1]);
    close(err[1]);
    c.out = out[0];
    c.err = err[0];
    fcntl(c.out, F_SETFL, O_NONBLOCK);
    fcntl(c.err, F_SETFL, O_NONBLOCK);
    c.last = Clock::now();
    return c;
}

void report_failure(const Child& c, const std::string& why) {
    std::printf("FAILURE: %s (%s), seed %llu: %s\n", kProgramNames[c.setup.program],
                kSceneNames[static_cast<int>(c.setup.scene)],
                static_cast<unsigned long long>(c.setup.seed), why.c_str());
    if (!c.errors.empty()) std::printf("%s", c.errors.c_str());
    if (!c.errors.empty() && c.errors.back() != '\n') std::printf("\n");
    std::printf("keys (%ld): %s\n", c.keys, c.lines.c_str());
    std::printf("replay: scripts/soak.sh --replay %llu\n\n",
                static_cast<unsigned long long>(c.setup.seed));
    std::fflush(stdout);
}

struct Options {
    long keys = 1000000;
    std::uint64_t base = 0;
    bool base_given = false;
    int jobs = 4;
    std::optional<std::uint64_t> replay;
    bool program[2] = {true, true};
};

int soak(const Options& o) {
    const std::uint64_t base = o.base_given ? o.base : std::random_device{}();
    std::printf("soak: %ld keys per program, base seed %llu, %d jobs\n", o.keys,
                static_cast<unsigned long long>(base), o.jobs);
    std::fflush(stdout);
    Totals t;
    std::vector<Child> children;
    std::vector<std::string> pending_out;
    long started[2] = {0, 0};
    long in_flight_keys[2] = {0, 0};
    std::uint64_t next_run = 0;
    auto last_news = Clock::now();
    for (;;) {
        // Every minute, how far the soak has gone (on standard error).
        if (Clock::now() - last_news > std::chrono::minutes(1)) {
            last_news = Clock::now();
            std::fprintf(stderr, "soak: lisorama %ld keys, soniverb %ld keys, %ld failures\n",
                         t.keys[0], t.keys[1], t.failures[0] + t.failures[1]);
        }
        // Start runs while a program still needs keys (a program that
        // fails again and again is not soaked further).
        while (static_cast<int>(children.size()) < o.jobs) {
            int p = -1;
            for (int q = 0; q < 2; ++q)
                if (o.program[q] && t.failures[q] < 10 && t.keys[q] + in_flight_keys[q] < o.keys &&
                    (p < 0 || t.keys[q] + in_flight_keys[q] < t.keys[p] + in_flight_keys[p]))
                    p = q;
            if (p < 0) break;
            const std::uint64_t seed = (mix(base + next_run++) & ~1ull) | static_cast<unsigned>(p);
            const RunSetup setup = setup_from_seed(seed);
            children.push_back(start_child(setup));
            pending_out.emplace_back();
            in_flight_keys[p] += setup.budget;
            ++started[p];
        }
        if (children.empty()) break;

        std::vector<pollfd> fds;
        for (const Child& c : children) {
            fds.push_back({c.out, POLLIN, 0});
            fds.push_back({c.err, POLLIN, 0});
        }
        poll(fds.data(), fds.size(), 250);
        for (std::size_t i = 0; i < children.size();) {
            Child& c = children[i];
            const long keys_before = c.keys;
            if (c.out >= 0) drain(c.out, pending_out[i], std::string::npos);
            take_lines(c, pending_out[i]);
            if (c.err >= 0) drain(c.err, c.errors, 16384);
            if (c.keys != keys_before) c.last = Clock::now();
            bool finished = false;
            std::string why;
            int status = 0;
            if (c.out < 0 && c.err < 0) {
                waitpid(c.pid, &status, 0);
                finished = true;
                if (WIFSIGNALED(status))
                    why = std::string("ended by signal ") + strsignal(WTERMSIG(status));
                else if (WEXITSTATUS(status) != 0 || !c.done)
                    why = "exit status " + std::to_string(WEXITSTATUS(status));
            } else if (Clock::now() - c.last > std::chrono::duration<double>(kHangSeconds * 10)) {
                // Stuck beyond its own watchdog (which looks at the clock too).
                kill(c.pid, SIGKILL);
                waitpid(c.pid, &status, 0);
                finished = true;
                why = "hang (no answer)";
            }
            if (!finished) {
                ++i;
                continue;
            }
            const int p = c.setup.program;
            t.keys[p] += c.keys;
            ++t.runs[p];
            in_flight_keys[p] -= c.setup.budget;
            if (!why.empty()) {
                ++t.failures[p];
                report_failure(c, why);
            }
            if (c.out >= 0) close(c.out);
            if (c.err >= 0) close(c.err);
            std::error_code ec;
            std::filesystem::remove_all(c.folder, ec);
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            pending_out.erase(pending_out.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    long keys = 0, runs = 0, failures = 0;
    for (int p = 0; p < 2; ++p) {
        if (!o.program[p]) continue;
        std::printf("%s: keys: %ld, runs: %ld, failures: %ld\n", kProgramNames[p], t.keys[p],
                    t.runs[p], t.failures[p]);
        keys += t.keys[p];
        runs += t.runs[p];
        failures += t.failures[p];
    }
    std::printf("keys: %ld, runs: %ld, failures: %ld\n", keys, runs, failures);
    return failures == 0 ? 0 : 1;
}

int replay(std::uint64_t seed) {
    const RunSetup setup = setup_from_seed(seed);
    const char* displays[] = {"colour", "monochrome", "text only"};
    std::printf(
        "replay: %s (%s), seed %llu, %s display, clock %.3f s, printer %s, up to %ld keys\n",
        kProgramNames[setup.program], kSceneNames[static_cast<int>(setup.scene)],
        static_cast<unsigned long long>(seed), displays[static_cast<int>(setup.display)],
        setup.start_time, setup.printer_ready ? "ready" : "failing", setup.budget);
    std::fflush(stdout);
    const std::filesystem::path folder = make_folder();
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(folder / "ici");
    const int rc = run_here(setup, STDOUT_FILENO, true);
    std::filesystem::current_path(here);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::printf("%s\n", rc == 0 ? "the run went well" : "the run failed");
    return rc;
}

[[noreturn]] void usage() {
    std::fputs(
        "usage: soak [--keys N] [--seed BASE] [--jobs J] [--program lisorama|soniverb]\n"
        "       soak --replay SEED\n",
        stderr);
    std::exit(2);
}

std::uint64_t number(const char* s) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(s, &end, 10);
    if (errno != 0 || end == s || *end != '\0') usage();
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (const char* j = std::getenv("SOAK_JOBS")) o.jobs = static_cast<int>(number(j));
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--keys" && has_value) {
            o.keys = static_cast<long>(number(argv[++i]));
        } else if (a == "--seed" && has_value) {
            o.base = number(argv[++i]);
            o.base_given = true;
        } else if (a == "--jobs" && has_value) {
            o.jobs = std::max(1, static_cast<int>(number(argv[++i])));
        } else if (a == "--replay" && has_value) {
            o.replay = number(argv[++i]);
        } else if (a == "--program" && has_value) {
            const std::string_view p = argv[++i];
            if (p != "lisorama" && p != "soniverb") usage();
            o.program[0] = p == "lisorama";
            o.program[1] = p == "soniverb";
        } else {
            usage();
        }
    }
    signal(SIGPIPE, SIG_IGN);
    if (o.replay) return replay(*o.replay);
    return soak(o);
}
