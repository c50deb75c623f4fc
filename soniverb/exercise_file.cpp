/*
 * Reads an exercise's lines, already in code page 437, into an Exercise: optional LRC tags, an
 * optional header, then the model lines with their times. parse_exercise moves a single index
 * through the lines, hands header lines to Parser, which writes straight into the Exercise, and
 * sends each text line through model_text. The times are put in order, or checked for order, only
 * once all lines are read, and the file paths are resolved last. The first error stops the
 * reading: the caller gets no Exercise, and the ExerciseProblem holds the line and the reason.
 */
#include "soniverb/exercise_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "console/cp437.h"
#include "console/text_file.h"

namespace soniverb {

namespace {

// These marks are single bytes of code page 437, so they can be compared and appended as one char;
// on UTF-8 text they would match parts of letters.
constexpr char kRemarkMark = '\xE6';  // µ
constexpr char kClearMark = '\xCF';   // ╧
constexpr char kNoBreakSpace = '\xFF';
constexpr int kIntroWidth = 40;
// Counted in rows after wrapping to kIntroWidth, not in header lines.
constexpr int kMaxIntroRows = 10;

std::string utf8(const std::string& cp437_text) {
    return con::utf8_from_cp437(cp437_text);
}

// Only spaces and tabs go; a blank string gives an empty one, which is how the parser recognises
// empty lines.
std::string trimmed(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

// A letter as plain lower-case ASCII: the accented letters of code page 437
// lose their accent.
char plain_letter(unsigned char c) {
    // The capitals É and Ç are listed with the small letters because tolower can't be relied on
    // for bytes above ASCII. Bytes found in no row go through tolower below.
    static const struct {
        std::string_view accented;
        char plain;
    } kLetters[] = {
        {"\x82\x88\x89\x8A\x90", 'e'},  // é ê ë è É
        {"\x83\x84\x85\x86\xA0", 'a'},  // â ä à å á
        {"\x8B\x8C\x8D\xA1", 'i'},      // ï î ì í
        {"\x93\x94\x95\xA2", 'o'},      // ô ö ò ó
        {"\x81\x96\x97\xA3", 'u'},      // ü û ù ú
        {"\x87\x80", 'c'},              // ç Ç
    };
    for (const auto& letter : kLetters)
        if (letter.accented.find(static_cast<char>(c)) != std::string_view::npos)
            return letter.plain;
    return static_cast<char>(std::tolower(c));
}

// A header key as plain lower-case ASCII ("Clé", "RÉSULTATS" -> "cle", "resultats").
std::string plain_key(const std::string& key) {
    std::string out;
    for (char ch : key) out += plain_letter(static_cast<unsigned char>(ch));
    return out;
}

// Decides only whether a header begins. Its names must match the branches of Parser::header_line:
// a key missing here would make a header that opens with it be read as text to type.
bool is_header_key(const std::string& key) {
    static const char* const keys[] = {"titre",  "introduction", "audio",   "mode",
                                       "essais", "resultats",    "reussite"};
    const std::string k = plain_key(key);
    return std::any_of(std::begin(keys), std::end(keys), [&](const char* x) { return k == x; });
}

// "clé: valeur" split at its first colon; false when there is none.
bool split_header_line(const std::string& line, std::string& key, std::string& value) {
    // Only the first colon splits, so "titre: Acte 1: la mer" keeps "Acte 1: la mer" as its value.
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    key = trimmed(line.substr(0, colon));
    value = trimmed(line.substr(colon + 1));
    return true;
}

// Refuses an empty string, signs and spaces, so what passes can be given to std::stoi once its
// length is bounded too.
bool all_digits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "[mm:ss]", "[mm:ss.c]", "[mm:ss.cc]" or "[mm:ss.ccc]" (the brackets
// removed); nothing when it is not a time.
std::optional<double> parse_time(const std::string& tag) {
    const std::size_t colon = tag.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::string minutes = tag.substr(0, colon);
    std::string seconds = tag.substr(colon + 1), fraction;
    // The fraction may follow a point or a second colon: "01:02:50" reads like "01:02.50".
    const std::size_t dot = seconds.find_first_of(".:");
    if (dot != std::string::npos) {
        fraction = seconds.substr(dot + 1);
        seconds.resize(dot);
        if (!all_digits(fraction) || fraction.size() > 3) return std::nullopt;
    }
    // The digit and length tests come before std::stoi in the chain, so it never meets text it
    // would throw on.
    if (!all_digits(minutes) || minutes.size() > 3 || !all_digits(seconds) || seconds.size() > 2 ||
        std::stoi(seconds) > 59)
        return std::nullopt;
    // The fraction is scaled by its number of digits: "1:02.5" gives 62 + 5/10 = 62.5, and
    // "1:02.05" gives 62 + 5/100 = 62.05.
    double t = std::stoi(minutes) * 60.0 + std::stoi(seconds);
    if (!fraction.empty()) t += std::stoi(fraction) / std::pow(10.0, fraction.size());
    return t;
}

// Recognises "[name:value]" filling the whole line, the name made of letters or "#". A time such
// as "[01:02]" fails on its digits and is left to parse_time. name and value may have been
// overwritten even when the result is false.
bool is_id_tag(const std::string& line, std::string& name, std::string& value) {
    if (line.size() < 3 || line.front() != '[' || line.back() != ']') return false;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon < 2) return false;
    name = line.substr(1, colon - 1);
    if (!std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalpha(static_cast<unsigned char>(c)) || c == '#';
        }))
        return false;
    value = trimmed(line.substr(colon + 1, line.size() - colon - 2));
    name = plain_key(name);
    // The first "]" must also be the last character: "[Marie: oui] [bis]" is text, not a tag.
    return line.find(']') == line.size() - 1;
}

// The text of a model line: ASCII marks to their code page 437 marks,
// word time tags of enhanced LRC ("<mm:ss.cc>") dropped, no-break spaces
// as spaces. False (and the reason) for a remark left open.
bool model_text(const std::string& in, std::string& out, std::string& reason) {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char ch = in[i];
        if (ch == '{') {
            const std::size_t close = in.find('}', i + 1);
            if (close == std::string::npos) {
                reason = "remarque ouverte par « { » et jamais fermée par « } »";
                return false;
            }
            // "{}" becomes the single clear mark, while "{doux}" becomes "doux" between two remark
            // marks. The inside of a remark is copied as it stands, so "<...>" and no-break spaces
            // in it are not converted.
            if (close == i + 1) {
                out += kClearMark;
            } else {
                out += kRemarkMark;
                out += in.substr(i + 1, close - i - 1);
                out += kRemarkMark;
            }
            i = close;
        } else if (ch == '<') {
            const std::size_t close = in.find('>', i + 1);
            // Only a valid time between the angle brackets is dropped: "<00:12.50>" disappears,
            // while "<3" or "<bis>" stays in the text to type.
            if (close != std::string::npos && parse_time(in.substr(i + 1, close - i - 1))) {
                i = close;
            } else {
                out += ch;
            }
        } else if (ch == kNoBreakSpace) {
            out += ' ';
        } else {
            out += ch;
        }
    }
    return true;
}

// Why a file named in the header can't be used, checked on its name alone:
// it stays in the exercise's folder (no absolute path, no ".."). Empty: it
// may be used (where it really leads is checked when the exercise opens).
std::string named_file_problem(const std::string& key, const std::string& value) {
    if (value.empty()) return key + " : nom de fichier attendu";
    if (value.front() == '/' || value.front() == '\\')
        return key + " : hors du dossier de l'exercice (chemin absolu)";
    // Goes through the name piece by piece, with both slashes as separators. Only a piece that is
    // exactly ".." is refused: "a/../b.ogg" fails, "..b.ogg" passes. After a trailing slash the
    // last piece is empty, which compare accepts because at equals the size.
    for (std::size_t at = 0; at <= value.size();) {
        std::size_t slash = value.find_first_of("/\\", at);
        if (slash == std::string::npos) slash = value.size();
        if (value.compare(at, slash - at, "..") == 0)
            return key + " : hors du dossier de l'exercice (« .. »)";
        at = slash + 1;
    }
    return std::string();
}

bool ends_with_csv(const std::string& name) {
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    for (char& ch : end) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return end == ".csv";
}

// Always returns false, so that a caller can record the problem and give up in one return
// statement; failed does the same for functions that return an optional.
bool problem_at(ExerciseProblem& problem, int line, std::string message) {
    problem.line = line;
    problem.message = std::move(message);
    return false;
}

std::optional<Exercise> failed(ExerciseProblem& problem, int line, std::string message) {
    problem_at(problem, line, std::move(message));
    return std::nullopt;
}

// Holds references to the caller's Exercise and ExerciseProblem, so it must not outlive them. It
// exists for the header only.
struct Parser {
    Exercise& ex;
    ExerciseProblem& problem;
    std::vector<std::string> intro_texts;

    // Handles one line and returns false once problem is filled. A repeated key replaces the
    // earlier value, except introduction, whose values add up.
    bool header_line(int number, const std::string& line) {
        std::string key, value;
        if (!split_header_line(line, key, value))
            return problem_at(problem, number,
                              "« clé: valeur » attendu dans l'en-tête (une ligne vide le termine)");
        const std::string k = plain_key(key);
        if (k == "titre") {
            ex.title = value;
        } else if (k == "introduction") {
            intro_texts.push_back(value);
            int rows = 0;
            // All texts so far are wrapped again at each introduction line, so the error names the
            // line that goes over the limit.
            for (const std::string& t : intro_texts)
                rows += static_cast<int>(con::wrap_line(t, kIntroWidth).size());
            if (rows > kMaxIntroRows)
                return problem_at(problem, number,
                                  "introduction trop longue (dix lignes de 40 colonnes au plus)");
        } else if (k == "audio") {
            if (const std::string why = named_file_problem("audio", utf8(value)); !why.empty())
                return problem_at(problem, number, why);
            // audio_name keeps the name as written, while parse_exercise later joins audio to the
            // folder; results and results_name work the same way.
            ex.audio = ex.audio_name = utf8(value);
            ex.audio_given = true;
        } else if (k == "mode") {
            const std::string v = plain_key(value);
            if (v == "test") {
                ex.test_mode = true;
            } else if (v == "entrainement") {
                ex.test_mode = false;
            } else {
                return problem_at(problem, number, "mode : « entraînement » ou « test » attendu");
            }
        } else if (k == "essais") {
            // The size is tested first, so value[0] exists and the digit converts directly; "10"
            // and "0" are both refused.
            if (value.size() != 1 || value[0] < '1' || value[0] > '9')
                return problem_at(problem, number, "essais : un nombre de 1 à 9 attendu");
            ex.tries = value[0] - '0';
        } else if (k == "reussite") {
            // A percentage: "80", "80 %" or "80%".
            std::string digits = value;
            // "80 %" loses its sign, then the space before it, leaving "80".
            if (!digits.empty() && digits.back() == '%')
                digits = trimmed(digits.substr(0, digits.size() - 1));
            if (!all_digits(digits) || digits.size() > 3 || std::stoi(digits) > 100)
                return problem_at(problem, number, "réussite : un pourcentage de 0 à 100 attendu");
            ex.mastery = std::stoi(digits);
        } else if (k == "resultats") {
            if (const std::string why = named_file_problem("résultats", utf8(value)); !why.empty())
                return problem_at(problem, number, why);
            if (!ends_with_csv(value))
                return problem_at(problem, number, "résultats : un fichier .csv attendu");
            ex.results = ex.results_name = utf8(value);
        } else {
            return problem_at(
                problem, number,
                "clé inconnue « " + utf8(key) +
                    " » (titre, introduction, audio, mode, essais, résultats, réussite)");
        }
        return true;
    }
};

// A model line while it can still move: the text carries its time and source line with it through
// the sort, before they are split into separate vectors.
struct TimedLine {
    std::optional<double> time;
    std::string text;
    int source_line;
};

}  // namespace

// marks also holds times from lines with a tag and no text, so it is the full set of tags that
// counts here.
bool Exercise::timed() const {
    return !marks.empty();
}

double Exercise::line_start(int n) const {
    for (int i = std::min(n, static_cast<int>(line_times.size())); i >= 1; --i)
        if (line_times[static_cast<std::size_t>(i - 1)])
            return *line_times[static_cast<std::size_t>(i - 1)];
    return 0;
}

// Relies on marks being sorted: the first one later than the start ends the line. With marks 5, 9
// and 12, a line starting at 5 ends at 9, even if 9 came from a tag alone. -1 means that no later
// mark exists.
double Exercise::line_end(int n) const {
    const double start = line_start(n);
    for (double m : marks)
        if (m > start) return m;
    return -1;
}

std::optional<Exercise> parse_exercise(const std::vector<std::string>& lines,
                                       const std::string& folder, const std::string& name,
                                       ExerciseProblem& problem) {
    Exercise ex;
    ex.name = name;
    Parser parser{ex, problem, {}};
    const std::size_t count = lines.size();
    std::size_t n = 0;
    // The file's line number of lines[n], from 1.
    const auto line_number = [&n] { return static_cast<int>(n + 1); };

    // Leading empty lines and LRC tags, then perhaps a header.
    std::string tag, value;
    // The first "ti" tag supplies the title only while there is none. A "titre" in the header
    // replaces it, and a "ti" further down no longer changes anything.
    const auto take_id_tag = [&](const std::string& line) {
        if (!is_id_tag(line, tag, value)) return false;
        if (tag == "ti" && ex.title.empty()) ex.title = value;
        return true;
    };
    while (n < count && (trimmed(lines[n]).empty() || take_id_tag(trimmed(lines[n])))) ++n;
    if (n < count) {
        std::string key, val;
        // The header is recognised by its first line alone. Once begun, it runs to the next blank
        // line, and an unknown key in it is an error; an unknown key on the first line makes the
        // whole file text.
        if (split_header_line(lines[n], key, val) && is_header_key(key)) {
            while (n < count && !trimmed(lines[n]).empty()) {
                if (!parser.header_line(line_number(), lines[n])) return std::nullopt;
                ++n;
            }
        }
    }
    for (const std::string& t : parser.intro_texts)
        for (const std::string& row : con::wrap_line(t, kIntroWidth)) ex.intro_lines.push_back(row);

    // The model lines, with their time tags.
    std::vector<TimedLine> model;
    bool every_line_timed = true;
    for (; n < count; ++n) {
        std::string line = lines[n];
        if (trimmed(line).empty()) continue;
        if (take_id_tag(trimmed(line))) continue;
        std::vector<double> times;
        // Several tags may precede one text: "[00:10][00:50]Refrain" yields two times, and further
        // down two model lines with the same source line.
        while (!line.empty() && line[0] == '[') {
            const std::size_t close = line.find(']');
            // A digit after the bracket announces a time, and a malformed one is then an error.
            // Without a digit, as in "[bis] encore", the bracket belongs to the text.
            const bool looks_timed = line.size() > 1 && line[1] >= '0' && line[1] <= '9';
            if (!looks_timed) break;
            const auto t =
                close == std::string::npos ? std::nullopt : parse_time(line.substr(1, close - 1));
            if (!t)
                return failed(problem, line_number(),
                              "repère de temps mal formé (attendu : [mm:ss.cc])");
            times.push_back(*t);
            line.erase(0, close + 1);
        }
        std::string text, reason;
        if (!model_text(line, text, reason)) return failed(problem, line_number(), reason);
        // Done before the test for empty text, so that a tag standing alone still reaches marks
        // and can end the line before it.
        for (double t : times) ex.marks.push_back(t);
        if (trimmed(text).empty()) {  // a tag alone marks where a line ends
            if (!times.empty()) ex.tag_only_lines.push_back(line_number());
            continue;
        }
        if (times.empty()) {
            every_line_timed = false;
            model.push_back({std::nullopt, text, line_number()});
        }
        for (double t : times) model.push_back({t, text, line_number()});
    }
    if (model.empty()) {
        problem = {0, lines.empty() ? "fichier vide" : "aucune ligne de texte à taper"};
        return std::nullopt;
    }
    std::sort(ex.marks.begin(), ex.marks.end());
    if (every_line_timed) {
        // With every line timed the file's order is free, and repeated lines fall into place by
        // time. The stable sort keeps the file's order between equal times.
        std::stable_sort(model.begin(), model.end(),
                         [](const TimedLine& a, const TimedLine& b) { return *a.time < *b.time; });
    } else {
        // Untimed lines have no place in a sort, so the file's order stands and the times must not
        // go backwards; equal times pass. Here "[00:10][00:50]Refrain" followed by "[00:20]..." is
        // refused.
        double last = -1;
        for (const TimedLine& l : model) {
            if (!l.time) continue;
            if (*l.time < last)
                return failed(problem, l.source_line,
                              "repère de temps plus tôt que celui d'une ligne précédente");
            last = *l.time;
        }
    }
    // The three vectors stay parallel: line n is at index n - 1 in each.
    for (const TimedLine& l : model) {
        ex.model_lines.push_back(l.text);
        ex.line_times.push_back(l.time);
        ex.line_sources.push_back(l.source_line);
    }

    // The title, and the recording beside the file when none is named.
    namespace fs = std::filesystem;
    const fs::path base = fs::path(name).stem();
    // The title comes from the header, else from the "ti" tag, else from the file name without its
    // extension.
    if (trimmed(ex.title).empty()) ex.title = con::cp437(base.string());
    if (ex.audio_given) {
        fs::path audio = ex.audio;
        if (audio.is_relative()) audio = fs::path(folder) / audio;
        ex.audio = audio.string();
    } else {
        // The first extension with an existing file wins, so the order of kRecordingExtensions is
        // the preference. If none exists, audio stays empty. The error_code form makes a failed
        // lookup count as absent instead of throwing.
        for (const char* ext : kRecordingExtensions) {
            const fs::path candidate = fs::path(folder) / (base.string() + ext);
            std::error_code ec;
            if (fs::is_regular_file(candidate, ec)) {
                ex.audio = candidate.string();
                ex.audio_name = candidate.filename().string();
                break;
            }
        }
    }
    if (!ex.results.empty()) {
        fs::path results = ex.results;
        if (results.is_relative()) results = fs::path(folder) / results;
        ex.results = results.string();
    }
    return ex;
}

}  // namespace soniverb
