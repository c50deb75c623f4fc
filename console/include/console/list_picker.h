// A screen that lets the reader pick one name from a list: the arrows move the
// highlight (Page Up / Page Down and Home / End by pages and to the ends, a
// letter to the next name starting with it), Enter picks, Escape leaves.
//
// The screen around the list (title, help rows, frame) is the program's own:
// it is drawn by the style's draw_screen, so that each program shows the list
// in its own colours and layout. Names are code page 437 texts.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/colour.h"
#include "console/console.h"

namespace con {

struct ListPickerStyle {
    int first_row = 5;  // the rows the list may use
    int last_row = 21;
    int column = 10;  // where the names start
    int width = 60;   // the cells a name may take; longer names are cut
    Foreground name_fg = colour::LightGrey;
    Colour name_bg = colour::Black;
    Foreground chosen_fg = colour::Black;
    Colour chosen_bg = colour::LightGrey;
    // The arrows (just right of the names) telling that more names are above
    // or below.
    Foreground mark_fg = colour::Yellow;
    Colour mark_bg = colour::Black;
    // Clears the screen and draws everything but the list; called once when
    // the picker starts.
    std::function<void(Console&)> draw_screen;
};

// The index of the name picked, or nothing when the reader left with Escape.
// The list starts on the name at start.
std::optional<std::size_t> pick_from_list(Console& console, const std::vector<std::string>& names,
                                          const ListPickerStyle& style, std::size_t start = 0);

}  // namespace con
