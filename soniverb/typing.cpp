// The typing screen, where the model text is entered word by word: the
// word's tries, the marker under the typing place, the running score and the
// remarks of the model text.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "console/colour.h"
#include "console/cp437.h"
#include "soniverb/playback.h"
#include "soniverb/screen_texts.h"
#include "soniverb/session_parts.h"

namespace soniverb::session_parts {

namespace {

enum class Step { Open, Done, SessionEnded };
enum class ModelChar { Char, LineExhausted, TextEnded };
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
    if (con::cp437_small_letter(a) == con::cp437_small_letter(b)) return true;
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
            c.set_colours(con::blinking(con::colour::LightGrey));
            c.move_cursor(w.start_row + 1, column);
            c.write_text(std::string(1, kMarker));
        }
        c.set_colours(con::colour::White);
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
        c.set_colours(con::colour::White);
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
        LineTyped typed;
        typed.number = s.line_number;
        typed.expected = line;
        std::replace(typed.expected.begin(), typed.expected.end(), '=', ' ');
        s.lines_typed.push_back(std::move(typed));
        return true;
    }

    // A full typing area: its rows are blanked and the text goes on from
    // its top; the words done stay counted.
    void fresh_area() {
        c.set_colours(con::colour::LightGrey, con::colour::Black);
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

    // What the line being typed shows the learner's report, word by word.
    void note_on_line(const std::string& text) {
        if (!s.lines_typed.empty()) s.lines_typed.back().typed += text;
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
        if (failure > 0) {
            ++s.session_written;
            s.session_failed_words.push_back(w.model_word);
        }
        if (failure > 0 && failure < 1) ++s.session_extra_letters;
        const double score = s.test_mode
                                 ? test_percentage(s)
                                 : score_percentage(s.words_done - s.failures, s.words_done);
        c.move_cursor(kScoreRow, kScoreColumn);
        c.set_colours(con::colour::White);
        c.write_number_field(static_cast<long long>(std::floor(score)), 3);
        c.write_text(" %");
        c.move_cursor(w.start_row, w.start_col);
        c.set_colours(w.finish_fg, w.finish_bg);
        c.write_text(w.model_word);
        c.set_colours(con::colour::LightGrey, con::colour::Black);
        note_on_line(w.first_try);
        if (!s.lines_typed.empty()) {
            ++s.lines_typed.back().words;
            if (failure > 0 || w.tries > 0) s.lines_typed.back().right_first_time = false;
        }
        w.tries = 0;
        w.extra_letters = false;
        return Step::Done;
    }

    Step program_writes_word() {
        w.finish_fg = con::colour::Yellow;
        w.finish_bg = con::colour::Blue;
        w.typed = w.model_word;
        return complete_word(w.extra_letters ? 0.5 : 1.0);
    }

    Step wrong_try() {
        c.set_colours(con::colour::LightGrey);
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

    void note_first_try(const std::string& typed) {
        if (w.tried) return;
        w.tried = true;
        w.first_try = typed;
    }

    // The word as the screen shows it, from its first letter to the cursor.
    Step validate() {
        const int cursor = c.cursor_column();
        blank_cell(w.start_row + 1, cursor);
        std::string shown;
        for (int column = w.start_col; column < cursor; ++column)
            shown += static_cast<char>(c.char_at(w.start_row, column));
        note_first_try(shown);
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
            w.finish_fg = con::colour::LightGreen;
            w.finish_bg = con::colour::Blue;
            return complete_word();
        }
        return wrong_try();
    }

    void type_character(char ch) {
        int k = c.cursor_column();
        const int end = w.start_col + w.word_length;
        if (!w.typed.empty() && k >= end) {
            if (s.sound_on) c.play_melody("o0l64b");
            c.set_colours(con::colour::LightMagenta);
        } else {
            c.set_colours(con::colour::White);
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
            note_first_try(w.typed);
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
        w.tried = false;
        w.first_try.clear();

        // Words the program gives: "=" stands for a space, "_" is kept.
        if (contains(word, '=')) {
            std::string shown = word;
            for (char& ch : shown)
                if (ch == '=') ch = ' ';
            c.set_colours(con::colour::Yellow, con::colour::Blue);
            c.write_text(shown);
            c.set_colours(con::colour::LightGrey, con::colour::Black);
            note_on_line(shown);
            return Step::Done;
        }
        if (contains(word, '_')) {
            c.write_text(word);
            note_on_line(word);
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
                if (!s.lines_typed.empty()) s.lines_typed.back().ended = true;
                continue;
            }
            if (contains(s.separators, ch)) {
                if (!collected.empty()) {
                    if (enter_pieces(collected, std::string(1, ch)) == Step::SessionEnded) return;
                    collected.clear();
                }
                c.write_text(std::string(1, ch));
                note_on_line(std::string(1, ch));
                continue;
            }
            collected += ch;
        }
    }
};
void draw_typing_screen(con::Console& c, Run& run) {
    ExerciseSession& s = run.session;
    c.clear_screen();
    if (run.colour_display) c.set_width(40);
    c.clear_screen();
    c.set_colours(con::colour::Yellow);
    c.move_cursor(1, 1);
    c.write_text(s.test_mode ? texts::kTestKeys : texts::kTypingKeys);
    int row = 3;
    if (has_recording(run)) {
        // The recording's keys under the heading, its indicator left of the score.
        draw_playback_legend(c, 2, 1);
        place_indicator(c, run, kIndicatorRow, 1);
        row = 5;
    }
    c.set_colours(con::colour::LightCyan);
    for (const std::string& line : s.intro_lines) {
        c.move_cursor(row++, 1);
        c.write_text(line);
    }
    s.top_row = row + 1;
    c.move_cursor(24, 4);
    for (int i = 0; i < 5; ++i) c.write_text(texts::kFunctionKeyLegends[i]);
    c.move_cursor(25, 4);
    for (int i = 5; i < 10; ++i) c.write_text(texts::kFunctionKeyLegends[i]);
    c.set_colours(con::colour::LightGrey);
    c.move_cursor(s.top_row, 1);
    s.line_pending = true;
}
}  // namespace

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
void type_text(con::Console& c, Run& run) {
    ExerciseSession& s = run.session;
    draw_typing_screen(c, run);
    s.started_at = c.seconds_since_midnight();
    Typing typing{c, run, s, s.word};
    typing.word_loop();
}

}  // namespace soniverb::session_parts
