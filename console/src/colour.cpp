// The positioned write.
#include "console/colour.h"

#include "console/console.h"

namespace con {

void write_at(Console& console, int row, int column, int foreground, std::string_view text) {
    console.move_cursor(row, column);
    console.set_colours(foreground);
    console.write_text(text);
}

void write_at(Console& console, int row, int column, int foreground, int background,
              std::string_view text) {
    console.move_cursor(row, column);
    console.set_colours(foreground, background);
    console.write_text(text);
}

}  // namespace con
