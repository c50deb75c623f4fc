// A teacher's own document: read from a file, or picked from a folder of text
// files on a screen in the program's style.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/outcome.h"

namespace lisorama {

// The most lines a document may have once its long lines are wrapped.
constexpr int kDocumentLineLimit = 2000;
// Lines are wrapped to this width, so that at margin 1 they never reach the
// last column of an 80-column screen.
constexpr int kDocumentWrapWidth = 78;
// The longest document name: the longest activity heading with it still
// ends within 80 columns.
constexpr std::size_t kDocumentNameLength = 24;

struct OpenedDocument {
    std::vector<std::string> lines;  // code page 437
    std::string name;                // code page 437, at most kDocumentNameLength
    int unfolded = 0;                // characters shown as "?"
};

// Reads a document file (encoding as for con::TextOptions). A file that
// can't be used is a failure naming the file as shown_name, or as its path
// when that is empty.
con::Outcome<OpenedDocument> load_document_file(const std::string& path,
                                                const std::string& encoding,
                                                const std::string& shown_name = "");

// The document name shown for a file: its name without the folder, folded to
// code page 437 (a name that is not UTF-8 read as Windows-1252) and cut to
// kDocumentNameLength.
std::string document_name_for(const std::string& path);

// The ".txt" files of a folder (names as the system spells them), in French
// order; a folder without any, or one that can't be read, is a failure.
con::Outcome<std::vector<std::string>> list_documents(const std::string& folder);

// Which of several files opened together (dropped on the web page, or chosen
// at once) are documents: a file alone is, whatever its name, as a command
// line naming it; of several, those a folder's list shows (".txt").
std::vector<bool> opened_documents(const std::vector<std::string>& names);

// The list of a folder's documents, starting on the name at start: the
// arrows choose, Enter opens, Escape leaves (nothing is returned). A file
// that can't be used is reported on the screen, and the reader picks again.
// The index of the name opened goes to picked_at.
std::optional<OpenedDocument> pick_document(con::Console& c, const std::string& folder,
                                            const std::vector<std::string>& names,
                                            const std::string& encoding, std::size_t start = 0,
                                            std::size_t* picked_at = nullptr);

}  // namespace lisorama
