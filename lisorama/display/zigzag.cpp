// Zigzag: lines taken alternately from the start and from the end of the
// document, written from the top and from the bottom of the screen, one pair
// per key, until the two halves meet in the middle.
#include <algorithm>
#include <cstddef>
#include <string>

#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/display/zigzag_state.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

namespace {

constexpr int kLastUpperRow = 12;

}  // namespace

ActivityEnd run_zigzag(Run& run) {
    static const std::string kHint = con::cp437("BARRE pour AVANCER VERS LE CENTRE");
    con::Console& c = run.con;
    ZigzagState& z = zigzag_state(run);
    use_page_settings(run, PageSettings().printing());
    // The excerpt covers the whole screen; rows this activity leaves empty
    // must not carry an earlier page.
    for (std::string& row : run.page.page_buffer) row.clear();
    run.page.page_row = 25;
    open_text_screen(run);
    // The lines as the chosen width shows them.
    const auto& lines = run.doc.doc_lines;
    const int last_slot = static_cast<int>(lines.size()) - 1;
    z.upper_row = 1;
    z.lower_row = 23;
    z.upper_line = 1;
    z.lower_line = std::min(run.doc.last_line, last_slot);
    z.line_step = std::max(1, run.doc.last_line / 23);
    c.move_cursor(25, run.display.margin);
    c.set_colours(colour::Yellow);
    c.write_text(kHint);
    c.set_colours(colour::LightCyan);

    // The lines already shown from each end: a walk never goes past the
    // other one, so short documents simply stop where the two meet.
    int upper_shown = 0;
    int lower_shown = z.lower_line + 1;
    auto empty = [&](int n) { return lines[static_cast<std::size_t>(n)].empty(); };
    auto show = [&](int row, int n) {
        c.move_cursor(row, run.display.margin);
        c.write_text(lines[static_cast<std::size_t>(n)]);
        c.end_line();
        run.page.set_row(row, lines[static_cast<std::size_t>(n)]);
    };

    for (;;) {
        while (z.upper_line < lower_shown && empty(z.upper_line)) ++z.upper_line;
        if (z.upper_line >= lower_shown) break;
        show(z.upper_row, z.upper_line);
        upper_shown = z.upper_line;
        if (z.upper_row >= kLastUpperRow) break;

        while (z.lower_line > upper_shown && empty(z.lower_line)) --z.lower_line;
        if (z.lower_line <= upper_shown) break;
        show(z.lower_row, z.lower_line);
        lower_shown = z.lower_line;

        // Escape ends the walk early: the footer, whose Escape leaves.
        if (c.wait_key() == con::Key::Escape) break;

        ++z.upper_row;
        --z.lower_row;
        z.upper_line += z.line_step;
        z.lower_line -= z.line_step;
    }

    run.cursor.end_of_document = true;
    page_footer(run);
    return ActivityEnd::done;
}

}  // namespace lisorama
