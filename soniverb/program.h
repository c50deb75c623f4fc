#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "soniverb/run_state.h"

namespace soniverb {

// Runs soniverb from its start-up until the reader ends it; returns then.
void run_program(con::Console& console);

// The same with a run state of the caller's (a fresh Run for a fresh run).
void run_program(con::Console& console, Run& run);

// The class's results from these result files alone (soniverb --bilan),
// the report saved in `folder`; returns once the reader leaves them.
void run_class_results(con::Console& console, Run& run, const std::vector<std::string>& files,
                       const std::string& folder);

}  // namespace soniverb
