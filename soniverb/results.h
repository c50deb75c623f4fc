// The result file: one line of CSV a session, appended all or nothing with
// the file locked (the console's text files), with a header line when the
// file is empty. The file is UTF-8 with LF line ends when new, and keeps the
// characters and line ends it has (a spreadsheet may have saved it in
// Windows-1252, with CR LF); the header of an existing file is kept.
//
// Comma-separated (or semicolon-separated when the file's header is, as a
// French spreadsheet saves it); a cell is quoted when it holds a comma, a semicolon (the
// separator of French spreadsheets), a quote or a line end. A cell of text
// that a spreadsheet would take for a formula (starting with =, +, -, @, a
// tab or a CR) gets a leading apostrophe, so that a name or a title is only
// ever text. Every number is a whole number, which a spreadsheet reads as a
// number in any language: a word written by the program after the learner
// typed it with extra letters (half a failure in the percentage) is counted
// in a column of its own rather than as 0.5.
//
// Columns: date (ISO 8601, local time with its offset), apprenant,
// exercice, mode, essais, durée (s), mots, mots identifiés (typed right by
// the learner), échecs (written by the program, and in a test the words not
// reached), pourcentage, dont lettres en trop (of the échecs, those typed
// with extra letters), mots de l'exercice, mots atteints, mots échoués (the
// words the program wrote, separated by spaces, a word once for each time it
// was failed; the words a test did not reach are not in it). The percentage is
// the words identified out of "mots": in a test every word of the exercise
// (the words not reached are failures), in training the words reached.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace soniverb {

// The result file used when a session must keep its result and no file is
// named, in the current folder.
extern const char* const kDefaultResultsFile;

struct SessionResult {
    std::string when;      // ISO 8601
    std::string learner;   // code page 437
    std::string exercise;  // code page 437
    bool test_mode = false;
    int tries = 4;
    long long seconds = 0;
    int words = 0;
    int written = 0;        // words the program wrote (in a test, with those not reached)
    int extra_letters = 0;  // of those, typed with extra letters (half a failure)
    int percentage = 0;
    int exercise_words = 0;                 // the words to type in the exercise
    int words_reached = 0;                  // the words completed before the session ended
    std::vector<std::string> failed_words;  // code page 437, once per failure
};

// Now, as ISO 8601 local time with its offset ("2026-03-05T14:07:09+01:00").
std::string iso_local_time_now();

// The line (without its line end) and the header, in code page 437.
std::string result_line(const SessionResult& r, char separator = ',');
std::string result_header();

// One cell of text (code page 437) as it goes in the file: neutralised and
// quoted as above.
std::string csv_cell(const std::string& text);

// The separator of a file from its header line (up to its first line end
// outside quotes): a semicolon when the line has one and no comma outside
// quotes, else a comma.
char csv_separator(std::string_view header_line);

// Appends the line (and the header first when the file is new or empty).
// False when that failed; the file then holds what it held before.
bool append_result(const std::string& path, const SessionResult& r);

}  // namespace soniverb
