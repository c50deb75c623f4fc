#include "settings.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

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

    if (auto v = env("CONSOLE_DISPLAY"); v && !v->empty()) {
        const std::string value = lower(trim(*v));
        if (value == "mono" || value == "monochrome")
            s.display = DisplaySetting::Monochrome;
        else if (value == "text")
            s.display = DisplaySetting::TextOnly;
        else if (value != "colour" && value != "color")
            s.problems.push_back(not_understood("CONSOLE_DISPLAY", *v, kDisplayValues));
    }

    s.forty = known_double_width_lines(env) && !in_multiplexer(env) ? FortySetting::DecLines
                                                                    : FortySetting::Double;
    if (auto v = env("CONSOLE_FORTY"); v && !v->empty()) {
        const std::string value = lower(trim(*v));
        if (value == "double")
            s.forty = FortySetting::Double;
        else if (value == "dec")
            s.forty = FortySetting::DecLines;
        else
            s.problems.push_back(not_understood("CONSOLE_FORTY", *v, kFortyValues));
    }

    s.blink = known_not_to_blink(env) ? BlinkSetting::Soft : BlinkSetting::Terminal;
    if (auto v = env("CONSOLE_BLINK"); v && !v->empty()) {
        const std::string value = lower(trim(*v));
        if (value == "terminal")
            s.blink = BlinkSetting::Terminal;
        else if (value == "soft")
            s.blink = BlinkSetting::Soft;
        else
            s.problems.push_back(not_understood("CONSOLE_BLINK", *v, kBlinkValues));
    }

    if (auto v = env("CONSOLE_FILES"); v && !v->empty()) {
        const std::string value = lower(trim(*v));
        if (value == "utf8" || value == "utf-8")
            s.files = TextFiles::Utf8;
        else if (value == "cp437")
            s.files = TextFiles::Cp437;
        else
            s.problems.push_back(not_understood("CONSOLE_FILES", *v, kFilesValues));
    }
    return s;
}

void report_problems(const Settings& settings, std::FILE* out) {
    const char* name = program_invocation_short_name;
    for (const std::string& p : settings.problems)
        std::fprintf(out, "%s : %s\n", name && *name ? name : "console", p.c_str());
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
