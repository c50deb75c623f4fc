/*
 * Keeps a pixel plane whose copies share storage until one of them is written, and turns screen
 * rows into strings with one character for each cell. A plane without storage counts as all zero,
 * so it is allocated only when the first non-zero pixel is set. Rows and columns of the text
 * screen count from 1.
 */
#include "console/screen.h"

#include <algorithm>

#include "console/cp437.h"

namespace con {

void PixelPlane::set(int x, int y, std::uint8_t colour) {
    if (!pixels_) {
        if (colour == 0) return;
        pixels_ = std::make_shared<std::vector<std::uint8_t>>(
            static_cast<std::size_t>(kPixelWidth * kPixelHeight), std::uint8_t{0});
    } else if (pixels_.use_count() > 1) {
        // Shared with a copy: this plane gets pixels of its own.
        pixels_ = std::make_shared<std::vector<std::uint8_t>>(*pixels_);
    }
    (*pixels_)[static_cast<std::size_t>(y * kPixelWidth + x)] = colour;
}

bool PixelPlane::operator==(const PixelPlane& other) const {
    if (pixels_ == other.pixels_) return true;
    if (pixels_ && other.pixels_) return *pixels_ == *other.pixels_;
    // Two planes without storage were equal above, so just one has pixels here; they match if
    // those are all 0.
    const std::vector<std::uint8_t>& drawn = pixels_ ? *pixels_ : *other.pixels_;
    return std::all_of(drawn.begin(), drawn.end(), [](std::uint8_t v) { return v == 0; });
}

namespace {
const char kHex[] = "0123456789ABCDEF";
}

std::string Screen::text(int row) const {
    std::string out;
    for (int c = 1; c <= width; ++c) out += utf8_encode(cp437_glyph(at(row, c).ch));
    return out;
}

std::string Screen::fg_codes(int row) const {
    std::string out;
    // The mask keeps the index inside the table: colour 10 gives A.
    for (int c = 1; c <= width; ++c) out += kHex[at(row, c).fg & 15];
    return out;
}

std::string Screen::bg_codes(int row) const {
    std::string out;
    for (int c = 1; c <= width; ++c) out += kHex[at(row, c).bg & 7];
    return out;
}

std::string Screen::blink_codes(int row) const {
    std::string out;
    for (int c = 1; c <= width; ++c) out += at(row, c).blink ? '1' : '0';
    return out;
}

std::string Screen::dump() const {
    std::string out;
    for (int r = 1; r <= kRows; ++r) {
        out += text(r);
        out += '\n';
    }
    return out;
}

}  // namespace con
