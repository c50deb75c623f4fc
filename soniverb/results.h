// The result file: one line of CSV a session, appended all or nothing, with
// a header line when the file is new. Comma-separated, fields quoted when
// they hold a comma, a quote or a line end; decimals with a point. The file
// is UTF-8 with LF line ends when new, and keeps the layout it has (the
// console's text files).
//
// Columns: date (ISO 8601, local time with its offset), apprenant,
// exercice, mode, essais, durée (s), mots, mots identifiés, échecs,
// pourcentage, mots de l'exercice, mots atteints. The percentage is the
// words identified out of "mots": in a test every word of the exercise (the
// words not reached are failures), in training the words reached.
#pragma once

#include <string>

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
    double failures = 0;
    int percentage = 0;
    int exercise_words = 0;  // the words to type in the exercise
    int words_reached = 0;   // the words completed before the session ended
};

// Now, as ISO 8601 local time with its offset ("2026-03-05T14:07:09+01:00").
std::string iso_local_time_now();

// The line (without its line end) and the header, in code page 437.
std::string result_line(const SessionResult& r);
std::string result_header();

// Appends the line (and the header first when the file is new or empty).
// False when that failed; the file then holds what it held before.
bool append_result(const std::string& path, const SessionResult& r);

}  // namespace soniverb
