// Colouring: the document appears line by line or word by word, and each
// line or word is drawn again in the colours of the key the reader presses.
// Nothing is kept: the colours live on the screen only.
#include <string>

#include "console/colour.h"
#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/display/surface.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/page_walk.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

namespace {

// Colouring walks the text line by line or word by word.
enum class ColourUnit { lines, words };

// The unit shown before each colour key, and the colours of the last colour
// key (7 on 0, the normal pair, before each key).
struct ColouringState {
    ColourUnit colour_unit = ColourUnit::lines;
    con::Foreground chosen_fg = colour::LightGrey;
    con::Colour chosen_bg = colour::Black;
};

ColouringState& colouring_state(Run& run) {
    return run.records.of<ColouringState>();
}

struct ColourKey {
    char key;  // upper case; the lower case letter is the same key
    con::Foreground fg;
    con::Colour bg;
    const char* label;
};

const ColourKey kColourKeys[] = {
    {'S', colour::LightGrey, colour::Black, " S "},
    {'D', colour::Yellow, colour::Blue, " D "},
    {'F', colour::LightGreen, colour::Brown, " F "},
    {'G', colour::Blue, colour::LightGrey, " G "},
    {'H', colour::LightCyan, colour::Green, " H "},
    {'J', colour::White, colour::Magenta, " J "},
    {'K', colour::Black, colour::LightGrey, " K "},
    {'L', con::blinking(colour::Magenta), colour::Black, " L "},
};

const std::string kActivityTitle = "Coloriage";
const std::string kLinesLabel = "certaines lignes";
const std::string kWordsLabel = "certains mots";
const std::string kNormalKey = "     VALID = NORMAL";
// In 40 columns the eight keys take 24 columns: the last label loses its
// first four spaces so that the legend ends in column 39.
const std::string kNormalKeyNarrow = " VALID = NORMAL";
const std::string kLinesHeading1 = con::cp437("Le texte apparaît  ligne par ligne,");
const std::string kLinesHeading2 = con::cp437("dans la couleur de la lettre tapée.");
const std::string kWordsHeading1 = con::cp437("Le texte apparaît mot par mot");
const std::string kWordsHeading2 = "dans la couleur choisie.";

// What the colour display ends with.
enum class ColourPass { finished, abandoned };

void draw_option_screen(Run& run) {
    if (run.display.forty_columns) run.con.set_width(80);
    colouring_state(run).chosen_fg = colour::LightGrey;
    colouring_state(run).chosen_bg = colour::Black;
    show_activity_frame(run, {kActivityTitle, PageSettings(), FrameWidth::narrow});
    draw_option(run, kLinesLabel, 22, "l", 32);
    draw_option(run, kWordsLabel, 43, "m", 52);
}

// The legend of the colour keys on row 25; the cursor stays after it.
void draw_legend(Run& run) {
    run.con.move_cursor(25, run.display.margin);
    for (const ColourKey& k : kColourKeys) {
        run.con.set_colours(k.fg, k.bg);
        run.con.write_text(k.label);
    }
    run.con.set_colours(colour::LightGrey, colour::Black);
    run.con.write_text(run.display.screen_width < 80 ? kNormalKeyNarrow : kNormalKey);
}

// Reads one colour key into chosen_fg/chosen_bg; false on Escape.
bool read_colour_key(Run& run) {
    colouring_state(run).chosen_fg = colour::LightGrey;
    colouring_state(run).chosen_bg = colour::Black;
    const con::Key key = run.con.wait_key();
    if (key == con::Key::Escape) return false;
    for (const ColourKey& k : kColourKeys) {
        if (key.is_letter_ci(k.key)) {
            colouring_state(run).chosen_fg = k.fg;
            colouring_state(run).chosen_bg = k.bg;
        }
    }
    return true;
}

// A cleared page in yellow on black, with the two heading rows, each after
// the margin spaces.
void write_headings(Run& run, const std::string& first, const std::string& second) {
    run.con.set_colours(colour::Yellow, colour::Black);
    run.con.clear_screen();
    run.con.write_spaces(run.display.margin);
    run.con.write_text(first);
    run.con.end_line();
    run.con.write_spaces(run.display.margin);
    run.con.write_text(second);
    run.con.end_line();
}

void set_up_lines_page(Run& run, int& line_row, int& line_column) {
    write_headings(run, kLinesHeading1, kLinesHeading2);
    run.con.end_line();
    line_row = run.con.cursor_row();
    line_column = run.con.cursor_column();
    draw_legend(run);
    run.con.move_cursor(line_row, line_column);
}

ColourPass show_lines(Run& run) {
    use_chosen_width(run);
    int line_row = 4;
    int line_column = 1;
    set_up_lines_page(run, line_row, line_column);
    for (;;) {
        next_line(run);
        if (run.cursor.end_of_document) break;
        if (run.con.cursor_row() >= 24) {
            if (!page_footer_goes_on(run)) return ColourPass::finished;
            set_up_lines_page(run, line_row, line_column);
        }
        if (run.cursor.empty_line) {
            run.con.end_line();
            line_row = run.con.cursor_row();
            line_column = run.con.cursor_column();
            continue;
        }
        run.con.set_colours(colour::LightGrey, colour::Black);
        run.con.move_cursor(line_row, line_column);
        run.con.write_spaces(run.display.margin);
        run.con.write_text(run.cursor.line_text);
        run.con.end_line();
        if (!read_colour_key(run)) return ColourPass::abandoned;
        run.con.move_cursor(line_row, line_column);
        run.con.write_spaces(run.display.margin);
        run.con.set_colours(colouring_state(run).chosen_fg, colouring_state(run).chosen_bg);
        run.con.write_text(run.cursor.line_text);
        run.con.set_colours(colour::LightGrey, colour::Black);
        run.con.end_line();
        line_row = run.con.cursor_row();
        line_column = run.con.cursor_column();
    }
    page_footer(run);
    return ColourPass::finished;
}

void set_up_words_page(Run& run) {
    write_headings(run, kWordsHeading1, kWordsHeading2);
    draw_legend(run);
    run.con.move_cursor(4, run.display.margin);
}

// A new page when the cursor has reached row 24; false when the reader
// leaves at the footer.
bool words_page_change(Run& run) {
    if (run.con.cursor_row() < 24) return true;
    if (!page_footer_goes_on(run)) return false;
    set_up_words_page(run);
    run.con.move_cursor(5, run.display.margin);
    return true;
}

enum class WordStep { go_on, left, abandoned };

// Writes the word, reads its colour key and writes it again in that colour.
WordStep colour_word(Run& run) {
    if (!words_page_change(run)) return WordStep::left;
    run.con.set_colours(colour::LightGrey, colour::Black);
    const int row = run.con.cursor_row();
    const int column = run.con.cursor_column();
    run.con.write_text(run.cursor.current_word);
    if (!read_colour_key(run)) return WordStep::abandoned;
    run.con.move_cursor(row, column);
    run.con.set_colours(colouring_state(run).chosen_fg, colouring_state(run).chosen_bg);
    run.con.write_text(run.cursor.current_word);
    run.cursor.current_word.clear();
    run.con.set_colours(colour::LightGrey, colour::Black);
    return WordStep::go_on;
}

ColourPass show_words(Run& run) {
    use_chosen_width(run);
    run.cursor.current_word.clear();
    set_up_words_page(run);
    for (;;) {
        next_line(run);
        if (run.cursor.end_of_document) break;
        run.con.end_line();
        run.con.move_cursor(run.con.cursor_row(), run.display.margin);
        for (;;) {
            next_char(run);
            const std::string c = run.cursor.current_char;
            const bool at_end = run.cursor.end_of_line;
            const bool separator = !at_end && run.chars.is_punctuation(c);
            if (!at_end && !separator) {
                run.cursor.current_word += c;
                continue;
            }
            if (!run.cursor.current_word.empty()) {
                const WordStep step = colour_word(run);
                if (step == WordStep::left) return ColourPass::finished;
                if (step == WordStep::abandoned) return ColourPass::abandoned;
            } else if (separator && !words_page_change(run)) {
                return ColourPass::finished;
            }
            if (at_end) break;
            run.con.set_colours(colour::LightGrey, colour::Black);
            run.con.write_text(c);
        }
    }
    page_footer(run);
    return ColourPass::finished;
}

// The option screen until lines or words are chosen (true) or Escape.
bool choose_unit(Run& run) {
    draw_option_screen(run);
    for (;;) {
        const con::Key key = run.con.wait_key();
        if (key == con::Key::Escape) return false;
        if (key.is_letter_ci('L') || key.is_letter_ci('M')) {
            colouring_state(run).colour_unit =
                key.is_letter_ci('L') ? ColourUnit::lines : ColourUnit::words;
            return true;
        }
    }
}

// A pass counts unless the reader abandoned it at a colour key.
ActivityEnd show_pass(Run& run) {
    const ColourPass pass =
        colouring_state(run).colour_unit == ColourUnit::lines ? show_lines(run) : show_words(run);
    return pass == ColourPass::finished ? ActivityEnd::done : ActivityEnd::left_early;
}

}  // namespace

ActivityEnd run_colouring(Run& run) {
    const ActivityEnd end =
        walk_from_options([&] { return choose_unit(run); }, [&] { return show_pass(run); });
    run.frame.narrow_frame = false;
    return end;
}

}  // namespace lisorama
