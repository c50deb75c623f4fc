// The prompter's pace and where it writes: the document word by word at
// reading pace.
#pragma once

#include <string>

#include "lisorama/frame/run_state.h"

namespace lisorama {

struct PrompterState {
    double delay_unit = 0.01;  // seconds a letter; 30 after ",", 60 after ";:()", 90 after ".?!"
    int text_row = 0;          // screen row of the current document line (1 to 23)
    bool page_full = false;    // row 24 reached: the next non-empty line opens a new page
    std::string carry_line;    // row 23 as printed, without its lone marks, shown again at row 1
};

inline PrompterState& prompter_state(Run& run) {
    return run.records.of<PrompterState>();
}

}  // namespace lisorama
