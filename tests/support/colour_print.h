// Colours by name in the tests' failure messages ("Yellow", "blinking
// LightGrey"), not as the bytes of a value.
#pragma once

#include <array>
#include <cstddef>
#include <ostream>

#include "console/colour.h"

namespace con {

inline void PrintTo(Colour colour, std::ostream* os) {
    static constexpr std::array<const char*, 16> kNames = {
        "Black",    "Blue",         "Green",    "Cyan",      "Red",        "Magenta",
        "Brown",    "LightGrey",    "DarkGrey", "LightBlue", "LightGreen", "LightCyan",
        "LightRed", "LightMagenta", "Yellow",   "White"};
    *os << kNames[static_cast<std::size_t>(number(colour))];
}

inline void PrintTo(Foreground foreground, std::ostream* os) {
    if (foreground.blinks()) *os << "blinking ";
    PrintTo(foreground.colour(), os);
}

}  // namespace con
