// The class's results: result files read back (every format soniverb has
// written, and what a spreadsheet saves of them), and what the teacher sees
// of them: one row per learner and the words most often failed.
//
// A file is read whole, in its own characters (UTF-8, Windows-1252 or a PC
// file in code page 437, as the result file is appended to) and with its own
// separator (a comma, or a semicolon when the header has one and no comma).
// Its header names the columns; lines appended to an older file are longer
// than its header, and their cells past the header's are read in the order
// of today's columns (every column was added at the end). A file without a
// header is read in today's order. A line that is not a result (too few
// cells, a number that is not one, a percentage outside 0 to 100) is skipped
// and counted.
//
// Texts are code page 437.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/outcome.h"

namespace soniverb {

// One session as read back from a file.
struct ReadSession {
    std::string when;  // as the file gives it
    std::string learner;
    std::string exercise;
    bool test_mode = false;
    long long seconds = 0;
    int percentage = 0;
    bool has_failed_words = false;  // the line has the cell (files of this version)
    std::vector<std::string> failed_words;
};

struct ResultFileRead {
    std::vector<ReadSession> sessions;
    int skipped = 0;  // lines that are not results
    bool header = false;
};

// The bytes of a result file read back.
ResultFileRead read_result_bytes(std::string_view bytes);

// A result file read back; a failure names the file (UTF-8) when it can't be
// read, or when it holds neither a result header nor a single result line.
con::Outcome<ResultFileRead> read_result_file(const std::string& path);

// Whether the file starts like a result file (its first line is a result
// header), read from its first bytes only.
bool looks_like_result_file(const std::string& path);

// The folder of a file's path ("." for a bare name).
std::string folder_of(const std::string& path);

// The result files of a folder (.csv files that start like one), sorted.
std::vector<std::string> result_files_in(const std::string& folder);

struct LearnerRow {
    std::string name;  // as first met; "" for sessions without a name
    int sessions = 0;
    int last = 0;  // the percentage of the latest session
    int best = 0;
    long long seconds = 0;  // the sessions' time, added up
    std::string last_when;
};

struct FailedWord {
    std::string word;
    int count = 0;
};

struct ClassResults {
    std::vector<LearnerRow> learners;    // in French order of their names
    std::vector<FailedWord> words;       // most failed first, ties in French order
    std::vector<std::string> exercises;  // the titles met, in French order
    int files = 0;
    int sessions = 0;
    int skipped = 0;
    bool words_noted = false;  // some line had the failed-words cell
};

// The class's results from the files read.
ClassResults gather_results(const std::vector<ResultFileRead>& files);

// The report as lines of at most 80 characters (code page 437), for the
// screen, the printer and the saved file. `heading` lines repeat at the top
// of a page that goes on with the same part.
struct ReportLine {
    enum class Kind { Title, Heading, Row, Blank };
    Kind kind = Kind::Row;
    std::string text;
    int part = 0;  // 0 the summary, 1 the learners, 2 the words
};
std::vector<ReportLine> report_lines(const ClassResults& results);

// A whole number of seconds as "m:ss", or "h:mm:ss" from an hour.
std::string duration_text(long long seconds);

}  // namespace soniverb
