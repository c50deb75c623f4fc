// What the terminal backend writes, read back through a terminal emulator:
// the same screen on every kind of terminal, and small updates that cost
// only their cells.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/vterm_session.h"

namespace {

using testsupport::SessionOptions;
using testsupport::VtermSession;

SessionOptions demo(const std::string& term) {
    SessionOptions o;
    o.binary = TERMINAL_DEMO_BINARY;
    o.args = {"screen"};
    o.term = term;
    o.env = {{"CONSOLE_SOUND", "off"},
             {"CONSOLE_PRINTER", ""},
             {"CONSOLE_DISPLAY", ""},
             {"CONSOLE_FORTY", ""},
             {"CONSOLE_BLINK", ""},
             {"XTERM_VERSION", ""},
             {"KONSOLE_VERSION", ""},
             {"WT_SESSION", ""},
             {"KITTY_WINDOW_ID", ""},
             {"TMUX", ""},
             {"STY", ""}};
    return o;
}

TEST(TerminalOutput, EveryKindOfTerminalShowsTheSameScreen) {
    // Colour terminals with and without background-colour erase, 8 and 16
    // colours, multiplexers, and terminals without colours (a monochrome
    // display: bright as bold, a light background as reverse video).
    struct Case {
        const char* term;
        bool colours;
        bool blink;  // the terminal's blink attribute; else the cells blink by redrawing
    };
    for (const Case& k : {Case{"xterm-256color", true, true}, Case{"xterm", true, true},
                          Case{"linux", true, true}, Case{"screen", true, true},
                          Case{"screen-256color", true, true}, Case{"tmux-256color", true, true},
                          Case{"xterm-mono", false, false}, Case{"vt100", false, true}}) {
        SCOPED_TRACE(k.term);
        VtermSession s(demo(k.term));
        ASSERT_TRUE(s.wait_for_row(6, "  brun ◄ ► ░▒▓█")) << s.dump();
        if (!k.blink) {
            ASSERT_TRUE(s.wait_for_row(5, "  clignote")) << s.dump();
        }
        s.settle(0.2);
        EXPECT_EQ(testsupport::rtrim(s.row(1)), "Démo du terminal");
        EXPECT_EQ(testsupport::rtrim(s.row(2)), "  ╔══════╗");
        EXPECT_EQ(testsupport::rtrim(s.row(4)), "  Élève à l'école");
        for (int r = 7; r <= 25; ++r) EXPECT_EQ(testsupport::rtrim(s.row(r)), "") << r;
        if (k.colours) {
            EXPECT_EQ(s.fg_codes(2).substr(0, 11), "77EEEEEEEE7");
            EXPECT_EQ(s.bg_codes(2).substr(0, 11), "00111111110");
            EXPECT_EQ(s.fg_codes(4).substr(2, 15), std::string(15, 'C'));
            // Every blank is black, whatever the terminal's own colours.
            EXPECT_EQ(s.bg_codes(20), std::string(80, '0'));
            EXPECT_EQ(s.bg_codes(1).substr(70), std::string(10, '0'));
        } else {
            EXPECT_TRUE(s.cell(2, 3).reverse);  // yellow on blue
            EXPECT_FALSE(s.cell(2, 1).reverse);
            EXPECT_TRUE(s.cell(4, 3).bold);  // light red
            EXPECT_FALSE(s.cell(6, 3).bold);
        }
        if (k.blink) {
            EXPECT_EQ(s.blink_codes(5).substr(0, 11), "00111111110");
        }
        // A change, then the terminal larger: the whole screen again, centred.
        s.type("r");
        ASSERT_TRUE(s.wait_for_row(12, "A")) << s.dump();
        s.resize(27, 84);
        ASSERT_TRUE(s.wait_for_row(13, "  A")) << s.dump();
        s.settle(0.2);
        EXPECT_EQ(testsupport::rtrim(s.row(1)), "");
        EXPECT_EQ(testsupport::rtrim(s.row(2)), "  Démo du terminal");
        EXPECT_EQ(testsupport::rtrim(s.row(5)), "    Élève à l'école");
        EXPECT_EQ(testsupport::rtrim(s.row(11)), "  touche : 114");
        if (k.colours) {
            EXPECT_EQ(s.bg_codes(20).substr(2, 80), std::string(80, '0'));
        }
        s.type("q");
        ASSERT_TRUE(s.wait_exit()) << s.dump();
        EXPECT_EQ(s.exit_code(), 0);
        EXPECT_EQ(s.restore_problems(), "");
    }
}

TEST(TerminalOutput, AOneCellChangeSendsTheCellAndLittleMore) {
    VtermSession s(demo("xterm-256color"));
    ASSERT_TRUE(s.wait_for_text("clignote")) << s.dump();
    s.type("r");
    ASSERT_TRUE(s.wait_for_row(12, "A"));
    s.settle(0.2);
    const std::size_t before = s.output_size();
    s.type("r");
    ASSERT_TRUE(s.wait_for_row(12, "B"));
    s.settle(0.2);
    // The key's codes on row 10 stay the same; only "A" becomes "B", in the
    // colours of the moment: a cursor motion and the letter, no attributes
    // reset at the end.
    const std::string sent = s.output().substr(before);
    EXPECT_LE(sent.size(), 12u) << sent;
    EXPECT_EQ(sent.find("\x1b[m"), std::string::npos) << sent;
    EXPECT_EQ(s.fg_codes(12).substr(0, 2), "77");
    EXPECT_EQ(s.bg_codes(12).substr(0, 2), "00");
    s.type("q");
    ASSERT_TRUE(s.wait_exit()) << s.dump();
    EXPECT_EQ(s.restore_problems(), "");
}

}  // namespace
