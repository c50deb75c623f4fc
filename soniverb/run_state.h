// The state of one run of soniverb: every record the screens share, in one
// plain object handed by reference from screen to screen. A test starts a
// fresh run by making a new Run (and may give it a record store of its own).
//
// Texts are code page 437 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "console/colour.h"
#include "soniverb/exercise_file.h"
#include "soniverb/lesson.h"

namespace soniverb {

// The screen settings of the whole program, fixed at start-up from the colour
// flag (blue screens on a colour display, grey on black otherwise).
struct ScreenColours {
    con::Colour background = con::colour::Black;  // title screen, menu and information pages
    // Ordinary text; changed by the information script.
    con::Foreground text_colour = con::colour::LightGrey;
    con::Colour key_background = con::colour::LightGrey;  // key names in the footers
    // Title lines (colour displays) and footer words.
    con::Colour title_colour = con::colour::Black;
    int info_margin = 12;  // left margin of the information pages
};

// The two key glyphs of the footers, built at start-up.
struct KeyGlyphs {
    std::string enter_glyph;        // 17 196 217
    std::string right_arrow_glyph;  // 45 45 16
};

// The built-in record store: menu entries, information script, start record,
// notice text and exercise data, read one record after another from a start
// position. Reading past the last record gives "*", the end of a script.
struct ScriptRecords {
    std::vector<std::string> records;
    std::size_t menu_entries = 0;
    std::size_t information_start = 0;
    std::size_t start_record = 0;
    std::size_t notice_start = 0;
    std::size_t exercise_start = 0;
    std::size_t read_position = 0;

    void go_to(std::size_t position) { read_position = position; }
    bool at_end() const { return read_position >= records.size(); }
    std::string next_record() { return at_end() ? "*" : records[read_position++]; }
};

// The store of this edition.
ScriptRecords built_in_records();

// The demonstration's song as an exercise, from a store's exercise data:
// the introduction up to "XX", the model lines up to "FIN", each within the
// session's limits.
Exercise built_in_song(const ScriptRecords& script);

// The reader of the information script.
struct ScriptReader {
    static constexpr int kMaxPageLines = 30;
    std::string section_title;
    bool no_line_end = false;
    std::array<std::string, kMaxPageLines + 1> page_lines{};  // 1-based; slot 0 unused
    int page_line_count = 0;
    bool print_mode = false;
    bool header_printed = false;  // once per run
    int saved_row = 1;
};

// The word being entered.
struct WordEntry {
    std::string model_word;
    int word_length = 0;
    std::string separator_after;  // empty when the word ended the line
    std::string typed;
    int start_row = 1;
    int start_col = 1;
    int retry_col = 1;
    int reach_col = 0;  // the rightmost column written on the word row for this word
    int tries = 0;
    bool tried = false;     // first_try holds what the learner first typed
    std::string first_try;  // for the learning platform's report
    char pattern_char = '_';
    bool extra_letters = false;
    con::Foreground finish_fg = con::colour::LightGreen;
    con::Colour finish_bg = con::colour::Blue;
};

// A model line as the learner went through it, for a learning platform's
// report: the line's text and, word by word, what the learner first typed.
struct LineTyped {
    int number = 0;
    std::string expected;
    std::string typed;
    int words = 0;                 // words the learner entered (not those the program gives)
    bool right_first_time = true;  // every word typed right at its first try
    bool ended = false;            // its last word done
};

// One session of the transcription exercise, with the two counts that run
// for the whole life of the program.
struct ExerciseSession {
    static constexpr int kMaxIntroLines = 10;
    static constexpr int kMaxModelLines = 50;

    int width = 40;
    bool sound_on = true;
    std::string separators;
    std::string validation_keys;
    std::vector<std::string> intro_lines;
    std::vector<std::string> model_lines;
    int intro_count = 0;
    int model_line_count = 0;
    int line_number = 0;
    std::string current_line;
    int char_pos = 0;
    bool line_pending = false;
    bool text_finished = false;
    int top_row = 1;
    WordEntry word;

    // A teacher's exercise: the typing area starts afresh when it is full,
    // and words longer than the row are cut into pieces that fit.
    bool own_exercise = false;
    std::string title;  // the exercise's, for the result
    bool test_mode = false;
    int tries_allowed = 4;  // wrong tries before the program writes the word
    double started_at = 0;  // the clock when the typing screen came
    // The words to type in this session's text (a test's score counts them all).
    int exercise_words = 0;
    // This session's own count (a test scores on its own).
    int session_words = 0;
    double session_failures = 0;
    int session_written = 0;                        // words the program wrote
    int session_extra_letters = 0;                  // of those, typed with extra letters
    std::vector<LineTyped> lines_typed;             // the lines reached, in order
    std::vector<std::string> session_failed_words;  // the words the program wrote, in turn

    // Kept from one session to the next.
    int words_done = 0;
    double failures = 0;
};

struct Run {
    bool colour_display = false;
    ScreenColours colours;
    KeyGlyphs glyphs;
    ScriptRecords script = built_in_records();
    ScriptReader reader;
    ExerciseSession session;
    Lesson lesson;
    bool class_results_offered = false;  // the menu shows "3.  Bilan de la classe"
};

}  // namespace soniverb
