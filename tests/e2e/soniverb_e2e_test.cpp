// soniverb in a real terminal: the demonstration chosen from the menu, the
// first line of the song typed, its words checked in their colours with the
// score, then the way out through the end prompt, the notice and the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/soniverb_e2e_steps.h"
#include "tests/support/test_files.h"
#include "tests/support/vterm_session.h"

namespace {

using testsupport::rtrim;

TEST(SoniverbEndToEnd, FirstLineOfTheSongTypedAndScored) {
    const testsupport::TempDir dir("soniverb_e2e");
    testsupport::VtermSession s(soniverb_e2e::silent_options(dir));

    // The title screen: yellow title lines and menu entries on blue.
    ASSERT_TRUE(s.wait_for_text("2.  Démonstration")) << s.dump();
    s.settle();
    EXPECT_EQ(rtrim(s.row(3)), std::string(32, ' ') + "« SONIVERB »");
    EXPECT_EQ(s.fg_codes(3).substr(32, 12), std::string(12, 'E'));
    EXPECT_EQ(s.bg_codes(3).substr(0, 80), std::string(80, '1'));
    EXPECT_EQ(rtrim(s.row(16)), std::string(30, ' ') + "2.  Démonstration");

    ASSERT_NO_FATAL_FAILURE(soniverb_e2e::start_the_song(s));

    // The first line, typed as it is sung: the comma validates "lune".
    s.type("Au clair de la lune,");
    ASSERT_TRUE(s.wait_until([&] { return s.row(9).rfind("Au clair de la lune,", 0) == 0; }))
        << s.dump();
    s.settle();
    EXPECT_EQ(s.fg_codes(9).substr(0, 20), "AA7AAAAA7AA7AA7AAAA7");
    EXPECT_EQ(s.bg_codes(9).substr(0, 20), "11011111011011011110");
    EXPECT_EQ(s.row(23).substr(34, 5), "100 %");
    EXPECT_EQ(s.fg_codes(23).substr(34, 3), "FFF");
    // The next line waits, the marker under its first letter.
    EXPECT_EQ(s.cell(11, 1).text, "↑");

    // Escape: the end prompt; Escape again: the notice; a key: the title
    // screen; "0" ends the program.
    s.escape();
    ASSERT_TRUE(s.wait_for_text("POUR FIN")) << s.dump();
    ASSERT_NO_FATAL_FAILURE(soniverb_e2e::leave_from_the_end_prompt(s, "2.  Démonstration"));
}

}  // namespace
