#pragma once

#include "console/console.h"

namespace soniverb {

// Runs soniverb from its start-up until the reader ends it; returns then.
void run_program(con::Console& console);

}  // namespace soniverb
