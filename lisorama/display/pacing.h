// What the prompter and the cursor-paced reading share: the key bar on the
// bottom row, its key caps, and the clock helpers of their timed waits.
#pragma once

#include <string>

#include "lisorama/frame/run_state.h"

namespace lisorama {

struct Run;

// An 80-column position divided by the column divisor, rounded.
int bar_column(const Run& run, int column80);

// Row 25 filled with spaces (light grey on black); the cursor stays after them.
void blank_key_row(Run& run);

// A key cap (black on brown) followed by its label (light grey on black) on
// row 25, at the 80-column position column80 (divided by the divisor).
void draw_key_cap(Run& run, int column80, const std::string& cap, const std::string& label);

// What the key bar shows: the cursor-paced reading leaves out the pause key
// while it runs.
struct PacingKeyBar {
    bool pause_key_hidden = false;
};

inline PacingKeyBar& pacing_key_bar(Run& run) {
    return run.records.of<PacingKeyBar>();
}

// The key bar: brake, "=" for the normal pace, pause (unless
// pause_key_hidden), end and accelerator. Clears the screen first when
// clear_first is set.
void draw_key_bar(Run& run, bool clear_first);

// The two timed waits compare the time of day with its tick. Both end when
// the clock goes back (past midnight it starts again from 0).
// A wait of `seconds` from `start`: over once the clock reads at least
// start + seconds.
bool reached(double start, double now, double seconds);
// A pause of `seconds` from `start`: over once the clock reads more than
// start + seconds.
bool passed(double start, double now, double seconds);

}  // namespace lisorama
