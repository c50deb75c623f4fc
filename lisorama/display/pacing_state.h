// The records of the two paced activities: the prompter, which shows the
// document word by word at reading pace, and the cursor-paced reading, whose
// block cursor blots the page out as it runs through it.
#pragma once

#include <string>

namespace lisorama {

struct PacingState {
    // --- Prompter ---
    double delay_unit = 0.01;  // seconds a letter; 30 after ",", 60 after ";:()", 90 after ".?!"
    int text_row = 0;          // screen row of the current document line (1 to 23)
    bool page_full = false;    // row 24 reached: the next non-empty line opens a new page
    std::string carry_line;    // row 23 as printed, without its lone marks, shown again at row 1

    // The key bar leaves out the pause key (set while the cursor-paced
    // reading runs).
    bool pause_key_hidden = false;

    // --- Cursor-paced reading ---
    double step_delay = 0.01;  // seconds the cursor stays at each step
    int page_first_line = 1;   // document lines shown on the current page
    int page_last_line = 0;
};

}  // namespace lisorama
