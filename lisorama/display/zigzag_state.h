// The zigzag's walk: the screen rows and document lines of the next line from
// the start and from the end, and how far each end moves per key.
#pragma once

#include "lisorama/frame/run_state.h"

namespace lisorama {

struct ZigzagState {
    int upper_row = 1;
    int lower_row = 23;
    int upper_line = 1;
    int lower_line = 0;
    int line_step = 1;
};

inline ZigzagState& zigzag_state(Run& run) {
    return run.records.of<ZigzagState>();
}

}  // namespace lisorama
