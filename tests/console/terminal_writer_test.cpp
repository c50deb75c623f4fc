// The terminal backend's screen writer: what it sends brings a terminal
// emulator (libvterm) to show every frame exactly, on each kind of terminal
// (their terminfo entries), and the updates users feel most are as short as
// they can be.
#include <gtest/gtest.h>
#include <iconv.h>
#include <vterm.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "console/src/terminal/render.h"

namespace {

using namespace con::terminal;

// A terminal emulator fed with the writer's bytes.
class Emulator {
  public:
    Emulator(int rows, int columns) : rows_(rows), columns_(columns) {
        vt_ = vterm_new(rows, columns);
        vterm_set_utf8(vt_, 1);
        state_ = vterm_obtain_state(vt_);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_reset(screen_, 1);
    }
    // A terminal in another character set, as luit shows one on a UTF-8
    // terminal: the bytes it is sent are read in that set.
    Emulator(int rows, int columns, const char* charset) : Emulator(rows, columns) {
        to_utf8_ = iconv_open("UTF-8", charset);
    }
    ~Emulator() {
        vterm_free(vt_);
        if (to_utf8_ != reinterpret_cast<iconv_t>(-1)) iconv_close(to_utf8_);
    }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void feed(const std::string& bytes) {
        if (to_utf8_ == reinterpret_cast<iconv_t>(-1)) {
            vterm_input_write(vt_, bytes.data(), bytes.size());
            return;
        }
        std::string utf8(bytes.size() * 4, '\0');
        char* in = const_cast<char*>(bytes.data());
        std::size_t in_left = bytes.size(), out_left = utf8.size();
        char* out = utf8.data();
        iconv(to_utf8_, &in, &in_left, &out, &out_left);
        vterm_input_write(vt_, utf8.data(), utf8.size() - out_left);
    }

    VTermScreenCell cell(int r, int c) const {
        VTermScreenCell sc{};
        vterm_screen_get_cell(screen_, VTermPos{r, c}, &sc);
        return sc;
    }
    // The colour's index 0 to 15, -1 for the default.
    int index(VTermColor c, bool foreground) const {
        if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
        if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
        for (int i = 0; i < 16; ++i) {
            VTermColor p;
            vterm_state_get_palette_color(state_, i, &p);
            if (p.rgb.red == c.rgb.red && p.rgb.green == c.rgb.green && p.rgb.blue == c.rgb.blue)
                return i;
        }
        return -2;
    }
    int rows() const { return rows_; }
    int columns() const { return columns_; }

  private:
    int rows_, columns_;
    iconv_t to_utf8_ = reinterpret_cast<iconv_t>(-1);
    VTerm* vt_;
    VTermState* state_;
    VTermScreen* screen_;
};

constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Every cell of the frame as the terminal should show it, placed `top` rows
// down and centred; the first difference, or "".
// shown(glyph): what the terminal shows for a glyph (the glyph itself on a
// UTF-8 terminal).
std::string mismatch(const Emulator& e, const Frame& f, const TermCaps& caps, int top,
                     char32_t (*shown)(char32_t, const TermCaps&) = nullptr) {
    const int left = (e.columns() - kTermColumns) / 2;
    for (int r = 0; r < con::kRows; ++r)
        for (int c = 0; c < kTermColumns; ++c) {
            const TermCell& t = f.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            const VTermScreenCell sc = e.cell(top + r, left + c);
            const char32_t glyph = sc.chars[0] ? sc.chars[0] : U' ';
            int fg = -1, bg = -1;
            bool bold = false, reverse = false;
            if (caps.colours >= 8) {
                fg = kPcToAnsi[t.fg & 7] + (caps.colours == 16 ? (t.fg & 8) : 0);
                bg = kPcToAnsi[t.bg & 7];
                bold = caps.colours == 8 && (t.fg & 8);
            } else {
                reverse = t.bg != 0;
                bold = t.fg >= 8;
            }
            // (Without a blink attribute the backend blinks the cells itself.)
            const bool blink = t.blink && caps.blink_attribute && !caps.blink.empty();
            std::string wrong;
            if (glyph != (shown ? shown(t.glyph, caps) : t.glyph)) wrong += " glyph";
            if (e.index(sc.fg, true) != fg) wrong += " fg";
            if (e.index(sc.bg, false) != bg) wrong += " bg";
            if (static_cast<bool>(sc.attrs.bold) != bold) wrong += " bold";
            if (static_cast<bool>(sc.attrs.blink) != blink) wrong += " blink";
            if (static_cast<bool>(sc.attrs.reverse) != reverse) wrong += " reverse";
            if (!wrong.empty())
                return "row " + std::to_string(r) + " column " + std::to_string(c) + ":" + wrong;
        }
    return "";
}

TermCaps caps_of(const char* term) {
    const auto caps = terminal_caps_for(term);
    EXPECT_TRUE(caps.has_value()) << term;
    return caps.value_or(TermCaps{});
}

TEST(TerminalWriter, EveryKindOfTerminalShowsEveryFrameExactly) {
    // Random frames in a row, each a few changes from the last: runs of
    // blanks, box lines, blocks, braille, accents, every colour, blinking.
    const char32_t glyphs[] = {U' ', U' ', U' ', U'a', U'é', U'═', U'║', U'█', U'░', U'⠿', U'■'};
    struct Case {
        const char* term;
        int rows, columns;
    };
    for (const Case& k :
         {Case{"xterm-256color", 25, 80}, Case{"xterm", 25, 80}, Case{"linux", 25, 80},
          Case{"screen", 25, 80}, Case{"screen-256color", 25, 80}, Case{"tmux", 25, 80},
          Case{"tmux-256color", 25, 80}, Case{"xterm-mono", 25, 80}, Case{"vt100", 25, 80},
          Case{"xterm-256color", 31, 100}}) {
        for (bool blink_attribute : {true, false}) {
            SCOPED_TRACE(std::string(k.term) + (blink_attribute ? "" : ", soft blink") + " " +
                         std::to_string(k.columns) + "x" + std::to_string(k.rows));
            TermCaps caps = caps_of(k.term);
            caps.blink_attribute = blink_attribute;
            ScreenWriter writer(caps);
            writer.set_size(k.rows, k.columns);
            Emulator e(k.rows, k.columns);
            const int top = (k.rows - con::kRows) / 2;
            std::mt19937 random(7);
            Frame f;
            for (int step = 0; step < 60; ++step) {
                const int changes = step % 10 == 0 ? 600 : 1 + static_cast<int>(random() % 40);
                for (int i = 0; i < changes; ++i) {
                    const auto r = random() % con::kRows;
                    auto c = random() % kTermColumns;
                    // Runs of the same cell, as screens have them.
                    const auto run = 1 + (random() % 3 == 0 ? random() % 30 : 0);
                    TermCell t{glyphs[random() % std::size(glyphs)],
                               static_cast<std::uint8_t>(random() % 16),
                               static_cast<std::uint8_t>(random() % 8), random() % 6 == 0};
                    for (unsigned n = 0; n < run && c < kTermColumns; ++n, ++c) f.cells[r][c] = t;
                }
                std::string out;
                writer.frame(f, top, out);
                e.feed(out);
                const std::string wrong = mismatch(e, f, caps, top);
                ASSERT_EQ(wrong, "") << "after step " << step;
                if (step == 30) writer.forget();  // repainted whole
            }
        }
    }
}

// What a Latin-9 terminal shows for the PC's glyphs: its own letters; the
// box lines and shades from its line-drawing set (single lines only) when
// its terminfo entry has one; else plain characters.
char32_t latin9_shows(char32_t g, const TermCaps& caps) {
    const bool lines = !caps.acsc.empty();
    switch (g) {
        case U'═':
            return lines ? U'─' : U'=';
        case U'║':
            return lines ? U'│' : U'|';
        case U'╔':
            return lines ? U'┌' : U'+';
        case U'░':
            return lines ? U'▒' : U'.';
        case U'█':
            return U'#';  // not in the VT100's set (xterm has none)
        case U'⠿':
            return U'#';  // six dots of the graphics plane
        case U'⠁':
            return U'.';
        case U'■':
            return U'#';
        case U'≡':
            return U'=';
        default:
            return g;  // in Latin-9: a, é, €, œ
    }
}

TEST(TerminalWriter, ALatin9TerminalShowsEveryFrameInItsOwnSet) {
    const char32_t glyphs[] = {U' ', U' ', U'a', U'é', U'€', U'œ', U'═', U'║',
                               U'╔', U'█', U'░', U'⠿', U'⠁', U'■', U'≡'};
    const auto latin9 = std::make_shared<const TerminalCharset>("ISO-8859-15");
    // xterm's line-drawing set by ESC ( 0, vt100's, the console's and
    // screen's by shifting to G1; and a terminal whose entry has none.
    for (const char* term : {"xterm-256color", "vt100", "linux", "screen", "no line drawing"}) {
        SCOPED_TRACE(term);
        const bool none = std::string(term) == "no line drawing";
        TermCaps caps = caps_of(none ? "xterm-256color" : term);
        if (none) caps.acsc = caps.smacs = caps.rmacs = "";
        caps.charset = latin9;
        ScreenWriter writer(caps);
        writer.set_size(25, 80);
        Emulator e(25, 80, "ISO-8859-15");
        std::mt19937 random(11);
        Frame f;
        for (int step = 0; step < 40; ++step) {
            const int changes = step % 10 == 0 ? 600 : 1 + static_cast<int>(random() % 40);
            for (int i = 0; i < changes; ++i) {
                const auto r = random() % con::kRows;
                auto c = random() % kTermColumns;
                const auto run = 1 + (random() % 3 == 0 ? random() % 30 : 0);
                TermCell t{glyphs[random() % std::size(glyphs)],
                           static_cast<std::uint8_t>(random() % 16),
                           static_cast<std::uint8_t>(random() % 8), false};
                for (unsigned n = 0; n < run && c < kTermColumns; ++n, ++c) f.cells[r][c] = t;
            }
            std::string out;
            writer.frame(f, 0, out);
            // Every byte is Latin-9's or a control: no UTF-8 sequence.
            ASSERT_EQ(out.find("\xe2\x95"), std::string::npos);
            e.feed(out);
            ASSERT_EQ(mismatch(e, f, caps, 0, &latin9_shows), "") << "after step " << step;
        }
        // Given back in the terminal's own set: a shell's "q" is a q, not
        // a line.
        std::string end;
        writer.release(end);
        e.feed(end + "\x1b[1;1Hq");
        EXPECT_EQ(e.cell(0, 0).chars[0], static_cast<uint32_t>(U'q'));
    }
}

TEST(TerminalWriter, SmallUpdatesCostOnlyTheirCellsAndOneMotion) {
    const TermCaps caps = caps_of("xterm-256color");
    ScreenWriter writer(caps);
    writer.set_size(25, 80);
    Frame f;
    std::string out;
    writer.frame(f, 0, out);
    // The screen cleared in light grey on black.
    EXPECT_EQ(out, "\x1b(B\x1b[0;37;40m\x1b[H\x1b[2J");

    auto update = [&](int r, int c, TermCell t) {
        f.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = t;
        std::string bytes;
        writer.frame(f, 0, bytes);
        return bytes;
    };
    // One cell: the cursor motion and the character, no attribute reset.
    EXPECT_EQ(update(11, 39, TermCell{U'A', 7, 0, false}), "\x1b[12;40HA");
    // The same cell again: one step back.
    EXPECT_EQ(update(11, 39, TermCell{U'B', 7, 0, false}), "\bB");
    // New colours: one sequence for both.
    EXPECT_EQ(update(11, 40, TermCell{U'é', 12, 1, false}), "\x1b[91;44mé");
    // Blinking on and off alone.
    EXPECT_EQ(update(11, 41, TermCell{U'x', 12, 1, true}), "\x1b[5mx");
    EXPECT_EQ(update(11, 42, TermCell{U'y', 12, 1, false}), "\x1b[25my");
    // Further along the row: the column, or the cells in between again.
    EXPECT_EQ(update(11, 70, TermCell{U'z', 12, 1, false}), "\x1b[71Gz");
    EXPECT_EQ(update(11, 44, TermCell{U'w', 7, 0, false}), "\x1b[45G\x1b[37;40mw");
    EXPECT_EQ(update(11, 46, TermCell{U'v', 7, 0, false}), " v");
    // Nothing changed: nothing sent.
    std::string none;
    writer.frame(f, 0, none);
    EXPECT_EQ(none, "");
}

TEST(TerminalWriter, SoftBlinkTogglesOneCellInAFewBytes) {
    TermCaps caps = caps_of("xterm-256color");
    caps.blink_attribute = false;
    ScreenWriter writer(caps);
    writer.set_size(25, 80);
    Frame shown, hidden;
    shown.cells[4][9] = TermCell{U'↑', 14, 1, true};
    hidden.cells[4][9] = TermCell{U' ', 14, 1, false};
    std::string out;
    writer.frame(shown, 0, out);
    for (int i = 0; i < 4; ++i) {
        std::string toggle;
        writer.frame(i % 2 ? shown : hidden, 0, toggle);
        EXPECT_EQ(toggle, i % 2 ? "\b↑" : "\b ");
    }
}

TEST(TerminalWriter, EightColourTerminalSwitchesBoldOffAlone) {
    const TermCaps caps = caps_of("xterm");
    ScreenWriter writer(caps);
    writer.set_size(25, 80);
    Frame f;
    std::string out;
    writer.frame(f, 0, out);
    f.cells[0][0] = TermCell{U'a', 14, 0, false};  // yellow: bold brown
    f.cells[0][1] = TermCell{U'b', 6, 0, false};   // brown
    out.clear();
    writer.frame(f, 0, out);
    EXPECT_EQ(out, "\x1b[1;33ma\x1b[22mb");
}

TEST(TerminalWriter, NoticeAndReleaseLeavePlainAttributes) {
    ScreenWriter writer(caps_of("xterm-256color"));
    writer.set_size(10, 40);
    std::string out;
    writer.notice({"Fenêtre trop petite.", "ici"}, out);
    Emulator e(10, 40);
    e.feed(out);
    std::string row;
    for (int c = 0; c < 40; ++c) {
        const auto sc = e.cell(4, c);
        row += sc.chars[0] ? static_cast<char>(sc.chars[0] < 128 ? sc.chars[0] : '?') : ' ';
    }
    EXPECT_EQ(row, "          Fen?tre trop petite.          ");
    EXPECT_EQ(e.index(e.cell(4, 10).fg, true), -1);
    EXPECT_EQ(e.index(e.cell(4, 10).bg, false), -1);

    // After a frame, the terminal is given back in plain attributes.
    writer.set_size(25, 80);
    Frame f;
    f.cells[0][0] = TermCell{U'a', 14, 1, true};
    std::string more;
    writer.frame(f, 0, more);
    std::string end;
    writer.release(end);
    EXPECT_EQ(end, "\x1b(B\x1b[m");
}

}  // namespace
