// The reading cursor and the width notice.
#include <algorithm>
#include <string>

#include "console/cp437.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run.h"

namespace lisorama {

void next_line(Run& run) {
    ReadingCursor& r = run.cursor;
    r.end_of_line = false;
    r.end_of_document = false;
    r.empty_line = false;
    ++r.line_index;
    if (r.line_index > run.doc.line_count) {
        r.end_of_document = true;
        return;
    }
    // Past the loaded lines (the slot after the last) a line reads as empty.
    const bool stored =
        r.line_index >= 0 && r.line_index < static_cast<int>(run.doc.doc_lines.size());
    r.line_text = stored ? run.doc.doc_lines[static_cast<std::size_t>(r.line_index)] : "";
    r.line_length = static_cast<int>(r.line_text.size());
    r.empty_line = r.line_text.empty();
    r.char_index = 0;
    if (run.page.print_enabled && !run.page.page_rows_frozen) ++run.page.page_row;
}

// char_index counts from 1, so the character is at char_index - 1. Codes below 32 are skipped
// without being reported.
void next_char(Run& run) {
    ReadingCursor& r = run.cursor;
    for (;;) {
        ++r.char_index;
        if (r.char_index > r.line_length) {
            r.current_char.clear();
            r.end_of_line = true;
            return;
        }
        const char ch = r.line_text[static_cast<std::size_t>(r.char_index - 1)];
        // The cast matters where char is signed: "é" is 130 in code page 437 and would otherwise
        // compare as negative and be skipped.
        if (static_cast<unsigned char>(ch) < 32) continue;
        r.current_char = std::string(1, ch);
        return;
    }
}

void choose_width(Run& run) {
    SessionDisplay& d = run.display;
    con::Console& c = run.con;
    // The flag keeps the question to one time; the menu's Y key clears it to have it asked again.
    if (d.width_chosen) return;
    d.width_chosen = true;
    d.margin = d.margin80;
    d.forty_columns = false;

    // The notice rows are blanked across the screen as it stands (80
    // columns, unless an activity has already narrowed it).
    const std::string blank(static_cast<std::size_t>(std::min(80, c.screen().width)), ' ');
    c.move_cursor(25, 1);
    c.write_text(blank);
    c.move_cursor(25, 1);
    c.set_colours(14);
    c.write_text(con::cp437("Ligne la plus longue"));
    c.set_colours(11);
    c.write_number(static_cast<long long>(run.doc.longest_line));
    c.set_colours(14);
    c.write_text(con::cp437("caractères."));

    // Without a colour display the notice is shown and any key goes on, at 80 columns.
    if (!d.colour_display) {
        c.wait_key();
        d.column_divisor = 1;
        d.screen_width = 80;
        return;
    }
    if (run.doc.longest_line <= 40) c.write_text(" Taper G  (40 colonnes) ou Valider");
    const con::Key key = c.wait_key();
    c.move_cursor(24, 1);
    c.write_text(blank);
    c.move_cursor(25, 1);
    c.write_text(blank);
    // G also works when it was not offered: a longest line of 60 gives margin 1, one of 40 or less
    // gives margin40.
    if (key.is_letter_ci('G')) {
        d.margin = run.doc.longest_line > 40 ? 1 : d.margin40;
        d.forty_columns = true;
        d.column_divisor = 2;
        d.screen_width = 40;
        return;
    }
    d.column_divisor = 1;
    d.screen_width = 80;
}

}  // namespace lisorama
