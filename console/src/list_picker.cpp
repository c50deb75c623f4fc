/*
 * Lets the user choose one name from a scrolling column and returns its index, or nothing on
 * Escape. Each turn of the loop first shifts the window so that the chosen name lies inside it,
 * redraws the rows and the two scroll marks, then waits for a key. The keys change only the chosen
 * index; scrolling follows from it at the top of the next turn.
 */
#include "console/list_picker.h"

#include <algorithm>

#include "console/file_names.h"

namespace con {

std::optional<std::size_t> pick_from_list(Console& console, const std::vector<std::string>& names,
                                          const ListPickerStyle& style, std::size_t start) {
    // Leaving here on an empty list also keeps names.size() - 1 from wrapping round below.
    if (names.empty()) return std::nullopt;
    const int rows = std::max(1, style.last_row - style.first_row + 1);
    const std::size_t page = static_cast<std::size_t>(rows);
    const std::size_t width = static_cast<std::size_t>(std::max(1, style.width));
    std::size_t chosen = std::min(start, names.size() - 1);
    std::size_t top = 0;

    if (style.draw_screen) style.draw_screen(console);
    for (;;) {
        if (chosen < top) top = chosen;
        // With 10 rows and top at 0, choosing index 10 gives top 1, which puts the chosen name on
        // the last row.
        if (chosen >= top + page) top = chosen + 1 - page;
        for (int r = 0; r < rows; ++r) {
            const std::size_t i = top + static_cast<std::size_t>(r);
            std::string cell = i < names.size() ? names[i].substr(0, width) : std::string();
            // Padding to the full width wipes what a longer name left in the row before scrolling.
            cell.resize(width, ' ');
            console.move_cursor(style.first_row + r, style.column);
            if (i == chosen)
                console.set_colours(style.chosen_fg, style.chosen_bg);
            else
                console.set_colours(style.name_fg, style.name_bg);
            console.write_text(cell);
        }
        const int mark_column = style.column + static_cast<int>(width);
        console.set_colours(style.mark_fg, style.mark_bg);
        console.move_cursor(style.first_row, mark_column);
        console.write_text(top > 0 ? "\x18" : " ");
        console.move_cursor(style.last_row, mark_column);
        console.write_text(top + page < names.size() ? "\x19" : " ");

        const Key k = console.wait_key();
        const std::size_t last = names.size() - 1;
        if (k.is_extended()) {
            switch (k.code()) {
                case scan::kUp:
                    chosen = chosen > 0 ? chosen - 1 : 0;
                    break;
                case scan::kDown:
                    chosen = std::min(last, chosen + 1);
                    break;
                case scan::kPageUp:
                    // The sizes are unsigned, so the comparison comes before the subtraction:
                    // index 7 with a page of 10 goes to 0.
                    chosen = chosen > page ? chosen - page : 0;
                    break;
                case scan::kPageDown:
                    chosen = std::min(last, chosen + page);
                    break;
                case scan::kHome:
                    chosen = 0;
                    break;
                case scan::kEnd:
                    chosen = last;
                    break;
                default:
                    break;
            }
            continue;
        }
        if (k == Key::Enter) return chosen;
        if (k == Key::Escape) return std::nullopt;
        const char wanted = k.is_char() ? filing_letter(k.code()) : '\0';
        if (wanted != '\0') {
            // The next name filed under that letter (any case, any accent),
            // after the chosen one.
            for (std::size_t n = 1; n <= names.size(); ++n) {
                // The search wraps and tries the chosen name last: with 5 names and index 3
                // chosen, the order is 4, 0, 1, 2, 3.
                const std::size_t i = (chosen + n) % names.size();
                if (!names[i].empty() &&
                    filing_letter(static_cast<unsigned char>(names[i][0])) == wanted) {
                    chosen = i;
                    break;
                }
            }
        }
    }
}

}  // namespace con
