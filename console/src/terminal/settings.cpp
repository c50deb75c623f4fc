#include "settings.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <type_traits>

#include "console/cp437.h"
#include "console/terminal.h"

namespace con::terminal {

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> split_words(const std::string& s) {
    std::vector<std::string> words;
    std::istringstream in(s);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool has(const Environment& env, const char* name) {
    auto v = env(name);
    return v && !v->empty();
}

bool starts_with(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// A terminal multiplexer sits between the program and the terminal: it does
// not pass DEC double-width lines on.
bool in_multiplexer(const Environment& env) {
    const std::string term = env("TERM").value_or("");
    return has(env, "TMUX") || has(env, "STY") || starts_with(term, "screen") ||
           starts_with(term, "tmux");
}

// Terminals known to show DEC double-width lines (xterm, Konsole, Windows
// Terminal); the others (VTE, kitty, ...) ignore them, and that cannot be
// asked.
bool known_double_width_lines(const Environment& env) {
    return has(env, "XTERM_VERSION") || has(env, "KONSOLE_VERSION") || has(env, "WT_SESSION");
}

// kitty ignores the blinking attribute by design.
bool known_not_to_blink(const Environment& env) {
    return env("TERM").value_or("") == "xterm-kitty" || has(env, "KITTY_WINDOW_ID");
}

// The sentence for a value not understood.
std::string not_understood(const char* name, const std::string& value, const char* accepted) {
    return std::string("réglage ") + name + "=" + value +
           " non compris, ignoré (valeurs possibles : " + accepted + ").";
}

constexpr const char* kPrinterValues =
    "un chemin de fichier, /dev/..., lp ..., lpr ..., |commande, pdf:FICHIER.pdf";
constexpr const char* kSoundValues = "on, off, wav:FICHIER";
constexpr const char* kDisplayValues = "colour, mono, text";
constexpr const char* kFortyValues = "double, dec";
constexpr const char* kBlinkValues = "terminal, soft";
constexpr const char* kFilesValues = "utf8, cp437";

// One of a few words (case and surrounding spaces aside) chooses the
// setting; any other value keeps it as it was and is a problem.
template <typename T>
struct Word {
    const char* word;
    T value;
};

template <typename T>
void read_choice(const Environment& env, const char* name,
                 std::initializer_list<Word<std::type_identity_t<T>>> words, const char* accepted,
                 T& setting, std::vector<std::string>& problems) {
    const auto v = env(name);
    if (!v || v->empty()) return;
    const std::string value = lower(trim(*v));
    for (const auto& w : words)
        if (value == w.word) {
            setting = w.value;
            return;
        }
    problems.push_back(not_understood(name, *v, accepted));
}

}  // namespace

PrinterSetting parse_printer(const std::string& raw) {
    PrinterSetting p;
    const std::string value = trim(raw);
    if (value.empty()) return p;
    if (value[0] == '|') {
        // The user's own command line, run by the shell as popen would.
        const std::string command = trim(value.substr(1));
        if (command.empty()) return p;
        p.kind = PrinterSetting::Kind::Command;
        p.argv = {"/bin/sh", "-c", command};
        return p;
    }
    if (starts_with(lower(value), "pdf:")) {
        if (value.size() == 4) return p;
        p.kind = PrinterSetting::Kind::Pdf;
        p.path = value.substr(4);
        return p;
    }
    const auto words = split_words(value);
    if (!words.empty() && (words[0] == "lp" || words[0] == "lpr")) {
        p.kind = PrinterSetting::Kind::Command;
        p.argv = words;
        return p;
    }
    p.kind =
        starts_with(value, "/dev/") ? PrinterSetting::Kind::Device : PrinterSetting::Kind::File;
    p.path = value;
    return p;
}

Settings read_settings(const Environment& env) {
    Settings s;
    if (auto v = env("CONSOLE_PRINTER"); v && !trim(*v).empty()) {
        s.printer = parse_printer(*v);
        const std::string value = trim(*v);
        if (value == "|" || lower(value) == "pdf:")
            s.problems.push_back(not_understood("CONSOLE_PRINTER", value, kPrinterValues));
    }

    if (auto v = env("CONSOLE_SOUND"); v && !v->empty()) {
        const std::string value = trim(*v);
        if (starts_with(lower(value), "wav:") && value.size() > 4) {
            s.sound.kind = SoundSetting::Kind::Wav;
            s.sound.path = value.substr(4);
        } else if (lower(value) == "off") {
            s.sound.kind = SoundSetting::Kind::Off;
        } else if (lower(value) != "on") {
            s.problems.push_back(not_understood("CONSOLE_SOUND", value, kSoundValues));
        }
    }

    // NO_COLOR (set and not empty) asks every program for no colours: the
    // monochrome display, unless CONSOLE_DISPLAY says otherwise.
    if (has(env, "NO_COLOR")) s.display = DisplaySetting::Monochrome;
    read_choice(env, "CONSOLE_DISPLAY",
                {{"colour", DisplaySetting::Colour},
                 {"color", DisplaySetting::Colour},
                 {"mono", DisplaySetting::Monochrome},
                 {"monochrome", DisplaySetting::Monochrome},
                 {"text", DisplaySetting::TextOnly}},
                kDisplayValues, s.display, s.problems);

    s.forty = known_double_width_lines(env) && !in_multiplexer(env) ? FortySetting::DecLines
                                                                    : FortySetting::Double;
    read_choice(env, "CONSOLE_FORTY",
                {{"double", FortySetting::Double}, {"dec", FortySetting::DecLines}}, kFortyValues,
                s.forty, s.problems);

    s.blink = known_not_to_blink(env) ? BlinkSetting::Soft : BlinkSetting::Terminal;
    read_choice(env, "CONSOLE_BLINK",
                {{"terminal", BlinkSetting::Terminal}, {"soft", BlinkSetting::Soft}}, kBlinkValues,
                s.blink, s.problems);

    read_choice(
        env, "CONSOLE_FILES",
        {{"utf8", TextFiles::Utf8}, {"utf-8", TextFiles::Utf8}, {"cp437", TextFiles::Cp437}},
        kFilesValues, s.files, s.problems);
    return s;
}

std::string problem_line(std::string_view message) {
    const char* name = program_invocation_short_name;
    // A name or a value in a message may hold control characters: shown
    // escaped, never obeyed by the terminal.
    return for_terminal(escape_controls(name && *name ? name : "console") + " : " +
                        escape_controls(message) + "\n");
}

void report_problems(const Settings& settings, std::FILE* out) {
    for (const std::string& p : settings.problems) std::fputs(problem_line(p).c_str(), out);
    std::fflush(out);
}

Settings read_settings() {
    return read_settings([](const std::string& name) -> std::optional<std::string> {
        const char* v = std::getenv(name.c_str());
        if (!v) return std::nullopt;
        return std::string(v);
    });
}

}  // namespace con::terminal
