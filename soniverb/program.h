#pragma once

#include "console/console.h"
#include "soniverb/run_state.h"

namespace soniverb {

// Runs soniverb from its start-up until the reader ends it; returns then.
void run_program(con::Console& console);

// The same with a run state of the caller's (a fresh Run for a fresh run).
void run_program(con::Console& console, Run& run);

}  // namespace soniverb
