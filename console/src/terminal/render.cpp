/*
 * Turns a screen of characters or pixels into a grid of terminal cells, then appends to a string
 * the bytes that bring the terminal from what it shows to that grid. compose builds the grid from
 * the screen and the options alone. ScreenWriter::frame compares it with shown_ and known_, the
 * record of the terminal's cells, and works through move_to, set_pen and glyph, which also track
 * the cursor, the pen and the character set. The bytes must therefore reach the terminal complete
 * and in order, or the record stops describing it. set_size and notice drop the record, so the
 * next frame clears the terminal and starts over.
 */
#include "render.h"

#include <algorithm>
#include <cstddef>

#include "console/cp437.h"
#include "curses_wide.h"

namespace con::terminal {

namespace {

// Three codes draw nothing: the space, 0 and 255. In a graphics mode compose lets the pixels show
// through them when their background is black.
bool is_blank_text(std::uint8_t ch) {
    return ch == ' ' || ch == 0 || ch == 255;
}

TermCell text_cell(const Cell& c, char32_t glyph, const RenderOptions& o) {
    TermCell t{glyph, c.fg, c.bg, c.blink};
    if (o.monochrome) {
        // A monochrome display: dark, normal or bright on black, or black
        // on a light background (reverse video).
        if (t.bg != 0) {
            // Any background but black becomes 7. Colours 7 and 15 turn black on it so that
            // ordinary text stays readable, while the other bright ones become 15: 7 on 1 gives 0
            // on 7, and 12 on 1 gives 15 on 7.
            t.bg = 7;
            t.fg = (t.fg == 7 || t.fg == 15) ? 0 : (t.fg >= 8 ? 15 : 0);
        } else {
            // Black on black stays black, so text hidden that way stays hidden; 1 to 7 become 7
            // and 8 to 15 become 15.
            t.fg = t.fg == 0 ? 0 : (t.fg >= 8 ? 15 : 7);
        }
    }
    // The hidden half of a blink drawn by the program: the glyph goes but the background stays,
    // and the blink flag is cleared so that the terminal does not blink the cell as well.
    if (t.blink && o.blink_hidden) {
        t.glyph = U' ';
        t.blink = false;
    }
    return t;
}

// One braille cell (2 x 4 dots) of the pixel plane, at terminal cell tx, ty.
TermCell braille_cell(const Screen& s, int tx, int ty) {
    // Indexed by dot row, then dot column. Unicode numbers the braille dots down the left column
    // and then the right for the first three rows, and adds the fourth row last, hence the
    // irregular bottom pair.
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
                    // In the 320-pixel mode, with tx = 3, dx = 1 and px = 1, x is (3 * 2 + 1) * 2
                    // + 1 = 15; with ty = 2, dy = 3 and py = 0, y is (2 * 4 + 3) * 2 = 22.
                    const int x = (tx * 2 + dx) * dot_w + px;
                    const int y = (ty * 4 + dy) * dot_h + py;
                    const int v = s.pixel(x, y) & 3;
                    if (v != 0) {
                        on = true;
                        ++counts[v];
                    }
                }
            }
            // One lit pixel is enough to light the dot, so a thin line is not lost when several
            // pixels share it.
            if (on) bits |= kDotBits[dy][dx];
        }
    }
    TermCell t;
    if (bits == 0) return t;
    // A terminal cell has a single foreground, so the commonest value among the lit pixels colours
    // all its dots. Value 0 is not counted, and a tie goes to the lower value because the
    // comparison is strict.
    int best = 1;
    for (int v = 2; v < 4; ++v)
        if (counts[v] > counts[best]) best = v;
    t.glyph = static_cast<char32_t>(0x2800 + bits);
    t.fg = pixel_colour(s.mode, best);
    return t;
}

}  // namespace

// In mode 2 every value but 0 is bright white. Elsewhere the mask keeps the index inside the
// palette whatever the value.
std::uint8_t pixel_colour(int mode, int value) {
    if (mode == 2) return value ? 15 : 0;
    // The four colours of the 320 x 200 mode: black, cyan, magenta, white.
    static const std::uint8_t kPalette[4] = {0, 11, 13, 15};
    return kPalette[value & 3];
}

// The second of the two terminal cells that one character of a 40-column screen fills. Lines with
// an arm to the right are carried on so that boxes stay joined: 218 becomes a corner followed by a
// horizontal line. A character with no such arm, 191 for example, is followed by a space.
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

// The first of the two cells. Half of a doubled character is exactly one terminal cell, so 221
// gives a full block then a space, and 222 a space then a full block.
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
    // Double-width rows are for 40-column text only: braille needs all the columns of the
    // terminal, so a graphics mode is never sent that way.
    f.dec_lines = o.dec_lines && forty && !graphics;
    for (int r = 0; r < kRows; ++r) {
        auto& out = f.cells[static_cast<std::size_t>(r)];
        const auto& in = s.cells[static_cast<std::size_t>(r)];
        // The pixels fill the whole row first; the text loop below then replaces the cells where
        // there is something to write.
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
                // The terminal doubles the width itself, so column c stays at column c and only
                // the left half of the grid's row is used.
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

// ------------------------------------------------------------ to the terminal

namespace {

// PC colour order to the terminal's (ANSI) order.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Counts the bytes that begin a character; those of the form 10xxxxxx continue one. "é" is two
// bytes and counts once.
std::size_t utf8_length(std::string_view s) {
    std::size_t n = 0;
    for (char ch : s)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

// The first `count` characters of a UTF-8 text.
std::string utf8_prefix(const std::string& s, std::size_t count) {
    // The cut falls on the first byte of character number count + 1, so no character is split:
    // "aéb" with a count of 2 stops at "b", the byte at index 3. n grows on first bytes only,
    // since the left side of the && is tested first.
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == count)
            return s.substr(0, i);
    return s;
}

std::string expand(const std::string& cap, int a) {
    if (cap.empty()) return {};
    // The result of tiparm lies in storage that its next call may reuse, so it is copied into a
    // string at once.
    const char* s = tiparm(cap.c_str(), a);
    return s ? s : "";
}

std::string expand(const std::string& cap, int a, int b) {
    if (cap.empty()) return {};
    const char* s = tiparm(cap.c_str(), a, b);
    return s ? s : "";
}

// Attribute sequences side by side ("\e[1m\e[97m\e[40m") become one
// ("\e[1;97;40m"): the parameters of a select-graphic-rendition sequence are
// applied in their order, so the result is the same.
std::string merge_sgr(const std::string& s) {
    std::string out;
    std::vector<std::string> group;  // the sequences waiting to be merged
    auto flush = [&] {
        if (group.size() == 1) {
            out += "\x1b[" + group[0] + "m";
        } else if (!group.empty()) {
            out += "\x1b[";
            for (std::size_t i = 0; i < group.size(); ++i) {
                if (i) out += ';';
                // A sequence without parameters is a reset. Its 0 is written out once it has
                // neighbours: "\e[m" followed by "\e[1m" becomes "\e[0;1m".
                out += group[i].empty() ? "0" : group[i];
            }
            out += 'm';
        }
        group.clear();
    };
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '[') {
            std::size_t j = i + 2;
            while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) ++j;
            if (j < s.size() && s[j] == 'm') {
                group.push_back(s.substr(i + 2, j - i - 2));
                i = j + 1;
                continue;
            }
        }
        // Anything that is not a complete colour or attribute sequence is copied byte by byte,
        // after the waiting group, so the order of the output never changes. A cursor motion such
        // as "\e[3;4H" takes this way, as its final letter is not m.
        flush();
        out += s[i++];
    }
    flush();
    return out;
}

}  // namespace

ScreenWriter::ScreenWriter(TermCaps caps) : caps_(std::move(caps)) {
    // UTF-8 unless a charset says otherwise. When utf8_ is false there is thus a charset, which
    // sent and notice rely on when they use the pointer without a test.
    utf8_ = !caps_.charset || caps_.charset->utf8();
    if (!caps_.smacs.empty() && !caps_.rmacs.empty())
        for (std::size_t i = 0; i + 1 < caps_.acsc.size(); i += 2) {
            // acsc is a list of pairs, the letter of a line-drawing glyph and then the byte this
            // terminal wants for it; an odd byte at the end is ignored. The table is filled only
            // when the set can be both entered and left.
            const auto letter = static_cast<unsigned char>(caps_.acsc[i]);
            if (letter < line_drawing_.size()) line_drawing_[letter] = caps_.acsc[i + 1];
        }
}

// What stands for a glyph on a terminal without UTF-8, worked out once and kept: the charset's own
// bytes if it has the glyph, else the line-drawing set, else an ASCII character.
const ScreenWriter::Sent& ScreenWriter::sent(char32_t g) const {
    auto found = sent_.find(g);
    if (found != sent_.end()) return found->second;
    Sent s;
    s.bytes = caps_.charset->exact(g);
    if (s.bytes.empty()) {
        const char letter = line_drawing_letter(g);
        const char byte = letter ? line_drawing_[static_cast<unsigned char>(letter)] : 0;
        if (byte) {
            s.bytes.assign(1, byte);
            s.alternate = true;
        } else {
            s.bytes.assign(1, ascii_stand_in(g));
        }
    }
    return sent_.emplace(g, std::move(s)).first->second;
}

// One glyph at the cursor, in and out of the line-drawing set as it needs.
void ScreenWriter::glyph(char32_t g, std::string& out) {
    if (utf8_) {
        out += utf8_encode(g);
        return;
    }
    const Sent& s = sent(g);
    const Alternate want = s.alternate ? Alternate::on : Alternate::off;
    if (s.alternate && !alternate_enabled_) {
        out += caps_.enacs;  // the line-drawing set made available (vt100's G1)
        alternate_enabled_ = true;
    }
    // An unknown state differs from both on and off, so the switch is then sent again.
    if (alternate_ != want) {
        out += s.alternate ? caps_.smacs : caps_.rmacs;
        alternate_ = want;
    }
    out += s.bytes;
}

// A parametrised capability expanded, remembered: tiparm interprets the
// capability's little language at every call, and the same motions and
// colours come again and again (the first screen alone asks for hundreds).
std::string ScreenWriter::param(const std::string& cap, int a, int b) const {
    // The key is the place of the capability inside caps_, not its text, so cap must be a
    // reference to a member of caps_; a copy would give a meaningless offset.
    const Expanded key{reinterpret_cast<const char*>(&cap) - reinterpret_cast<const char*>(&caps_),
                       a, b};
    auto found = expanded_.find(key);
    if (found != expanded_.end()) return found->second;
    std::string s = b == kNoParameter ? expand(cap, a) : expand(cap, a, b);
    if (expanded_.size() >= 4096) expanded_.clear();  // a bound, never reached by one screen
    expanded_.emplace(key, s);
    return s;
}

void ScreenWriter::set_size(int lines, int columns) {
    if (lines == lines_ && columns == columns_) return;
    lines_ = lines;
    columns_ = columns;
    // Nothing is sent here. The next frame finds the record invalid and clears the terminal, and
    // the unknown cursor makes the next motion an absolute one.
    valid_ = false;
    row_ = column_ = -1;
}

ScreenWriter::Pen ScreenWriter::pen_for(const TermCell& t) const {
    Pen p;
    if (caps_.colours >= 8) {
        // PC 9, light blue, is 1 with the bright bit: 4 + 8 = 12 with 16 colours, 4 in bold with
        // 8. The background loses its bright bit in both cases.
        p.fg = kPcToAnsi[t.fg & 7] + (caps_.colours == 16 ? (t.fg & 8) : 0);
        p.bg = kPcToAnsi[t.bg & 7];
        p.bold = caps_.colours == 8 && (t.fg & 8) && !caps_.bold.empty();
    } else {
        // No colours: a light background is reverse video, bright is bold.
        p.reverse = t.bg != 0 && !caps_.rev.empty();
        p.bold = t.fg >= 8 && !caps_.bold.empty();
    }
    p.blink = t.blink && caps_.blink_attribute && !caps_.blink.empty();
    return p;
}

// Pens are compared rather than PC colours: without colours, 2 on black and 3 on black give the
// same pen, and nothing is sent for such a change.
bool ScreenWriter::looks_same(const TermCell& a, const TermCell& b) const {
    // The same glyph in the same attributes (a blank's too: its colours
    // are the terminal's record of the cell).
    return a.glyph == b.glyph && pen_for(a) == pen_for(b);
}

void ScreenWriter::set_pen(const Pen& want, std::string& out) {
    if (pen_known_ && pen_ == want) return;
    Pen now = pen_;
    std::string s;
    const bool off =
        (now.bold && !want.bold) || (now.blink && !want.blink) || (now.reverse && !want.reverse);
    // A negative colour is the terminal's own. No sequence for setting it is used here, so getting
    // back to it takes a full reset.
    const bool to_default = (want.fg < 0 && now.fg >= 0) || (want.bg < 0 && now.bg >= 0);
    if (!pen_known_ || to_default || (off && !caps_.standard_attributes)) {
        // An attribute is switched off by resetting them all.
        s += caps_.sgr0;
        // The reset took everything away, so what is wanted is added again below. It may also have
        // changed the character set: off if sgr0 contains rmacs, otherwise unknown, which makes
        // glyph send the switch again.
        now = Pen{};
        if (alternate_ != Alternate::off)
            alternate_ = !caps_.rmacs.empty() && caps_.sgr0.find(caps_.rmacs) != std::string::npos
                             ? Alternate::off
                             : Alternate::unknown;
    } else if (off) {
        // Standard codes switch off one attribute each and keep the colours. From bold red to
        // plain green this gives 22, then the colour, merged into "\e[22;32m" on an ANSI terminal.
        if (now.bold && !want.bold) s += "\x1b[22m";
        if (now.blink && !want.blink) s += "\x1b[25m";
        if (now.reverse && !want.reverse) s += "\x1b[27m";
        now.bold = now.bold && want.bold;
        now.blink = now.blink && want.blink;
        now.reverse = now.reverse && want.reverse;
    }
    if (want.bold && !now.bold) s += caps_.bold;
    if (want.blink && !now.blink) s += caps_.blink;
    if (want.reverse && !now.reverse) s += caps_.rev;
    if (want.fg >= 0 && want.fg != now.fg) s += param(caps_.setaf, want.fg);
    if (want.bg >= 0 && want.bg != now.bg) s += param(caps_.setab, want.bg);
    out += merge_sgr(s);
    pen_ = want;
    pen_known_ = true;
}

// The shortest way along the row from column `from` to `to`; false when the
// terminal has none.
bool ScreenWriter::horizontal(int row, int from, int to, std::string& best) const {
    bool found = false;
    auto consider = [&](std::string s) {
        if (!found || s.size() < best.size()) {
            best = std::move(s);
            found = true;
        }
    };
    if (from == to) {
        best.clear();
        return true;
    }
    if (!caps_.hpa.empty()) consider(param(caps_.hpa, to));
    if (to > from) {
        if (to == from + 1 && !caps_.cuf1.empty()) consider(caps_.cuf1);
        if (!caps_.cuf.empty()) consider(param(caps_.cuf, to - from));
        // The cells in between again, when they are known and in the
        // attributes of the moment.
        const int r = row - top_;
        const int width = double_rows_ ? kTermColumns / 2 : kTermColumns;
        // Printing the cells again moves the cursor too, and is often the shortest way: two
        // letters take 2 bytes where "\e[2C" takes 4. It is tried only inside the picture, where
        // shown_ has a record.
        if (pen_known_ && r >= 0 && r < kRows && from >= left_ && to - left_ <= width) {
            std::string again;
            bool ok = true;
            for (int c = from - left_; ok && c < to - left_; ++c) {
                const auto rr = static_cast<std::size_t>(r), cc = static_cast<std::size_t>(c);
                const TermCell& t = shown_.cells[rr][cc];
                const Pen p = pen_for(t);
                ok = known_[rr][cc] && p == pen_;
                if (ok && utf8_) {
                    again += utf8_encode(t.glyph);
                } else if (ok) {
                    // Not across a change of set.
                    const Sent& sg = sent(t.glyph);
                    ok = !sg.alternate && alternate_ == Alternate::off;
                    if (ok) again += sg.bytes;
                }
                // Once the text is no shorter than the best way so far it cannot win, so the loop
                // ends.
                if (found && again.size() >= best.size()) ok = false;
            }
            if (ok) consider(again);
        }
    } else {
        const int back = from - to;
        if (!caps_.cub1.empty() && static_cast<std::size_t>(back) * caps_.cub1.size() <= 8) {
            std::string s;
            for (int i = 0; i < back; ++i) s += caps_.cub1;
            consider(s);
        }
        if (!caps_.cub.empty()) consider(param(caps_.cub, back));
        if (!caps_.cr.empty()) {
            std::string rest;
            // From column 0 the target is either reached or to the right, so this call cannot come
            // back to this branch.
            if (horizontal(row, 0, to, rest)) consider(caps_.cr + rest);
        }
    }
    return found;
}

void ScreenWriter::move_to(int row, int column, std::string& out) {
    if (row == row_ && column == column_) return;
    // The absolute motion works from any position, even an unknown one; the relative ways replace
    // it only when they are shorter.
    std::string best = param(caps_.cup, row, column);
    std::string way;
    if (row_ == row && column_ >= 0) {
        if (horizontal(row, column_, column, way) && way.size() < best.size()) best = way;
    } else if (row_ >= 0 && column_ >= 0 && !caps_.vpa.empty()) {
        const std::string down = param(caps_.vpa, row);
        // The row changes first because horizontal may print cells of the target row again; the
        // other way round they would land on the old row.
        if (horizontal(row, column_, column, way) && down.size() + way.size() < best.size())
            best = down + way;
    }
    out += best;
    row_ = row;
    column_ = column;
}

void ScreenWriter::put(int row, int column, const TermCell& t, std::string& out) {
    // Where the last cell would scroll the whole screen, it stays blank.
    if (caps_.auto_margins && !caps_.wrap_glitch && row == lines_ - 1 && column == columns_ - 1)
        return;
    // Moving before changing the pen lets horizontal reuse cells in between that have the pen of
    // the last cell sent.
    move_to(row, column, out);
    set_pen(pen_for(t), out);
    glyph(t.glyph, out);
    const int width = double_rows_ ? columns_ / 2 : columns_;
    if (++column_ >= width) row_ = column_ = -1;  // at the margin: the terminal's own business
}

void ScreenWriter::mark_rows(bool double_width, std::string& out) {
    for (int r = 0; r < kRows; ++r) {
        // The width sequences act on the row the cursor is on, so each row has to be visited.
        move_to(top_ + r, 0, out);
        out += double_width ? "\x1b#6" : "\x1b#5";
    }
    double_rows_ = double_width;
}

void ScreenWriter::wipe(const Pen& pen, std::string& out) {
    // The pen comes first, as a terminal with back colour erase clears in the current background.
    // Clearing also brings the cursor home, hence 0, 0.
    set_pen(pen, out);
    out += caps_.clear;
    row_ = column_ = 0;
}

void ScreenWriter::frame(const Frame& f, int top, std::string& out) {
    const int left = f.dec_lines ? 0 : std::max(0, (columns_ - kTermColumns) / 2);
    if (valid_ && (left != left_ || top != top_ || f.dec_lines != double_rows_)) valid_ = false;
    if (!valid_) {
        // Done while top_ still holds the old position, since mark_rows works on the rows that
        // start there.
        if (double_rows_ && !f.dec_lines) mark_rows(false, out);
        top_ = top;
        left_ = left;
        const TermCell blank{};
        wipe(pen_for(blank), out);
        // Cleared in the blank's colours, or in the terminal's own (then
        // every cell is sent).
        const bool filled = caps_.colours == 0 || caps_.back_colour_erase;
        for (auto& row : shown_.cells) row.fill(blank);
        for (auto& row : known_) row.fill(filled);
        double_rows_ = false;
        if (f.dec_lines) mark_rows(true, out);
        valid_ = true;
    }
    const int width = f.dec_lines ? kTermColumns / 2 : kTermColumns;
    const int row_end = double_rows_ ? columns_ / 2 : columns_;
    for (int r = 0; r < kRows; ++r) {
        const auto rr = static_cast<std::size_t>(r);
        const auto& want = f.cells[rr];
        auto& shown = shown_.cells[rr];
        auto& known = known_[rr];
        auto same = [&](int c) {
            const auto cc = static_cast<std::size_t>(c);
            // A cell that is not known is sent whatever shown_ holds for it.
            return known[cc] && looks_same(shown[cc], want[cc]);
        };
        int c = 0;
        while (c < width) {
            const auto cc = static_cast<std::size_t>(c);
            if (same(c)) {
                shown[cc] = want[cc];
                ++c;
                continue;
            }
            const TermCell& t = want[cc];
            const Pen p = pen_for(t);
            // Erased cells take the colours of the moment (or the terminal's
            // own, without bce) and no attributes.
            const bool erasable = t.glyph == U' ' && !p.bold && !p.blink && !p.reverse &&
                                  (caps_.colours == 0 || caps_.back_colour_erase);
            if (erasable) {
                // A run of blanks in the same colours: erased at once when
                // that is shorter than spaces.
                int end = c, last = c;
                while (end < width) {
                    const TermCell& u = want[static_cast<std::size_t>(end)];
                    if (u.glyph != U' ' || pen_for(u) != p) break;
                    // last is the last cell of the run that really changes; blanks after it that
                    // are already right are not worth any bytes.
                    if (!same(end)) last = end;
                    ++end;
                }
                const int count = last - c + 1;
                std::string erase;
                int erased = 0;
                // Erasing to the end of the line is right only if the picture reaches the edge. On
                // 100 columns it starts at 10 and ends at 90, so the margin would be erased too,
                // and ech is used if there is one.
                if (end == width && left_ + width == row_end && !caps_.el.empty()) {
                    erase = caps_.el;
                    erased = width - c;
                } else if (!caps_.ech.empty()) {
                    erase = param(caps_.ech, count);
                    erased = count;
                }
                // Beyond it the cursor has to move on: a few bytes more.
                if (erased &&
                    erase.size() + (c + erased < width ? 3 : 0) < static_cast<std::size_t>(count)) {
                    move_to(top_ + r, left_ + c, out);
                    set_pen(p, out);
                    out += erase;
                    for (int k = c; k < c + erased; ++k) {
                        shown[static_cast<std::size_t>(k)] = want[static_cast<std::size_t>(k)];
                        known[static_cast<std::size_t>(k)] = true;
                    }
                    // Erasing leaves the cursor where it was, so row_ and column_ remain right
                    // without a change.
                    c += erased;
                    continue;
                }
            }
            put(top_ + r, left_ + c, t, out);
            shown[cc] = t;
            known[cc] = true;
            ++c;
        }
    }
}

void ScreenWriter::cursor(bool visible, int row, int column, std::string& out) {
    // A hidden cursor is not moved, which saves the bytes. Call this after frame, which leaves the
    // cursor wherever its last change was.
    if (visible) move_to(row, column, out);
    if (visible != cursor_shown_) out += visible ? caps_.cnorm : caps_.civis;
    cursor_shown_ = visible;
}

void ScreenWriter::release(std::string& out) {
    if (double_rows_) mark_rows(false, out);
    // The pen is reset before the set is looked at, because the reset can itself change
    // alternate_.
    set_pen(Pen{}, out);
    if (alternate_ != Alternate::off) out += caps_.rmacs;
    alternate_ = Alternate::off;
}

void ScreenWriter::notice(const std::vector<std::string>& lines, std::string& out) {
    if (double_rows_) mark_rows(false, out);
    wipe(Pen{}, out);
    // Centred: 3 lines on 25 rows start at row 11, and 20 characters on 80 columns at column 30.
    // Lines that do not fit below are left out, and one that is too wide starts at column 0 and is
    // cut at the edge.
    const int top = std::max(0, (lines_ - static_cast<int>(lines.size())) / 2);
    for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) < lines_; ++i) {
        const int length = static_cast<int>(utf8_length(lines[i]));
        const int x = std::max(0, (columns_ - length) / 2);
        move_to(top + static_cast<int>(i), x, out);
        const std::string shown = utf8_prefix(lines[i], static_cast<std::size_t>(columns_ - x));
        if (utf8_) {
            out += shown;
        } else {
            // In the line-drawing set the letters of the text would appear as lines, so it is left
            // first.
            if (alternate_ != Alternate::off) out += caps_.rmacs;
            alternate_ = Alternate::off;
            out += caps_.charset->text(shown);
        }
        // The text was sent without following the cursor, so the next line needs an absolute
        // motion.
        row_ = column_ = -1;
    }
    // The notice has replaced the picture that shown_ describes.
    valid_ = false;
}

}  // namespace con::terminal
