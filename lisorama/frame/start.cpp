// Start-up: the display probe, the constants, classes and signs, the box texts
// and the grid, the document and the margins.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "lisorama/frame/document_file.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/program.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

namespace {

std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Mode 1 is tried only to learn whether the screen has colour. When it is accepted, mode 0 and 80
// columns are set again, which is the width set_margins later assumes. Without colour, the hot
// keys stand out as black on light grey instead of white on black.
void probe_display(Run& run) {
    con::Console& c = run.con;
    SessionDisplay& d = run.display;
    if (c.set_screen_mode(1)) {
        c.set_width(40);
        c.set_screen_mode(0);
        c.set_width(80);
        d.colour_display = true;
        d.hotkey_fg = colour::White;
        d.hotkey_bg = colour::Black;
    } else {
        d.colour_display = false;
        d.hotkey_fg = colour::Black;
        d.hotkey_bg = colour::LightGrey;
    }
}

// The classes overlap: every accented letter listed here is also a vowel, except "ç", which is
// also a consonant. A test for one class therefore doesn't rule out another.
void set_classes_and_signs(Run& run) {
    CharacterClasses& k = run.chars;
    k.left_key_sign = std::string(1, '\x11') + "-";
    k.right_key_sign = std::string("-") + '\x10';
    k.enter_key_sign = std::string(1, '\x11') + static_cast<char>(217);
    // The conversion gives each character one byte, which is_punctuation depends on, since it
    // looks up a single byte.
    k.punctuation_chars = con::cp437(" ',;:.!?-()/+%=[]%*`°{}<>#\\@¿") + '"';
    k.vowel_chars = con::cp437("aeiouyàéèîêâûôùïëAEIUOY");
    k.consonant_chars = con::cp437("bcçdfghjklmnpqrstvwxzBCDFGHJKLMNPQRSTVWXZ");
    k.accented_chars = con::cp437("éàçïëôâêèîûù");
}

void set_boxes_and_grid(Run& run) {
    const std::string h(18, static_cast<char>(205));
    const std::string v(1, static_cast<char>(186));
    const std::string gap(18, ' ');
    // Four bars of 18 and five border characters after the leading space make 78 bytes. wide_side
    // has the same length, 2 + 4 x 19, so the verticals meet the joins.
    auto wide = [&](int left, int join, int right) {
        const std::string j(1, static_cast<char>(join));
        return " " + std::string(1, static_cast<char>(left)) + h + j + h + j + h + j + h +
               std::string(1, static_cast<char>(right));
    };
    // The blank gap stands in for a first cell, so only two cells are drawn and the row is 58
    // bytes long.
    auto narrow = [&](int left, int join, int right) {
        return " " + gap + std::string(1, static_cast<char>(left)) + h +
               std::string(1, static_cast<char>(join)) + h +
               std::string(1, static_cast<char>(right));
    };
    BoxTexts& b = run.boxes;
    b.wide_top = wide(201, 203, 187);
    b.wide_side = " " + v + repeat(gap + v, 4);
    b.wide_middle = wide(204, 206, 185);
    b.wide_bottom = wide(200, 202, 188);
    b.narrow_top = narrow(201, 203, 187);
    b.narrow_side = " " + gap + v + gap + v + gap + v;
    b.narrow_bottom = narrow(200, 202, 188);

    const int cell_width = 18, cell_height = 3;
    run.grid.cell_column[1] = 7;
    run.grid.cell_row[1] = 5;
    // A cell and its border take 19 columns and 4 rows, which gives columns 7, 26, 45, 64 and rows
    // 5, 9, 13, 17.
    for (std::size_t n = 2; n <= 4; ++n) {
        run.grid.cell_column[n] = run.grid.cell_column[n - 1] + cell_width + 1;
        run.grid.cell_row[n] = run.grid.cell_row[n - 1] + cell_height + 1;
    }
}

}  // namespace

void start_up(Run& run) {
    probe_display(run);

    DocumentModel& doc = run.doc;
    doc.document_name = std::string(6, static_cast<char>(254));
    run.chars.plot = std::string(1, static_cast<char>(254));

    set_classes_and_signs(run);
    set_boxes_and_grid(run);
    load_document(doc, built_in_text_group(1));
    set_activity_table(run);

    // The margins come from doc.longest_line, so this has to follow load_document.
    set_margins(run);
}

// Clearing width_chosen makes choose_width show its notice again for the new document.
void set_margins(Run& run) {
    SessionDisplay& d = run.display;
    // A longest line of 30 gives margins of 25 and 5. One of 56 gives 12, and -8 raised to 1, as
    // columns count from 1.
    d.margin80 = std::max(1, (80 - run.doc.longest_line) / 2);
    d.margin40 = std::max(1, (40 - run.doc.longest_line) / 2);
    d.margin = d.margin80;
    d.screen_width = 80;
    d.column_divisor = 1;
    d.forty_columns = false;
    d.width_chosen = false;
}

// Expects a run that start_up has already prepared: it replaces the document and its margins but
// leaves classes, boxes and activities as they are.
void open_document(Run& run, const OpenedDocument& document) {
    load_document(run.doc, document.lines);
    run.doc.document_name = document.name;
    run.doc.built_in = false;
    run.doc.unfolded = document.unfolded;
    set_margins(run);
}

namespace {

// What the reader said of the screen in one run and the next one keeps: the
// W question is about the display, not the document.
struct ScreenAnswer {
    bool asked = false;
    con::Foreground hotkey_fg = colour::White;
    con::Colour hotkey_bg = colour::Black;
};

// Each document gets a new Run, so nothing carries over but what passes through screen. A null
// document keeps the built-in text; a null screen keeps no answer.
void run_document(con::Console& c, const OpenedDocument* document, ScreenAnswer* screen) {
    Run run(c);
    start_up(run);
    if (document) open_document(run, *document);
    // This must come after start_up, whose display probe sets the hot key colours and would
    // overwrite the answer.
    if (screen && screen->asked) {
        run.menu.w_question_asked = true;
        run.display.hotkey_fg = screen->hotkey_fg;
        run.display.hotkey_bg = screen->hotkey_bg;
    }
    main_menu(run);
    if (screen) {
        screen->asked = run.menu.w_question_asked;
        screen->hotkey_fg = run.display.hotkey_fg;
        screen->hotkey_bg = run.display.hotkey_bg;
    }
}

}  // namespace

void run_program(con::Console& c, const OpenedDocument* document) {
    run_document(c, document, nullptr);
    c.end_program();
}

void run_folder(con::Console& c, const std::string& folder, const std::vector<std::string>& names,
                const std::string& encoding) {
    std::vector<std::string> listed = names;
    std::size_t at = 0;
    ScreenAnswer screen;
    for (;;) {
        const std::optional<OpenedDocument> document =
            pick_document(c, folder, listed, encoding, at, &at);
        if (!document) break;
        // Copied by value, because listed may be replaced before the name is looked up again.
        const std::string opened = listed[at];
        run_document(c, &*document, &screen);
        // The folder as it is now; the list comes back on the text just read
        // (or where it was, when that text has gone).
        con::Outcome<std::vector<std::string>> again = list_documents(folder);
        // A failed or empty listing leaves the old one in place, so listed.size() - 1 below can't
        // wrap round.
        if (again && !again->empty()) listed = std::move(*again);
        const auto same = std::find(listed.begin(), listed.end(), opened);
        // If the last of five texts was read (at = 4) and has gone, leaving four, at becomes 3.
        at = same != listed.end() ? static_cast<std::size_t>(same - listed.begin())
                                  : std::min(at, listed.size() - 1);
    }
    c.end_program();
}

}  // namespace lisorama
