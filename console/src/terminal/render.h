// How the PC screen is laid out on the terminal's cells: the glyphs, the
// colours, 40-column screens doubled (or on DEC double-width lines), the
// graphics pixel plane as braille cells with the text cells over it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "charset.h"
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

// ------------------------------------------------------------ to the terminal

// What the screen writer needs of the terminal, from its terminfo entry.
// Parametrised strings are kept unexpanded; an empty string is a capability
// the terminal does not have.
struct TermCaps {
    int colours = 0;              // 16 (bright colours of their own), 8 (bright as bold), 0 (none)
    bool blink_attribute = true;  // cells blink by the terminal's attribute
    bool back_colour_erase = false;  // bce: erasing fills with the current background
    bool auto_margins = true;        // am
    bool wrap_glitch = true;         // xenl: the last column does not wrap at once
    // Bold, blink and reverse are the standard (ECMA-48) sequences, so
    // their standard "off" sequences (22, 25, 27) switch each one off alone.
    bool standard_attributes = false;
    std::string cup, hpa, vpa, cuf, cuf1, cub, cub1, cr, ech, el, clear, sgr0, bold, blink, rev,
        setaf, setab, civis, cnorm;
    // The line-drawing set: acsc's pairs (a VT100 letter, the terminal's
    // byte for it), and the sequences that enter and leave it.
    std::string acsc, smacs, rmacs, enacs;
    // The character set the cells are written in (none: UTF-8).
    std::shared_ptr<const TerminalCharset> charset;
};

// The capabilities of the terminal ncurses has set up.
TermCaps terminal_caps();
// Those of a terminal type by name (its terminfo entry), without setting it
// up; nothing when it is unknown.
std::optional<TermCaps> terminal_caps_for(const char* name);

// Sends frames to the terminal itself, with the fewest bytes it can find: it
// knows what the terminal shows, its attributes and where its cursor is, and
// sends only the cells that look different, each attribute change as one
// sequence, the shortest cursor motion (or the cells in between again when
// that is shorter), runs of blanks erased. It leaves the attributes as the
// last cell needed them: nothing is reset at the end of an update.
class ScreenWriter {
  public:
    explicit ScreenWriter(TermCaps caps);

    // The terminal's size, which forgets what it shows when it changes.
    void set_size(int lines, int columns);
    // The terminal's content is unknown: the next frame clears it first.
    void forget() { valid_ = false; }
    // The terminal was another program's meanwhile (the program was
    // stopped): its content, attributes, cursor and row marks are unknown.
    void forget_terminal() {
        valid_ = false;
        pen_known_ = false;
        row_ = column_ = -1;
        cursor_shown_ = false;
        double_rows_ = false;
    }

    // Appends the bytes that make the terminal show the frame, the screen's
    // 25 rows from terminal row `top`, centred on wider terminals.
    void frame(const Frame& f, int top, std::string& out);
    // The cursor: shown at terminal cell (row, column), or hidden.
    void cursor(bool visible, int row, int column, std::string& out);
    // Plain attributes and single-width rows, before the terminal is given
    // back.
    void release(std::string& out);
    // A notice in the terminal's plain attributes on a cleared terminal,
    // each line (UTF-8) centred.
    void notice(const std::vector<std::string>& lines, std::string& out);

  private:
    struct Pen {
        int fg = -1, bg = -1;  // colour numbers for setaf / setab; -1 the terminal's own
        bool bold = false, blink = false, reverse = false;
        bool operator==(const Pen&) const = default;
    };
    Pen pen_for(const TermCell& t) const;
    bool looks_same(const TermCell& a, const TermCell& b) const;
    void set_pen(const Pen& want, std::string& out);
    void move_to(int row, int column, std::string& out);
    bool horizontal(int row, int from, int to, std::string& best) const;
    void put(int row, int column, const TermCell& t, std::string& out);
    void mark_rows(bool double_width, std::string& out);
    void wipe(const Pen& pen, std::string& out);
    // How a glyph is sent in a character set other than UTF-8: its bytes,
    // in the line-drawing set or not.
    struct Sent {
        std::string bytes;
        bool alternate = false;
    };
    const Sent& sent(char32_t glyph) const;
    static constexpr int kNoParameter = -1 << 30;
    std::string param(const std::string& cap, int a, int b = kNoParameter) const;
    struct Expanded {
        std::ptrdiff_t cap;  // which capability: its place in caps_
        int a, b;
        bool operator==(const Expanded&) const = default;
    };
    struct ExpandedHash {
        std::size_t operator()(const Expanded& k) const {
            return std::hash<long long>()((static_cast<long long>(k.cap) << 40) ^
                                          (static_cast<long long>(k.a) << 20) ^ k.b);
        }
    };
    mutable std::unordered_map<Expanded, std::string, ExpandedHash> expanded_;
    void glyph(char32_t g, std::string& out);

    TermCaps caps_;
    bool utf8_ = true;
    std::array<char, 128> line_drawing_{};  // a VT100 letter's byte in acsc, or 0
    mutable std::unordered_map<char32_t, Sent> sent_;
    enum class Alternate { off, on, unknown };
    Alternate alternate_ = Alternate::off;  // the line-drawing set is in use
    bool alternate_enabled_ = false;        // enacs sent
    int lines_ = 25, columns_ = 80;
    bool valid_ = false;
    Frame shown_;
    std::array<std::array<bool, kTermColumns>, kRows> known_{};
    int top_ = 0, left_ = 0;
    bool double_rows_ = false;  // the rows are marked double-width
    bool pen_known_ = false;
    Pen pen_;
    int row_ = -1, column_ = -1;  // the terminal's cursor, -1 when not known
    bool cursor_shown_ = false;
};

}  // namespace con::terminal
