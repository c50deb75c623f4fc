// The cursor-paced reading's pace and page: its block cursor blots the page
// out as it runs through it.
#pragma once

#include "lisorama/frame/run_state.h"

namespace lisorama {

struct CursorReadingState {
    double step_delay = 0.01;  // seconds the cursor stays at each step
    int page_first_line = 1;   // document lines shown on the current page
    int page_last_line = 0;
};

inline CursorReadingState& cursor_reading_state(Run& run) {
    return run.records.of<CursorReadingState>();
}

}  // namespace lisorama
