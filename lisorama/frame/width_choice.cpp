// The width notice: the longest line, the offer of 40 columns once a run,
// and the screen an activity opens its text on.
#include <algorithm>
#include <string>

#include "console/cp437.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

void choose_width(Run& run) {
    SessionDisplay& d = run.display;
    con::Console& c = run.con;
    if (d.width_chosen) return;
    d.width_chosen = true;
    d.margin = d.margin80;
    d.forty_columns = false;

    // The notice rows are blanked across the screen as it stands (80
    // columns, unless an activity has already narrowed it).
    const std::string blank(static_cast<std::size_t>(std::min(80, c.screen().width)), ' ');
    c.move_cursor(25, 1);
    c.write_text(blank);
    c.move_cursor(25, 1);
    c.set_colours(colour::Yellow);
    c.write_text(con::cp437("Ligne la plus longue"));
    c.set_colours(colour::LightCyan);
    c.write_number(static_cast<long long>(run.doc.longest_line));
    c.set_colours(colour::Yellow);
    c.write_text(con::cp437("caractères."));

    if (!d.colour_display) {
        c.wait_key();
        d.column_divisor = 1;
        d.screen_width = 80;
        return;
    }
    if (run.doc.longest_line <= 40) c.write_text(" Taper G  (40 colonnes) ou Valider");
    const con::Key key = c.wait_key();
    c.move_cursor(24, 1);
    c.write_text(blank);
    c.move_cursor(25, 1);
    c.write_text(blank);
    if (key.is_letter_ci('G')) {
        d.margin = run.doc.longest_line > 40 ? 1 : d.margin40;
        d.forty_columns = true;
        d.column_divisor = 2;
        d.screen_width = 40;
        return;
    }
    d.column_divisor = 1;
    d.screen_width = 80;
}

void use_chosen_width(Run& run) {
    choose_width(run);
    if (!run.display.forty_columns) return;
    run.con.set_width(40);
    // A document wider than the screen is shown wrapped at its spaces, not
    // cut at the edge (until the menu comes back).
    if (run.doc.longest_line > 40) narrow_document(run.doc, 40);
}

void open_text_screen(Run& run) {
    use_chosen_width(run);
    run.con.clear_screen();
}

}  // namespace lisorama
