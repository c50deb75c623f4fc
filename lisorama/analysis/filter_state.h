// The word-length filter's choice: words up to or at least a length are shown
// in clear.
#pragma once

#include "lisorama/frame/run_state.h"

namespace lisorama {

enum class FilterMode { up_to, at_least };

struct FilterState {
    FilterMode filter_mode = FilterMode::up_to;
    int filter_length = 0;
};

inline FilterState& filter_state(Run& run) {
    return run.records.of<FilterState>();
}

}  // namespace lisorama
