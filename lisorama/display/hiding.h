// What the activities that hide words or characters share: the word-choice
// entry (cloze and speaker marks) and a few small page and option helpers.
#pragma once

#include <string>

namespace lisorama {

struct Run;

// Lists the words on row 14 as they come and reads them on row 20; an empty
// entry ends the list (not before one word is kept), and so does a word typed
// when 20 words are already kept (that word is dropped).
void word_choice_entry(Run& run);

// Small helpers of the three activities.
namespace hiding {

// What becomes of a complete word: handed the text that ends it (a
// separator, or "" at the end of the line); false when the reader left at a
// page footer.
using WordHandler = bool (*)(Run& run, const std::string& trailing);

// Reads the rest of the current line with next_char, gathering its words in
// current_word. A separator with no word before it is written after the page
// footer and kept in the page row; each complete word goes to `complete`,
// which empties current_word. Returns false when the reader left at a footer.
bool read_line_words(Run& run, WordHandler complete);

// Empties the page buffer for a display that starts afresh, before its
// first row.
void start_page_buffer(Run& run);

}  // namespace hiding

}  // namespace lisorama
