// The recording on the session's screens: the keys that control it (Down
// plays or pauses, Up replays the current line, Page Up and Page Down wind
// 5 seconds back or on, Home goes back to the start, Ins changes the speed),
// their legend, and the indicator (playing or not, where, at which speed).
#pragma once

#include <string>

#include "console/console.h"
#include "soniverb/run_state.h"

namespace soniverb {

bool has_recording(const Run& run);

// A playback key acts on the recording; false for any other key. The line
// is the model line being typed (its span is replayed by Up; 0 before the
// first).
bool playback_key(Run& run, const con::Key& key, int line_number);

// Feeds the player and redraws the indicator when what it shows changed,
// leaving the cursor and the colours as they were.
void tend_player(con::Console& c, Run& run);

// read_key_by_next_tick, the player tended first.
con::Key read_key_playing(con::Console& c, Run& run);

// Pauses the recording if it plays (the learner leaves the session).
void stop_playing(Run& run);

// The legend's two rows (at most 40 columns each) from a cell.
void draw_playback_legend(con::Console& c, int row, int column);
// The indicator's place; it is drawn at once.
void place_indicator(con::Console& c, Run& run, int row, int column);
// A time in whole seconds as the screens show it ("01:23").
std::string mm_ss(double seconds);
// The indicator's text ("► 01:23 / 03:40  x0,75").
std::string indicator_text(Run& run);

}  // namespace soniverb
