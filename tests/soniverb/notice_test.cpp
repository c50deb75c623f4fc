// The closing notice and the start afresh that follows it.
#include <gtest/gtest.h>

#include <string>

#include "soniverb_fixture.h"

namespace {

using con::HeadlessPlatform;
using soniverb_test::blank;
using soniverb_test::Ended;
using soniverb_test::screen_row;
using soniverb_test::SoniverbSession;

std::string notice_record(const SoniverbSession& r, int n) {
    return r.run.script.records[r.run.script.notice_start + static_cast<std::size_t>(n) - 1];
}

void expect_notice(const SoniverbSession& r, const con::Screen& screen) {
    ASSERT_EQ(screen.width, 80);
    for (int row = 1; row <= 24; ++row) {
        const std::string record = notice_record(r, row);
        const std::string expected =
            record == "=" ? blank() : screen_row(5, con::utf8_from_cp437(record));
        EXPECT_EQ(screen.text(row), expected) << "row " << row;
    }
    EXPECT_EQ(notice_record(r, 25), "*");
    EXPECT_EQ(screen.fg_codes(1).substr(4, 6), "EEEEEE");
    EXPECT_EQ(screen.bg_codes(1), std::string(80, '0'));
}

TEST(Notice, EscapeAtTheEndPromptShowsTheNoticeThenAKeyStartsAfresh) {
    SoniverbSession fresh;
    fresh.play();

    SoniverbSession r;
    r.on_each_wait({[](HeadlessPlatform& p) { p.type("x"); }});
    r.platform.type("2").space().type("Au ").escape().pause(1).escape();
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.shots.size(), 2u);
    expect_notice(r, r.shots[0]);
    // The title screen again, blue, after a new colour probe.
    EXPECT_EQ(r.console.screen().dump(), fresh.console.screen().dump());
    EXPECT_EQ(r.bg(3), std::string(80, '1'));
    EXPECT_TRUE(r.run.colour_display);
}

TEST(Notice, EscapeOnTheOpeningScreenShowsTheNotice) {
    SoniverbSession r;
    r.platform.type("2").escape();
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    expect_notice(r, r.console.screen());
    EXPECT_EQ(r.run.session.words_done, 0);
}

TEST(Notice, TheScreensGoRoundAgainAndAgainWithoutEnding) {
    SoniverbSession r;
    for (int round = 0; round < 200; ++round) {
        r.platform.type("1").right().enter();           // a page and back to the menu
        r.platform.type("2").space().enter().escape();  // a session: one word, then leave
        // Another session, then the notice (each end prompt answered once shown).
        r.platform.pause(1).space().space().escape().pause(1).escape();
        r.platform.type("k");  // start afresh
    }
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    EXPECT_EQ(r.run.session.words_done, 200);
    EXPECT_EQ(r.row(3), screen_row(33, "« SONIVERB »  "));
}

}  // namespace
