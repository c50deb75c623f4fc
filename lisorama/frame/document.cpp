// Loading a document into the document model.
#include "lisorama/frame/document.h"

#include <algorithm>
#include <cstddef>

namespace lisorama {

void load_document(DocumentModel& doc, const std::vector<std::string>& lines) {
    const int count = static_cast<int>(lines.size());
    doc.max_lines = std::max(kBuiltInMaxLines, count + 1);
    doc.line_count = count + 1;

    doc.doc_lines.assign(static_cast<std::size_t>(doc.max_lines) + 1, std::string());
    doc.longest_line = 0;
    for (int n = 1; n <= count; ++n) {
        const std::string& line = lines[static_cast<std::size_t>(n - 1)];
        doc.doc_lines[static_cast<std::size_t>(n)] = line;
        doc.longest_line = std::max(doc.longest_line, static_cast<int>(line.size()));
    }

    const std::size_t slots = static_cast<std::size_t>(kWordsPerLine * doc.max_lines) + 1;
    doc.word_list.assign(slots, std::string());
    doc.word_counts.assign(slots, 0);
    doc.seen_words.assign(slots, std::string());
}

}  // namespace lisorama
