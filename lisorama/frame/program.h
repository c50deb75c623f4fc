#pragma once

#include <string>
#include <vector>

#include "console/console.h"

namespace lisorama {

struct OpenedDocument;

// Runs lisorama from its start-up to the closing screen; returns when the
// program ends. Without a document, the built-in fable is read.
void run_program(con::Console& c, const OpenedDocument* document = nullptr);

// A teacher's folder: its list of documents (names as list_documents gives
// them), then the program on the one chosen; after its closing screen the
// list comes back on that name (read again from the folder, so that a text
// added meanwhile is there), until Escape on the list ends the program.
void run_folder(con::Console& c, const std::string& folder, const std::vector<std::string>& names,
                const std::string& encoding);

}  // namespace lisorama
