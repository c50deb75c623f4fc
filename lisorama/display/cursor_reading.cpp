// Cursor-paced reading: the document is shown a page at a time, then a block
// cursor runs through the page line by line and blots out every other
// character, so that the reader has to read ahead of it. The arrows brake and
// accelerate the cursor, "=" brings back the normal pace, Enter stops.
#include <string>

#include "lisorama/activities.h"
#include "lisorama/display/cursor_reading_state.h"
#include "lisorama/display/pacing.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

namespace {

constexpr double kNormalStep = 0.01;
constexpr double kBrakeStep = 0.03;
constexpr double kAccelStep = 0.001;
constexpr char kBlock = static_cast<char>(219);
constexpr con::Colour kBlockColour = colour::Brown;

// How the cursor run ended.
enum class CursorRun { finished, stopped };

// The pause at one cursor step, reading the keyboard all along. Returns true
// when the reader pressed Enter.
bool pause_step(Run& run) {
    CursorReadingState& s = cursor_reading_state(run);
    const double start = run.con.seconds_since_midnight();
    while (!passed(start, run.con.seconds_since_midnight(), s.step_delay)) {
        const con::Key key = run.con.read_key_by_next_tick();
        if (key == con::Key::Enter) return true;
        if (key.is_char('=')) s.step_delay = kNormalStep;
        if (key.is_extended(con::scan::kLeft)) s.step_delay += kBrakeStep;
        if (key.is_extended(con::scan::kRight)) {
            s.step_delay -= kAccelStep;
            // Below a trillionth the delay is the rounding left over from the steps.
            if (s.step_delay < 1e-12) s.step_delay = 0;
        }
    }
    return false;
}

// The cursor runs over the lines of the page, one screen row each.
CursorRun run_cursor(Run& run) {
    CursorReadingState& s = cursor_reading_state(run);
    int row = 1;
    for (int n = s.page_first_line; n <= s.page_last_line; ++n, ++row) {
        run.con.set_colours(kBlockColour);
        const std::string& line = run.doc.doc_lines[static_cast<std::size_t>(n)];
        const int length = static_cast<int>(line.size());
        for (int i = 1; i <= length; i += 2) {
            run.con.move_cursor(row, run.display.margin + i);
            if (run.con.char_at(row, run.display.margin + i) != ' ') {
                run.con.write_text(std::string(1, kBlock));
                run.con.end_line();
            }
            if (pause_step(run)) return CursorRun::stopped;
        }
    }
    run.con.set_colours(colour::LightGrey);
    s.page_first_line = s.page_last_line + 1;
    return CursorRun::finished;
}

void write_line(Run& run, int n) {
    const std::string& line = run.doc.doc_lines[static_cast<std::size_t>(n)];
    run.con.write_spaces(run.display.margin);
    run.con.write_text(line);
    // A line as wide as the row moves to the next row by itself.
    if (static_cast<int>(line.size()) < run.display.screen_width - 1) run.con.end_line();
}

// After a cursor run: the footer when the page is full or the document has
// ended, then the next page. Returns true when the activity ends.
bool change_page(Run& run) {
    page_footer(run);
    if (run.page.back_to_menu || run.cursor.end_of_document) return true;
    run.con.clear_screen();
    draw_key_bar(run, false);
    run.con.move_cursor(1, 1);
    return false;
}

ActivityEnd leave(Run& run) {
    pacing_key_bar(run).pause_key_hidden = false;
    return ActivityEnd::done;
}

}  // namespace

ActivityEnd run_cursor_reading(Run& run) {
    CursorReadingState& s = cursor_reading_state(run);
    run.con.clear_keyboard_buffer();
    run.con.set_colours(colour::LightGrey);
    pacing_key_bar(run).pause_key_hidden = true;
    s.step_delay = kNormalStep;
    s.page_first_line = 1;
    open_text_screen(run);
    draw_key_bar(run, false);
    run.con.move_cursor(1, 1);

    for (int n = 1; n <= run.doc.last_line; ++n) {
        if (run.con.cursor_row() > 23) {
            s.page_last_line = n - 1;
            if (run_cursor(run) == CursorRun::stopped || change_page(run)) return leave(run);
        }
        write_line(run, n);
    }
    s.page_last_line = run.doc.last_line;
    run.cursor.end_of_document = true;
    draw_key_bar(run, false);
    if (run_cursor(run) == CursorRun::finished) change_page(run);
    return leave(run);
}

}  // namespace lisorama
