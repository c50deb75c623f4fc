// Small text helpers shared by the analysis activities.
#pragma once

#include <string>
#include <string_view>

#include "lisorama/frame/frame.h"
#include "lisorama/frame/run.h"

namespace lisorama::analysis_text {

// Whether a character (the text of one byte) is one of the punctuation
// characters, the space included. An empty text is not.
inline bool is_punctuation(const Run& run, std::string_view ch) {
    return ch.size() == 1 && run.chars.punctuation_chars.find(ch[0]) != std::string::npos;
}

// The integer part of a / b for counts, 0 when b is 0.
inline int whole_ratio(long long a, long long b) {
    return b == 0 ? 0 : static_cast<int>(a / b);
}

// Appends text to page buffer row `row` when that row exists (1 to 25).
inline void append_to_page_row(Run& run, int row, std::string_view text) {
    if (row >= 1 && row <= 25) run.page.page_buffer[static_cast<std::size_t>(row)] += text;
}

// Puts text in page buffer row `row` when that row exists (1 to 25).
inline void set_page_row(Run& run, int row, const std::string& text) {
    if (row >= 1 && row <= 25) run.page.page_buffer[static_cast<std::size_t>(row)] = text;
}

// Empties every row of the page buffer, so that a new page never carries
// the rows another activity left there.
inline void clear_page_buffer(Run& run) {
    for (auto& row : run.page.page_buffer) row.clear();
}

// Takes the next document line and puts the cursor at the margin of the
// current row. At the end of the document runs the last page footer and
// gives false.
inline bool begin_next_line(Run& run) {
    next_line(run);
    if (run.cursor.end_of_document) {
        page_footer(run);
        return false;
    }
    run.con.move_cursor(run.con.cursor_row(), run.display.margin);
    return true;
}

}  // namespace lisorama::analysis_text
