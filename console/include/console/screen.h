// The PC screen as a value: 25 rows of 80 (or 40) cells, each a code page 437
// byte with its colours, the cursor, the current colours, the screen mode and
// the pixel plane of the graphics modes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace con {

constexpr int kRows = 25;
constexpr int kMaxColumns = 80;
constexpr int kPixelWidth = 640;  // widest graphics mode; mode 1 uses 320 of it
constexpr int kPixelHeight = 200;
// Half the period of the PC's text blink, seconds (about 1.9 blinks a second),
// for every backend that blinks.
constexpr double kBlinkHalfPeriod = 0.267;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t fg = 7;  // 0 to 15
    std::uint8_t bg = 0;  // 0 to 7
    bool blink = false;
    bool operator==(const Cell&) const = default;
};

// The pixel plane of the graphics modes: colour numbers, kPixelWidth by
// kPixelHeight. Copies share their pixels until one of them is drawn on, so
// that a screen copied at every update (by a backend keeping what it last
// showed, or a test keeping its shots) costs no more than its text; a plane
// not drawn on since it was cleared holds no pixels at all.
class PixelPlane {
  public:
    int at(int x, int y) const {
        return pixels_ ? (*pixels_)[static_cast<std::size_t>(y * kPixelWidth + x)] : 0;
    }
    void set(int x, int y, std::uint8_t colour);
    void clear() { pixels_.reset(); }  // every pixel 0
    bool operator==(const PixelPlane& other) const;

  private:
    std::shared_ptr<std::vector<std::uint8_t>> pixels_;  // none: all 0
};

struct Screen {
    int width = 80;  // 80 or 40 text columns
    int mode = 0;    // 0 text, 1 = 320x200 four colours, 2 = 640x200 two colours
    std::array<std::array<Cell, kMaxColumns>, kRows> cells{};
    // Graphics pixels; only meaningful in modes 1 and 2 (pixel_width()
    // columns are used).
    PixelPlane pixels;
    int cursor_row = 1;     // 1 to 25
    int cursor_column = 1;  // 1 to width
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    bool blink = false;
    // The last write ended in the last cell of the last row: the cursor stays
    // there and the next character first scrolls the screen.
    bool wrap_pending = false;
    // The cursor is shown only while the reader types a line.
    bool cursor_visible = false;

    bool operator==(const Screen&) const = default;

    int pixel_width() const { return mode == 1 ? 320 : 640; }
    const Cell& at(int row, int column) const {
        return cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
    }
    Cell& at(int row, int column) {
        return cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
    }
    int pixel(int x, int y) const { return pixels.at(x, y); }

    // For tests and diagnostics: a row as UTF-8 text (width characters), and
    // its colours as one character a cell: foreground "0".."9","A".."F",
    // background "0".."7", blink "1" or "0".
    std::string text(int row) const;
    std::string fg_codes(int row) const;
    std::string bg_codes(int row) const;
    std::string blink_codes(int row) const;
    // All 25 rows joined with newlines (for failure messages).
    std::string dump() const;
};

}  // namespace con
