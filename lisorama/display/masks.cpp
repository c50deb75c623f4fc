// The masks: the whole document with one class of characters hidden behind
// plots (all letters, the consonants, the vowels or the punctuation signs).
// In the punctuation variant the reader types each hidden sign back. The
// option screen is also where the reader changes the plot for the rest of
// the run.

#include <algorithm>
#include <string>

#include "console/colour.h"
#include "console/console.h"
#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/display/hiding.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/page_walk.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

namespace {

using hiding::start_page_buffer;

// Which class of characters the masks hide.
enum class MaskMode { unset, letters, consonants, vowels, punctuation };

struct MaskChoice {
    MaskMode mask_mode = MaskMode::unset;
};

MaskMode& mask_mode(Run& run) {
    return run.records.of<MaskChoice>().mask_mode;
}

const std::string kActivityTitle = "Masquage";
const std::string kDefaultPlot = "\xFE";
// Signs shown as they are in the punctuation variant, never asked for.
const std::string kNeverAsked = " '-";

const std::string kPlotLineStart = "Pour changer les plots ";
const std::string kPlotLineEnd = con::cp437(" proposés pour le masquage, taper X ");
const std::string kPlotPrompt =
    con::cp437("Taper le signe au clavier ou avec ALT + n° Ascii. Valider pour ■");
const std::string kPlotExamples =
    con::cp437("par exemple, 124 = |  126 = ~  205 = ═ 176 = ░  220 = ▄  250 = ·  ");

struct ModeChoice {
    char lower;
    MaskMode mode;
    const char* title;
};

const ModeChoice kModes[] = {
    {'l', MaskMode::letters, " ■ masquage des lettres."},
    {'c', MaskMode::consonants, " ■ masquage des consonnes."},
    {'v', MaskMode::vowels, " ■ masquage des voyelles."},
    {'p', MaskMode::punctuation, " ■ masquage de la ponctuation."},
};

bool contains(const std::string& set, char ch) {
    return set.find(ch) != std::string::npos;
}

void draw_plot_line(Run& run) {
    con::Console& c = run.con;
    c.move_cursor(20, 5);
    c.set_colours(colour::LightGrey);
    c.write_text(kPlotLineStart);
    c.set_colours(colour::LightCyan);
    c.write_text(run.chars.plot + run.chars.plot + run.chars.plot);
    c.set_colours(colour::LightGrey);
    c.write_text(kPlotLineEnd);
    c.end_line();
}

// X: one key becomes the plot; Enter gives back the usual one. An extended
// key carries no character and is ignored.
void change_plot(Run& run) {
    con::Console& c = run.con;
    c.move_cursor(22, 5);
    c.write_text(kPlotPrompt);
    c.end_line();
    c.write_text("    " + kPlotExamples);
    c.end_line();
    con::Key key;
    do {
        key = c.wait_key();
    } while (!key.is_char() || key.code() == 0);
    run.chars.plot = key == con::Key::Enter ? kDefaultPlot : key.text();
    blank_row(run, 22);
    blank_row(run, 23);
    draw_plot_line(run);
}

// The option screen and its key loop. Returns false on Escape (back to the
// main menu), true once a mode is chosen.
bool choose_mask_mode(Run& run) {
    con::Console& c = run.con;
    show_activity_frame(run, {kActivityTitle, PageSettings().printing()});
    mask_mode(run) = MaskMode::unset;
    draw_option(run, con::cp437("les lettres ≡"), 7, "l", 11);
    draw_option(run, "les consonnes", 24, "c", 28);
    draw_option(run, "les voyelles", 45, "v", 49);
    draw_option(run, "la ponctuation", 62, "p", 65);
    c.set_colours(colour::LightGrey, colour::Black);
    draw_plot_line(run);

    for (;;) {
        const con::Key key = c.wait_key();
        c.set_colours(colour::LightGrey, colour::Black);
        if (key == con::Key::Escape) return false;
        if (key.is_letter_ci('X')) {
            change_plot(run);
            continue;
        }
        for (const ModeChoice& choice : kModes) {
            if (key.is_letter_ci(choice.lower)) {
                mask_mode(run) = choice.mode;
                run.page.excerpt_title = con::cp437(choice.title);
                return true;
            }
        }
    }
}

// One character of a line, hidden or shown by the mode. Returns false when
// the reader left at a page footer.
bool show_char(Run& run, char ch) {
    con::Console& c = run.con;
    const CharacterClasses& classes = run.chars;
    const std::string text(1, ch);
    const bool punctuation = contains(classes.punctuation_chars, ch);
    std::string shown;
    switch (mask_mode(run)) {
        case MaskMode::letters:
            shown = punctuation ? text : classes.plot;
            break;
        case MaskMode::consonants:
            shown = !punctuation && contains(classes.consonant_chars, ch) ? classes.plot : text;
            break;
        case MaskMode::vowels:
            shown = !punctuation && contains(classes.vowel_chars, ch) ? classes.plot : text;
            break;
        case MaskMode::unset:
            shown = text;
            break;
        case MaskMode::punctuation:
            run.page.type_prompt_wanted = true;
            if (!page_footer_goes_on(run)) return false;
            if (!punctuation || contains(kNeverAsked, ch)) {
                shown = text;
                break;
            }
            run.cursor.current_word = text;
            run.cursor.current_char.clear();
            guess_masked_word(run);
            c.set_colours(colour::LightGrey);
            return true;
    }
    c.write_text(shown);
    run.page.append_to_current_row(shown);
    return true;
}

// The document line by line, page by page. Returns when the reader leaves
// at a footer or after the end-of-document footer.
void show_masked_text(Run& run) {
    con::Console& c = run.con;
    PageBuffer& page = run.page;

    open_text_screen(run);
    start_page_buffer(run);
    if (mask_mode(run) == MaskMode::punctuation) {
        page.type_word = "signe";
        type_prompt_line(run);
    }
    c.set_colours(colour::LightGrey);

    const int last = std::min(run.doc.last_line, static_cast<int>(run.doc.doc_lines.size()) - 1);
    for (int n = 1; n <= last; ++n) {
        ++page.page_row;
        if (!page_footer_goes_on(run)) return;
        const std::string& line = run.doc.doc_lines[static_cast<std::size_t>(n)];
        if (line.empty()) {
            // An empty line shows as two empty rows, one row of the page.
            page.set_current_row("");
            c.end_line();
            if (!page_footer_goes_on(run)) return;
            c.end_line();
            continue;
        }
        c.move_cursor(c.cursor_row(), run.display.margin);
        for (char ch : line) {
            if (!show_char(run, ch)) return;
        }
        if (!page_footer_goes_on(run)) return;
        c.end_line();
    }
    run.cursor.end_of_document = true;
    page_footer(run);
}

}  // namespace

ActivityEnd run_masks(Run& run) {
    return walk_from_options([&] { return choose_mask_mode(run); },
                             [&] {
                                 show_masked_text(run);
                                 run.page.type_prompt_wanted = false;
                             });
}

}  // namespace lisorama
