// The PC's sixteen text colours as a type, a text's foreground (a colour,
// steady or blinking), and one positioned write.
//
// A colour is never a bare number: con::colour::Yellow names it, a number
// computed by a program becomes a colour through colour_from (0 to 15) or,
// for the PC's own foreground numbers where 16 to 31 blink, pc_foreground;
// both check their range. A background is one of the first eight colours.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace con {

class Console;
struct Cell;

// The values are the PC's own (6 is brown, 8 to 15 the light colours).
enum class Colour : std::uint8_t {
    Black = 0,
    Blue = 1,
    Green = 2,
    Cyan = 3,
    Red = 4,
    Magenta = 5,
    Brown = 6,
    LightGrey = 7,
    DarkGrey = 8,
    LightBlue = 9,
    LightGreen = 10,
    LightCyan = 11,
    LightRed = 12,
    LightMagenta = 13,
    Yellow = 14,
    White = 15,
};

namespace colour {

inline constexpr Colour Black = Colour::Black;
inline constexpr Colour Blue = Colour::Blue;
inline constexpr Colour Green = Colour::Green;
inline constexpr Colour Cyan = Colour::Cyan;
inline constexpr Colour Red = Colour::Red;
inline constexpr Colour Magenta = Colour::Magenta;
inline constexpr Colour Brown = Colour::Brown;
inline constexpr Colour LightGrey = Colour::LightGrey;
inline constexpr Colour DarkGrey = Colour::DarkGrey;
inline constexpr Colour LightBlue = Colour::LightBlue;
inline constexpr Colour LightGreen = Colour::LightGreen;
inline constexpr Colour LightCyan = Colour::LightCyan;
inline constexpr Colour LightRed = Colour::LightRed;
inline constexpr Colour LightMagenta = Colour::LightMagenta;
inline constexpr Colour Yellow = Colour::Yellow;
inline constexpr Colour White = Colour::White;

}  // namespace colour

// The colour's number, 0 to 15 (for the screen model and the backends).
constexpr int number(Colour c) {
    return static_cast<int>(c);
}

// A number computed by a program as a colour: 0 to 15, anything else is a
// fault of the program (std::out_of_range; a compile error in a constant).
constexpr Colour colour_from(int n) {
    if (n < 0 || n > 15) throw std::out_of_range("not a colour number (0 to 15)");
    return static_cast<Colour>(n);
}

// A text's foreground: a colour, steady or blinking. A colour converts to its
// steady foreground, so a call takes con::colour::Yellow as it is and
// blinking(con::colour::Yellow) for the blinking one.
class Foreground {
  public:
    constexpr Foreground(Colour colour) : colour_(colour) {}  // steady
    constexpr Colour colour() const { return colour_; }
    constexpr bool blinks() const { return blinks_; }
    bool operator==(const Foreground&) const = default;

    friend constexpr Foreground blinking(Colour colour) {
        Foreground f(colour);
        f.blinks_ = true;
        return f;
    }

  private:
    Colour colour_;
    bool blinks_ = false;
};

constexpr Foreground blinking(Colour colour);

// The PC's foreground number (0 to 15 steady, 16 to 31 the same colours
// blinking) as a foreground, for the places that compute one; out of range is
// a fault of the program (std::out_of_range).
constexpr Foreground pc_foreground(int n) {
    if (n < 0 || n > 31) throw std::out_of_range("not a foreground number (0 to 31)");
    const Colour colour = static_cast<Colour>(n % 16);
    return n >= 16 ? blinking(colour) : Foreground(colour);
}

// The colours a screen cell was written in.
Foreground foreground_of(const Cell& cell);
Colour background_of(const Cell& cell);

// Writes text from (row, column) in a foreground colour, the background as it
// was; the cursor and the colours stay where the text leaves them.
void write_at(Console& console, int row, int column, Foreground foreground, std::string_view text);

// The same in a foreground and a background colour.
void write_at(Console& console, int row, int column, Foreground foreground, Colour background,
              std::string_view text);

}  // namespace con
