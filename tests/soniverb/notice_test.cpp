// The closing notice and the start afresh that follows it.
#include <gtest/gtest.h>

#include <string>

#include "soniverb_fixture.h"

namespace {

using con::HeadlessPlatform;
using soniverb_test::padded;
using soniverb_test::ScriptedRun;

std::string notice_record(const ScriptedRun& r, int n) {
    return r.run.script.records[r.run.script.notice_start + static_cast<std::size_t>(n) - 1];
}

void expect_notice(const ScriptedRun& r, const con::Screen& screen) {
    ASSERT_EQ(screen.width, 80);
    for (int row = 1; row <= 24; ++row) {
        const std::string record = notice_record(r, row);
        const std::string expected =
            record == "=" ? std::string(80, ' ') : padded(con::utf8_from_cp437(record), 5, 80);
        EXPECT_EQ(screen.text(row), expected) << "row " << row;
    }
    EXPECT_EQ(notice_record(r, 25), "*");
    EXPECT_EQ(screen.fg_codes(1).substr(4, 6), "EEEEEE");
    EXPECT_EQ(screen.bg_codes(1), std::string(80, '0'));
}

TEST(Notice, EscapeAtTheEndPromptShowsTheNoticeThenAKeyStartsAfresh) {
    ScriptedRun fresh;
    fresh.go();

    ScriptedRun r;
    r.stages({[](HeadlessPlatform& p) { p.type("x"); }});
    r.p.type("2").space().type("Au ").escape().escape();
    EXPECT_FALSE(r.go());
    ASSERT_EQ(r.shots.size(), 2u);
    expect_notice(r, r.shots[0]);
    // The title screen again, blue, after a new colour probe.
    EXPECT_EQ(r.c.screen().dump(), fresh.c.screen().dump());
    EXPECT_EQ(r.bg(3), std::string(80, '1'));
    EXPECT_TRUE(r.run.colour_display);
}

TEST(Notice, EscapeOnTheOpeningScreenShowsTheNotice) {
    ScriptedRun r;
    r.p.type("2").escape();
    EXPECT_FALSE(r.go());
    expect_notice(r, r.c.screen());
    EXPECT_EQ(r.run.session.words_done, 0);
}

TEST(Notice, TheScreensGoRoundAgainAndAgainWithoutEnding) {
    ScriptedRun r;
    for (int round = 0; round < 200; ++round) {
        r.p.type("1").right().enter();           // a page and back to the menu
        r.p.type("2").space().enter().escape();  // a session: one word, then leave
        r.p.space().space().escape().escape();   // another session, the notice
        r.p.type("k");                           // start afresh
    }
    EXPECT_FALSE(r.go());
    EXPECT_EQ(r.run.session.words_done, 200);
    EXPECT_EQ(r.row(3), padded("« SONIVERB »  ", 33, 80));
}

}  // namespace
