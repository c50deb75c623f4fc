/*
 * Turns the bytes of result files into sessions, adds up the sessions of many files per learner
 * and per failed word, and lays the sums out as report lines. Bytes pass through text_lines to
 * become code page 437 lines, next_record cuts these into cells, and session_of makes a session of
 * the cells or rejects them. gather_results works on files already read, and report_lines on what
 * was gathered; neither touches the disk. Listing a folder takes a shorter path, which reads the
 * start of each candidate and judges its header alone.
 */
#include "soniverb/class_results.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>

#include "console/cp437.h"
#include "console/file_names.h"
#include "console/files.h"
#include "console/text_file.h"
#include "soniverb/results.h"

namespace soniverb {

namespace {

// Today's columns, in their order; the names as read (no accents, lower case).
enum Column {
    // The values double as cell positions in lines read without header names, so a new column goes
    // just before kColumns; moving one would make existing lines read wrong. kColumnNames has to
    // keep the same order.
    kDate,
    kLearner,
    kExercise,
    kMode,
    kTries,
    kSeconds,
    kWords,
    kIdentified,
    kFailures,
    kPercentage,
    kExtraLetters,
    kExerciseWords,
    kWordsReached,
    kFailedWords,
    kColumns
};
// Each name must have the form column_key gives, as headers are compared after that step: "Durée
// (s)" is looked up as "duree (s)". A capital or an accent here would match no header.
const char* const kColumnNames[kColumns] = {"date",
                                            "apprenant",
                                            "exercice",
                                            "mode",
                                            "essais",
                                            "duree (s)",
                                            "mots",
                                            "mots identifies",
                                            "echecs",
                                            "pourcentage",
                                            "dont lettres en trop",
                                            "mots de l'exercice",
                                            "mots atteints",
                                            "mots echoues"};
// The fewest cells of a line ever written (the first format ended at the percentage).
constexpr std::size_t kOldestCells = kPercentage + 1;

// 16 * 2^20 = 16,777,216 bytes; a file of exactly that size is still read.
constexpr std::size_t kMaxFileBytes = 16u << 20;

// A header cell as compared: lower case, the letters without their accents,
// the spaces at its ends dropped.
std::string column_key(std::string_view cell) {
    std::string key;
    for (char ch : cell) {
        const auto byte = static_cast<unsigned char>(ch);
        const char letter = con::filing_letter(byte);
        if (letter != 0 && !(byte >= '0' && byte <= '9'))
            key += letter;
        else
            key += ch;
    }
    const std::size_t first = key.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const std::size_t last = key.find_last_not_of(' ');
    key = key.substr(first, last - first + 1);
    // Two other spellings of the time column count as the same one: "Durée" has become "duree"
    // above and now gets the name kColumnNames uses.
    if (key == "duree" || key == "duree(s)") key = "duree (s)";
    return key;
}

// One CSV record from the lines, starting at `at` (a quoted cell may go on
// over the next lines); false when its quote never ends.
bool next_record(const std::vector<std::string>& lines, std::size_t& at, char separator,
                 std::vector<std::string>& cells) {
    // One empty cell to begin with, so cells.back() is valid throughout and an empty line gives
    // one empty cell, not none.
    cells.assign(1, std::string());
    bool quoted = false;
    for (;;) {
        // `at` has to be inside lines on entry. It moves past each line used, so the caller goes
        // on at the next record.
        const std::string& line = lines[at++];
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char ch = line[i];
            if (quoted) {
                if (ch == '"') {
                    // Two quotes inside a quoted cell stand for one: "a ""b""" is read as a "b".
                    // The ++i steps over the second, which would otherwise close the cell.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        cells.back() += '"';
                        ++i;
                    } else {
                        quoted = false;
                    }
                } else {
                    cells.back() += ch;
                }
            } else if (ch == separator) {
                cells.emplace_back();
            } else if (ch == '"' && cells.back().find_first_not_of(' ') == std::string::npos) {
                // A quote opens a quoted cell when only spaces stand before it, and those spaces
                // are dropped. After other text, as in 5" tall, it is an ordinary character.
                cells.back().clear();
                quoted = true;
            } else {
                cells.back() += ch;
            }
        }
        if (!quoted) return true;
        if (at >= lines.size()) return false;
        cells.back() += '\n';
    }
}

// Three names are enough, in any order, so a header is still recognised when a spreadsheet has
// moved or removed other columns.
bool is_header(const std::vector<std::string>& cells) {
    bool date = false, learner = false, percentage = false;
    for (const std::string& cell : cells) {
        const std::string key = column_key(cell);
        date = date || key == "date";
        learner = learner || key == "apprenant";
        percentage = percentage || key == "pourcentage";
    }
    return date && learner && percentage;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A cell without the apostrophe the program put before a text a
// spreadsheet would take for a formula (see csv_cell; a tab or a CR after
// it is no longer one once read).
std::string without_formula_guard(std::string text) {
    // The apostrophe goes only when one of the four signs follows: "'-ir" becomes "-ir", while
    // "'abc" and a lone "'" stay as they are.
    if (text.size() > 1 && text[0] == '\'' &&
        std::string_view("=+-@").find(text[1]) != std::string_view::npos)
        text.erase(0, 1);
    return text;
}

// A text cell as the program wrote it: the apostrophe that keeps a
// spreadsheet from reading a formula taken off again; a control character
// (which the printer would obey) as "?".
std::string text_cell(const std::string& cell) {
    std::string text = without_formula_guard(trimmed(cell));
    for (char& ch : text)
        if (static_cast<unsigned char>(ch) < 32 || ch == '\x7f') ch = '?';
    return text;
}

// Takes digits with spaces around them: " 75 " gives 75, while "-5", "7.5" and an empty cell give
// none. At most 12 characters are accepted, so value stays far inside long long and can't
// overflow.
std::optional<long long> whole_number(const std::string& cell) {
    const std::string text = trimmed(cell);
    if (text.empty() || text.size() > 12) return std::nullopt;
    long long value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    return value;
}

std::vector<std::string> words_of(const std::string& cell) {
    std::vector<std::string> words;
    std::string word;
    // The space added at the end closes the last word, so nothing is left to store after the loop.
    // Runs of spaces give no empty words.
    for (char ch : cell + " ") {
        if (ch == ' ' || ch == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += static_cast<unsigned char>(ch) < 32 || ch == '\x7f' ? '?' : ch;
        }
    }
    return words;
}

// The session of one line; none when it is not one.
std::optional<ReadSession> session_of(const std::vector<std::string>& cells,
                                      const std::vector<int>& by_header) {
    // The column's cell, or none: by the header's names for a line as long
    // as it, else in today's order.
    const bool positional = by_header.empty() || cells.size() > by_header.size();
    // Under a header of 10 cells, a line of 14 is read by position and its last cell is the failed
    // words; a line of 10 or fewer goes by the header's names. By position, at least 10 cells are
    // needed to reach the percentage.
    if (positional && cells.size() < kOldestCells) return std::nullopt;
    const auto cell = [&](Column column) -> const std::string* {
        std::size_t index = static_cast<std::size_t>(column);
        if (!positional) {
            // Unknown header cells are -1 and match no column. When a header names a column twice,
            // the first one counts.
            const auto at = std::find(by_header.begin(), by_header.end(), column);
            if (at == by_header.end()) return nullptr;
            index = static_cast<std::size_t>(at - by_header.begin());
        }
        return index < cells.size() ? &cells[index] : nullptr;
    };
    const std::string* when = cell(kDate);
    const std::string* seconds = cell(kSeconds);
    const std::string* percentage = cell(kPercentage);
    // These three are required. The cells read further down may be missing, and their fields then
    // keep their defaults.
    if (!when || !seconds || !percentage) return std::nullopt;
    ReadSession s;
    s.when = trimmed(*when);
    const auto secs = whole_number(*seconds);
    const auto percent = whole_number(*percentage);
    // whole_number accepts no sign, so testing against 100 is enough to hold the percentage
    // between 0 and 100.
    if (s.when.empty() || !secs || !percent || *percent > 100) return std::nullopt;
    s.seconds = *secs;
    s.percentage = static_cast<int>(*percent);
    if (const std::string* learner = cell(kLearner)) s.learner = text_cell(*learner);
    if (const std::string* exercise = cell(kExercise)) s.exercise = text_cell(*exercise);
    if (const std::string* mode = cell(kMode)) s.test_mode = trimmed(*mode) == "test";
    if (const std::string* failed = cell(kFailedWords)) {
        // Set even when the cell is empty: that means no word failed, which the report tells apart
        // from files that don't record the words.
        s.has_failed_words = true;
        // Its first word may carry the apostrophe that keeps it from being a formula.
        s.failed_words = words_of(without_formula_guard(trimmed(*failed)));
    }
    return s;
}

// A row emptied in a spreadsheet can be saved as ";;;;", which gives several empty cells. Such a
// row is passed over without being counted as skipped.
bool all_blank(const std::vector<std::string>& cells) {
    return std::all_of(cells.begin(), cells.end(), [](const std::string& c) {
        return c.find_first_not_of(' ') == std::string::npos;
    });
}

// The file's bytes, read without waiting on a FIFO or a device.
con::Outcome<std::string> file_bytes(const std::string& path, std::size_t most) {
    const std::string name = "« " + path + " » : ";
    int fd;
    do {
        // O_NONBLOCK lets the opening of a FIFO without a writer return at once, and O_NOCTTY
        // keeps a terminal from becoming the controlling one. The kind of file is checked
        // afterwards on the open descriptor, so the check and the reading concern the same file.
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return con::Failure{name + (errno == ENOENT || errno == ENOTDIR
                                        ? "fichier introuvable."
                                        : "lecture refusée par le système.")};
    // Zeroed first, so that S_ISDIR below has a defined value to test when fstat fails; the second
    // message is then given.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        return con::Failure{name + (folder ? "est un dossier, pas un fichier de résultats."
                                           : "ce n'est pas un fichier ordinaire.")};
    }
    // The size of the whole file counts even when `most` asks for its start alone, so a file too
    // big to be read isn't listed as a result file either.
    if (static_cast<std::size_t>(st.st_size) > kMaxFileBytes) {
        ::close(fd);
        return con::Failure{name + "fichier trop grand pour un fichier de résultats."};
    }
    std::string bytes;
    char chunk[65536];
    // read may return less than asked, hence the loop. The cap holds even if the file grows after
    // its size was checked.
    while (bytes.size() < most) {
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, most - bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return con::Failure{name + "lecture refusée par le système."};
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

// The lines of a result file in code page 437. Each line is read in UTF-8
// when it is valid UTF-8, else in the file's other character set (a line
// added by a spreadsheet or another machine may differ from the rest); a
// line that is no text at all becomes "?", which no result line is.
std::vector<std::string> text_lines(std::string_view bytes, bool cut) {
    // `cut` means the bytes may stop inside a character, as when only the start of a file was
    // read. If the text can't be taken in one go, the loop below reads it line by line, so that a
    // bad line costs only itself.
    if (con::valid_utf8(bytes, cut)) {
        // The usual file, read in one go.
        con::TextRead read = con::text_from_bytes(bytes, con::TextOptions{});
        if (read.ok()) return std::move(read.lines);
    }
    // Judged on all the bytes, before the loop uses them up: a single line may hold too little to
    // tell the character sets apart.
    const con::Charset others = con::layout_for_bytes(bytes, con::TextFiles::Utf8, cut).charset;
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view raw = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        const bool last = bytes.empty();
        while (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        if (raw.find_first_not_of(' ') == std::string_view::npos) {
            lines.emplace_back();
            continue;
        }
        con::TextOptions options;
        // Declared out here because raw may be made to point into it and is still read after the
        // branch.
        std::string pc_text;
        // Only the last line can end in a cut character, so the others get no allowance for it.
        if (!con::valid_utf8(raw, cut && last)) {
            if (others == con::Charset::Cp437) {
                // A PC's file: its bytes are the program's own characters.
                pc_text = con::utf8_text(raw);
                raw = pc_text;
            } else {
                options.encoding = "WINDOWS-1252";
            }
        }
        con::TextRead read = con::text_from_bytes(raw, options);
        if (read.ok() && read.lines.size() == 1)
            lines.push_back(std::move(read.lines.front()));
        else if (read.failure == con::TextFailure::empty)
            lines.emplace_back();
        else
            lines.emplace_back("?");
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// A cp437 text in lower case, for comparing names and words.
std::string folded(std::string_view text) {
    std::string out(text);
    for (char& ch : out) {
        ch = static_cast<char>(con::cp437_small_letter(static_cast<std::uint8_t>(ch)));
    }
    return out;
}

// An ISO 8601 date and time with its offset as seconds since 1970 (UTC).
std::optional<long long> iso_seconds(const std::string& when) {
    int y, mo, d, h, mi, s;
    char sign = 0;
    int oh = 0, om = 0;
    // got is 6 for a time without an offset, 7 when a lone "Z" follows and 9 with a full offset.
    // Only 9 shifts the time below, so a time without an offset counts as UTC.
    const int got = std::sscanf(when.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d", &y, &mo, &d, &h,
                                &mi, &s, &sign, &oh, &om);
    if (got < 6 || mo < 1 || mo > 12 || d < 1 || d > 31) return std::nullopt;
    // Days from the civil date (proleptic Gregorian calendar).
    const int yy = y - (mo <= 2 ? 1 : 0);
    // yy is a year that starts in March, which puts the leap day at its end; an era is 400 such
    // years, or 146097 days. For 1970-01-01, yy is 1969, era 4, yoe 369, doy 306 and doe 135080,
    // so days is 584388 + 135080 - 719468 = 0.
    const int era = (yy >= 0 ? yy : yy - 399) / 400;
    const int yoe = yy - era * 400;
    const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
    long long t = days * 86400 + h * 3600 + mi * 60 + s;
    // Clocks ahead of UTC show a later hour, so a "+" offset is taken away: 10:00:00+01:00 is
    // 09:00:00 UTC.
    if (got == 9 && (sign == '+' || sign == '-'))
        t -= (sign == '-' ? -1 : 1) * (oh * 3600 + om * 60);
    return t;
}

// Cuts a text that is too long, where padded_left lets it run over: a name may lose its end, but a
// number keeps its digits.
std::string padded_right(std::string text, std::size_t width) {
    if (text.size() > width) text.resize(width);
    return text + std::string(width - text.size(), ' ');
}

std::string padded_left(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string plural(long long n, const char* one, const char* many) {
    return std::to_string(n) + " " + con::cp437(n == 1 ? one : many);
}

}  // namespace

ResultFileRead read_result_bytes(std::string_view bytes) {
    ResultFileRead file;
    const std::vector<std::string> lines = text_lines(bytes, false);
    if (lines.empty()) return file;
    // The first line settles the separator for the whole file, so the test for an empty list has
    // to come before this.
    const char separator = csv_separator(lines.front());
    std::vector<int> by_header;  // the column of each cell of the header
    std::vector<std::string> cells;
    for (std::size_t at = 0; at < lines.size();) {
        const bool whole = next_record(lines, at, separator, cells);
        // The open quote has taken in the rest of the file, which counts as one skipped record.
        if (!whole) {
            ++file.skipped;
            break;
        }
        if (all_blank(cells)) continue;
        // A header may come again further down, as when two files were joined; its names then
        // replace the earlier ones for the lines after it.
        if (is_header(cells)) {
            file.header = true;
            by_header.clear();
            for (const std::string& cell : cells) {
                const std::string key = column_key(cell);
                // An unknown cell still gets an entry, so that by_header is as long as the header
                // and session_of can compare its size with a line's.
                int column = -1;
                for (int c = 0; c < kColumns; ++c)
                    if (key == kColumnNames[c]) column = c;
                by_header.push_back(column);
            }
            continue;
        }
        if (std::optional<ReadSession> s = session_of(cells, by_header))
            file.sessions.push_back(std::move(*s));
        else
            ++file.skipped;
    }
    return file;
}

con::Outcome<ResultFileRead> read_result_file(const std::string& path) {
    con::Outcome<std::string> bytes = file_bytes(path, kMaxFileBytes);
    if (!bytes) return bytes.failure();
    ResultFileRead file = read_result_bytes(*bytes);
    // A header without sessions is accepted, and so are sessions without a header. An empty file
    // has neither and fails here.
    if (!file.header && file.sessions.empty())
        return con::Failure{"« " + path + " » : ce n'est pas un fichier de résultats de soniverb."};
    return file;
}

bool looks_like_result_file(const std::string& path) {
    const con::Outcome<std::string> bytes = file_bytes(path, 4096);
    if (!bytes) return false;
    std::vector<std::string> lines = text_lines(*bytes, true);
    if (lines.empty()) return false;
    std::vector<std::string> cells;
    std::size_t at = 0;
    // Keeps a quote left open in the first line from running on into the next ones; next_record
    // then returns false.
    lines.resize(1);
    return next_record(lines, at, csv_separator(lines.front()), cells) && is_header(cells);
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::vector<std::string> result_files_in(const std::string& folder) {
    std::vector<std::string> found;
    const con::FolderListing listing = con::list_folder_files(folder, ".csv");
    if (!listing.ok()) return found;
    for (const std::string& name : listing.names) {
        // Files of the current folder keep their bare names, and a folder that ends in a slash,
        // such as "/", gets no second one.
        const std::string path = folder.empty() || folder == "." ? name
                                 : folder.back() == '/'          ? folder + name
                                                                 : folder + "/" + name;
        if (looks_like_result_file(path)) found.push_back(path);
    }
    return found;
}

ClassResults gather_results(const std::vector<ResultFileRead>& files) {
    ClassResults out;
    struct Learner {
        LearnerRow row;
        // The date of row.last_when in seconds, so that dates with different offsets compare
        // correctly; none when it can't be read.
        std::optional<long long> last_time;
    };
    std::map<std::string, Learner> learners;  // by folded name
    struct Word {
        std::string shown;
        int count = 0;
    };
    std::map<std::string, Word> words;  // by folded word
    std::map<std::string, std::string> exercises;
    for (const ResultFileRead& file : files) {
        ++out.files;
        out.skipped += file.skipped;
        for (const ReadSession& s : file.sessions) {
            ++out.sessions;
            // Names that differ only in capitals share one entry, shown in the spelling met first,
            // and sessions without a name together make one row. row.sessions stays 0 until this
            // session is counted, which marks a new entry, so it must be raised after the tests
            // below.
            Learner& l = learners[folded(s.learner)];
            if (l.row.sessions == 0) l.row.name = s.learner;
            const std::optional<long long> time = iso_seconds(s.when);
            // The latest by its date; in the order read when a date can't be read.
            const bool later =
                l.row.sessions == 0 || !time || !l.last_time || *time >= *l.last_time;
            // With 12 May read first and 3 May second, the last percentage stays that of 12 May.
            // Of two equal dates, the one read second wins.
            if (later) {
                l.row.last = s.percentage;
                l.row.last_when = s.when;
                l.last_time = time;
            }
            l.row.best = l.row.sessions == 0 ? s.percentage : std::max(l.row.best, s.percentage);
            ++l.row.sessions;
            l.row.seconds += s.seconds;
            out.words_noted = out.words_noted || s.has_failed_words;
            for (const std::string& w : s.failed_words) {
                Word& word = words[folded(w)];
                if (word.count == 0) word.shown = w;
                ++word.count;
            }
            if (!s.exercise.empty()) exercises.emplace(folded(s.exercise), s.exercise);
        }
    }
    for (auto& [key, l] : learners) out.learners.push_back(l.row);
    std::sort(out.learners.begin(), out.learners.end(),
              [](const LearnerRow& a, const LearnerRow& b) {
                  // When just one name is empty, a comes first only if b is the empty one. Two
                  // empty names go on to the comparison below, which keeps the order consistent
                  // for std::sort.
                  if (a.name.empty() != b.name.empty()) return b.name.empty();  // no name last
                  return con::french_compare(a.name, b.name) < 0;
              });
    for (auto& [key, w] : words) out.words.push_back({w.shown, w.count});
    std::sort(out.words.begin(), out.words.end(), [](const FailedWord& a, const FailedWord& b) {
        if (a.count != b.count) return a.count > b.count;
        return con::french_compare(a.word, b.word) < 0;
    });
    for (auto& [key, title] : exercises) out.exercises.push_back(title);
    std::sort(
        out.exercises.begin(), out.exercises.end(),
        [](const std::string& a, const std::string& b) { return con::french_compare(a, b) < 0; });
    return out;
}

std::string duration_text(long long seconds) {
    if (seconds < 0) seconds = 0;
    // 3725 seconds give "1:02:05", 125 give "2:05" and 45 give "0:45"; minutes get a leading zero
    // only behind hours.
    const long long h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    const auto two = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    if (h > 0) return std::to_string(h) + ":" + two(m) + ":" + two(s);
    return std::to_string(m) + ":" + two(s);
}

std::vector<ReportLine> report_lines(const ClassResults& r) {
    using Kind = ReportLine::Kind;
    std::vector<ReportLine> lines;
    const auto add = [&](Kind kind, std::string text, int part) {
        // The width limit is enforced here for every line. One byte is one character in code page
        // 437, so the cut can't split a character.
        if (text.size() > 80) text.resize(80);
        lines.push_back({kind, std::move(text), part});
    };
    add(Kind::Title,
        plural(static_cast<long long>(r.learners.size()), "apprenant", "apprenants") + ", " +
            plural(r.sessions, "séance", "séances") + ", " +
            plural(r.files, "fichier de résultats", "fichiers de résultats"),
        0);
    if (!r.exercises.empty()) {
        // The titles on as many rows as they take, a title never cut in two
        // (but one longer than a row).
        const std::string label =
            con::cp437(r.exercises.size() == 1 ? "Exercice : " : "Exercices : ");
        // As long as the label, so titles line up, and on each row a size above the label's means
        // that a title is already there.
        const std::string indent(label.size(), ' ');
        std::string row = label;
        for (std::size_t i = 0; i < r.exercises.size(); ++i) {
            const std::string title = r.exercises[i] + (i + 1 < r.exercises.size() ? "," : "");
            // With the 12 characters of "Exercices : " and titles of 31 with their commas, the row
            // grows to 43, then 43 + 1 + 31 = 75. A third would make 107, so it starts the next
            // row. A title alone on its row is not moved, however long, and add cuts it.
            if (row.size() > label.size() && row.size() + 1 + title.size() > 80) {
                add(Kind::Row, row, 0);
                row = indent;
            }
            row += (row.size() > label.size() ? " " : "") + title;
        }
        add(Kind::Row, row, 0);
    }
    if (r.skipped > 0)
        add(Kind::Row,
            plural(r.skipped, "ligne illisible ignorée", "lignes illisibles ignorées") + ".", 0);
    add(Kind::Blank, "", 0);

    add(Kind::Heading,
        con::cp437("Apprenant                       Séances   Dernier   Meilleur   Temps total"),
        1);
    for (const LearnerRow& l : r.learners) {
        const std::string name = l.name.empty() ? con::cp437("(sans nom)") : l.name;
        // Columns of 30, 9, 10, 11 and 14 characters, 74 in all. The heading's spaces match them,
        // so change both together.
        add(Kind::Row,
            padded_right(name, 30) + padded_left(std::to_string(l.sessions), 9) +
                padded_left(std::to_string(l.last) + " %", 10) +
                padded_left(std::to_string(l.best) + " %", 11) +
                padded_left(duration_text(l.seconds), 14),
            1);
    }
    if (r.learners.empty()) add(Kind::Row, con::cp437("Aucune séance."), 1);
    add(Kind::Blank, "", 1);

    add(Kind::Heading, con::cp437("Mots le plus souvent échoués (nombre d'échecs)"), 2);
    if (r.words.empty()) {
        add(Kind::Row,
            con::cp437(r.words_noted ? "Aucun mot échoué."
                                     : "Ces fichiers ne notent pas les mots échoués."),
            2);
    }
    // Three to a row, most failed first.
    for (std::size_t i = 0; i < r.words.size(); i += 3) {
        std::string row;
        for (std::size_t j = i; j < i + 3 && j < r.words.size(); ++j) {
            std::string word = r.words[j].word;
            // Five characters for the count, a space and at most 20 for the word make 26, so three
            // entries fit in 78. A word of 25 letters shows its first 19 and a full stop.
            if (word.size() > 20) word = word.substr(0, 19) + ".";
            std::string entry = padded_left(std::to_string(r.words[j].count), 5) + " " + word;
            row += j + 1 < i + 3 && j + 1 < r.words.size() ? padded_right(entry, 26) : entry;
        }
        add(Kind::Row, row, 2);
    }
    return lines;
}

}  // namespace soniverb
