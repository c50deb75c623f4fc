// The title screen with its menu, on a colour and on a monochrome display.
#include <gtest/gtest.h>

#include <string>

#include "soniverb/texts.h"
#include "soniverb_fixture.h"

namespace {

using con::HeadlessPlatform;
using soniverb_test::padded;
using soniverb_test::ScriptedRun;

std::string u8(const std::string& cp437_text) {
    return con::utf8_from_cp437(cp437_text);
}

struct TitleColours {
    HeadlessPlatform::Display display;
    char title_fg;  // title lines and menu entries
    char background;
    bool after_page_four = false;  // back from information page 4 (yellow text) with Enter
};

class TitleScreen : public ::testing::TestWithParam<TitleColours> {};

TEST_P(TitleScreen, ShowsTitleMenuAndCreditsInTheDisplaysColours) {
    const TitleColours expected = GetParam();
    ScriptedRun r(expected.display);
    if (expected.after_page_four) r.p.type("1").right().right().right().enter();
    EXPECT_FALSE(r.go());  // waiting for a menu choice

    ASSERT_EQ(r.width(), 80);
    EXPECT_EQ(r.row(3), padded("« SONIVERB »  ", 33, 80));
    EXPECT_EQ(r.row(4), padded("L'ECHOTRACE pour guider l'écoute.", 24, 80));
    EXPECT_EQ(r.row(5), padded("janv. 1995", 35, 80));
    EXPECT_EQ(r.row(10), padded("0.  FIN", 31, 80));
    EXPECT_EQ(r.row(13), padded("1.  Information", 31, 80));
    EXPECT_EQ(r.row(16), padded("2.  Démonstration", 31, 80));
    EXPECT_EQ(r.row(20), padded(u8(soniverb::texts::kCreditAssociation), 1, 80));
    EXPECT_EQ(r.row(21), padded(u8(soniverb::texts::kCreditInstitution), 1, 80));
    EXPECT_EQ(r.row(22), std::string(80, ' '));
    EXPECT_EQ(r.row(23), padded(u8(soniverb::texts::kCreditExchange), 22, 80));

    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(r.bg(row), std::string(80, expected.background)) << "row " << row;
    EXPECT_EQ(r.fg(3).substr(32, 14), std::string(14, expected.title_fg));
    EXPECT_EQ(r.fg(5).substr(34, 10), std::string(10, expected.title_fg));
    EXPECT_EQ(r.fg(16).substr(30, 17), std::string(17, expected.title_fg));
    const int credit_length = static_cast<int>(soniverb::texts::kCreditExchange.size());
    EXPECT_EQ(r.fg(20).substr(0, 10), std::string(10, 'B'));
    EXPECT_EQ(r.fg(23).substr(21, static_cast<std::size_t>(credit_length)),
              std::string(static_cast<std::size_t>(credit_length), 'B'));
}

INSTANTIATE_TEST_SUITE_P(
    Displays, TitleScreen,
    ::testing::Values(TitleColours{HeadlessPlatform::Display::Colour, 'E', '1'},
                      TitleColours{HeadlessPlatform::Display::Monochrome, '7', '0'},
                      TitleColours{HeadlessPlatform::Display::Colour, 'E', '1', true},
                      TitleColours{HeadlessPlatform::Display::Monochrome, '7', '0', true}));

TEST(Menu, IgnoresKeysItDoesNotList) {
    ScriptedRun untouched;
    untouched.go();

    ScriptedRun r;
    r.p.type("3").type("a").type("Z").enter().space().right().function(3);
    EXPECT_FALSE(r.go());
    EXPECT_EQ(r.c.screen().dump(), untouched.c.screen().dump());
    EXPECT_FALSE(r.c.ended());
}

TEST(Menu, ZeroOrEscapeEndsTheProgramOnAClearedScreen) {
    for (const std::string key : {"0", "\x1b"}) {
        ScriptedRun r;
        r.p.type("3").bytes(key);
        EXPECT_TRUE(r.go()) << "key " << int(key[0]);
        EXPECT_TRUE(r.c.ended());
        EXPECT_TRUE(r.p.was_shut_down());
        for (int row = 1; row <= 25; ++row) {
            EXPECT_EQ(r.row(row), std::string(80, ' '));
            EXPECT_EQ(r.bg(row), std::string(80, '0'));
        }
    }
}

}  // namespace
