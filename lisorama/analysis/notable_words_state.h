// The notable words' two screens, computed once a run and shown again from
// these stored lines on later visits. Line n of a list is element n - 1.
#pragma once

#include <string>
#include <vector>

#include "lisorama/frame/run_state.h"

namespace lisorama {

struct NotableState {
    bool notable_done = false;
    bool frequency_done = false;
    int top_frequency = 3;
    std::vector<std::string> notable_lines;
    std::vector<std::string> frequency_lines;
};

inline NotableState& notable_state(Run& run) {
    return run.records.of<NotableState>();
}

}  // namespace lisorama
