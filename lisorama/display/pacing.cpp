/*
 * Draws the pacing keys on row 25 and tells when a timed wait is over. Bar positions come on an
 * 80-column scale and are converted just before writing; the wait tests keep no state and use only
 * the times handed to them.
 */
#include "lisorama/display/pacing.h"
#include "console/colour.h"

#include <cmath>
#include <string>

#include "lisorama/frame/run_state.h"

namespace lisorama {

namespace {

const std::string kBrakeLabel = "FREIN";
const std::string kNormalCap = "=";
const std::string kNormalLabel = "N";
const std::string kPauseCap = "BARRE";
const std::string kPauseLabel = "PAUSE";
const std::string kEndLabel = " FIN ";
const std::string kAccelLabel = "ACCEL";

}  // namespace

int bar_column(const Run& run, int column80) {
    // A divisor of zero or less counts as 1; with 2, column 26 becomes 13.
    const int divisor = run.display.column_divisor > 0 ? run.display.column_divisor : 1;
    return static_cast<int>(std::lround(static_cast<double>(column80) / divisor));
}

void blank_key_row(Run& run) {
    run.con.set_colours(colour::LightGrey, colour::Black);
    run.con.move_cursor(25, 1);
    run.con.write_text(std::string(static_cast<std::size_t>(run.display.screen_width), ' '));
}

void draw_key_cap(Run& run, int column80, const std::string& cap, const std::string& label) {
    con::write_at(run.con, 25, bar_column(run, column80), colour::Black, colour::Brown, cap);
    run.con.set_colours(colour::LightGrey, colour::Black);
    run.con.write_text(label);
}

void draw_key_bar(Run& run, bool clear_first) {
    if (clear_first) run.con.clear_screen();
    // The caps leave gaps, where text from an earlier bar would otherwise stay.
    blank_key_row(run);
    draw_key_cap(run, 2, run.chars.left_key_sign, kBrakeLabel);
    draw_key_cap(run, 20, kNormalCap, kNormalLabel);
    if (!pacing_key_bar(run).pause_key_hidden) draw_key_cap(run, 26, kPauseCap, kPauseLabel);
    draw_key_cap(run, 48, run.chars.enter_key_sign, kEndLabel);
    draw_key_cap(run, 64, run.chars.right_key_sign, kAccelLabel);
}

bool reached(double start, double now, double seconds) {
    // From 86399.5, a 1-second wait would need 86400.5, past midnight; a reading of 0.2 ends it
    // instead.
    return now < start || now >= start + seconds;
}

bool passed(double start, double now, double seconds) {
    // With 0 seconds this still waits for the clock to change, while reached() is true at once.
    return now < start || now > start + seconds;
}

}  // namespace lisorama
