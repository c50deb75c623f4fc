// The reading cursor: the document line by line and character by
// character.
#include <string>

#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

// At the document's end the cursor keeps the previous line's text and char_index; only the flags
// and line_index have changed, so callers test end_of_document first.
void next_line(Run& run) {
    ReadingCursor& r = run.cursor;
    r.end_of_line = false;
    r.end_of_document = false;
    r.empty_line = false;
    ++r.line_index;
    if (r.line_index > run.doc.last_line) {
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
    // Reached only when a line was really begun, so the end of the document adds no row to the
    // page.
    if (run.page.print_enabled && !run.page.page_rows_frozen) ++run.page.page_row;
}

// char_index counts from 1: on "a", a tab, "b", successive calls stop at 1, 3, then 4 with
// current_char empty and end_of_line set.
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
        // Without the cast, a signed char would make byte 130 read as -126 and be skipped as a
        // control code.
        if (static_cast<unsigned char>(ch) < 32) continue;
        r.current_char = std::string(1, ch);
        return;
    }
}

// False comes only after the closing footer has been answered, since end_of_document makes
// page_footer wait whatever the row.
bool begin_next_line(Run& run) {
    next_line(run);
    if (run.cursor.end_of_document) {
        page_footer(run);
        return false;
    }
    run.con.move_cursor(run.con.cursor_row(), run.display.margin);
    return true;
}

}  // namespace lisorama
