// The prompter: the order and timing of words and pauses on the virtual
// clock, the page carry at row 23, the pace keys and their limits, the pause
// and end screens, the key bar in 80 and 40 columns, the instructions, and a
// wait that spans midnight.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "lisorama/activities.h"
#include "lisorama/display/prompter_state.h"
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
using lisorama_test::Shot;
using testsupport::tick_of;

// Keeps every screen the prompter shows while it waits (each change once),
// and lets a test answer there through on_idle.
class PrompterTest : public lisorama_test::LisoramaSessionTest {
  protected:
    void SetUp() override {
        LisoramaSessionTest::SetUp();
        start_tick = tick_of(platform.time());
        platform.set_idle_hook([this](con::HeadlessPlatform& hp) {
            record();
            return on_idle ? on_idle(hp) : false;
        });
    }

    void play() { outcome = LisoramaSession::play(lisorama::run_prompter); }

    void record() {
        Shot shot = shot_now();
        if (shots.empty() || !shots.back().same_text(shot)) shots.push_back(shot);
    }

    long long ticks_since_start(const Shot& shot) const { return tick_of(shot.time) - start_tick; }

    // The first recorded screen whose row r reads text, or nullptr.
    const Shot* first_with(int r, const std::string& text) const {
        for (const Shot& s : shots)
            if (s.row(r) == text) return &s;
        return nullptr;
    }

    // Line n of the built-in fable (UTF-8).
    std::string fable_line(int n) const {
        return con::utf8_from_cp437(run.doc.doc_lines[static_cast<std::size_t>(n)]);
    }

    con::HeadlessPlatform& p = platform;
    con::Console& c = console;
    std::function<bool(con::HeadlessPlatform&)> on_idle;
    long long start_tick = 0;
    Ended outcome = Ended::WaitingForKey;
};

const std::string kKeyBar80 =
    screen_row({{2, "◄-FREIN"}, {20, "=N"}, {26, "BARREPAUSE"}, {48, "◄┘ FIN "}, {64, "-►ACCEL"}});
const std::string kEndRow80 = screen_row({{22, "BARREREPRISE "}, {48, "◄┘MENU"}});
const std::string kPauseRow80 = screen_row({{22, "BARREREPRISE "}, {50, "◄┘ FIN "}});

TEST_F(PrompterTest, WordsAppearAfterTheirLettersAndPunctuationPausesFollow) {
    use_document({"mot, autre."});
    p.enter().enter();  // no instructions; 80 columns
    play();
    ASSERT_EQ(outcome, Ended::WaitingForKey);
    ASSERT_FALSE(shots.empty()) << c.screen().dump();

    // Three letter ticks, then "mot" and its comma at once; the comma's 30
    // units (6 ticks) and five more letters; then "autre." and its 90 units
    // (17 ticks) before the end screen.
    const Shot* first = first_with(1, screen_row(20, "mot,"));
    const Shot* second = first_with(1, screen_row(20, "mot, autre."));
    const Shot* end = first_with(25, kEndRow80);
    ASSERT_TRUE(first && second && end) << c.screen().dump();
    EXPECT_EQ(shots.front().row(1), blank());
    EXPECT_EQ(ticks_since_start(*first), 3);
    EXPECT_EQ(ticks_since_start(*second), 3 + 6 + 5);
    EXPECT_EQ(ticks_since_start(*end), 3 + 6 + 5 + 17);
    EXPECT_EQ(second->row(25), kKeyBar80);
    EXPECT_EQ(end->row(1), second->row(1));
    for (int r = 2; r <= 24; ++r) EXPECT_EQ(end->row(r), blank()) << "row " << r;
}

TEST_F(PrompterTest, BracketsPauseSixtyUnitsEach) {
    use_document({"(mot)"});
    p.enter().enter();
    play();
    const Shot* open = first_with(1, screen_row(20, "("));
    const Shot* closed = first_with(1, screen_row(20, "(mot)"));
    const Shot* end = first_with(25, kEndRow80);
    ASSERT_TRUE(open && closed && end) << c.screen().dump();
    EXPECT_EQ(ticks_since_start(*open), 0);
    EXPECT_EQ(ticks_since_start(*closed), 11 + 3);
    EXPECT_EQ(ticks_since_start(*end), 11 + 3 + 11);
}

TEST_F(PrompterTest, MicroSignShowsAsHyphenWithinTheWord) {
    use_document({"a µb c"});
    p.enter().enter();
    play();
    ASSERT_NE(first_with(25, kEndRow80), nullptr) << c.screen().dump();
    EXPECT_EQ(c.screen().text(1), screen_row(20, "a -b c"));
}

TEST_F(PrompterTest, FableCarriesRow23ToTheNextPage) {
    p.enter().enter();
    play();
    const Shot* end = first_with(25, kEndRow80);
    ASSERT_NE(end, nullptr) << c.screen().dump();

    // The first page, complete, just before the page change.
    const Shot* page_one = nullptr;
    for (const Shot& s : shots)
        if (s.row(23) != blank() && s.row(25) == kKeyBar80) page_one = &s;
    ASSERT_NE(page_one, nullptr);
    for (int r = 1; r <= 23; ++r)
        EXPECT_EQ(page_one->row(r), screen_row(20, fable_line(r))) << "row " << r;
    EXPECT_EQ(page_one->row(24), blank());

    // The second page: the words of row 23 that ended at a space (the "?"
    // and the ":" stay behind), then the last line at row 2.
    EXPECT_EQ(end->row(1), screen_row(20, "- Vous chantiez  J'en suis fort aise"));
    EXPECT_EQ(end->row(2), screen_row(20, "Eh bien, dansez maintenant ! »"));
    for (int r = 3; r <= 24; ++r) EXPECT_EQ(end->row(r), blank()) << "row " << r;
}

struct PaceCase {
    const char* name;
    std::function<void(con::HeadlessPlatform&)> keys;
    double unit;
};

TEST_F(PrompterTest, PaceKeysChangeTheUnitWithinItsLimits) {
    const PaceCase cases[] = {
        {"one right", [](con::HeadlessPlatform& k) { k.right(); }, 0.007},
        {"right past zero",
         [](con::HeadlessPlatform& k) {
             for (int i = 0; i < 5; ++i) k.right();
         },
         0.0},
        {"left after zero",
         [](con::HeadlessPlatform& k) {
             for (int i = 0; i < 5; ++i) k.right();
             k.left();
         },
         0.003},
        {"two left", [](con::HeadlessPlatform& k) { k.left().left(); }, 0.016},
        {"equals", [](con::HeadlessPlatform& k) { k.left().left().left().type("="); }, 0.01},
        {"other keys ignored", [](con::HeadlessPlatform& k) { k.type("xq").up().escape(); }, 0.01},
    };
    for (const PaceCase& pc : cases) {
        SCOPED_TRACE(pc.name);
        LisoramaSession session;
        session.run.doc.doc_lines[1] = "abcdefghijklmnopqrstuvwxyz";
        session.run.doc.last_line = 2;
        session.platform.enter().enter();
        pc.keys(session.platform);
        // Looked at on the end screen, once every key has been read (one at
        // each letter).
        double seen = -1;
        session.platform.set_idle_hook([&](con::HeadlessPlatform&) {
            seen = lisorama::prompter_state(session.run).delay_unit;
            return false;
        });
        session.play(lisorama::run_prompter);
        if (pc.unit == 0.0) {
            EXPECT_EQ(seen, 0.0);
        } else {
            EXPECT_NEAR(seen, pc.unit, 1e-12);
        }
    }
}

TEST_F(PrompterTest, AtUnitZeroTheWordsComeWithoutWaiting) {
    // Four right arrows, read at the first four letters: the first three
    // letters still wait a tick each (0.007, 0.004, 0.001), then nothing waits,
    // not even the full stop.
    use_document({"abcdefgh."});
    p.enter().enter().right().right().right().right();
    play();
    const Shot* end = first_with(25, kEndRow80);
    ASSERT_NE(end, nullptr) << c.screen().dump();
    EXPECT_EQ(ticks_since_start(*end), 3);
    EXPECT_EQ(end->row(1), screen_row(20, "abcdefgh."));
}

TEST_F(PrompterTest, KeyDuringAPunctuationWaitActsAtTheNextLetter) {
    // Enter arrives during the comma's wait, which does not read the
    // keyboard: the wait runs to its end, the space is shown, and the scroll
    // stops at the next letter, before "bcd".
    use_document({"a, bcd."});
    p.enter().enter().pause(0.1).enter();
    play();
    const Shot* end = first_with(25, kEndRow80);
    ASSERT_NE(end, nullptr) << c.screen().dump();
    EXPECT_EQ(ticks_since_start(*end), 1 + 6);
    EXPECT_EQ(end->row(1), screen_row(20, "a,"));
}

TEST_F(PrompterTest, AKeyTypedDuringTheLastWaitDoesNotAnswerTheEndScreen) {
    // Space (a pause) or Enter (a stop) typed during the wait after the last
    // "!": no letter comes to read it, and the end screen waits for a key of
    // its own instead of replaying the text or leaving for the menu.
    for (const char* key : {" ", "\r"}) {
        SCOPED_TRACE(key[0] == ' ' ? "space" : "enter");
        LisoramaSession session;
        session.run.doc.doc_lines[1] = "ab, cd!";
        session.run.doc.last_line = 2;
        session.platform.enter().enter().pause(0.7).type(key);  // during the 90 units after "!"
        const std::string whole = screen_row(20, "ab, cd!");
        bool shown = false, replayed = false;
        session.platform.set_idle_hook([&](con::HeadlessPlatform&) {
            const std::string first = session.row(1);
            if (first == whole) shown = true;
            if (shown && first != whole) replayed = true;
            return false;
        });
        EXPECT_EQ(session.play(lisorama::run_prompter), Ended::WaitingForKey);
        EXPECT_EQ(session.platform.keys_left(), 0u);
        EXPECT_FALSE(replayed);
        EXPECT_EQ(session.row(25), kEndRow80) << session.screen().dump();
        EXPECT_EQ(session.row(1), whole);
    }
}

TEST_F(PrompterTest, KeysTypedDuringAWaitAreHeldFifteenAtMostTheNewest) {
    // Forty "=" and then Enter during the comma's wait: the fifteen newest
    // keys are kept, one read at each letter, so the scroll stops at the
    // fifteenth letter ("p"), before it is shown.
    use_document({"a, b c d e f g h i j k l m n o p q r s t u v w x y z."});
    p.enter().enter().pause(0.1);
    for (int i = 0; i < 40; ++i) p.type("=");
    p.enter();
    std::size_t most_held = 0;
    on_idle = [&](con::HeadlessPlatform&) {
        most_held = std::max(most_held, run.con.keys_held());
        return false;
    };
    play();
    const Shot* end = first_with(25, kEndRow80);
    ASSERT_NE(end, nullptr) << c.screen().dump();
    EXPECT_EQ(end->row(1), screen_row(20, "a, b c d e f g h i j k l m n o "));
    EXPECT_EQ(most_held, 15u);
}

TEST_F(PrompterTest, PauseThenEnterEndsAndSpaceReplaysAtNormalSpeed) {
    use_document({"abcd efg."});
    // Slower twice, then the pause: read at the first three letters.
    p.enter().enter().left().left().space();
    bool paused = false, ended = false, replaying = false, ended_again = false;
    double unit_at_end = -1, unit_in_replay = -1;
    on_idle = [&](con::HeadlessPlatform& hp) {
        const std::string bottom = c.screen().text(25);
        if (!paused && bottom == kPauseRow80) {
            paused = true;
            EXPECT_EQ(c.screen().fg_codes(25).substr(21, 13), "0000077777777");
            EXPECT_EQ(c.screen().bg_codes(25).substr(21, 13), "6666600000000");
            EXPECT_EQ(c.screen().text(1), blank());  // "abc" is not shown yet
            hp.enter();
            return true;
        }
        if (paused && !ended && bottom == kEndRow80) {
            ended = true;
            EXPECT_EQ(c.screen().text(1), blank());
            unit_at_end = lisorama::prompter_state(run).delay_unit;
            hp.space();
            return true;
        }
        if (ended && !replaying && bottom == kKeyBar80) {  // the first letter of the replay
            replaying = true;
            EXPECT_EQ(c.screen().text(1), blank());
            unit_in_replay = lisorama::prompter_state(run).delay_unit;
            return false;
        }
        if (replaying && !ended_again && bottom == kEndRow80) {
            ended_again = true;
            EXPECT_EQ(c.screen().text(1), screen_row(20, "abcd efg."));
            hp.enter();
            return true;
        }
        return false;
    };
    play();
    EXPECT_EQ(outcome, Ended::Returned) << c.screen().dump();
    EXPECT_TRUE(paused && ended && replaying && ended_again);
    EXPECT_NEAR(unit_at_end, 0.016, 1e-12);
    EXPECT_DOUBLE_EQ(unit_in_replay, 0.01);
    EXPECT_TRUE(visit_counted());
    EXPECT_EQ(p.keys_left(), 0u);
}

TEST_F(PrompterTest, PauseResumesWhereTheWordWasInterrupted) {
    use_document({"abc def."});
    p.enter().enter().space();
    bool resumed = false, bar_after_pause = false;
    on_idle = [&](con::HeadlessPlatform& hp) {
        if (!resumed && c.screen().text(25) == kPauseRow80) {
            resumed = true;
            hp.space();
            return true;
        }
        if (resumed && c.screen().text(25) == kKeyBar80) bar_after_pause = true;
        return false;
    };
    play();
    EXPECT_TRUE(resumed);
    EXPECT_TRUE(bar_after_pause);
    const Shot* end = first_with(25, kEndRow80);
    ASSERT_NE(end, nullptr) << c.screen().dump();
    EXPECT_EQ(end->row(1), screen_row(20, "abc def."));
}

TEST_F(PrompterTest, KeyBarColumnsAndColoursIn80And40Columns) {
    struct WidthCase {
        const char* width_key;
        int width;
        std::string bar;
        std::string fg;
        std::string bg;
    };
    const WidthCase cases[] = {
        {"\r", 80, kKeyBar80,
         screen_row(
             {{2, "0077777"}, {20, "07"}, {26, "0000077777"}, {48, "0077777"}, {64, "0077777"}}),
         screen_row(
             {{2, "6600000"}, {20, "60"}, {26, "6666600000"}, {48, "6600000"}, {64, "6600000"}})},
        {"g", 40,
         screen_row(
             {{1, "◄-FREIN"}, {10, "=N"}, {13, "BARREPAUSE"}, {24, "◄┘ FIN "}, {32, "-►ACCEL"}},
             40),
         screen_row(
             {{1, "0077777"}, {10, "07"}, {13, "0000077777"}, {24, "0077777"}, {32, "0077777"}},
             40),
         screen_row(
             {{1, "6600000"}, {10, "60"}, {13, "6666600000"}, {24, "6600000"}, {32, "6600000"}},
             40)},
    };
    for (const WidthCase& wc : cases) {
        SCOPED_TRACE(wc.width);
        LisoramaSession session;
        session.run.doc.doc_lines[1] = "ab.";
        session.run.doc.last_line = 2;
        session.platform.enter().bytes(wc.width_key);
        int width_seen = 0;
        std::string bar, fg, bg, line;
        session.platform.set_idle_hook([&](con::HeadlessPlatform& k) {
            if (width_seen == 0) {  // at the first letter
                width_seen = session.screen().width;
                bar = session.row(25);
                fg = session.fg(25);
                bg = session.bg(25);
                // Blanks are light grey on black.
                for (char& ch : fg)
                    if (ch == ' ') ch = '7';
                return false;
            }
            if (line.empty() && session.row(25).find("MENU") != std::string::npos) {
                line = session.row(1);
                k.enter();  // the end screen: back to the menu
                return true;
            }
            return false;
        });
        session.play(lisorama::run_prompter);
        EXPECT_EQ(width_seen, wc.width);
        EXPECT_EQ(bar, wc.bar);
        std::string want_fg = wc.fg, want_bg = wc.bg;
        for (char& ch : want_fg)
            if (ch == ' ') ch = '7';
        for (char& ch : want_bg)
            if (ch == ' ') ch = '0';
        EXPECT_EQ(fg, want_fg);
        EXPECT_EQ(bg, want_bg);
        EXPECT_EQ(line, screen_row(session.run.display.margin, "ab.", wc.width));
        // Back at the menu in 80 columns.
        EXPECT_EQ(session.screen().width, 80);
        EXPECT_TRUE(session.visit_counted());
    }
}

TEST_F(PrompterTest, InstructionsStayUnderTheWidthNotice) {
    const std::array<std::pair<int, const char*>, 6> instructions{{
        {10, "Grâce  aux flèches  gauche/droite, on peut freiner, accélé-"},
        {11, "rer ou arrêter  le défilement  proposé page par page."},
        {13, "Retour à la vitesse normale en tapant le signe  = "},
        {15, "On peut  ainsi  s'entraîner à lire  n'importe quel document"},
        {16, "ponctué au rythme de l'élocution, comme au «télé-prompteur»,"},
        {17, "pour guider une prise de parole ou une déclamation."},
    }};
    for (bool width_chosen : {false, true}) {
        SCOPED_TRACE(width_chosen ? "width already chosen" : "first activity");
        LisoramaSession session;
        session.run.display.width_chosen = width_chosen;
        session.platform.type("c");
        con::Screen seen;
        bool looked = false;
        session.platform.set_idle_hook([&](con::HeadlessPlatform&) {
            if (!looked) seen = session.screen();
            looked = true;
            return false;
        });
        session.play(lisorama::run_prompter);
        ASSERT_TRUE(looked);
        for (const auto& [row, text] : instructions)
            EXPECT_EQ(seen.text(row), screen_row(6, text)) << "row " << row;
        EXPECT_EQ(seen.text(25),
                  width_chosen ? blank()
                               : screen_row(1,
                                            "Ligne la plus longue 39 caractères. Taper G  (40 "
                                            "colonnes) ou Valider"));
    }
}

TEST_F(PrompterTest, StartPromptIsWrittenOverTheMenuScreen) {
    c.move_cursor(3, 1);
    c.write_text("menu");
    play();  // the script is empty: the run ends at the first wait
    EXPECT_EQ(c.screen().text(25),
              screen_row(1, "Taper C pour lire les consignes, sinon valider."));
    EXPECT_EQ(c.screen().text(3), screen_row(1, "menu"));
}

TEST_F(PrompterTest, AWaitSpanningMidnightEnds) {
    // The comma's 30 units start a little before midnight, when the clock
    // starts again from 0.
    p.set_time(86400.0 - 0.15);
    start_tick = tick_of(p.time());
    use_document({"a, b."});
    p.enter().enter();
    play();
    const Shot* end = first_with(25, kEndRow80);
    ASSERT_NE(end, nullptr) << c.screen().dump();
    EXPECT_EQ(end->row(1), screen_row(20, "a, b."));
}

TEST_F(PrompterTest, FromTheMenuAPassEndsBackAtTheMenuWithTheItemVisited) {
    p.type("p").enter();  // the item, confirmed
    p.enter().enter();    // no instructions; 80 columns
    bool ended = false;
    on_idle = [&](con::HeadlessPlatform& hp) {
        if (ended || c.screen().text(25) != kEndRow80) return false;
        ended = true;
        hp.enter();
        return true;
    };
    LisoramaSession::play(lisorama::main_menu);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(run.menu.items[15].visited);
    EXPECT_EQ(cells(row(17), 45, 9), "prompteur") << c.screen().dump();
    EXPECT_EQ(c.screen().fg_codes(17).substr(45, 8), "DDDDDDDD");
}

}  // namespace
