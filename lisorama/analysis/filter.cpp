// The word-length filter: the document with only the words of the chosen
// length in clear, every other word masked, each further pass widening the
// filter by one character.
#include <algorithm>
#include <string>

#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/analysis/filter_state.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

namespace {

// The length lists match what choose_length accepts: 2 to 9 for the first choice, 1 to 9 for the
// second. A change to the lowest length there needs the same change here.
struct Texts {
    std::string help_offer = con::cp437("Taper C pour lire les consignes, sinon valider.");
    std::string type = con::cp437("Taper ");
    std::string to_see = con::cp437(" pour voir les mots de ");
    std::string up_to_lengths = con::cp437("2 3 4 5 6 7 8 9");
    std::string up_to_end = con::cp437("  lettres et moins.");
    std::string at_least_lengths = con::cp437(" 1 2 3 4 5 6 7 8 9");
    std::string at_least_end = con::cp437(" lettres et plus.");
    std::string type_number = con::cp437("Taper le nombre :");
    std::string page_full = con::cp437("R pour retour au début ou autre touche");
    std::string next_pass = con::cp437("ESCape = FIN   autre touche pour voir ");
    std::string words_of = con::cp437("les mots de");
    std::string characters = con::cp437("caractère(s)");
    std::string and_less = con::cp437(" et moins");
    std::string and_more = con::cp437(" et plus");
};

const Texts& texts() {
    static const Texts kTexts;
    return kTexts;
}

// Reads the built-in texts in sequence from the point restart_built_in_texts sets, so that call
// has to come before the first read. An item "*" ends the list and "=" stands for a blank row. The
// help stays on the screen after the key, and the mode choice is then drawn over its bottom rows.
void show_help(Run& run) {
    con::Console& c = run.con;
    c.clear_screen();
    c.set_colours(colour::LightCyan);
    c.move_cursor(5, 1);
    restart_built_in_texts(run, 3);
    // The help holds 17 items; the bound only guards against a list that
    // would lack its end mark.
    for (int n = 0; n < 1000; ++n) {
        const std::string item = read_built_in_text(run);
        if (item == "*") break;
        if (item != "=") {
            c.write_spaces(7);
            c.write_text(item);
        }
        c.end_line();
    }
    c.wait_key();
}

// One row of the mode choice: "Taper ", the key, the lengths it offers and
// the closing words, the key and the lengths standing out.
void show_choice_row(Run& run, int row, const char* key, const std::string& lengths,
                     const std::string& closing) {
    const Texts& t = texts();
    con::Console& c = run.con;
    c.move_cursor(row, 1);
    c.set_colours(colour::Yellow);
    c.write_text(t.type);
    c.set_colours(colour::LightCyan);
    c.write_text(key);
    c.set_colours(colour::Yellow);
    c.write_text(t.to_see);
    c.set_colours(colour::LightCyan);
    c.write_text(lengths);
    c.set_colours(colour::Yellow);
    c.write_text(closing);
}

void show_mode_choice(Run& run) {
    const Texts& t = texts();
    // Row 25 still holds the offer of help when the reader declined it.
    blank_row(run, 25);
    show_choice_row(run, 24, "A", t.up_to_lengths, t.up_to_end);
    show_choice_row(run, 25, "B", t.at_least_lengths, t.at_least_end);
}

// The mode chosen with A or B; false on Escape.
bool choose_mode(Run& run) {
    // Any key other than A, B or Escape is ignored. The row of the choice not taken is blanked,
    // and the other stays because choose_length writes its prompt over the start of it. Escape
    // leaves the stored mode as it was.
    for (;;) {
        const con::Key key = run.con.wait_key();
        if (key == con::Key::Escape) return false;
        if (key.is_letter_ci('A')) {
            filter_state(run).filter_mode = FilterMode::up_to;
            blank_row(run, 25);
            return true;
        }
        if (key.is_letter_ci('B')) {
            filter_state(run).filter_mode = FilterMode::at_least;
            blank_row(run, 24);
            return true;
        }
    }
}

void choose_length(Run& run) {
    FilterState& fs = filter_state(run);
    const int row = fs.filter_mode == FilterMode::up_to ? 24 : 25;
    const int lowest = fs.filter_mode == FilterMode::up_to ? 2 : 1;
    for (;;) {
        run.con.move_cursor(row, 1);
        // The 21 columns cover the row up to "les", so the 17 characters of the prompt are
        // followed by what remains of the choice: "mots de", the lengths and the closing words.
        run.con.write_spaces(21);
        run.con.move_cursor(row, 1);
        run.con.write_text(texts().type_number);
        // The key's numeric value: a digit, anything else 0.
        fs.filter_length = std::max(0, run.con.wait_key().digit());
        // A refused key comes out as 0, below either lowest length, so the prompt is simply shown
        // again; 1 is refused too in the up_to mode.
        if (fs.filter_length >= lowest) return;
    }
}

// The chosen length itself is in clear in both modes: with 4, a four-letter word shows under up_to
// and under at_least alike.
bool shown_in_clear(const FilterState& fs, std::size_t length) {
    const int n = static_cast<int>(length);
    return fs.filter_mode == FilterMode::up_to ? n <= fs.filter_length : n >= fs.filter_length;
}

// The page-full prompt; true when the reader asks to end the pass.
bool page_full_prompt(Run& run) {
    con::Console& c = run.con;
    c.set_colours(colour::Yellow);
    c.move_cursor(24, run.display.margin);
    c.write_text(texts().page_full);
    if (c.wait_key().is_letter_ci('R')) return true;
    c.set_colours(colour::LightGrey);
    c.clear_screen();
    c.move_cursor(1, run.display.margin);
    return false;
}

// One pass over the document; returns at its end or when the reader asks
// to go back to the start.
void filter_pass(Run& run) {
    con::Console& c = run.con;
    ReadingCursor& cur = run.cursor;
    const FilterState& fs = filter_state(run);
    c.set_colours(colour::LightGrey);
    // The reading cursor belongs to the run and still stands where the last pass stopped, so each
    // pass rewinds it and drops any unfinished word.
    cur.line_index = 0;
    cur.end_of_document = false;
    cur.current_word.clear();
    for (;;) {
        next_line(run);
        if (cur.end_of_document) return;
        c.move_cursor(c.cursor_row(), run.display.margin);
        for (;;) {
            next_char(run);
            const bool line_end = cur.end_of_line;
            if (!line_end && !run.chars.is_punctuation(cur.current_char)) {
                cur.current_word += cur.current_char;
                continue;
            }
            std::string shown = cur.current_word;
            // The mask is as long as the word, which keeps the layout of the line: under up_to 4,
            // a six-letter word becomes six mask characters.
            if (!shown_in_clear(fs, shown.size())) shown.assign(shown.size(), run.chars.plot[0]);
            // The test comes before the word is written, which keeps rows 24 and 25 for prompts.
            // When the reader goes on, the word held in shown opens the new page, even in the
            // middle of a line.
            if (c.cursor_row() >= 23 && page_full_prompt(run)) {
                cur.current_word.clear();
                return;
            }
            cur.current_word.clear();
            // The end of a line also ends a word, and there is no separator to write after it.
            if (line_end) {
                c.write_text(shown);
                c.end_line();
                break;
            }
            c.write_text(shown + cur.current_char);
        }
    }
}

}  // namespace

ActivityEnd run_filter(Run& run) {
    const Texts& t = texts();
    con::Console& c = run.con;
    FilterState& fs = filter_state(run);
    c.move_cursor(25, 1);
    c.set_colours(colour::Yellow);
    c.write_text(t.help_offer);
    if (c.wait_key().is_letter_ci('C')) show_help(run);
    show_mode_choice(run);
    if (!choose_mode(run)) return ActivityEnd::left_early;
    choose_length(run);
    blank_row(run, 24);
    open_text_screen(run);
    for (;;) {
        filter_pass(run);
        // Both modes let in more words at each pass: up_to 4 is followed by 5, 6 and so on to 25,
        // at_least 3 by 2 and then 1. A pass ended with R moves on in the same way as one that
        // reached the end of the document.
        fs.filter_length += fs.filter_mode == FilterMode::at_least ? -1 : 1;
        if (fs.filter_length < 1 || fs.filter_length > 25) {
            // No wider pass is left, so this key only holds the last page on the screen.
            c.wait_key();
            break;
        }
        c.set_colours(colour::Yellow);
        c.move_cursor(24, run.display.margin);
        c.write_text(t.next_pass);
        c.move_cursor(25, run.display.margin);
        c.write_text(t.words_of);
        // The length is already the next pass's. write_number puts its own space on each side of
        // the digits, which is why the texts around it have none.
        c.write_number(static_cast<long long>(fs.filter_length));
        c.write_text(t.characters);
        c.write_text(fs.filter_mode == FilterMode::up_to ? t.and_less : t.and_more);
        c.set_colours(colour::LightGrey);
        if (c.wait_key() == con::Key::Escape) break;
        c.clear_screen();
    }
    return ActivityEnd::done;
}

}  // namespace lisorama
