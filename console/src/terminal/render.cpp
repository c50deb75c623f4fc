#include "render.h"

#include "console/cp437.h"

namespace con::terminal {

namespace {

bool is_blank_text(std::uint8_t ch) {
    return ch == ' ' || ch == 0 || ch == 255;
}

TermCell text_cell(const Cell& c, char32_t glyph, const RenderOptions& o) {
    TermCell t{glyph, c.fg, c.bg, c.blink};
    if (o.monochrome) {
        // A monochrome display: dark, normal or bright on black, or black
        // on a light background (reverse video).
        if (t.bg != 0) {
            t.bg = 7;
            t.fg = (t.fg == 7 || t.fg == 15) ? 0 : (t.fg >= 8 ? 15 : 0);
        } else {
            t.fg = t.fg == 0 ? 0 : (t.fg >= 8 ? 15 : 7);
        }
    }
    if (t.blink && o.blink_hidden) {
        t.glyph = U' ';
        t.blink = false;
    }
    return t;
}

// One braille cell (2 x 4 dots) of the pixel plane, at terminal cell tx, ty.
TermCell braille_cell(const Screen& s, int tx, int ty) {
    static const std::uint8_t kDotBits[4][2] = {
        {0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
    const int dot_w = s.pixel_width() / (kTermColumns * 2);  // 2 pixels in 320, 4 in 640
    const int dot_h = kPixelHeight / (kRows * 4);            // 2 pixel rows
    int counts[4] = {0, 0, 0, 0};
    unsigned bits = 0;
    for (int dy = 0; dy < 4; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            bool on = false;
            for (int py = 0; py < dot_h; ++py) {
                for (int px = 0; px < dot_w; ++px) {
                    const int x = (tx * 2 + dx) * dot_w + px;
                    const int y = (ty * 4 + dy) * dot_h + py;
                    const int v = s.pixel(x, y) & 3;
                    if (v != 0) {
                        on = true;
                        ++counts[v];
                    }
                }
            }
            if (on) bits |= kDotBits[dy][dx];
        }
    }
    TermCell t;
    if (bits == 0) return t;
    int best = 1;
    for (int v = 2; v < 4; ++v)
        if (counts[v] > counts[best]) best = v;
    t.glyph = static_cast<char32_t>(0x2800 + bits);
    t.fg = pixel_colour(s.mode, best);
    return t;
}

}  // namespace

std::uint8_t pixel_colour(int mode, int value) {
    if (mode == 2) return value ? 15 : 0;
    // The four colours of the 320 x 200 mode: black, cyan, magenta, white.
    static const std::uint8_t kPalette[4] = {0, 11, 13, 15};
    return kPalette[value & 3];
}

char32_t right_half_glyph(std::uint8_t code) {
    switch (code) {
        // a single horizontal arm to the right
        case 196:
        case 218:
        case 192:
        case 195:
        case 194:
        case 193:
        case 197:
        case 214:
        case 211:
        case 199:
        case 210:
        case 208:
        case 215:
            return U'─';
        // a double horizontal arm to the right
        case 205:
        case 201:
        case 200:
        case 204:
        case 203:
        case 202:
        case 206:
        case 213:
        case 212:
        case 198:
        case 209:
        case 207:
        case 216:
            return U'═';
        // blocks and shades fill the whole cell
        case 219:
        case 220:
        case 223:
        case 176:
        case 177:
        case 178:
            return cp437_glyph(code);
        case 222:  // right half block: the right cell is full
            return U'█';
        default:
            return U' ';
    }
}

char32_t left_half_glyph(std::uint8_t code) {
    if (code == 221) return U'█';  // left half block: the left cell is full
    if (code == 222) return U' ';
    if (code == 0) return U' ';
    return cp437_glyph(code);
}

Frame compose(const Screen& s, const RenderOptions& o) {
    Frame f;
    const bool graphics = s.mode == 1 || s.mode == 2;
    const bool forty = s.width == 40;
    f.dec_lines = o.dec_lines && forty && !graphics;
    for (int r = 0; r < kRows; ++r) {
        auto& out = f.cells[static_cast<std::size_t>(r)];
        const auto& in = s.cells[static_cast<std::size_t>(r)];
        if (graphics)
            for (int tx = 0; tx < kTermColumns; ++tx)
                out[static_cast<std::size_t>(tx)] = braille_cell(s, tx, r);
        for (int c = 0; c < s.width; ++c) {
            const Cell& cell = in[static_cast<std::size_t>(c)];
            if (graphics && is_blank_text(cell.ch) && cell.bg == 0) continue;
            if (!forty) {
                out[static_cast<std::size_t>(c)] =
                    text_cell(cell, cell.ch == 0 ? U' ' : cp437_glyph(cell.ch), o);
            } else if (f.dec_lines) {
                out[static_cast<std::size_t>(c)] =
                    text_cell(cell, cell.ch == 0 ? U' ' : cp437_glyph(cell.ch), o);
            } else {
                out[static_cast<std::size_t>(2 * c)] = text_cell(cell, left_half_glyph(cell.ch), o);
                out[static_cast<std::size_t>(2 * c + 1)] =
                    text_cell(cell, right_half_glyph(cell.ch), o);
            }
        }
    }
    return f;
}

}  // namespace con::terminal
