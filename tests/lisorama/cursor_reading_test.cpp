// Cursor-paced reading: the blots at odd positions only (spaces never), the
// key bar without the pause key, the pace of the cursor and its keys, Enter
// leaving at once, and the rule that a footer waits only when the run ends
// on row 24.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "lisorama/activities.h"
#include "lisorama/display/cursor_reading_state.h"
#include "lisorama/display/pacing.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"
#include "lisorama_test_support.h"

namespace {

using lisorama_test::blank;
using lisorama_test::cells;
using lisorama_test::Ended;
using lisorama_test::fable;
using lisorama_test::LisoramaSession;
using lisorama_test::LisoramaSessionTest;
using lisorama_test::screen_row;
using testsupport::tick_of;

// A line after the cursor's run: every character at an odd position that is
// not a space becomes a block.
std::string blotted(const std::string& utf8) {
    // In CP437 each character is one byte, so byte index 0 is position 1 and steps of two stay on
    // odd positions. In UTF-8 an accented letter would shift everything after it.
    std::string bytes = con::cp437(utf8);
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        if (bytes[i] != ' ') bytes[i] = static_cast<char>(219);
    return con::utf8_from_cp437(bytes);
}

const std::string kKeyBar80 =
    screen_row({{2, "◄-FREIN"}, {20, "=N"}, {48, "◄┘ FIN "}, {64, "-►ACCEL"}});
const std::string kNextPageFooter = screen_row(20, "BARRE = SUITE   ESC = MENU");
const std::string kEndFooter = screen_row(20, "FIN du FICHIER    ESC = MENU");

// Lets a test answer at each wait through on_idle.
class CursorReadingTest : public lisorama_test::LisoramaSessionTest {
  protected:
    void SetUp() override {
        LisoramaSessionTest::SetUp();
        // The hook looks up on_idle at each wait, so a test can set it after SetUp. With none set
        // it answers false: no key was supplied.
        platform.set_idle_hook(
            [this](con::HeadlessPlatform& hp) { return on_idle ? on_idle(hp) : false; });
    }

    // This hides the inherited play, so the call inside must be qualified, as must a test's call
    // that starts another activity.
    void play() { outcome = LisoramaSession::play(lisorama::run_cursor_reading); }

    // Line n of the built-in fable (UTF-8).
    std::string fable_line(int n) const {
        return con::utf8_from_cp437(run.doc.doc_lines[static_cast<std::size_t>(n)]);
    }

    con::HeadlessPlatform& p = platform;
    con::Console& c = console;
    // Returns true when it has queued a key for the wait, false to let the wait pass unanswered.
    std::function<bool(con::HeadlessPlatform&)> on_idle;
    Ended outcome = Ended::WaitingForKey;
};

TEST_F(CursorReadingTest, FableRunBlotsOddPositionsPageByPage) {
    p.enter();  // 80 columns
    bool looked_at_start = false, first_footer = false, end_footer = false;
    on_idle = [&](con::HeadlessPlatform& hp) {
        // Row 3 is still intact while row 1 already has its first block: the whole page is written
        // before the cursor starts, and a step draws its block before it waits.
        if (!looked_at_start) {  // the first step of the run
            looked_at_start = true;
            EXPECT_EQ(row(25), kKeyBar80);
            EXPECT_EQ(row(1), screen_row(21, "█a cigale et la fourmi."));
            EXPECT_EQ(row(3), screen_row(21, fable_line(3)));
            return false;
        }
        if (!first_footer && row(25) == kNextPageFooter) {
            first_footer = true;
            // Spelled out by hand, so that blotted() is checked too: position 3 is a space and
            // stays, position 5, the "i" of "cigale", becomes a block.
            EXPECT_EQ(row(1), screen_row(21, "█a c█g█l█ █t l█ █o█r█i█"));
            for (int r = 1; r <= 23; ++r)
                EXPECT_EQ(row(r), screen_row(21, blotted(fable_line(r)))) << "row " << r;
            EXPECT_EQ(row(24), blank());
            // Blocks brown, the letters left between them light grey.
            EXPECT_EQ(c.screen().fg_codes(1).substr(20, 6), "677767");
            hp.space();
            return true;
        }
        // Requiring first_footer fixes the order: the end footer counts only after the first
        // page's footer has been answered.
        if (first_footer && !end_footer && row(25) == kEndFooter) {
            end_footer = true;
            EXPECT_EQ(row(1), screen_row(21, blotted(fable_line(24))));
            for (int r = 2; r <= 24; ++r) EXPECT_EQ(row(r), blank()) << "row " << r;
            hp.space();
            return true;
        }
        return false;
    };
    play();
    EXPECT_TRUE(first_footer);
    EXPECT_TRUE(end_footer);
    EXPECT_EQ(outcome, Ended::Returned) << c.screen().dump();
    EXPECT_TRUE(visit_counted());
    // The run hides the pause key on its bar. The flag lives in the run state, so it has to be
    // down again on return or it would outlast this activity.
    EXPECT_FALSE(lisorama::pacing_key_bar(run).pause_key_hidden);
}

TEST_F(CursorReadingTest, FortyColumnsKeepOneRowALine) {
    // At the width question "g" picks 40 columns, where Enter picks 80. Text then starts in column
    // 2 and the footer in column 1.
    p.type("g");
    bool seen = false;
    on_idle = [&](con::HeadlessPlatform& hp) {
        if (!seen && row(25) == screen_row(1, "BARRE = SUITE   ESC = MENU", 40)) {
            seen = true;
            EXPECT_EQ(c.screen().width, 40);
            // The longest line fills its row exactly; the next page follows.
            for (int r = 1; r <= 23; ++r)
                EXPECT_EQ(row(r), screen_row(2, blotted(fable_line(r)), 40)) << "row " << r;
            EXPECT_EQ(row(24), blank(40));
            hp.escape();
            return true;
        }
        return false;
    };
    play();
    EXPECT_TRUE(seen) << c.screen().dump();
    EXPECT_EQ(outcome, Ended::Returned);
}

TEST_F(CursorReadingTest, EnterLeavesAtOnceWithoutAFooter) {
    // Both keys are queued before the start and on_idle stays empty, so a footer that waited would
    // leave the outcome at something other than Returned. One block on row 1 shows that a single
    // step ran.
    p.enter().enter();  // the width, then Enter at the first step
    play();
    EXPECT_EQ(outcome, Ended::Returned) << c.screen().dump();
    EXPECT_EQ(row(1), screen_row(21, "█a cigale et la fourmi."));
    EXPECT_EQ(row(25), kKeyBar80);
    EXPECT_TRUE(visit_counted());
    EXPECT_FALSE(lisorama::pacing_key_bar(run).pause_key_hidden);
}

TEST_F(CursorReadingTest, EscapeAtTheFooterLeaves) {
    p.enter();
    on_idle = [&](con::HeadlessPlatform& hp) {
        // Waits during the run pass unanswered; only the next-page footer gets a key.
        if (row(25) != kNextPageFooter) return false;
        hp.escape();
        on_idle = nullptr;
        return true;
    };
    play();
    EXPECT_EQ(outcome, Ended::Returned) << c.screen().dump();
    EXPECT_TRUE(visit_counted());
}

struct PaceCase {
    const char* name;
    // Queued behind the Enter that answers the width question, so the run reads them all in its
    // first step.
    std::function<void(con::HeadlessPlatform&)> keys;
    long long ticks;  // for the three steps of "ab cd"
    // The step_delay expected after the run, in seconds.
    double delay;
};

// "ab cd" has steps at positions 1, 3 and 5; the space at 3 gets no block but still takes its
// pause. From 0.01 s, a left arrow adds 0.03 and a right arrow takes off 0.001: two brakes give
// 0.07, and one brake with thirty accelerations returns to 0.01. Twelve accelerations would give
// -0.002, which is held at 0. Even then a step lasts one tick, hence 3 ticks in all.
TEST_F(CursorReadingTest, EveryStepPausesAndTheKeysActAtOnce) {
    const PaceCase cases[] = {
        {"normal pace", [](con::HeadlessPlatform&) {}, 3, 0.01},
        // Two left arrows read in the first step: 0.07 s, two ticks a step.
        {"braked", [](con::HeadlessPlatform& k) { k.left().left(); }, 6, 0.07},
        {"never below zero",
         [](con::HeadlessPlatform& k) {
             for (int i = 0; i < 12; ++i) k.right();
         },
         3, 0.0},
        {"one brake undone by thirty accelerations",
         [](con::HeadlessPlatform& k) {
             k.left();
             for (int i = 0; i < 30; ++i) k.right();
         },
         3, 0.01},
        {"equals", [](con::HeadlessPlatform& k) { k.left().left().type("="); }, 3, 0.01},
        {"other keys ignored", [](con::HeadlessPlatform& k) { k.type("x ").escape().up(); }, 3,
         0.01},
    };
    for (const PaceCase& pc : cases) {
        SCOPED_TRACE(pc.name);
        // A new session for each case, so that neither the delay nor unread keys carry over to the
        // next.
        LisoramaSession session;
        session.run.doc.doc_lines[1] = "ab cd";
        session.run.doc.last_line = 2;
        // Taken before the run starts, so the count also shows that the width question and drawing
        // the page cost no tick.
        const long long start = tick_of(session.platform.time());
        session.platform.enter();
        pc.keys(session.platform);
        // Stays at -1, which matches no case, if the end footer never appears.
        long long ticks = -1;
        std::string line, footer;
        session.platform.set_idle_hook([&](con::HeadlessPlatform&) {
            if (session.row(25).find("FIN du FICHIER") != std::string::npos) {
                ticks = tick_of(session.platform.time()) - start;
                line = session.row(1);
                footer = session.row(25);
            }
            return false;
        });
        session.play(lisorama::run_cursor_reading);
        EXPECT_EQ(ticks, pc.ticks);
        EXPECT_EQ(line, screen_row(21, "█b c█"));
        EXPECT_EQ(footer, kEndFooter);
        // The floor sets exactly zero, so it is compared exactly. The other delays are sums of
        // decimal fractions, which a double holds only approximately.
        if (pc.delay == 0.0) {
            EXPECT_EQ(lisorama::cursor_reading_state(session.run).step_delay, 0.0);
        } else {
            EXPECT_NEAR(lisorama::cursor_reading_state(session.run).step_delay, pc.delay, 1e-12);
        }
    }
}

// With "abc" the steps fall on "a" and "c", so the run ends on a block. With "ab c" they fall on
// "a" and the space; the "c" at position 4 is never visited. Without the footer the second page
// follows directly, and the end footer still comes in every case.
TEST_F(CursorReadingTest, FooterWaitsOnlyWhenTheRunEndsOnRow24) {
    struct FooterCase {
        const char* last_line;  // line 23, the last of the first page
        bool footer;
    };
    const FooterCase cases[] = {
        {"abc", true},    // the last step blots row 23 and moves to row 24
        {"ab c", false},  // the last step falls on a space
        {"", false},      // an empty line gets no step
    };
    for (const FooterCase& fc : cases) {
        SCOPED_TRACE(fc.last_line);
        LisoramaSession session;
        for (auto& line : session.run.doc.doc_lines) line.clear();
        for (int n = 1; n <= 22; ++n) session.run.doc.doc_lines[static_cast<std::size_t>(n)] = "x";
        session.run.doc.doc_lines[23] = fc.last_line;
        session.run.doc.doc_lines[24] = "yz";
        session.run.doc.last_line = 25;
        session.platform.enter();
        bool next_page_footer = false, second_page = false;
        session.platform.set_idle_hook([&](con::HeadlessPlatform& k) {
            const std::string bottom = session.row(25);
            if (bottom == kNextPageFooter) {
                next_page_footer = true;
                k.space();
                return true;
            }
            if (bottom == kEndFooter) {
                second_page = session.row(1) == screen_row(21, "█z");
                k.escape();
                return true;
            }
            return false;
        });
        EXPECT_EQ(session.play(lisorama::run_cursor_reading), Ended::Returned);
        EXPECT_EQ(next_page_footer, fc.footer);
        EXPECT_TRUE(second_page);
    }
}

TEST_F(CursorReadingTest, FromTheMenuTheRunEndsBackAtTheMenuWithTheItemVisited) {
    p.type("c").enter();  // the item, confirmed
    p.enter();            // 80 columns
    int footers = 0;
    on_idle = [&](con::HeadlessPlatform& hp) {
        const std::string bottom = row(25);
        // Waits in the menu and during the steps get no answer, so once back at the menu the
        // session stops there.
        if (bottom != kNextPageFooter && bottom != kEndFooter) return false;
        ++footers;
        hp.space();
        return true;
    };
    LisoramaSession::play(lisorama::main_menu);
    // One footer after the first 23 lines and one at the end of the document.
    EXPECT_EQ(footers, 2);
    EXPECT_TRUE(run.menu.items[14].visited);
    EXPECT_EQ(cells(row(17), 26, 8), "courseur") << c.screen().dump();
    // substr counts from 0, so this starts at column 27, the second letter of the word that cells
    // finds at column 26. The colour of the first letter is not checked.
    EXPECT_EQ(c.screen().fg_codes(17).substr(26, 7), "DDDDDDD");
    EXPECT_FALSE(lisorama::pacing_key_bar(run).pause_key_hidden);
}

}  // namespace
