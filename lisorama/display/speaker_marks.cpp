// The speaker marks ("locuteur"): the document reduced to its marks of
// enunciation. The words of the chosen list (first, second or third person,
// or words typed by the reader) are shown in colour; every other word becomes
// plots, while spaces and punctuation stay.

#include <string>

#include "console/colour.h"
#include "console/console.h"
#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/display/chosen_words.h"
#include "lisorama/display/hiding.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/page_walk.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

namespace {

using hiding::start_page_buffer;

// The three person-mark lists: their key, the group of the built-in texts
// that holds them and the excerpt title.
struct MarkList {
    char lower;
    int group;
    const char* title;
};
const MarkList kMarkLists[] = {
    {'j', 4, " ■ marques personnelles du locuteur."},
    {'t', 5, " ■ marques personnelles de l'interlocuteur."},
    {'i', 6, " ■ marques du référent."},
};

const std::string kActivityTitle = con::cp437("Marques d'énonciation");
const std::string kChosenTitle = con::cp437(" ■ marques choisies.");

// Reads one list of person marks into the chosen words, from entry 1.
void load_marks(Run& run, int group) {
    ChosenWords& w = chosen_words(run);
    w.count = 0;
    restart_built_in_texts(run, group);
    for (;;) {
        const std::string item = read_built_in_text(run);
        if (item == "*") break;
        if (w.count >= ChosenWords::kCapacity) continue;
        ++w.count;
        w.entries[static_cast<std::size_t>(w.count)] = item;
    }
}

// The option screen and its key loop. Returns false on Escape (back to the
// main menu), true once the words to show are in place.
bool choose_marks(Run& run) {
    con::Console& c = run.con;
    chosen_words(run).count = 0;
    chosen_words(run).initial_either_case = !run.doc.built_in;
    show_activity_frame(run, {kActivityTitle, PageSettings().printing()});
    draw_option(run, "moi je nous", 7, "j", 11);
    draw_option(run, "toi tu vous", 26, "t", 30);
    draw_option(run, "il elle etc.", 45, "i", 45);
    draw_option(run, "(au choix)", 64, "c", 68);

    for (;;) {
        const con::Key key = c.wait_key();
        c.set_colours(colour::LightGrey, colour::Black);
        if (key == con::Key::Escape) return false;
        if (key.is_letter_ci('C')) {
            run.page.excerpt_title = kChosenTitle;
            word_choice_entry(run);
            return true;
        }
        for (const MarkList& list : kMarkLists) {
            if (key.is_letter_ci(list.lower)) {
                run.page.excerpt_title = con::cp437(list.title);
                load_marks(run, list.group);
                return true;
            }
        }
    }
}

// A complete word with the text that ends it ("" at the end of a line): in
// colour when it is a chosen word, else as plots. Returns false when the
// reader left at a page footer.
bool complete_word(Run& run, const std::string& trailing) {
    con::Console& c = run.con;
    std::string& word = run.cursor.current_word;
    if (!page_footer_goes_on(run)) return false;
    if (is_chosen_word(chosen_words(run), word)) {
        c.set_colours(colour::LightCyan);
        c.write_text(word);
        c.set_colours(colour::LightGrey);
        c.write_text(trailing);
        run.page.append_to_current_row(word + trailing);
    } else {
        std::string& mask = run.page.mask_text;
        mask.clear();
        for (std::size_t i = 0; i < word.size(); ++i) mask += run.chars.plot;
        c.set_colours(colour::LightGrey);
        c.write_text(mask);
        c.write_text(trailing);
        run.page.append_to_current_row(mask + trailing);
        mask.clear();
    }
    word.clear();
    return true;
}

// The document page by page; returns when the reader leaves at a footer or
// after the end-of-document footer.
void show_marks(Run& run) {
    con::Console& c = run.con;
    ReadingCursor& cur = run.cursor;

    open_text_screen(run);
    c.set_colours(colour::LightGrey);
    cur.current_word.clear();
    run.page.mask_text.clear();
    start_page_buffer(run);

    for (;;) {
        next_line(run);
        if (cur.end_of_document) break;
        c.end_line();  // each line on a row of its own, the first on row 2
        if (cur.empty_line) continue;
        c.move_cursor(c.cursor_row(), run.display.margin);
        if (!hiding::read_line_words(run, complete_word)) return;
    }
    page_footer(run);
}

}  // namespace

ActivityEnd run_speaker_marks(Run& run) {
    return walk_from_options([&] { return choose_marks(run); },
                             [&] {
                                 show_marks(run);
                                 ChosenWords& w = chosen_words(run);
                                 for (int i = 1; i <= w.count && i <= ChosenWords::kCapacity; ++i)
                                     w.entries[static_cast<std::size_t>(i)].clear();
                                 w.count = 0;
                             });
}

}  // namespace lisorama
