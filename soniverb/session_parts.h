// What the parts of a session share: the layout of the typing screen, the
// characters the model text uses, and the entry of each part (the opening
// screen, the typing of the text, the end prompt).
//
// Texts are code page 437 bytes.
#pragma once

#include <algorithm>
#include <string>

#include "console/console.h"
#include "soniverb/run_state.h"
#include "soniverb/screens.h"

namespace soniverb::session_parts {

// The double quote and the French quotes « » are written by the program:
// they are never spoken, so never typed.
inline const std::string kSeparators = " '-.;,?!:\"\xAE\xAF";
inline const std::string kValidationKeys = " '-.,";
constexpr char kMarker = '\x18';      // upward arrow under the typing place
constexpr char kRemarkMark = '\xE6';  // µ encloses a remark
constexpr char kClearMark = '\xCF';   // ╧ clears the remark row
constexpr char kSquare = '\xFE';      // ■, the pattern after the second wrong try
constexpr int kRemarkRow = 22;
constexpr int kRemarkWidth = 40;
constexpr int kScoreRow = 23;
constexpr int kScoreColumn = 35;
constexpr int kLastTypingRow = 21;  // a new line starts on the next row up to here
constexpr int kLastWordRow = 21;    // a word completed lower fills the typing area
constexpr int kIndicatorRow = 23;   // the recording's indicator, left of the score

inline bool contains(const std::string& set, char ch) {
    return set.find(ch) != std::string::npos;
}

// Backspace in a name typed from (row, column): its last letter rubbed out,
// the cursor where the next goes. Nothing when the name is empty.
inline void rub_out_last(con::Console& c, std::string& name, int row, int column) {
    if (name.empty()) return;
    name.pop_back();
    c.move_cursor(row, column + static_cast<int>(name.size()));
    c.write_text(" ");
    c.move_cursor(row, column + static_cast<int>(name.size()));
}

// A share of words identified, in per cent (0 when there are no words).
inline double score_percentage(double identified, int words) {
    return words == 0 ? 0 : identified * 100.0 / words;
}

// A test's score: the words identified, out of every word of the exercise
// (the words not reached count as failures).
inline double test_percentage(const ExerciseSession& s) {
    const int words = std::max(s.exercise_words, s.session_words);
    return score_percentage(s.session_words - s.session_failures, words);
}

// The opening screen of the session: the song's, or a teacher's exercise's
// with its title, recording and, in a test, the learner's name. False when
// the learner leaves (Escape).
bool opening_screen(con::Console& c, Run& run);

// The words the learner has to type in the session's text, counted as the
// typing screen enters them: the words the program gives are not counted,
// a word longer than a row counts each of its pieces.
int words_to_type(const ExerciseSession& s);

// The typing screen, then the model text entered word by word until it ends
// or the learner ends the session.
void type_text(con::Console& c, Run& run);

// The end prompt: the session's result written, then a new session or the
// notice.
Next end_prompt(con::Console& c, Run& run);

}  // namespace soniverb::session_parts
