// The document a run reads: its lines and the word tables sized for it. A
// document is a loaded value: load_document takes its lines from any source
// (the built-in fable is one) and sets every figure that follows from them.
//
// Texts are code page 437 bytes.
#pragma once

#include <string>
#include <vector>

namespace lisorama {

// The line capacity of the demonstration edition; a loaded document never
// has a smaller one, so the built-in fable keeps its tables and figures.
inline constexpr int kBuiltInMaxLines = 30;

// Word table entries for each line of capacity.
inline constexpr int kWordsPerLine = 7;

struct DocumentModel {
    std::vector<std::string> doc_lines;  // slot n holds line n; slot 0 unused
    int max_lines = 0;                   // the line capacity; doc_lines has max_lines + 1 slots
    int last_line = 0;                   // the final empty line: loaded lines plus one
    int longest_line = 0;                // characters in the longest line
    std::string document_name;           // six plots, or the name of the reader's file
    bool built_in = true;                // the demonstration's fable, not a file of the reader's
    int unfolded = 0;                    // characters of the file shown as "?"
    // The word tables, kWordsPerLine * max_lines + 1 slots each (slot 0 unused).
    std::vector<std::string> word_list;
    std::vector<int> word_counts;
    std::vector<std::string> seen_words;
    // The lines as loaded. While an activity shows a wide document at 40
    // columns, doc_lines and last_line hold these lines wrapped to the
    // screen instead (narrowed).
    std::vector<std::string> own_lines;
    bool narrowed = false;
};

// The number of lines a heading gives the document: the fable's own figure
// (its lines and the final empty one), the lines of a reader's document.
int shown_line_count(const DocumentModel& doc);

// Puts the document's lines wrapped at spaces to width columns in doc_lines
// (a word longer than that is cut); the capacity and the word tables grow
// when more lines need them, and keep what they hold.
void narrow_document(DocumentModel& doc, int width);

// Puts the document's own lines back in doc_lines.
void widen_document(DocumentModel& doc);

// Makes lines the document: line n of the list goes to slot n + 1,
// last_line becomes the number of lines plus one (the slot after the last
// line stays empty and reads as a final empty line, the last line every walk
// of the document reads), longest_line the length
// of the longest line, and the capacity max_lines the larger of the
// demonstration's and the number of lines plus one, so no line is dropped.
// The word tables are emptied and sized from max_lines. The document's name
// is left as it is.
void load_document(DocumentModel& doc, const std::vector<std::string>& lines);

}  // namespace lisorama
