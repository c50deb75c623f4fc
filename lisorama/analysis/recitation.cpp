// The recitation: the document one line at a time, or whole with every line
// reduced to cues (its first and last words, its first word or its last
// word), the other letters being hidden behind the masking character.
#include <string>

#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/page_walk.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

namespace {

// Choosing and showing are tied together through RecitationState, kept in the run's records:
// choose_recitation_mode stores the reader's choice there and show_recitation reads it back to
// pick one of two showings. One rewrites a single screen row line after line; the other walks the
// document with the reading cursor and hands each non-empty line to show_cues, which works out the
// word limits and masks what lies outside the cues. Either showing stops early when the reader
// leaves at a footer, and show_recitation then resets the cursor and line state.
enum class RecitationMode { line_by_line, line_ends, first_words, last_words };

struct RecitationState {
    RecitationMode recitation_mode = RecitationMode::line_by_line;
    // Both positions count characters from 1, so 0 here means that no leading word is kept
    // visible.
    int first_space = 0;
    int last_word_start = 1;
    std::string detached_marks;
};

RecitationState& recitation_state(Run& run) {
    return run.records.of<RecitationState>();
}

struct Texts {
    std::string title = con::cp437("Récitation");
    std::string line_by_line = con::cp437("ligne à ligne");
    std::string line_ends = con::cp437("début/fin de ligne");
    std::string first_words = con::cp437("premiers mots");
    std::string last_words = con::cp437("derniers mots");
    std::string opening_quote = con::cp437("«");
    std::string closing_quote = con::cp437("»");
    // In CP437 this is two bytes, a space and the guillemet, which the two-character comparison in
    // ends_with_detached_mark depends on.
    std::string closing_guillemet_pair = con::cp437(" »");
};

const Texts& texts() {
    static const Texts kTexts;
    return kTexts;
}

void draw_options(Run& run) {
    const Texts& t = texts();
    con::Console& c = run.con;
    show_activity_frame(run, {t.title, PageSettings()});
    c.set_colours(colour::LightCyan, colour::Black);
    c.move_cursor(8, 7);
    c.write_text(t.line_by_line);
    c.move_cursor(8, 22);
    c.write_text(t.line_ends);
    c.move_cursor(8, 45);
    c.write_text(t.first_words);
    c.move_cursor(8, 64);
    c.write_text(t.last_words);
    // The key letters are written over the labels already drawn, so their columns must follow the
    // labels': the r of the last label, which starts at column 64, is its third letter, hence
    // column 66.
    c.set_colours(run.display.hotkey_fg, run.display.hotkey_bg);
    c.move_cursor(8, 7);
    c.write_text("l");
    c.move_cursor(8, 22);
    c.write_text("d");
    c.move_cursor(8, 45);
    c.write_text("p");
    c.move_cursor(8, 66);
    c.write_text("r");
}

void start_showing(Run& run) {
    open_text_screen(run);
}

void show_line_by_line(Run& run) {
    con::Console& c = run.con;
    const SessionDisplay& d = run.display;
    start_showing(run);
    for (int i = 1; i <= run.doc.last_line; ++i) {
        const std::string& line = run.doc.doc_lines[static_cast<std::size_t>(i)];
        if (line.empty()) continue;
        // Each line takes the place of the one before on row 12, so the row is blanked first;
        // otherwise the end of a longer line would stay behind a shorter one.
        c.move_cursor(12, d.margin);
        c.write_spaces(d.screen_width - d.margin);
        c.move_cursor(12, d.margin);
        c.set_colours(colour::LightCyan);
        c.write_text(line);
        // Row 24 is where the notable words also count a page as full, so the footer comes after
        // each line and not after a screenful.
        c.move_cursor(24, 1);
        if (!page_footer_goes_on(run)) return;
    }
    run.cursor.end_of_document = true;
    page_footer(run);
}

// Whether the line ends with a space and a mark that is shown apart from the
// hidden words.
bool ends_with_detached_mark(const std::string& line) {
    // The size test comes first because size() - 2 would wrap around on a shorter line.
    if (line.size() < 2 || line[line.size() - 2] != ' ') return false;
    const char mark = line.back();
    return mark == '!' || mark == '?' || mark == ':' || mark == ';' ||
           line.compare(line.size() - 2, 2, texts().closing_guillemet_pair) == 0;
}

void trim_trailing_spaces(std::string& line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
}

// One line reduced to its cues, written at the cursor, the cut-off marks
// after it.
void show_cues(Run& run, std::string line) {
    const Texts& t = texts();
    RecitationState& rs = recitation_state(run);
    con::Console& c = run.con;
    std::size_t indent = 0;
    while (indent < line.size() && line[indent] == ' ') ++indent;
    line.erase(0, indent);
    // The indent is kept as a cursor offset, since the leading spaces are gone from the text and
    // would otherwise be taken for the first word's end.
    c.move_cursor(c.cursor_row(), run.display.margin + static_cast<int>(indent));
    trim_trailing_spaces(line);
    if (line.empty()) {
        c.end_line();
        return;
    }
    // Straight double quotes become guillemets, opening and closing in turn
    // along the line.
    std::string quoted;
    // This must precede the search for detached marks, so that a straight closing quote after a
    // space is recognised as a guillemet there.
    bool opening = true;
    for (const char ch : line) {
        if (ch == '"') {
            quoted += opening ? t.opening_quote : t.closing_quote;
            opening = !opening;
        } else {
            quoted += ch;
        }
    }
    line = quoted;
    rs.detached_marks.clear();
    while (line.size() >= 2 && ends_with_detached_mark(line)) {
        // Marks are taken from the end backwards, so each goes in front of those already cut: a
        // line ending in " ? »" gives up " »", then " ?", and keeps " ? »" in order.
        rs.detached_marks = line.substr(line.size() - 2) + rs.detached_marks;
        line.erase(line.size() - 2);
        trim_trailing_spaces(line);
    }
    const bool first_word_shown = rs.recitation_mode == RecitationMode::line_ends ||
                                  rs.recitation_mode == RecitationMode::first_words;
    const std::size_t first = line.find(' ');
    rs.first_space =
        first_word_shown && first != std::string::npos ? static_cast<int>(first) + 1 : 0;
    const std::size_t last = line.rfind(' ');
    // For "Le chat dort" the spaces are at indexes 2 and 7, giving first_space 3 and
    // last_word_start 9. Line ends hides letters at positions 4 to 8, first words also hides from
    // 9 on, and last words, with first_space 0, hides 1 to 8.
    rs.last_word_start = last == std::string::npos ? 1 : static_cast<int>(last) + 2;
    std::string shown;
    for (std::size_t k = 0; k < line.size(); ++k) {
        const int i = static_cast<int>(k) + 1;
        const std::string ch(1, line[k]);
        const bool hidden =
            !run.chars.is_punctuation(ch) &&
            ((rs.first_space < i && i < rs.last_word_start) ||
             (rs.recitation_mode == RecitationMode::first_words && i >= rs.last_word_start));
        shown += hidden ? run.chars.plot : ch;
    }
    c.write_text(shown + rs.detached_marks);
    c.end_line();
}

void show_with_cues(Run& run) {
    ReadingCursor& cur = run.cursor;
    start_showing(run);
    run.con.set_colours(colour::LightGrey);
    for (;;) {
        if (!begin_next_line(run)) return;
        if (cur.empty_line) {
            run.con.end_line();
        } else {
            show_cues(run, cur.line_text);
        }
        if (!page_footer_goes_on(run)) return;
    }
}

// The option screen until a mode is chosen (true) or Escape.
bool choose_recitation_mode(Run& run) {
    RecitationState& rs = recitation_state(run);
    draw_options(run);
    for (;;) {
        const con::Key key = run.con.wait_key();
        // Set before the key is examined, so the hotkey colours are dropped on Escape as well.
        run.con.set_colours(colour::LightGrey, colour::Black);
        if (key == con::Key::Escape) return false;
        if (key.is_letter_ci('L')) {
            rs.recitation_mode = RecitationMode::line_by_line;
        } else if (key.is_letter_ci('D')) {
            rs.recitation_mode = RecitationMode::line_ends;
        } else if (key.is_letter_ci('P')) {
            rs.recitation_mode = RecitationMode::first_words;
        } else if (key.is_letter_ci('R')) {
            rs.recitation_mode = RecitationMode::last_words;
        } else {
            // An unknown key leaves the options on screen and waits for another.
            continue;
        }
        return true;
    }
}

void show_recitation(Run& run) {
    RecitationState& rs = recitation_state(run);
    if (rs.recitation_mode == RecitationMode::line_by_line) {
        show_line_by_line(run);
    } else {
        show_with_cues(run);
    }
    rs.first_space = 0;
    rs.last_word_start = 1;
    rs.detached_marks.clear();
    // Without this reset the next showing would carry on from where the reader stopped, or find
    // the document already ended.
    run.cursor.line_index = 0;
    run.cursor.end_of_document = false;
    run.page.back_to_menu = false;
}

}  // namespace

ActivityEnd run_recitation(Run& run) {
    return walk_from_options([&] { return choose_recitation_mode(run); },
                             [&] { show_recitation(run); });
}

}  // namespace lisorama
