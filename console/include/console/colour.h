// The PC's sixteen text colours by name, and one positioned write. The
// values are the PC's own, so a screen's colour table reads the same with
// names or numbers; a foreground plus Blink blinks.
#pragma once

#include <string_view>

namespace con {

class Console;

namespace colour {

inline constexpr int Black = 0;
inline constexpr int Blue = 1;
inline constexpr int Green = 2;
inline constexpr int Cyan = 3;
inline constexpr int Red = 4;
inline constexpr int Magenta = 5;
inline constexpr int Brown = 6;
inline constexpr int LightGrey = 7;
inline constexpr int DarkGrey = 8;
inline constexpr int LightBlue = 9;
inline constexpr int LightGreen = 10;
inline constexpr int LightCyan = 11;
inline constexpr int LightRed = 12;
inline constexpr int LightMagenta = 13;
inline constexpr int Yellow = 14;
inline constexpr int White = 15;
inline constexpr int Blink = 16;  // added to a foreground

}  // namespace colour

// Writes text from (row, column) in a foreground colour (0 to 15, plus Blink),
// the background as it was; the cursor and the colours stay where the text
// leaves them.
void write_at(Console& console, int row, int column, int foreground, std::string_view text);

// The same in a foreground and a background colour.
void write_at(Console& console, int row, int column, int foreground, int background,
              std::string_view text);

}  // namespace con
