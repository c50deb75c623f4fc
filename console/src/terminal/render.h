// How the PC screen is laid out on the terminal's cells: the glyphs, the
// colours, 40-column screens doubled (or on DEC double-width lines), the
// graphics pixel plane as braille cells with the text cells over it.
#pragma once

#include <array>
#include <cstdint>

#include "console/screen.h"

namespace con::terminal {

struct TermCell {
    char32_t glyph = U' ';
    std::uint8_t fg = 7;  // PC colour 0 to 15
    std::uint8_t bg = 0;  // PC colour 0 to 7
    bool blink = false;
    bool operator==(const TermCell&) const = default;
};

constexpr int kTermColumns = 80;

struct Frame {
    // 40-column text shown on DEC double-width lines: cells 0 to 39 of each
    // row hold the text, the rest stays blank.
    bool dec_lines = false;
    std::array<std::array<TermCell, kTermColumns>, kRows> cells{};
    bool operator==(const Frame&) const = default;
};

struct RenderOptions {
    bool dec_lines = false;     // 40 columns on double-width lines
    bool monochrome = false;    // light grey and white on black, or reversed
    bool blink_hidden = false;  // software blink, in its hidden half
};

// The terminal cells showing the screen.
Frame compose(const Screen& screen, const RenderOptions& options);

// The glyph for the right half of a 40-column cell doubled into two terminal
// cells: the line continues to the right for box characters with a right
// arm, the block glyphs fill it, anything else leaves a space.
char32_t right_half_glyph(std::uint8_t code);
// The glyph for the left half (a right half-block leaves it empty).
char32_t left_half_glyph(std::uint8_t code);

// The colour a graphics-mode pixel value is shown in (PC colour number).
std::uint8_t pixel_colour(int mode, int value);

}  // namespace con::terminal
