// A teacher's exercise, read from a plain-text file: an optional header of
// "clé: valeur" lines ended by an empty line, then the model lines, with the
// same marks as the built-in song (µ encloses a remark, ╧ clears the remark
// row, "=" and "_" make a given word) and optional time tags "[mm:ss.cc]" at
// the start of a line, as in LRC lyrics files.
//
// Plain-ASCII spellings of the marks, for keyboards without them:
//   {remarque}   for µremarqueµ
//   {}           for ╧
//
// Header keys (accents optional, any case): titre, introduction (one line of
// introduction each, up to ten rows), audio (the recording, in the file's
// folder), mode (entraînement or test), essais (1 to 9), résultats (the
// result file, a .csv in the file's folder), réussite (the percentage that
// passes, 0 to 100, for a learning platform's report). A name in the header is
// relative, without "..": an exercise handed from one teacher to another
// never reaches a file outside its folder (open_exercise then checks where
// its symbolic links lead). An LRC file's "[ti:...]" tag gives the title; its other tags
// ("[ar:...]", "[offset:...]" and the like) are read and not used. A line of
// LRC may carry several tags (a chorus sung twice): it is then a model line
// at each time, and the lines go in the order of their times. A tag alone on
// its line only marks where the line before it ends.
//
// Texts are code page 437 once read.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace soniverb {

struct Exercise {
    std::string title;                     // shown in the menu and on the opening screen
    std::string name;                      // the file's name without its folder, for results
    std::vector<std::string> intro_lines;  // at most 10, each within 40 columns
    std::vector<std::string> model_lines;  // with their marks, as the built-in records
    std::vector<std::optional<double>> line_times;  // seconds, one per model line
    std::vector<double> marks;                      // every time tag, in order
    std::vector<int> line_sources;                  // the file's line (from 1) of each model line
    std::vector<int> tag_only_lines;  // the file's lines holding time tags and no text
    std::string audio;         // the recording's path (given or found beside the file); empty: none
    bool audio_given = false;  // named in the header (then it must open)
    bool audio_missing = false;  // named, not there yet: the preparation records it
    bool test_mode = false;
    int tries = 4;        // wrong tries before the program writes the word
    int mastery = -1;     // the percentage that passes (réussite); negative: none set
    std::string results;  // the result file named in the header; empty: none named
    // The two names as the header gives them (relative to the file's folder),
    // for the check of where they really lead.
    std::string audio_name, results_name;
    // The demonstration's song, built into the program: its opening screen
    // is its own and its typing area never starts afresh.
    bool built_in = false;

    bool timed() const;
    // Where model line n (from 1) starts in the recording, and where the
    // next timed line starts (negative: the end of the recording). Lines
    // without a tag take the time of the timed line before them.
    double line_start(int n) const;
    double line_end(int n) const;
};

// The sound files looked for beside an exercise that names no recording:
// its own name with one of these, in this order.
inline constexpr const char* kRecordingExtensions[] = {".ogg", ".opus", ".mp3", ".flac", ".wav"};

struct ExerciseProblem {
    int line = 0;         // 0 when it is about the whole file
    std::string message;  // French, UTF-8
};

// The exercise in these lines (code page 437, line ends removed). The
// folder is where "audio" is looked up; name is the file's own name.
// Nothing, and a problem, when the text is not an exercise.
std::optional<Exercise> parse_exercise(const std::vector<std::string>& lines,
                                       const std::string& folder, const std::string& name,
                                       ExerciseProblem& problem);

}  // namespace soniverb
