// lisorama in a real terminal: the telegram compression chosen from the
// menu, shown to its end footer, then back through the option screen and
// the menu to the end of the program.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/lisorama_e2e_steps.h"
#include "tests/support/vterm_session.h"

namespace {

using testsupport::rtrim;

TEST(LisoramaSurfaceEndToEnd, TelegramFromTheMenu) {
    testsupport::SessionOptions options;
    options.binary = LISORAMA_BINARY;
    options.env = {{"CONSOLE_SOUND", "off"}};
    testsupport::VtermSession s(options);

    ASSERT_TRUE(s.wait_for_text("compressions")) << s.dump();
    s.type("i");
    ASSERT_TRUE(s.wait_for_text("Que devient un texte sans la ponctuation")) << s.dump();
    s.enter();
    ASSERT_TRUE(s.wait_for_text("simili telex")) << s.dump();
    s.type("x");
    ASSERT_TRUE(s.wait_for_row(25, "Taper S pour des signaux sonores, sinon valider.")) << s.dump();
    s.type("s");
    ASSERT_TRUE(s.wait_for_text("Ligne la plus longue")) << s.dump();
    s.enter();
    ASSERT_TRUE(s.wait_for_text("FIN du FICHIER")) << s.dump();
    s.settle();
    EXPECT_EQ(s.row(1).substr(0, 22), "cigale fourmi   STOP  ");
    EXPECT_EQ(s.fg_codes(1).substr(0, 22), std::string(14, '7') + std::string(8, 'B'));
    int final_row = 0;
    for (int r = 1; r <= 24; ++r)
        if (s.row(r).find("  STOP ***") != std::string::npos) final_row = r;
    EXPECT_GT(final_row, 1) << s.dump();
    EXPECT_EQ(rtrim(s.row(25)), "                   FIN du FICHIER   I  F  ESC = MENU");

    s.escape();
    ASSERT_TRUE(s.wait_for_text("Compression du document")) << s.dump();
    s.escape();
    ASSERT_TRUE(s.wait_for_text("compressions")) << s.dump();
    lisorama_e2e::leave_from_the_menu(s, " ");
}

}  // namespace
