// The browser platform: the page's canvas, keys from the page, WebAudio
// square waves and recordings, the browser's print dialog and files kept in
// the browser's storage (see web/page/, the script the page carries).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/platform.h"
#include "console/recording.h"

namespace con {

// The platform of a page built with emscripten (-sASYNCIFY): every wait
// yields to the browser. `program` names the program's own storage on the
// page ("lisorama", "soniverb"); its excerpt and result files are kept there,
// in the working folder web_files_folder().
std::unique_ptr<Platform> make_web_platform(const std::string& program);

// The folder of the files the page keeps and offers as downloads.
std::string web_files_folder();

// What the reader asked the page to open, as a command line would name it:
// the files opened with the page's button, dropped on it, or named by its
// address (?doc=, ?exercice=) are put in one folder before the program starts.
struct WebOpening {
    std::string path;     // one file, or the folder of several; empty: the built-in text
    bool folder = false;  // several files: the program lets the reader choose
    bool test = false;    // ?test in the address, as --test on a command line
    // Started by a school's learning platform (the page found its SCORM
    // API): the program goes straight to what was opened, and reports the
    // learner's result to the page (Platform::report), which passes it on.
    bool platform = false;
    std::string learner;   // the learner's name the platform gives (UTF-8); empty: none
    bool prepare = false;  // the page's "Préparer un exercice…", as --preparer
};
WebOpening web_opening();

// The page offers this file of its file system as a download (its name
// without the folder); told where it is, the page can also take it in
// place of the file it opened there.
void web_download(const std::string& path);

// The lines of a text the page hands to the program (file names one a
// line); a last line without its line end counts, an empty text has none.
std::vector<std::string> web_lines(const char* text);

// The file asked for can't be used: the page shows why (one French line,
// UTF-8) and forgets it, and the program goes on with its built-in text.
void web_refuse(const std::string& message);

// Recordings decoded by the browser (any format it plays), stretched in time
// by the console's own stretcher.
std::unique_ptr<AudioCodec> make_web_audio_codec();

}  // namespace con
