// What the surface activities (colouring, compressions, skimming) share:
// text flowing word by word into rows that the page buffer mirrors.
#pragma once

#include <string>

namespace lisorama {

struct Run;

// Before writing a word and its space at the end of page.row_text: when the
// row the previous words filled exactly is still pending, it goes to the page
// buffer (the cursor has already wrapped); when the word and its space would
// not fit in the rest of the row, the row goes to the page buffer, the cursor
// to the next row and the new-row sound plays.
void make_room(Run& run, const std::string& word);

// True when page_footer will show the footer (the page is full or the
// document has ended).
bool page_is_full(const Run& run);

// page_footer for text that is laid out with store_page_row: when the footer
// shows, the row being filled goes with the page it is shown on, and after
// Space the next page's rows start at buffer row 1 with the cursor on row 1,
// resume_column (0 leaves the cursor where the footer put it).
void flowing_page_footer(Run& run, int resume_column);

}  // namespace lisorama
