// The positioned write, and a cell's colours.
#include "console/colour.h"

#include "console/console.h"
#include "console/screen.h"

namespace con {

Foreground foreground_of(const Cell& cell) {
    // The mask keeps the colour within 0 to 15. Blinking lives in a flag of its own, so it has to
    // be put back here.
    const Colour colour = static_cast<Colour>(cell.fg & 15);
    return cell.blink ? blinking(colour) : Foreground(colour);
}

Colour background_of(const Cell& cell) {
    return static_cast<Colour>(cell.bg & 7);
}

void write_at(Console& console, int row, int column, Foreground foreground, std::string_view text) {
    // The cursor moves first because write_text starts from it. The colours stay in force for
    // later writes.
    console.move_cursor(row, column);
    console.set_colours(foreground);
    console.write_text(text);
}

void write_at(Console& console, int row, int column, Foreground foreground, Colour background,
              std::string_view text) {
    console.move_cursor(row, column);
    console.set_colours(foreground, background);
    console.write_text(text);
}

}  // namespace con
