// The terminal backend's settings, read from the environment once at start:
//
//   CONSOLE_PRINTER  where the printer's output goes: a file path (default
//                    LPT1.TXT in the current folder, UTF-8 text), a device
//                    path under /dev/ (bytes unchanged), or a command: "|"
//                    then a shell command line (run by /bin/sh -c), or a
//                    command line starting with lp or lpr, or "pdf:PATH" (the
//                    pages of a run as the pages of one PDF).
//   CONSOLE_SOUND    "on" (default: the sound device, silent without one),
//                    "off", or "wav:PATH" (write what would be played to a
//                    WAV file instead).
//   CONSOLE_DISPLAY  "colour" (default), "mono" (a monochrome display: no
//                    colour graphics mode) or "text" (no graphics modes);
//                    default: mono when NO_COLOR is set (and not empty).
//   CONSOLE_FORTY    how 40-column screens are shown: "double" (each cell
//                    over two terminal cells) or "dec" (DEC double-width
//                    lines); default: dec in terminals known to have them.
//   CONSOLE_BLINK    "terminal" (the terminal's blinking attribute) or
//                    "soft" (the backend blinks the cells itself); default:
//                    soft where the terminal is known not to blink.
//   CONSOLE_FILES    "utf8" (default: text files in UTF-8 with LF, older PC
//                    files kept as they are) or "cp437" (the PC's bytes and
//                    CR LF in every text file).
//
// A value not understood keeps the default and is said on standard error,
// in French for the teacher who set it, before the screen starts.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/files.h"

namespace con::terminal {

struct PrinterSetting {
    enum class Kind { File, Device, Command, Pdf };
    Kind kind = Kind::File;
    std::string path = "LPT1.TXT";  // File, Device and Pdf
    std::vector<std::string> argv;  // Command
};

struct SoundSetting {
    enum class Kind { Device, Off, Wav };
    Kind kind = Kind::Device;
    std::string path;  // Wav
};

enum class DisplaySetting { Colour, Monochrome, TextOnly };
enum class FortySetting { Double, DecLines };
enum class BlinkSetting { Terminal, Soft };

struct Settings {
    PrinterSetting printer;
    SoundSetting sound;
    DisplaySetting display = DisplaySetting::Colour;
    FortySetting forty = FortySetting::Double;
    BlinkSetting blink = BlinkSetting::Terminal;
    TextFiles files = TextFiles::Utf8;
    // Values not understood (their defaults apply), each as a French
    // sentence naming the values accepted.
    std::vector<std::string> problems;
};

// An environment variable's value, or nothing when unset.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

// The settings for this environment (the process's own by default).
Settings read_settings(const Environment& env);
Settings read_settings();

PrinterSetting parse_printer(const std::string& value);

// The line a problem is said in: "PROGRAM : MESSAGE" and a line end, control
// characters shown escaped, in the terminal's character set.
std::string problem_line(std::string_view message);

// Writes each problem on its own line, after the program's name.
void report_problems(const Settings& settings, std::FILE* out);

}  // namespace con::terminal
