#pragma once

#include "console/console.h"

namespace lisorama {

struct OpenedDocument;

// Runs lisorama from its start-up to the closing screen; returns when the
// program ends. Without a document, the built-in fable is read.
void run_program(con::Console& console, const OpenedDocument* document = nullptr);

}  // namespace lisorama
