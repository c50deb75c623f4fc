// The transcription exercise: the opening screen, the typing screen where
// the model text is entered word by word, and the end prompt.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/files.h"
#include "console/text_file.h"
#include "soniverb/playback.h"
#include "soniverb/results.h"
#include "soniverb/screen_texts.h"
#include "soniverb/screens.h"

namespace soniverb {

namespace {

// The double quote and the French quotes « » are written by the program:
// they are never spoken, so never typed.
const std::string kSeparators = " '-.;,?!:\"\xAE\xAF";
const std::string kValidationKeys = " '-.,";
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

constexpr int kNameLength = 30;
constexpr int kIndicatorRow = 23;

enum class Step { Open, Done, SessionEnded };
enum class ModelChar { Char, LineExhausted, TextEnded };

bool contains(const std::string& set, char ch) {
    return set.find(ch) != std::string::npos;
}

// A letter's small letter in code page 437 (its capitals A to Z, Ç, É, Ä,
// Å, Æ, Ö, Ü, Ñ); any other character as it is.
unsigned char small_letter(unsigned char ch) {
    if (ch >= 'A' && ch <= 'Z') return static_cast<unsigned char>(ch + 32);
    static const std::string_view kCapitals = "\x80\x90\x8E\x8F\x92\x99\x9A\xA5";
    static const std::string_view kSmall = "\x87\x82\x84\x86\x91\x94\x81\xA4";
    const std::size_t at = kCapitals.find(static_cast<char>(ch));
    return at == std::string_view::npos ? ch : static_cast<unsigned char>(kSmall[at]);
}

// The plain letter under an accented small letter of French (é è ê ë as
// e...); 0 for any other character.
char unaccented(unsigned char ch) {
    static const struct {
        std::string_view accented;
        char plain;
    } kLetters[] = {
        {"\x85\x83\x84", 'a'},      // à â ä
        {"\x82\x8A\x88\x89", 'e'},  // é è ê ë
        {"\x8C\x8B", 'i'},          // î ï
        {"\x93\x94", 'o'},          // ô ö
        {"\x97\x96\x81", 'u'},      // ù û ü
        {"\x87", 'c'},              // ç
        {"\x98", 'y'},              // ÿ
    };
    for (const auto& letter : kLetters)
        if (letter.accented.find(static_cast<char>(ch)) != std::string_view::npos)
            return letter.plain;
    return 0;
}

// Two first letters that differ only by their case: a capital and its small
// letter, the accented ones included (É and é, Ç and ç); and a capital
// without accent and the small letter with one (E and é, è, ê or ë; A and à;
// C and ç): code page 437 has no À, Â, È, Ê, Î, Ô, Ù or Û, so that a text
// file gives "Etre" for "Être" and "A" for "À" (and capitals are often
// written without their accent anyway).
bool same_letter_but_case(char typed, char model) {
    const auto a = static_cast<unsigned char>(typed), b = static_cast<unsigned char>(model);
    if (a == b) return false;
    if (small_letter(a) == small_letter(b)) return true;
    const auto plain_capital_of = [](unsigned char capital, unsigned char small) {
        return capital >= 'A' && capital <= 'Z' && unaccented(small) == capital + 32;
    };
    return plain_capital_of(a, b) || plain_capital_of(b, a);
}

// Both words start with the ligature œ in some case, one of them with its
// capital: code page 437 has no œ, so a text file holds "OE" for Œ and "oe"
// for œ, and the keyboard types them so. Œuvre is then "OEuvre", and
// "oeuvre" or "Oeuvre" typed for it differ from it only by the case of
// that first letter.
bool starts_with_ligature(const std::string& typed, const std::string& model) {
    const auto oe = [](const std::string& w) {
        return w.size() >= 2 && (w[0] | 32) == 'o' && (w[1] | 32) == 'e';
    };
    const auto capital = [](const std::string& w) { return w.compare(0, 2, "OE") == 0; };
    return oe(typed) && oe(model) && (capital(typed) || capital(model));
}

// A test's score: the words identified, out of every word of the exercise
// (the words not reached count as failures).
double test_percentage(const ExerciseSession& s) {
    const int words = std::max(s.exercise_words, s.session_words);
    return words == 0 ? 0 : (s.session_words - s.session_failures) * 100.0 / words;
}

struct Typing {
    con::Console& c;
    Run& run;
    ExerciseSession& s;
    WordEntry& w;

    // ---- screen helpers

    void blank_cell(int row, int column) {
        if (row < 1 || row > con::kRows || column < 1 || column > s.width) return;
        c.move_cursor(row, column);
        c.write_text(" ");
    }

    void blank_cells(int row, int column, int count) {
        for (int i = 0; i < count; ++i) blank_cell(row, column + i);
    }

    // The marker under a column, the cursor on the word row above it.
    void place_marker(int column) {
        if (w.start_row + 1 <= con::kRows) {
            c.set_colours(23);
            c.move_cursor(w.start_row + 1, column);
            c.write_text(std::string(1, kMarker));
        }
        c.set_colours(15);
        c.move_cursor(w.start_row, column);
    }

    void place_marker_for_try() { place_marker(w.tries > 0 ? w.retry_col : w.start_col); }

    void move_marker(int to_column) {
        blank_cell(w.start_row + 1, c.cursor_column());
        place_marker(to_column);
    }

    void clear_remark_row() {
        c.move_cursor(kRemarkRow, 1);
        c.write_text(std::string(kRemarkWidth, ' '));
    }

    void show_remark(const std::string& remark) {
        clear_remark_row();
        c.play_melody("o0l64ab");
        c.set_colours(15);
        c.move_cursor(kRemarkRow, (kRemarkWidth - static_cast<int>(remark.size())) / 2 + 1);
        c.write_text(remark);
    }

    // ---- the model text

    // The next model line, its remarks shown and its marks removed. False at
    // the end of the text.
    bool load_next_line() {
        ++s.line_number;
        if (s.line_number > s.model_line_count) {
            s.text_finished = true;
            return false;
        }
        const std::string& record = s.model_lines[static_cast<std::size_t>(s.line_number - 1)];
        std::string line;
        for (std::size_t i = 0; i < record.size(); ++i) {
            const char ch = record[i];
            if (ch == kRemarkMark) {
                std::string remark;
                while (++i < record.size() && record[i] != kRemarkMark) remark += record[i];
                if (static_cast<int>(remark.size()) > kRemarkWidth) remark.resize(kRemarkWidth);
                con::keeping_cursor(c, [&] { show_remark(remark); });
            } else if (ch == kClearMark) {
                con::keeping_cursor(c, [&] { clear_remark_row(); });
            } else if (static_cast<unsigned char>(ch) >= 32) {
                line += ch;
            }
        }
        s.current_line = line;
        s.char_pos = 0;
        return true;
    }

    // A full typing area: its rows are blanked and the text goes on from
    // its top; the words done stay counted.
    void fresh_area() {
        c.set_colours(7, 0);
        for (int row = s.top_row; row <= kLastTypingRow + 1; ++row) {
            if (row == kRemarkRow) continue;
            c.move_cursor(row, 1);
            c.write_text(std::string(static_cast<std::size_t>(s.width), ' '));
        }
        c.move_cursor(s.top_row + 1, 1);
    }

    ModelChar next_model_char(char& ch) {
        if (s.line_pending) {
            s.line_pending = false;
            if (s.own_exercise && c.cursor_row() >= kLastTypingRow) {
                fresh_area();
            } else if (c.cursor_row() <= kLastTypingRow) {
                c.move_cursor(c.cursor_row() + 1, 1);
            }
            if (!load_next_line()) return ModelChar::TextEnded;
        }
        ++s.char_pos;
        if (s.char_pos > static_cast<int>(s.current_line.size())) {
            s.line_pending = true;
            return ModelChar::LineExhausted;
        }
        ch = s.current_line[static_cast<std::size_t>(s.char_pos - 1)];
        return ModelChar::Char;
    }

    // ---- one word

    // Blanks the word row from a column to the rightmost cell this word has
    // written, so that no letter typed beyond the model word stays behind.
    void blank_to_reach(int from_column) {
        if (w.reach_col >= from_column)
            blank_cells(w.start_row, from_column, w.reach_col - from_column + 1);
    }

    // A word left uncounted because the typing area is full counts no
    // failure either, so that the score stays a share of the words counted.
    Step complete_word(double failure = 0) {
        blank_cell(w.start_row + 1, w.start_col);
        if (w.start_row > kLastWordRow) {
            s.text_finished = true;
            return Step::SessionEnded;
        }
        blank_to_reach(w.start_col + w.word_length);
        s.failures += failure;
        ++s.words_done;
        s.session_failures += failure;
        ++s.session_words;
        if (failure > 0) ++s.session_written;
        if (failure > 0 && failure < 1) ++s.session_extra_letters;
        const double score =
            s.test_mode ? test_percentage(s) : (s.words_done - s.failures) * 100.0 / s.words_done;
        c.move_cursor(kScoreRow, kScoreColumn);
        c.set_colours(15);
        c.write_number_field(static_cast<long long>(std::floor(score)), 3);
        c.write_text(" %");
        c.move_cursor(w.start_row, w.start_col);
        c.set_colours(w.finish_fg, w.finish_bg);
        c.write_text(w.model_word);
        c.set_colours(7, 0);
        w.tries = 0;
        w.extra_letters = false;
        return Step::Done;
    }

    Step program_writes_word() {
        w.finish_fg = 14;
        w.finish_bg = 1;
        w.typed = w.model_word;
        return complete_word(w.extra_letters ? 0.5 : 1.0);
    }

    Step wrong_try() {
        c.set_colours(7);
        const int room = s.width - w.start_col + 1;
        const int blanks = static_cast<int>(w.typed.size()) + 1;
        blank_cells(w.start_row, w.start_col, blanks < room ? blanks : room);
        blank_to_reach(w.start_col);
        ++w.tries;
        if (w.tries >= s.tries_allowed) return program_writes_word();
        w.pattern_char = w.tries == 1 ? '_' : kSquare;
        if (s.sound_on) c.play_melody("o1l64cb");
        c.move_cursor(w.start_row, w.start_col);
        bool wrong_seen = false;
        for (int p = 0; p < w.word_length; ++p) {
            const auto at = static_cast<std::size_t>(p);
            if (at < w.typed.size() && w.typed[at] == w.model_word[at]) {
                c.write_text(std::string(1, w.typed[at]));
            } else {
                c.write_text(std::string(1, w.pattern_char));
                if (!wrong_seen) {
                    w.retry_col = w.start_col + p;
                    wrong_seen = true;
                }
            }
        }
        if (w.extra_letters) return program_writes_word();
        // Every letter right and more typed (a test): the next try goes on
        // after the word's last letter.
        if (!wrong_seen) w.retry_col = w.start_col + w.word_length;
        w.typed.clear();
        place_marker_for_try();
        return Step::Open;
    }

    // After a try whose letters were all right but had more after them (a
    // test), the word stands whole before the cursor: a validation key then
    // takes it as it is, though nothing was typed since.
    bool word_kept_whole() const {
        if (w.tries == 0 || c.cursor_column() != w.start_col + w.word_length) return false;
        for (int column = w.start_col; column < w.start_col + w.word_length; ++column) {
            const int held = c.char_at(w.start_row, column);
            if (held == static_cast<unsigned char>(w.pattern_char) || held == ' ') return false;
        }
        return true;
    }

    // The word as the screen shows it, from its first letter to the cursor.
    Step validate() {
        const int cursor = c.cursor_column();
        blank_cell(w.start_row + 1, cursor);
        std::string shown;
        for (int column = w.start_col; column < cursor; ++column)
            shown += static_cast<char>(c.char_at(w.start_row, column));
        if (w.typed.size() > shown.size())
            blank_cells(w.start_row, cursor, static_cast<int>(w.typed.size() - shown.size()));
        w.typed = shown;

        // The first letter's case is forgiven; Œ is the first letter "OE".
        if (starts_with_ligature(w.typed, w.model_word)) {
            w.typed.replace(0, 2, w.model_word, 0, 2);
        } else if (!w.typed.empty() && !w.model_word.empty() &&
                   same_letter_but_case(w.typed[0], w.model_word[0])) {
            w.typed[0] = w.model_word[0];
        }
        // In training, the model word followed by more letters is written at
        // once, as half a failure; in a test it is a wrong try like any other.
        if (!s.test_mode && w.typed.size() > w.model_word.size() &&
            w.typed.compare(0, w.model_word.size(), w.model_word) == 0)
            w.extra_letters = true;
        if (w.typed == w.model_word) {
            w.finish_fg = 10;
            w.finish_bg = 1;
            return complete_word();
        }
        return wrong_try();
    }

    void type_character(char ch) {
        int k = c.cursor_column();
        const int end = w.start_col + w.word_length;
        if (!w.typed.empty() && k >= end) {
            if (s.sound_on) c.play_melody("o0l64b");
            c.set_colours(13);
        } else {
            c.set_colours(15);
        }
        c.move_cursor(w.start_row, k);
        c.write_text(std::string(1, ch));
        if (k > w.reach_col) w.reach_col = k;
        w.typed += ch;
        blank_cell(w.start_row + 1, k - 1);
        blank_cell(w.start_row + 1, k);
        if (w.tries > 0) {
            while (k < end) {
                const int held = c.char_at(w.start_row, k + 1);
                if (held == static_cast<unsigned char>(w.pattern_char) || held == ' ') break;
                ++k;
            }
        }
        place_marker(k + 1);
    }

    Step handle_extended_key(std::uint8_t scan_code) {
        const int column = c.cursor_column();
        const int end = w.start_col + w.word_length;
        switch (scan_code) {
            case con::scan::kLeft:
                if (column > w.start_col) {
                    if (column >= end) {
                        blank_cell(w.start_row, column);
                        c.move_cursor(w.start_row, column);
                    }
                    move_marker(column - 1);
                }
                break;
            case con::scan::kRight:
                if (column < end) move_marker(column + 1);
                break;
            case con::scan::kEnd:
                move_marker(end);
                break;
            default:
                playback_key(run, con::Key::extended(scan_code), s.line_number);
                break;
        }
        return Step::Open;
    }

    Step handle_key(con::Key key) {
        if (key.is_extended()) return handle_extended_key(key.code());
        const auto ch = static_cast<char>(key.code());
        if (key == con::Key::Tab) return Step::Open;
        // In a test, Enter and Escape do nothing and "*" ends the session.
        if (s.test_mode && (key == con::Key::Escape || key == con::Key::Enter)) return Step::Open;
        if (s.test_mode && key.is_char('*')) {
            blank_cell(w.start_row + 1, c.cursor_column());
            return Step::SessionEnded;
        }
        if (key == con::Key::Escape) {
            blank_cell(w.start_row + 1, c.cursor_column());
            return Step::SessionEnded;
        }
        if (key == con::Key::Enter) {
            const int column = c.cursor_column();
            blank_cell(w.start_row + 1, column);
            blank_cells(w.start_row, w.start_col, static_cast<int>(w.typed.size()));
            return program_writes_word();
        }
        if (contains(s.validation_keys, ch))
            return w.typed.empty() && !word_kept_whole() ? Step::Open : validate();
        if (contains(s.separators, ch)) return Step::Open;
        if (key == con::Key::Backspace) {
            const int column = c.cursor_column();
            if (column <= w.start_col) {
                w.retry_col = w.start_col;
                place_marker_for_try();
            } else {
                move_marker(column - 1);
                blank_cell(w.start_row, column - 1);
                c.move_cursor(w.start_row, column - 1);
                if (!w.typed.empty()) w.typed.pop_back();
            }
            return Step::Open;
        }
        // Every other character is typed, as a letter of the word.
        type_character(ch);
        return Step::Open;
    }

    // Entering one model word; Done when it is completed.
    Step enter_word(const std::string& word, const std::string& separator) {
        w.model_word = word;
        w.word_length = static_cast<int>(word.size());
        w.separator_after = separator;
        if (c.cursor_column() + w.word_length + 1 > s.width) c.move_cursor(c.cursor_row() + 1, 1);
        if (s.own_exercise && c.cursor_row() > kLastWordRow) fresh_area();
        w.start_row = c.cursor_row();
        w.start_col = c.cursor_column();
        w.retry_col = w.start_col;
        w.reach_col = w.start_col - 1;
        w.typed.clear();

        // Words the program gives: "=" stands for a space, "_" is kept.
        if (contains(word, '=')) {
            std::string shown = word;
            for (char& ch : shown)
                if (ch == '=') ch = ' ';
            c.set_colours(14, 1);
            c.write_text(shown);
            c.set_colours(7, 0);
            return Step::Done;
        }
        if (contains(word, '_')) {
            c.write_text(word);
            return Step::Done;
        }

        place_marker_for_try();
        for (;;) {
            const con::Key key = read_key_playing(c, run);
            Step step = Step::Open;
            // At the right edge anything but Tab, even no key, validates.
            if (c.cursor_column() >= s.width - 1 && !w.typed.empty() && key != con::Key::Tab) {
                step = validate();
            } else if (key) {
                step = handle_key(key);
            }
            if (step != Step::Open) return step;
        }
    }

    // A word longer than a row can hold while it is typed (the right edge
    // validates) is entered in pieces that fit, each counted as a word.
    Step enter_pieces(const std::string& word, const std::string& separator) {
        const auto most = static_cast<std::size_t>(s.width - 2);
        const bool given = contains(word, '=') || contains(word, '_');
        std::size_t from = 0;
        while (!given && word.size() - from > most) {
            if (enter_word(word.substr(from, most), std::string()) == Step::SessionEnded)
                return Step::SessionEnded;
            from += most;
        }
        return enter_word(word.substr(from), separator);
    }

    // The model text, character by character: separators are written by the
    // program, the runs between them are the words to enter.
    void word_loop() {
        std::string collected;
        for (;;) {
            char ch = 0;
            const ModelChar got = next_model_char(ch);
            if (got == ModelChar::TextEnded) return;
            if (got == ModelChar::LineExhausted) {
                if (!collected.empty()) {
                    if (enter_pieces(collected, std::string()) == Step::SessionEnded) return;
                    collected.clear();
                }
                continue;
            }
            if (contains(s.separators, ch)) {
                if (!collected.empty()) {
                    if (enter_pieces(collected, std::string(1, ch)) == Step::SessionEnded) return;
                    collected.clear();
                }
                c.write_text(std::string(1, ch));
                continue;
            }
            collected += ch;
        }
    }
};

void reset_session(ExerciseSession& s) {
    const int words_done = s.words_done;
    const double failures = s.failures;
    s = ExerciseSession{};
    s.words_done = words_done;
    s.failures = failures;
}

void load_exercise(Run& run) {
    ExerciseSession& s = run.session;
    if (run.lesson.exercise) {
        // A teacher's exercise holds as many lines as it likes.
        s.intro_lines = run.lesson.exercise->intro_lines;
        s.model_lines = run.lesson.exercise->model_lines;
        s.intro_count = static_cast<int>(s.intro_lines.size());
        s.model_line_count = static_cast<int>(s.model_lines.size());
        return;
    }
    ScriptRecords& script = run.script;
    script.go_to(script.exercise_start);
    while (!script.at_end()) {
        std::string record = script.next_record();
        if (record == "XX") break;
        if (static_cast<int>(s.intro_lines.size()) < ExerciseSession::kMaxIntroLines)
            s.intro_lines.push_back(std::move(record));
    }
    while (!script.at_end()) {
        std::string record = script.next_record();
        if (record == "FIN") break;
        if (static_cast<int>(s.model_lines.size()) < ExerciseSession::kMaxModelLines)
            s.model_lines.push_back(std::move(record));
    }
    s.intro_count = static_cast<int>(s.intro_lines.size());
    s.model_line_count = static_cast<int>(s.model_lines.size());
}

// The words the learner has to type in the session's text, counted as the
// typing screen enters them: the words the program gives are not counted,
// a word longer than a row counts each of its pieces.
int words_to_type(const ExerciseSession& s) {
    const auto most = static_cast<std::size_t>(s.width - 2);
    int count = 0;
    const auto add = [&](const std::string& word) {
        if (word.empty() || contains(word, '=') || contains(word, '_')) return;
        count += static_cast<int>((word.size() + most - 1) / most);
    };
    for (const std::string& record : s.model_lines) {
        std::string word;
        for (std::size_t i = 0; i < record.size(); ++i) {
            const char ch = record[i];
            if (ch == kRemarkMark) {  // a remark is not typed
                const std::size_t close = record.find(kRemarkMark, i + 1);
                i = close == std::string::npos ? record.size() : close;
                continue;
            }
            if (ch == kClearMark || static_cast<unsigned char>(ch) < 32) continue;
            if (contains(s.separators, ch)) {
                add(word);
                word.clear();
                continue;
            }
            word += ch;
        }
        add(word);
    }
    return count;
}

void draw_typing_screen(con::Console& c, Run& run) {
    ExerciseSession& s = run.session;
    c.clear_screen();
    if (run.colour_display) c.set_width(40);
    c.clear_screen();
    c.set_colours(14);
    c.move_cursor(1, 1);
    c.write_text(s.test_mode ? texts::kTestKeys : texts::kTypingKeys);
    int row = 3;
    if (has_recording(run)) {
        // The recording's keys under the heading, its indicator left of the score.
        draw_playback_legend(c, 2, 1);
        place_indicator(c, run, kIndicatorRow, 1);
        row = 5;
    }
    c.set_colours(11);
    for (const std::string& line : s.intro_lines) {
        c.move_cursor(row++, 1);
        c.write_text(line);
    }
    s.top_row = row + 1;
    c.move_cursor(24, 4);
    for (int i = 0; i < 5; ++i) c.write_text(texts::kFunctionKeyLegends[i]);
    c.move_cursor(25, 4);
    for (int i = 5; i < 10; ++i) c.write_text(texts::kFunctionKeyLegends[i]);
    c.set_colours(7);
    c.move_cursor(s.top_row, 1);
    s.line_pending = true;
}

void blank_prompt_rows(con::Console& c, int width) {
    for (int row = 24; row <= 25; ++row) {
        c.move_cursor(row, 1);
        c.write_text(std::string(static_cast<std::size_t>(width), ' '));
    }
}

// The session's result, as the end prompt appends it to the result file
// when there is one.
SessionResult session_result(con::Console& c, Run& run) {
    const ExerciseSession& s = run.session;
    SessionResult r;
    r.when = iso_local_time_now();
    r.learner = run.lesson.learner;
    r.exercise =
        run.lesson.exercise ? run.lesson.exercise->title : std::string("Au clair de la lune");
    r.test_mode = s.test_mode;
    r.tries = s.tries_allowed;
    double seconds = c.seconds_since_midnight() - s.started_at;
    if (seconds < 0) seconds += 86400;
    r.seconds = static_cast<long long>(std::floor(seconds));
    r.exercise_words = s.exercise_words;
    r.words_reached = s.session_words;
    r.extra_letters = s.session_extra_letters;
    if (s.test_mode) {
        // Every word of the exercise counts; those not reached are failures.
        r.words = std::max(s.exercise_words, s.session_words);
        r.written = s.session_written + (r.words - s.session_words);
        r.percentage = static_cast<int>(std::floor(test_percentage(s)));
    } else {
        // Training scores the words reached.
        r.words = s.session_words;
        r.written = s.session_written;
        r.percentage = s.session_words == 0
                           ? 0
                           : static_cast<int>(std::floor((s.session_words - s.session_failures) *
                                                         100.0 / s.session_words));
    }
    return r;
}

// A remark on the remark row, alone there.
void show_remark(con::Console& c, int colour, const std::string& text) {
    c.set_colours(colour, 0);
    c.move_cursor(kRemarkRow, 1);
    c.write_text(std::string(kRemarkWidth, ' '));
    c.move_cursor(kRemarkRow, 1);
    c.write_text(text);
    c.set_colours(7, 0);
}

void show_write_failure(con::Console& c, Run& run, const std::string& path) {
    // The file's name, cut to leave room for the reason on the row.
    const std::string& reason = texts::kWriteFailed;
    std::string name = con::cp437(con::base_name(path));
    const std::size_t room = kRemarkWidth - 2 - reason.size();
    if (name.size() > room) name = name.substr(0, room - 3) + "...";
    show_remark(c, 12, con::cp437("« ") + name + reason);
    run.lesson.indicator_row = 0;
    c.move_cursor(kIndicatorRow, 1);
    c.write_text(std::string(static_cast<std::size_t>(kScoreColumn - 2), ' '));
    c.move_cursor(kIndicatorRow, 1);
    c.set_colours(14, 0);
    c.write_text(texts::kRetry);
    c.set_colours(7, 0);
}

void clear_write_failure(con::Console& c) {
    c.set_colours(7, 0);
    c.move_cursor(kRemarkRow, 1);
    c.write_text(std::string(kRemarkWidth, ' '));
    c.move_cursor(kIndicatorRow, 1);
    c.write_text(std::string(static_cast<std::size_t>(kScoreColumn - 2), ' '));
}

// Another file's name typed on the remark row (code page 437); none for
// Escape or an empty name. The recording goes on playing meanwhile.
std::optional<std::string> ask_other_file(con::Console& c, Run& run) {
    show_remark(c, 15, texts::kNewName);
    const int column = 1 + static_cast<int>(texts::kNewName.size());
    const std::size_t room = static_cast<std::size_t>(kRemarkWidth) - texts::kNewName.size();
    std::string name;
    c.move_cursor(kRemarkRow, column);
    for (;;) {
        const con::Key key = read_key_playing(c, run);
        if (!key) continue;
        if (key == con::Key::Escape) return std::nullopt;
        if (key == con::Key::Enter) {
            if (name.empty()) return std::nullopt;
            return name;
        }
        if (key == con::Key::Backspace) {
            if (name.empty()) continue;
            name.pop_back();
            c.move_cursor(kRemarkRow, column + static_cast<int>(name.size()));
            c.write_text(" ");
            c.move_cursor(kRemarkRow, column + static_cast<int>(name.size()));
            continue;
        }
        if (!key.is_char() || key.code() < 32 || name.size() + 1 >= room) continue;
        name += static_cast<char>(key.code());
        c.set_colours(14, 0);
        c.write_text(key.text());
        c.set_colours(7, 0);
    }
}

// A name typed for the result file as the name on disk: ".csv" added when
// it has no extension.
std::string result_file_named(const std::string& typed) {
    std::string name = con::file_name_on_disk(typed);
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) name += ".csv";
    return name;
}

// A key on the end screen while the result is not written: R writes it again,
// N into another file, A drops it once O confirms. True when the key was one
// of these; `path` becomes the file last tried and `unsaved` false once the
// result is written or dropped.
bool unsaved_result_key(con::Console& c, Run& run, con::Key key, std::string& path,
                        const SessionResult& result, bool& unsaved) {
    const auto write_to = [&](const std::string& file) {
        path = file;
        unsaved = !append_result(path, result);
        if (unsaved)
            show_write_failure(c, run, path);
        else
            clear_write_failure(c);
    };
    if (key.is_letter_ci('R')) {
        write_to(path);
        return true;
    }
    if (key.is_letter_ci('N')) {
        const std::optional<std::string> typed = ask_other_file(c, run);
        if (typed)
            write_to(result_file_named(*typed));
        else
            show_write_failure(c, run, path);
        return true;
    }
    if (key.is_letter_ci('A')) {
        show_remark(c, 12, texts::kDropAsk);
        for (;;) {
            const con::Key answer = read_key_playing(c, run);
            if (answer.is_letter_ci('O')) {
                unsaved = false;
                clear_write_failure(c);
                return true;
            }
            if (answer.is_letter_ci('N') || answer == con::Key::Escape) {
                show_write_failure(c, run, path);
                return true;
            }
            if (answer) playback_key(run, answer, run.session.line_number);
        }
    }
    return false;
}

Next end_prompt(con::Console& c, Run& run) {
    ExerciseSession& s = run.session;
    const SessionResult result = session_result(c, run);
    blank_prompt_rows(c, s.width);
    c.move_cursor(24, 24);
    c.set_colours(0, 6);
    c.write_text(texts::kEndSpaceKey);
    c.set_colours(7, 0);
    c.write_text(texts::kEndNext);
    c.move_cursor(25, 24);
    c.set_colours(0, 6);
    c.write_text(texts::kEndEscapeKey);
    c.set_colours(7, 0);
    c.write_text(texts::kEndLeave);
    if (s.text_finished) {
        c.move_cursor(25, 5);
        c.set_colours(14);
        c.write_text(texts::kEndOfText);
    }
    if (s.test_mode) {
        c.move_cursor(24, 1);
        c.set_colours(15, 0);
        c.write_text(texts::kDuration + mm_ss(static_cast<double>(result.seconds)) + " ");
        c.write_number_field(result.percentage, 3);
        c.write_text(" %");
    }
    std::string results = run.lesson.results_path();
    // A result not written is never left behind without the learner's say.
    bool unsaved = !results.empty() && !append_result(results, result);
    if (unsaved) show_write_failure(c, run, results);
    c.set_colours(7, 0);
    // Only a key pressed once the prompt is shown answers it.
    c.drop_typed_keys();
    for (;;) {
        const con::Key key = read_key_playing(c, run);
        if (unsaved && (key == con::Key::Escape || key == con::Key::Space)) {
            show_remark(c, 12, texts::kUnsaved);
            continue;
        }
        if (key == con::Key::Escape) return Next::Notice;
        if (key == con::Key::Space) {
            blank_prompt_rows(c, s.width);
            return Next::Session;
        }
        if (unsaved && unsaved_result_key(c, run, key, results, result, unsaved)) continue;
        playback_key(run, key, s.line_number);
    }
}

// The learner's name, typed on the opening screen of a test; the
// recording's keys work meanwhile. False for Escape.
bool ask_learner(con::Console& c, Run& run) {
    std::string& name = run.lesson.learner;
    name.clear();
    const int row = 20, column = 10 + static_cast<int>(texts::kNamePrompt.size());
    c.set_colours(15);
    c.move_cursor(row, 10);
    c.write_text(texts::kNamePrompt);
    c.move_cursor(row, column);
    for (;;) {
        const con::Key key = read_key_playing(c, run);
        if (!key || playback_key(run, key, 0)) continue;
        if (key == con::Key::Escape) return false;
        if (key == con::Key::Enter) {
            // Spaces typed after the name are no part of it.
            while (!name.empty() && name.back() == ' ') name.pop_back();
            if (!name.empty()) return true;
            continue;
        }
        if (key == con::Key::Backspace) {
            if (name.empty()) continue;
            name.pop_back();
            c.move_cursor(row, column + static_cast<int>(name.size()));
            c.write_text(" ");
            c.move_cursor(row, column + static_cast<int>(name.size()));
            continue;
        }
        if (!key.is_char() || key.code() < 32) continue;
        if (name.size() >= kNameLength) {
            // The name is at its longest: said under it, the letter dropped.
            con::keeping_cursor(c, [&] {
                c.set_colours(12);
                c.move_cursor(row + 1, column);
                c.write_text(texts::kNameCut);
            });
            continue;
        }
        if (name.empty() && key == con::Key::Space) continue;
        name += static_cast<char>(key.code());
        c.set_colours(14);
        c.write_text(key.text());
    }
}

// The opening screen of a teacher's exercise: its title, the recording's
// keys and indicator, once a run the lack of a sound device, and in a test
// the learner's name. False when the learner leaves (Escape).
bool exercise_opening(con::Console& c, Run& run) {
    const ExerciseSession& s = run.session;
    Lesson& lesson = run.lesson;
    c.set_colours(14);
    c.move_cursor(8, 10);
    c.write_text(s.test_mode ? texts::kTestHeader : texts::kExerciseHeader);
    if (lesson.exercise) {
        c.set_colours(15);
        c.move_cursor(10, 10);
        std::string title = lesson.exercise->title;
        if (title.size() > 70) title.resize(70);
        c.write_text(title);
    }
    c.set_colours(14);
    c.move_cursor(12, 10);
    c.write_text(texts::kOpeningCredit);
    if (has_recording(run)) {
        draw_playback_legend(c, 15, 10);
        place_indicator(c, run, 17, 10);
        if (!lesson.silence_told && !lesson.player->audible()) {
            lesson.silence_told = true;
            c.set_colours(12);
            c.move_cursor(18, 10);
            c.write_text(texts::kNoSound);
        }
    }
    c.set_colours(15);
    c.move_cursor(23, 10);
    c.write_text(s.test_mode ? texts::kNameKeys : texts::kOpeningKeys);
    if (s.test_mode) return ask_learner(c, run);
    for (;;) {
        const con::Key key = has_recording(run) ? read_key_playing(c, run) : c.wait_key();
        if (!key || playback_key(run, key, 0)) continue;
        return key != con::Key::Escape;
    }
}

}  // namespace

Next start_session(con::Console& c, Run& run) {
    ExerciseSession& s = run.session;
    reset_session(s);
    if (has_recording(run)) {
        // Each session hears the recording from its start.
        if (run.lesson.player->playing()) run.lesson.player->play_or_pause();
        run.lesson.player->rewind();
    }
    c.clear_screen();
    for (int n = 1; n <= 10; ++n) c.assign_function_key(n, texts::kFunctionKeyChars[n - 1]);

    run.colour_display = true;
    s.width = 40;
    s.sound_on = true;
    c.clear_screen();
    if (!colour_probe(c)) {
        run.colour_display = false;
        s.width = 80;
    }
    s.separators = kSeparators;
    s.own_exercise = run.lesson.exercise.has_value();
    s.test_mode = run.lesson.test_mode();
    s.tries_allowed = run.lesson.tries_allowed();
    run.lesson.indicator_row = 0;

    // The opening screen.
    if (s.own_exercise || s.test_mode) {
        if (!exercise_opening(c, run)) {
            stop_playing(run);
            return Next::Notice;
        }
    } else {
        c.set_colours(14);
        c.move_cursor(8, 10);
        c.write_text(texts::kOpeningHeader);
        c.move_cursor(12, 10);
        c.write_text(texts::kOpeningCredit);
        c.set_colours(15);
        c.move_cursor(23, 10);
        c.write_text(texts::kOpeningKeys);
        if (c.wait_key() == con::Key::Escape) return Next::Notice;
    }

    load_exercise(run);
    s.exercise_words = words_to_type(s);
    s.text_finished = false;
    s.validation_keys = kValidationKeys;
    draw_typing_screen(c, run);
    s.started_at = c.seconds_since_midnight();

    Typing typing{c, run, s, s.word};
    typing.word_loop();
    const Next next = end_prompt(c, run);
    if (next == Next::Notice) stop_playing(run);
    return next;
}

}  // namespace soniverb
