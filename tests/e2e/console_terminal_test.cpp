// The terminal backend end to end: a small program on the console runs in a
// real pseudo-terminal read back through a terminal emulator.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/test_files.h"
#include "tests/support/vterm_session.h"

namespace {

using testsupport::SessionOptions;
using testsupport::VtermSession;

SessionOptions demo(const std::string& what = "screen") {
    SessionOptions o;
    o.binary = TERMINAL_DEMO_BINARY;
    o.args = {what};
    o.env = {{"CONSOLE_SOUND", "off"}, {"CONSOLE_PRINTER", ""}, {"CONSOLE_DISPLAY", ""},
             {"CONSOLE_FORTY", ""},    {"CONSOLE_BLINK", ""},   {"XTERM_VERSION", ""},
             {"KONSOLE_VERSION", ""},  {"WT_SESSION", ""},      {"KITTY_WINDOW_ID", ""}};
    return o;
}

void set_env(SessionOptions& o, const std::string& name, const std::string& value) {
    for (auto& [n, v] : o.env)
        if (n == name) {
            v = value;
            return;
        }
    o.env.emplace_back(name, value);
}

// The row begins with the text (UTF-8).
::testing::AssertionResult begins(const std::string& row, const std::string& text) {
    if (row.compare(0, text.size(), text) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "row \"" << row << "\" does not begin with \"" << text << "\"";
}

// Waits until the demo's first screen is whole: its last cells are on row 6,
// and the terminal may get one refresh in several pieces.
::testing::AssertionResult screen_drawn(VtermSession& s, std::string_view last = "░▒▓█") {
    if (!s.wait_for_row(6, last)) return ::testing::AssertionFailure() << s.dump();
    s.settle(0.2);
    return ::testing::AssertionSuccess();
}

// Ends the demo with q and checks that the terminal is as it was.
void quit_and_check_restored(VtermSession& s) {
    s.type("q");
    ASSERT_TRUE(s.wait_exit()) << s.dump();
    EXPECT_EQ(s.exit_code(), 0);
    EXPECT_EQ(s.restore_problems(), "");
    EXPECT_FALSE(s.alternate_screen());
}

TEST(TerminalScreen, ShowsBoxLinesColoursAndAccentsThenRestoresTheTerminal) {
    VtermSession s(demo());
    ASSERT_TRUE(screen_drawn(s));
    EXPECT_TRUE(s.alternate_screen());
    EXPECT_TRUE(begins(s.row(1), "Démo du terminal  "));
    EXPECT_TRUE(begins(s.row(2), "  ╔══════╗"));
    EXPECT_EQ(s.fg_codes(2).substr(0, 11), "77EEEEEEEE7");
    EXPECT_EQ(s.bg_codes(2).substr(0, 11), "00111111110");
    EXPECT_TRUE(begins(s.row(4), "  Élève à l'école"));
    EXPECT_EQ(s.fg_codes(4).substr(2, 15), std::string(15, 'C'));
    EXPECT_EQ(s.blink_codes(5).substr(0, 11), "00111111110");
    EXPECT_EQ(s.fg_codes(5).substr(2, 8), "77777777");
    // Brown is the PC's colour 6 (ANSI yellow), and the glyphs of codes
    // below 32 and the shades are shown.
    EXPECT_EQ(s.fg_codes(6).substr(2, 4), "6666");
    EXPECT_NE(s.row(6).find("brun ◄ ► ░▒▓█"), std::string::npos);
    EXPECT_FALSE(s.cursor_visible());
    quit_and_check_restored(s);
}

TEST(TerminalScreen, EightColourTerminalShowsBrightColoursAsBold) {
    SessionOptions o = demo();
    o.term = "xterm";
    VtermSession s(o);
    ASSERT_TRUE(screen_drawn(s));
    EXPECT_EQ(s.fg_codes(2).substr(0, 11), "77EEEEEEEE7");
    EXPECT_TRUE(s.cell(2, 3).bold);
    EXPECT_EQ(s.bg_codes(2).substr(0, 11), "00111111110");
    EXPECT_EQ(s.fg_codes(4).substr(2, 5), "CCCCC");
    EXPECT_EQ(s.fg_codes(6).substr(2, 4), "6666");
    EXPECT_FALSE(s.cell(6, 3).bold);
    // Light grey on black is sent as such, not as the terminal's default.
    EXPECT_EQ(s.fg_codes(1).substr(0, 3), "777");
    EXPECT_EQ(s.bg_codes(1).substr(0, 3), "000");
    quit_and_check_restored(s);
}

TEST(TerminalKeys, ArriveAsPcKeys) {
    VtermSession s(demo());
    ASSERT_TRUE(s.wait_for_text("clignote")) << s.dump();
    struct Case {
        const char* name;
        std::function<void(VtermSession&)> press;
        const char* shown;
    };
    const Case cases[] = {
        {"left", [](VtermSession& v) { v.left(); }, "touche : 0 75 "},
        {"right", [](VtermSession& v) { v.right(); }, "touche : 0 77 "},
        {"up", [](VtermSession& v) { v.up(); }, "touche : 0 72 "},
        {"down", [](VtermSession& v) { v.down(); }, "touche : 0 80 "},
        {"end", [](VtermSession& v) { v.end_key(); }, "touche : 0 79 "},
        {"home", [](VtermSession& v) { v.home(); }, "touche : 0 71 "},
        {"page down", [](VtermSession& v) { v.page_down(); }, "touche : 0 81 "},
        {"delete", [](VtermSession& v) { v.del(); }, "touche : 0 83 "},
        {"F1", [](VtermSession& v) { v.function(1); }, "touche : 0 59 "},
        {"F10", [](VtermSession& v) { v.function(10); }, "touche : 0 68 "},
        {"e acute", [](VtermSession& v) { v.type("é"); }, "touche : 130 "},
        {"c cedilla", [](VtermSession& v) { v.type("ç"); }, "touche : 135 "},
        {"guillemet", [](VtermSession& v) { v.type("«"); }, "touche : 174 "},
        {"enter", [](VtermSession& v) { v.enter(); }, "touche : 13 "},
        {"backspace", [](VtermSession& v) { v.backspace(); }, "touche : 8 "},
        {"escape", [](VtermSession& v) { v.escape(); }, "touche : 27 "},
        {"letter after escape", [](VtermSession& v) { v.type("a"); }, "touche : 97 "},
    };
    for (const Case& c : cases) {
        c.press(s);
        EXPECT_TRUE(s.wait_for_row(10, c.shown)) << c.name << "\n" << s.dump();
    }
    quit_and_check_restored(s);
}

// Pasted text is characters: the glyphs of the control codes (♥ is code 3,
// Ctrl-C; ← is code 27, Escape) give no key; the apostrophe and no-break
// space of today's keyboards are the PC's; Alt and a letter is the PC's Alt
// key, which leaves nothing.
TEST(TerminalKeys, PastedGlyphsAndAltKeysLeaveNothing) {
    VtermSession s(demo());
    ASSERT_TRUE(s.wait_for_text("clignote")) << s.dump();
    s.type("a");
    ASSERT_TRUE(s.wait_for_row(10, "touche : 97 ")) << s.dump();
    s.type("♥◘○♪←☺▼");
    s.settle(0.3);
    ASSERT_TRUE(s.running()) << "a pasted glyph ended the program";
    EXPECT_TRUE(begins(s.row(10), "touche : 97 ")) << s.dump();
    s.type("’");
    EXPECT_TRUE(s.wait_for_row(10, "touche : 39 ")) << s.dump();
    s.type("a\u202f");
    EXPECT_TRUE(s.wait_for_row(10, "touche : 32 ")) << s.dump();
    s.send_raw("\x1bq");  // Alt+Q: not Escape, and not the q that quits
    EXPECT_TRUE(s.wait_for_row(10, "touche : 0 16 ")) << s.dump();
    quit_and_check_restored(s);
}

TEST(TerminalScreen, FortyColumnsDoubleEachCell) {
    VtermSession s(demo("forty"));
    ASSERT_TRUE(screen_drawn(s, "░░▒▒▓▓██"));
    // The box line continues through the right halves; letters get a space.
    EXPECT_TRUE(begins(s.row(2), "    ╔═════════════╗ "));
    EXPECT_TRUE(begins(s.row(4), "    É l è "));
    EXPECT_TRUE(begins(s.row(6), "    "));
    EXPECT_NE(s.row(6).find("░░▒▒▓▓██"), std::string::npos);
    EXPECT_EQ(s.fg_codes(2).substr(4, 16), std::string(16, 'E'));
    EXPECT_FALSE(s.cell(2, 5).double_width_line);
    quit_and_check_restored(s);
}

TEST(TerminalScreen, FortyColumnsOnDoubleWidthLinesWhenAsked) {
    SessionOptions o = demo("forty");
    set_env(o, "CONSOLE_FORTY", "dec");
    VtermSession s(o);
    ASSERT_TRUE(s.wait_for_text("clignote")) << s.dump();
    ASSERT_TRUE(s.wait_until([&] { return s.cell(2, 3).double_width_line; })) << s.dump();
    EXPECT_TRUE(begins(s.row(2), "  ╔══════╗"));
    for (int r = 1; r <= 25; ++r) EXPECT_TRUE(s.cell(r, 1).double_width_line) << "row " << r;
    // Back in 80 columns the rows are single width again.
    s.type("f");
    ASSERT_TRUE(s.wait_until([&] { return !s.cell(2, 3).double_width_line; })) << s.dump();
    quit_and_check_restored(s);
}

TEST(TerminalScreen, KnownTerminalOutsideAMultiplexerGetsDoubleWidthLines) {
    SessionOptions o = demo("forty");
    set_env(o, "XTERM_VERSION", "XTerm(379)");
    VtermSession s(o);
    ASSERT_TRUE(s.wait_until([&] { return s.cell(2, 3).double_width_line; })) << s.dump();
    quit_and_check_restored(s);

    set_env(o, "TMUX", "/tmp/tmux-0/default,1,0");
    VtermSession inside(o);
    ASSERT_TRUE(inside.wait_for_text("c l i g n o t e")) << inside.dump();
    EXPECT_FALSE(inside.cell(2, 3).double_width_line);
    quit_and_check_restored(inside);
}

TEST(TerminalScreen, GraphicsModeShowsBrailleWithTextOver) {
    VtermSession s(demo("graphics"));
    ASSERT_TRUE(s.wait_for_text("T e x t e")) << s.dump();
    s.settle(0.2);  // the text on row 1 comes first, the dots below after it
    // The horizontal line at y = 100 is the top dots of row 13 (pixel rows
    // 96..103), on every cell.
    // (the diagonal crosses it near the middle).
    for (int c = 1; c <= 30; ++c) {
        EXPECT_EQ(s.cell(13, c).text, "⠤") << c << "\n" << s.dump();  // dots 3 and 6
        EXPECT_EQ(s.cell(13, c).fg, 15);
    }
    // The diagonal from the top left corner in colour 1 (cyan).
    EXPECT_EQ(s.fg_codes(25).substr(78, 2), "BB");
    EXPECT_TRUE(begins(s.row(1), "T e x t e "));
    quit_and_check_restored(s);
}

TEST(TerminalScreen, MonochromeDisplayRefusesTheColourGraphicsMode) {
    SessionOptions o = demo("graphics");
    set_env(o, "CONSOLE_DISPLAY", "mono");
    VtermSession s(o);
    ASSERT_TRUE(s.wait_for_text("mode 1 refusé")) << s.dump();
    // Light red and yellow show as white, brown as light grey.
    EXPECT_EQ(s.fg_codes(4).substr(2, 3), "FFF");
    EXPECT_EQ(s.fg_codes(6).substr(2, 3), "777");
    quit_and_check_restored(s);
}

TEST(TerminalScreen, SoftwareBlinkHidesAndShowsTheCells) {
    SessionOptions o = demo();
    set_env(o, "CONSOLE_BLINK", "soft");
    VtermSession s(o);
    ASSERT_TRUE(s.wait_for_text("clignote")) << s.dump();
    EXPECT_EQ(s.blink_codes(5), std::string(80, '0'));
    ASSERT_TRUE(s.wait_until([&] { return s.row(5).find("clignote") == std::string::npos; }));
    EXPECT_NE(s.row(4).find("Élève"), std::string::npos);
    ASSERT_TRUE(s.wait_for_row(5, "clignote"));
    quit_and_check_restored(s);
}

TEST(TerminalScreen, TooSmallTerminalShowsANoticeAndHoldsTheKeys) {
    SessionOptions o = demo();
    o.rows = 20;
    o.columns = 60;
    VtermSession s(o);
    ASSERT_TRUE(s.wait_for_text("Fenêtre trop petite.")) << s.dump();
    EXPECT_TRUE(s.wait_for_text("60 colonnes sur 20 lignes"));
    s.type("a");
    s.settle(0.3);
    s.resize(25, 80);
    ASSERT_TRUE(s.wait_for_row(10, "touche : 97 ")) << s.dump();
    EXPECT_TRUE(begins(s.row(2), "  ╔══════╗"));
    EXPECT_EQ(s.dump().find("trop petite"), std::string::npos);
    // Larger than needed: the screen is centred and still whole.
    s.resize(31, 100);
    ASSERT_TRUE(s.wait_until([&] { return s.row(5).find("╔══════╗") != std::string::npos; }))
        << s.dump();
    EXPECT_EQ(s.row(5).substr(0, 12), std::string(12, ' '));
    quit_and_check_restored(s);
}

TEST(TerminalRestore, EveryWayOutRestoresTheTerminal) {
    struct Case {
        const char* name;
        std::function<void(VtermSession&)> end;
        int signal;
    };
    const Case cases[] = {
        {"SIGTERM", [](VtermSession& v) { v.send_signal(SIGTERM); }, SIGTERM},
        {"SIGHUP", [](VtermSession& v) { v.send_signal(SIGHUP); }, SIGHUP},
        {"SIGINT", [](VtermSession& v) { v.send_signal(SIGINT); }, SIGINT},
        {"Ctrl-C", [](VtermSession& v) { v.send_raw("\x03"); }, SIGINT},
        {"a crash (abort)", [](VtermSession& v) { v.type("x"); }, SIGABRT},
        {"SIGSEGV", [](VtermSession& v) { v.send_signal(SIGSEGV); }, SIGSEGV},
    };
    for (const Case& c : cases) {
        VtermSession s(demo());
        ASSERT_TRUE(s.wait_for_text("clignote")) << c.name << "\n" << s.dump();
        c.end(s);
        ASSERT_TRUE(s.wait_exit()) << c.name;
        // A sanitizer may turn the fault into its own report and exit code.
        EXPECT_TRUE(s.exit_signal() == c.signal || (c.signal == SIGSEGV && s.exit_code() > 0))
            << c.name << ": signal " << s.exit_signal() << ", code " << s.exit_code();
        EXPECT_EQ(s.restore_problems(), "") << c.name;
    }
}

// The Linux console keeps no screen of its own for programs: after a signal
// the program's screen must not stay under the shell's prompt.
TEST(TerminalRestore, ATerminalWithoutAProgramScreenIsClearedAfterASignal) {
    for (int sig : {SIGTERM, SIGINT}) {
        SessionOptions o = demo();
        o.term = "linux";
        VtermSession s(o);
        ASSERT_TRUE(s.wait_for_text("clignote")) << s.dump();
        s.send_signal(sig);
        ASSERT_TRUE(s.wait_exit());
        EXPECT_EQ(s.exit_signal(), sig);
        EXPECT_EQ(s.restore_problems(), "");
        for (int r = 1; r <= s.rows(); ++r)
            EXPECT_EQ(testsupport::rtrim(s.row(r)), "") << "row " << r << "\n" << s.dump();
        EXPECT_EQ(s.cursor_row(), 1);
        EXPECT_EQ(s.cursor_column(), 1);
        EXPECT_EQ(s.bg_codes(1).substr(0, 3), "---");
    }
}

TEST(TerminalUpdates, OnlyChangedCellsAreSent) {
    VtermSession s(demo());
    ASSERT_TRUE(s.wait_for_text("clignote")) << s.dump();
    s.type("r");
    ASSERT_TRUE(s.wait_for_row(12, "A"));
    s.settle(0.2);
    const std::size_t before = s.output_size();
    s.type("r");
    ASSERT_TRUE(s.wait_for_row(12, "B"));
    s.settle(0.2);
    // The key's codes on row 10 stay the same; only "A" becomes "B".
    EXPECT_LT(s.output_size() - before, 40u) << s.output().substr(before);
    quit_and_check_restored(s);
}

TEST(TerminalPrinter, DefaultIsATextFileInTheCurrentFolder) {
    const testsupport::TempDir dir("console_e2e");
    SessionOptions o = demo();
    o.working_dir = dir.path().string();
    VtermSession s(o);
    ASSERT_TRUE(s.wait_for_text("clignote")) << s.dump();
    s.type("p");
    ASSERT_TRUE(s.wait_for_row(11, "imprime: oui")) << s.dump();
    s.type("p");
    ASSERT_TRUE(s.wait_for_row(10, "touche : 112 "));
    quit_and_check_restored(s);
    EXPECT_EQ(testsupport::read_bytes(dir.path() / "LPT1.TXT"),
              "Imprimé : é ╔═╗\nImprimé : é ╔═╗\n");
}

TEST(TerminalPrinter, MissingDestinationIsReportedNotFatal) {
    SessionOptions o = demo();
    set_env(o, "CONSOLE_PRINTER", "/nonexistent-folder/out.txt");
    VtermSession s(o);
    ASSERT_TRUE(s.wait_for_text("clignote")) << s.dump();
    s.type("p");
    ASSERT_TRUE(s.wait_for_row(11, "imprime: non")) << s.dump();
    quit_and_check_restored(s);
}

TEST(TerminalSound, MelodyIsWrittenToTheWavFile) {
    const testsupport::TempDir dir("console_e2e");
    SessionOptions o = demo();
    set_env(o, "CONSOLE_SOUND", "wav:" + (dir.path() / "out.wav").string());
    VtermSession s(o);
    ASSERT_TRUE(s.wait_for_text("clignote")) << s.dump();
    s.type("m");
    ASSERT_TRUE(s.wait_for_row(10, "touche : 109 "));
    quit_and_check_restored(s);
    // A 44-byte header and half a second of 16-bit samples at 44100 Hz.
    EXPECT_EQ(testsupport::read_bytes(dir.path() / "out.wav").size(), 44u + 22050u * 2);
}

}  // namespace

namespace {

// Where the program may be when it is ended: waiting for a key, polling the
// clock, holding its keys behind the small-terminal notice.
struct Moment {
    const char* name;
    std::string what;  // the demo's mode
    int rows;
};
const Moment kMoments[] = {
    {"waiting for a key", "screen", 25},
    {"polling the clock", "idle", 25},
    {"behind the small-terminal notice", "screen", 20},
};

bool started(VtermSession& s, const Moment& m) {
    return s.wait_for_text(m.rows < 25 ? "trop petite" : "clignote");
}

}  // namespace

// Ctrl-C ends the program whatever it is doing, even when it was started
// with the interrupt signal blocked.
TEST(TerminalEnd, CtrlCEndsTheProgramAtAnyMoment) {
    for (const bool blocked : {false, true}) {
        for (const Moment& m : kMoments) {
            for (const char* keys : {"\x03", "\x1b\x03"}) {
                SessionOptions o = demo(m.what);
                o.rows = m.rows;
                if (blocked) o.blocked_signals = {SIGINT};
                VtermSession s(o);
                const std::string name = std::string(m.name) + (blocked ? ", SIGINT blocked" : "") +
                                         (keys[0] == 27 ? ", after Escape" : "");
                ASSERT_TRUE(started(s, m)) << name << "\n" << s.dump();
                s.send_raw(keys);
                ASSERT_TRUE(s.wait_exit()) << name << "\n" << s.dump();
                EXPECT_EQ(s.exit_signal(), SIGINT) << name;
                EXPECT_EQ(s.restore_problems(), "") << name;
            }
        }
    }
    // Busy without looking at the keyboard (a long computation, a device
    // that does not answer).
    VtermSession s(demo());
    ASSERT_TRUE(s.wait_for_text("clignote")) << s.dump();
    s.type("w");
    ASSERT_TRUE(s.wait_for_text("travail")) << s.dump();
    s.send_raw("\x03");
    ASSERT_TRUE(s.wait_exit()) << s.dump();
    EXPECT_EQ(s.exit_signal(), SIGINT);
    EXPECT_EQ(s.restore_problems(), "");
}

// The terminal goes away (its window closed) while the program was started
// with SIGHUP blocked: the program ends as a hang-up would end it, instead of
// reading "no key" for ever at full speed.
TEST(TerminalEnd, ATerminalThatGoesAwayEndsTheProgramEvenWithHangUpBlocked) {
    for (const Moment& m : kMoments) {
        SessionOptions o = demo(m.what);
        o.rows = m.rows;
        o.blocked_signals = {SIGHUP};
        VtermSession s(o);
        ASSERT_TRUE(started(s, m)) << m.name << "\n" << s.dump();
        s.hang_up();
        ASSERT_TRUE(s.wait_exit()) << m.name;
        EXPECT_EQ(s.exit_signal(), SIGHUP) << m.name;
    }
}

namespace {

// The state letter of a process in /proc ('T' when it is stopped).
char process_state(pid_t pid) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f) return '?';
    char buffer[512] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    const std::string stat(buffer, n);
    const std::size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

}  // namespace

// The program a shell started last (its only child).
pid_t child_of(pid_t shell) {
    std::FILE* f = std::fopen(
        ("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) + "/children").c_str(),
        "r");
    if (!f) return -1;
    long pid = -1;
    if (std::fscanf(f, "%ld", &pid) != 1) pid = -1;
    std::fclose(f);
    return static_cast<pid_t>(pid);
}

// kill -TSTP then fg in a real shell with job control: the shell gets its
// own screen and modes while the program is stopped, and going on draws the
// whole screen again, every time (the terminal's program screen comes back
// empty).
TEST(TerminalRestore, AStopGivesTheShellItsTerminalAndFgRepaintsEverything) {
    SessionOptions o = demo();
    o.binary = "/bin/bash";
    o.args = {"--norc", "--noprofile", "-i"};
    set_env(o, "PS1", "$ ");
    VtermSession s(o);
    ASSERT_TRUE(s.wait_for_text("$")) << s.dump();
    s.type(std::string(TERMINAL_DEMO_BINARY) + " screen").enter();
    ASSERT_TRUE(screen_drawn(s));
    const pid_t program = child_of(s.pid());
    ASSERT_GT(program, 0);
    const std::string before = s.dump();
    const std::string colours = s.fg_codes(3) + s.bg_codes(3);
    for (int round = 1; round <= 4; ++round) {
        ::kill(program, SIGTSTP);
        ASSERT_TRUE(s.wait_until([&] { return process_state(program) == 'T'; }))
            << "round " << round;
        ASSERT_TRUE(s.wait_until([&] { return !s.alternate_screen(); }))
            << "round " << round << "\n"
            << s.dump();
        ASSERT_TRUE(s.wait_for_text("Stopped")) << "round " << round << "\n" << s.dump();
        s.type("clear; fg").enter();
        ASSERT_TRUE(s.wait_until([&] { return s.alternate_screen() && s.dump() == before; }))
            << "round " << round << "\n"
            << s.dump();
        EXPECT_EQ(s.fg_codes(3) + s.bg_codes(3), colours) << "round " << round;
    }
    // The keys are the program's again, and it ends as usual.
    s.type("q");
    ASSERT_TRUE(s.wait_until([&] { return process_state(program) == '?'; })) << s.dump();
    // Its last bytes may still be on their way through the terminal when
    // the shell has reaped it.
    EXPECT_TRUE(s.wait_until([&] { return !s.alternate_screen(); })) << s.dump();
}

// Started without a shell that could go on with it (an orphaned process
// group, as here), the program ignores a stop and goes on showing its
// screen.
TEST(TerminalRestore, AStopNoShellCouldUndoLeavesTheScreenAsItWas) {
    VtermSession s(demo());
    ASSERT_TRUE(screen_drawn(s));
    const std::string before = s.dump();
    s.send_signal(SIGTSTP);
    s.settle(0.3);
    ASSERT_TRUE(s.wait_until([&] { return s.alternate_screen() && s.dump() == before; }))
        << s.dump();
    quit_and_check_restored(s);
}
