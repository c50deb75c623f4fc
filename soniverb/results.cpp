/*
 * Keeps finished sessions as CSV: a SessionResult becomes one line, appended to a results file
 * whose header is written when the file is empty. The separator is read from the header already
 * there, with the comma as fallback, and serves for both header and line so that the columns
 * agree.
 */
#include "soniverb/results.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string_view>

#include "console/cp437.h"
#include "console/files.h"

namespace soniverb {

const char* const kDefaultResultsFile = "soniverb-resultats.csv";

std::string csv_cell(const std::string& text) {
    std::string cell = text;
    // A spreadsheet may take a cell starting with one of these characters for a formula; the
    // apostrophe makes it text. It goes in before the quoting test, so =1;2 ends up as "'=1;2".
    if (!cell.empty() && std::string_view("=+-@\t\r").find(cell[0]) != std::string_view::npos)
        cell.insert(0, 1, '\'');
    // Either separator forces quotes, because the cell is built without knowing which one the file
    // uses.
    if (cell.find_first_of(",;\"\r\n") == std::string::npos) return cell;
    std::string out = "\"";
    for (char ch : cell) {
        if (ch == '"') out += '"';
        out += ch;
    }
    return out + "\"";
}

std::string iso_local_time_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
    char zone[8];
    std::strftime(zone, sizeof zone, "%z", &local);  // +0100
    std::string out = stamp;
    const std::string z = zone;
    // An offset of five characters is split after the third, +0100 becoming +01:00; one of another
    // length is left out.
    if (z.size() == 5) out += z.substr(0, 3) + ":" + z.substr(3);
    return out;
}

std::string result_header() {
    return con::cp437(
        "date,apprenant,exercice,mode,essais,durée (s),mots,mots identifiés,échecs,"
        "pourcentage,dont lettres en trop,mots de l'exercice,mots atteints,mots échoués");
}

std::string result_line(const SessionResult& r, char separator) {
    std::string failed;
    for (const std::string& word : r.failed_words) {
        if (!failed.empty()) failed += ' ';
        failed += word;
    }
    // The order must match result_header column for column. With 40 words and 3 written, the
    // identified column gets 37 and the failures column 3.
    const std::string cells[] = {
        csv_cell(r.when),
        csv_cell(r.learner),
        csv_cell(r.exercise),
        r.test_mode ? std::string("test") : con::cp437("entraînement"),
        std::to_string(r.tries),
        std::to_string(r.seconds),
        std::to_string(r.words),
        std::to_string(r.words - r.written),
        std::to_string(r.written),
        std::to_string(r.percentage),
        std::to_string(r.extra_letters),
        std::to_string(r.exercise_words),
        std::to_string(r.words_reached),
        csv_cell(failed),
    };
    std::string line;
    for (const std::string& cell : cells) {
        if (!line.empty()) line += separator;
        line += cell;
    }
    return line;
}

char csv_separator(std::string_view header_line) {
    // Separators and line breaks inside quotes are ignored; a doubled quote flips the state twice
    // and so leaves it unchanged. "a;b" gives a semicolon, but "a;b,c" or an empty header gives a
    // comma.
    bool quoted = false, comma = false, semicolon = false;
    for (char ch : header_line) {
        if (ch == '\n' && !quoted) break;
        if (ch == '"') quoted = !quoted;
        if (quoted) continue;
        comma = comma || ch == ',';
        semicolon = semicolon || ch == ';';
    }
    return semicolon && !comma ? ';' : ',';
}

namespace {

// The separator of an existing file, from its header line. A header never
// changes once written, so it may be read before the file is locked.
char separator_of(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting on a named pipe, and O_NOCTTY keeps a terminal from
    // becoming the controlling one; only a regular file is then read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return ',';
    struct stat st {};
    std::string head(4096, '\0');
    ssize_t got = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        do {
            got = ::read(fd, head.data(), head.size());
        } while (got < 0 && errno == EINTR);
    }
    ::close(fd);
    // A failed read or a file that is not regular leaves the text empty, which gives the comma.
    head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return csv_separator(head);
}

}  // namespace

bool append_result(const std::string& path, const SessionResult& r) {
    const char separator = separator_of(path);
    con::AppendFile file;
    if (!file.open(path)) return false;
    std::string header = result_header();
    // Plain replacement is enough because no label in the header contains a comma of its own.
    if (separator != ',')
        for (char& ch : header)
            if (ch == ',') ch = separator;
    file.write_if_empty(header + "\r\n");
    file.start_on_a_new_line();
    // The close counts towards success, since a write error may show up only then.
    return file.write(result_line(r, separator) + "\r\n") && file.close();
}

}  // namespace soniverb
