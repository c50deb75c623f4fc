// The title screen with its menu, on a colour and on a monochrome display.
#include <gtest/gtest.h>

#include <string>

#include "soniverb/texts.h"
#include "soniverb_fixture.h"

namespace {

using con::HeadlessPlatform;
using soniverb_test::blank;
using soniverb_test::Ended;
using soniverb_test::screen_row;
using soniverb_test::SoniverbSession;

// The credits are held in code page 437 while the expected rows are written in UTF-8, so they are
// converted before the comparison.
std::string u8(const std::string& cp437_text) {
    return con::utf8_from_cp437(cp437_text);
}

// Colours are written as one hexadecimal digit for each cell, the form in which fg() and bg()
// return a row.
struct TitleColours {
    HeadlessPlatform::Display display;
    char title_fg;  // title lines and menu entries
    char background;
    bool after_page_four = false;  // back from information page 4 (yellow text) with Enter
};

class TitleScreen : public ::testing::TestWithParam<TitleColours> {};

TEST_P(TitleScreen, ShowsTitleMenuAndCreditsInTheDisplaysColours) {
    const TitleColours expected = GetParam();
    SoniverbSession r(expected.display);
    // Three right arrows lead from page 1 to page 4, and Enter goes back to the menu. The colours
    // expected are those of a fresh start, so nothing the pages set may carry over into the title
    // screen.
    if (expected.after_page_four) r.platform.type("1").right().right().right().enter();
    EXPECT_EQ(r.play(), Ended::WaitingForKey);  // waiting for a menu choice

    ASSERT_EQ(r.screen().width, 80);
    EXPECT_EQ(r.row(3), screen_row(33, "« SONIVERB »  "));
    EXPECT_EQ(r.row(4), screen_row(24, "L'ECHOTRACE pour guider l'écoute."));
    EXPECT_EQ(r.row(5), screen_row(35, "janv. 1995"));
    EXPECT_EQ(r.row(10), screen_row(31, "0.  FIN"));
    EXPECT_EQ(r.row(13), screen_row(31, "1.  Information"));
    EXPECT_EQ(r.row(16), screen_row(31, "2.  Démonstration"));
    EXPECT_EQ(r.row(20), screen_row(1, u8(soniverb::texts::kCreditAssociation)));
    EXPECT_EQ(r.row(21), screen_row(1, u8(soniverb::texts::kCreditInstitution)));
    EXPECT_EQ(r.row(22), blank());
    EXPECT_EQ(r.row(23), screen_row(22, u8(soniverb::texts::kCreditExchange)));

    // All 80 cells of all 25 rows are checked, so a blank row left in another background fails
    // too.
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(r.bg(row), std::string(80, expected.background)) << "row " << row;
    // The 14 cells include the two spaces that end the title's text.
    EXPECT_EQ(r.fg(3, 33, 14), std::string(14, expected.title_fg));
    EXPECT_EQ(r.fg(5, 35, 10), std::string(10, expected.title_fg));
    EXPECT_EQ(r.fg(16, 31, 17), std::string(17, expected.title_fg));
    // The byte count serves as a width because code page 437 has one byte for each character; the
    // UTF-8 form would count an accented letter twice.
    const int credit_length = static_cast<int>(soniverb::texts::kCreditExchange.size());
    EXPECT_EQ(r.fg(20, 1, 10), std::string(10, 'B'));
    // fg(23) returns the whole row counted from 0, so column 22 is index 21. The credits are
    // expected in 'B' on both displays, unlike the title.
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
    SoniverbSession untouched;
    untouched.play();

    SoniverbSession r;
    // Enter, Space and the right arrow do have a meaning on the information pages, so this also
    // shows that the menu does not share their keys.
    r.platform.type("3").type("a").type("Z").enter().space().right().function(3);
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    EXPECT_EQ(r.console.screen().dump(), untouched.console.screen().dump());
    EXPECT_FALSE(r.console.ended());
}

TEST(Menu, ZeroOrEscapeEndsTheProgramOnAClearedScreen) {
    for (const std::string key : {"0", "\x1b"}) {
        SoniverbSession r;
        // The "3" before it shows that an ignored key does not stop the next one from being acted
        // on.
        r.platform.type("3").bytes(key);
        EXPECT_EQ(r.play(), Ended::Returned) << "key " << int(key[0]);
        EXPECT_TRUE(r.console.ended());
        EXPECT_TRUE(r.platform.was_shut_down());
        for (int row = 1; row <= 25; ++row) {
            EXPECT_EQ(r.row(row), blank());
            // The title screen's background on this display is '1', so '0' shows that the colours
            // were reset along with the text.
            EXPECT_EQ(r.bg(row), std::string(80, '0'));
        }
    }
}

}  // namespace
