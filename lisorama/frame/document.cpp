// Loading a document into the document model.
#include "lisorama/frame/document.h"

#include <algorithm>
#include <cstddef>

#include "console/text_file.h"

namespace lisorama {

namespace {

// Puts lines in doc_lines from slot 1, growing the capacity (and the word
// tables, which keep what they hold) when they need more room.
void place_lines(DocumentModel& doc, const std::vector<std::string>& lines) {
    // With 40 lines, max_lines and last_line become 41, doc_lines gets 42 slots and the word
    // tables 7 * 41 + 1 = 288. With 12 lines the capacity stays at 30 or whatever larger value it
    // had.
    const int count = static_cast<int>(lines.size());
    doc.max_lines = std::max(doc.max_lines, count + 1);
    doc.last_line = count + 1;
    // Every slot is emptied first, so no line of a longer earlier text remains after the last one.
    doc.doc_lines.assign(static_cast<std::size_t>(doc.max_lines) + 1, std::string());
    for (int n = 1; n <= count; ++n)
        doc.doc_lines[static_cast<std::size_t>(n)] = lines[static_cast<std::size_t>(n - 1)];
    const std::size_t slots = static_cast<std::size_t>(kWordsPerLine * doc.max_lines) + 1;
    if (doc.word_list.size() < slots) {
        doc.word_list.resize(slots);
        doc.word_counts.resize(slots, 0);
        doc.seen_words.resize(slots);
    }
}

}  // namespace

// The capacity is reset and the word tables are emptied before place_lines, which only ever
// enlarges them; otherwise a short document would inherit the sizes and words of a long one.
void load_document(DocumentModel& doc, const std::vector<std::string>& lines) {
    doc.own_lines = lines;
    doc.narrowed = false;
    doc.max_lines = kBuiltInMaxLines;
    doc.word_list.clear();
    doc.word_counts.clear();
    doc.seen_words.clear();
    place_lines(doc, lines);
    doc.longest_line = 0;
    for (const std::string& line : lines)
        doc.longest_line = std::max(doc.longest_line, static_cast<int>(line.size()));
}

int shown_line_count(const DocumentModel& doc) {
    return doc.built_in ? doc.last_line : static_cast<int>(doc.own_lines.size());
}

void narrow_document(DocumentModel& doc, int width) {
    // A second call does nothing, even with another width: widen_document has to come first.
    // Wrapping starts from own_lines and leaves longest_line at the figure of the document as
    // loaded.
    if (doc.narrowed) return;
    std::vector<std::string> wrapped;
    for (const std::string& line : doc.own_lines) {
        for (std::string& piece : con::wrap_line(line, width)) wrapped.push_back(std::move(piece));
    }
    place_lines(doc, wrapped);
    doc.narrowed = true;
}

void widen_document(DocumentModel& doc) {
    if (!doc.narrowed) return;
    place_lines(doc, doc.own_lines);
    doc.narrowed = false;
}

}  // namespace lisorama
