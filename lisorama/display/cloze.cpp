// The cloze ("closures"): the document with some words hidden behind plots,
// each to be typed back by the reader. Which words are hidden follows one of
// four rules: automatic (every sixth word of six letters or more), random,
// typed interval and minimum length, or a typed list of words.
//
// Also the word-choice entry, which the speaker marks use too.

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "console/colour.h"
#include "console/console.h"
#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/display/chosen_words.h"
#include "lisorama/display/cloze_state.h"
#include "lisorama/display/hiding.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/page_walk.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

namespace {

using hiding::start_page_buffer;

const std::string kActivityTitle = "Closures";
const std::string kTitleStart = con::cp437(" ■ closures (masquage de mots) ");
const std::string kAutomaticLabel = "automatique";
const std::string kRandomLabel = con::cp437("aléatoire");
const std::string kNumbersLabel = "choix nombres";
const std::string kWordsLabel = "choix mots";
const std::string kIntervalPrompt = "Closure tous les ... mots : ";
const std::string kLengthPrompt = "     de plus de ... lettres : ";
const std::string kChoicePrompt = "Taper le(s) mot(s) puis valider : ";

using con::number_text;

// The option screen: the frame and the four rules on row 8.
void draw_cloze_options(Run& run) {
    con::Console& c = run.con;
    c.clear_screen();
    if (run.display.colour_display) c.set_width(80);
    show_activity_frame(
        run, {kActivityTitle, PageSettings().printing().with_type_prompt().excerpt(kTitleStart)});

    draw_option(run, kAutomaticLabel, 7, "a", 7);
    draw_option(run, kRandomLabel, 26, "l", 27);
    draw_option(run, kNumbersLabel, 45, "n", 51);
    draw_option(run, kWordsLabel, 64, "m", 70);
}

// What the reader chose on the option screen.
enum class ClozeRule { left, by_numbers, by_list };

// The key loop of the option screen: sets the rule's numbers (or reads the
// word list) and names the excerpt after them.
ClozeRule read_cloze_rule(Run& run) {
    con::Console& c = run.con;
    ClozeState& h = cloze_state(run);
    ChosenWords& w = chosen_words(run);
    h.cloze_by_list = false;
    w.count = 0;
    w.initial_either_case = !run.doc.built_in;
    for (;;) {
        const con::Key key = c.wait_key().upper();
        c.set_colours(colour::LightGrey, colour::Black);
        if (key == con::Key::Escape) return ClozeRule::left;
        if (!key.is_char()) continue;
        switch (key.code()) {
            case 'A':
                h.cloze_interval = 5;
                h.cloze_min_length = 5;
                run.page.excerpt_title = kTitleStart + "5 / 5)";
                return ClozeRule::by_numbers;
            case 'L':
                c.seed_random(c.seconds_since_midnight());
                h.cloze_interval = std::floor(20 * c.random_unit());
                h.cloze_min_length = std::floor(10 * c.random_unit());
                break;
            case 'N':
                c.move_cursor(22, 5);
                c.write_text(kIntervalPrompt);
                h.cloze_interval = c.read_number();
                c.end_line();
                c.write_text(kLengthPrompt);
                h.cloze_min_length = c.read_number();
                break;
            case 'M':
                h.cloze_by_list = true;
                run.page.excerpt_title = kTitleStart + "choisis)";
                word_choice_entry(run);
                return ClozeRule::by_list;
            default:
                continue;
        }
        run.page.excerpt_title = kTitleStart + number_text(h.cloze_interval) + " / " +
                                 number_text(h.cloze_min_length) + ")";
        return ClozeRule::by_numbers;
    }
}

// The summary of a rule by numbers on row 23, then any key.
void show_cloze_summary(Run& run) {
    con::Console& c = run.con;
    const ClozeState& h = cloze_state(run);
    blank_row(run, 23);
    c.move_cursor(23, 1);
    c.set_colours(colour::Yellow);
    c.write_text("Closure ");
    if (h.cloze_interval == 1 && h.cloze_min_length == 0) {
        c.write_text(" un mot sur deux.");
        c.end_line();
    } else {
        c.write_text(" tous les");
        if (h.cloze_interval > 1) c.write_number(h.cloze_interval);
        c.write_text(" mots ");
        if (h.cloze_min_length > 0) {
            c.write_text("de plus de");
            c.write_number(h.cloze_min_length);
            c.write_text(h.cloze_min_length > 1 ? "lettres." : "lettre.");
            c.end_line();
        }
    }
    c.wait_key();
}

// The option screen until a rule is chosen. Returns false on Escape (back
// to the main menu), true once the rule and its numbers (or words) are set.
bool choose_cloze_mode(Run& run) {
    draw_cloze_options(run);
    switch (read_cloze_rule(run)) {
        case ClozeRule::left:
            return false;
        case ClozeRule::by_list:
            return true;
        case ClozeRule::by_numbers:
            show_cloze_summary(run);
            return true;
    }
    return true;
}

// A complete word with the text that ends it ("" at the end of a line): hidden
// for the reader to type back, or shown. Returns false when the reader left at
// a page footer.
bool complete_word(Run& run, const std::string& trailing) {
    ClozeState& h = cloze_state(run);
    const std::string word = run.cursor.current_word;
    if (cloze_hides_word(h, chosen_words(run), word)) {
        h.shown_since_hidden = 0;
        run.cursor.current_word = word;
        run.cursor.current_char = trailing;
        guess_masked_word(run);
        run.con.set_colours(colour::LightGrey);
        if (run.page.footer_asked) {  // Escape on the empty entry
            if (!page_footer_goes_on(run)) return false;
        }
    } else {
        if (!page_footer_goes_on(run)) return false;
        run.con.write_text(word);
        run.con.write_text(trailing);
        run.page.append_to_current_row(word + trailing);
        if (static_cast<double>(word.size()) > h.cloze_min_length) ++h.shown_since_hidden;
    }
    run.cursor.current_word.clear();
    return true;
}

// The document page by page with its hidden words; returns when the reader
// leaves at a footer or after the end-of-document footer.
void show_cloze(Run& run) {
    con::Console& c = run.con;
    ReadingCursor& cur = run.cursor;

    open_text_screen(run);
    type_prompt_line(run);
    cloze_state(run).shown_since_hidden = 0;
    cur.current_word.clear();
    start_page_buffer(run);

    for (;;) {
        next_line(run);
        if (cur.end_of_document) break;
        c.move_cursor(c.cursor_row(), run.display.margin);
        if (cur.empty_line) {
            run.page.set_current_row("");
            c.end_line();
            continue;
        }
        if (!hiding::read_line_words(run, complete_word)) return;
        c.end_line();
    }
    page_footer(run);
}

}  // namespace

namespace hiding {

bool read_line_words(Run& run, WordHandler complete) {
    ReadingCursor& cur = run.cursor;
    for (;;) {
        next_char(run);
        const std::string ch = cur.current_char;
        const bool separator = !cur.end_of_line && run.chars.is_punctuation(ch);
        if (cur.end_of_line || (separator && !cur.current_word.empty())) {
            if (!cur.current_word.empty() && !complete(run, ch)) return false;
            if (cur.end_of_line) return true;
        } else if (separator) {
            if (!page_footer_goes_on(run)) return false;
            run.con.write_text(ch);
            run.page.append_to_current_row(ch);
        } else {
            cur.current_word += ch;
        }
    }
}

void start_page_buffer(Run& run) {
    run.page.clear();
    run.page.page_row = 0;
}

}  // namespace hiding

namespace {

// A letter of code page 437 as a small letter without its accent; capitals
// the code page lacks ("À", "Ê"...) reach a document as plain capitals, so
// "à" and "A" are one initial.
char plain_small(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
    switch (c) {
        case 0x82:
        case 0x88:
        case 0x89:
        case 0x8A:
        case 0x90:  // é ê ë è É
            return 'e';
        case 0x83:
        case 0x84:
        case 0x85:
        case 0x86:
        case 0x8E:
        case 0x8F:  // â ä à å Ä Å
            return 'a';
        case 0x87:
        case 0x80:  // ç Ç
            return 'c';
        case 0x8B:
        case 0x8C:
        case 0x8D:  // ï î ì
            return 'i';
        case 0x93:
        case 0x94:
        case 0x95:
        case 0x99:  // ô ö ò Ö
            return 'o';
        case 0x96:
        case 0x97:
        case 0x81:
        case 0x9A:  // û ù ü Ü
            return 'u';
        default:
            return ch;
    }
}

bool is_capital(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return (c >= 'A' && c <= 'Z') || c == 0x80 || c == 0x8E || c == 0x8F || c == 0x90 ||
           c == 0x99 || c == 0x9A;
}

// Small-letter forms of a capital: its own ("É", "é"), and every accented
// one when the capital is plain ("E" stands for "É", "È", "Ê").
bool same_initial(char chosen, char written) {
    if (chosen == written) return true;
    if (!is_capital(chosen) && !is_capital(written)) return false;
    if (is_capital(chosen) && is_capital(written)) return false;
    const char capital = is_capital(chosen) ? chosen : written;
    const char small = is_capital(chosen) ? written : chosen;
    const auto c = static_cast<unsigned char>(capital);
    if (c >= 'A' && c <= 'Z') return plain_small(small) == plain_small(capital);
    // A capital with its accent: only its own small letter.
    switch (c) {
        case 0x80:
            return small == '\x87';
        case 0x8E:
            return small == '\x84';
        case 0x8F:
            return small == '\x86';
        case 0x90:
            return small == '\x82';
        case 0x99:
            return small == '\x94';
        case 0x9A:
            return small == '\x81';
        default:
            return false;
    }
}

bool matches(const std::string& chosen, std::string_view written, bool initial_either_case) {
    if (chosen == written) return true;
    if (!initial_either_case || chosen.empty() || chosen.size() != written.size()) return false;
    return same_initial(chosen[0], written[0]) &&
           std::string_view(chosen).substr(1) == written.substr(1);
}

}  // namespace

bool is_chosen_word(const ChosenWords& w, std::string_view word) {
    for (int i = 1; i <= w.count && i <= ChosenWords::kCapacity; ++i) {
        if (matches(w.entries[static_cast<std::size_t>(i)], word, w.initial_either_case))
            return true;
    }
    return false;
}

bool cloze_hides_word(const ClozeState& h, const ChosenWords& w, std::string_view word) {
    if (h.cloze_by_list) return is_chosen_word(w, word);
    const auto length = static_cast<double>(word.size());
    if (h.cloze_min_length != 0 && length <= h.cloze_min_length) return false;
    if (h.cloze_interval == 0) return true;
    return static_cast<double>(h.shown_since_hidden) == h.cloze_interval;
}

namespace {

std::vector<std::string> typed_words(const Run& run, const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (const char ch : line) {
        if (run.chars.is_punctuation(std::string(1, ch))) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += ch;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

}  // namespace

void word_choice_entry(Run& run) {
    con::Console& c = run.con;
    ChosenWords& w = chosen_words(run);
    for (;;) {
        c.move_cursor(14, 10);
        c.write_text(std::string(60, ' '));
        c.end_line();
        int list_row = 14;
        int list_column = 10;
        // The list flows on from where the last word ended; a space comes
        // before the first one.
        c.move_cursor(list_row, list_column);
        c.write_text(" ");
        list_row = c.cursor_row();
        list_column = c.cursor_column();
        int listed = w.count;          // entries up to here are on the list
        std::size_t typed_length = 0;  // the cells of the previous input
        auto list_new_words = [&] {
            for (; listed < w.count; ++listed) {
                c.move_cursor(list_row, list_column);
                c.write_text(w.entries[static_cast<std::size_t>(listed + 1)]);
                c.write_text(" ");
                list_row = c.cursor_row();
                list_column = c.cursor_column();
            }
        };
        for (;;) {
            list_new_words();
            // Blank the previous input, then ask for the next words.
            c.move_cursor(20, 54);
            blank_typed_cells(run, typed_length);
            c.end_line();
            c.move_cursor(20, 20);
            c.write_text(kChoicePrompt);
            // One entry may hold several words, split as the text splits
            // them (spaces, apostrophes, hyphens...).
            const std::string typed = c.read_line();
            typed_length = typed.size();
            const std::vector<std::string> words = typed_words(run, typed);
            if (words.empty() || w.count >= ChosenWords::kTypedLimit) break;
            // Words beyond the twentieth are dropped and end the list.
            bool full = false;
            for (const std::string& word : words) {
                full = w.count >= ChosenWords::kTypedLimit;
                if (full) break;
                ++w.count;
                w.entries[static_cast<std::size_t>(w.count)] = word;
            }
            if (full) {
                list_new_words();
                break;
            }
        }
        if (w.count > 0) return;
    }
}

ActivityEnd run_cloze(Run& run) {
    return walk_from_options([&] { return choose_cloze_mode(run); }, [&] { show_cloze(run); });
}

}  // namespace lisorama
