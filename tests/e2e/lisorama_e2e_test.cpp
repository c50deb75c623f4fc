// lisorama in a real terminal: the first menu, the W question, an item opened
// and cancelled, the closing screen and a clean exit.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/vterm_session.h"

namespace {

using testsupport::rtrim;

TEST(LisoramaEndToEnd, MenuWQuestionCancelledChoiceAndClosingScreen) {
    testsupport::SessionOptions options;
    options.binary = LISORAMA_BINARY;
    options.env = {{"CONSOLE_SOUND", "off"}};
    testsupport::VtermSession s(options);

    ASSERT_TRUE(s.wait_for_row(22, "            Si la différence")) << s.dump();
    s.settle();
    EXPECT_EQ(rtrim(s.row(1)),
              "     « LISORAMA »   MERU Kesi  -  4, passage des Glycines  -  75099 PARIS");
    EXPECT_EQ(rtrim(s.row(2)),
              "       un programme pour lire plus et plus loin...   [ DÉMONSTRATION ]");
    EXPECT_EQ(rtrim(s.row(5)),
              " ║    silhouette ≡  ║    masques ≡     ║    closures      ║    filtrage ≡    ║");
    EXPECT_EQ(rtrim(s.row(20)),
              "      Une illustration de quelques fonctions de l'écrit sans papier.");
    EXPECT_EQ(rtrim(s.row(22)),
              "                Si la différence ne se voit pas sur l'écran,  taper W");
    EXPECT_EQ(s.fg_codes(1).substr(0, 73), std::string(73, 'B'));
    EXPECT_EQ(s.fg_codes(3).substr(0, 78), std::string(78, 'A'));
    EXPECT_EQ(s.cell(5, 7).fg, 15);  // the hotkey letter, bright white
    EXPECT_EQ(s.cell(5, 8).fg, 11);

    // W: the menu comes back with black-on-grey letters and the legend row.
    s.type("w");
    ASSERT_TRUE(s.wait_for_row(20, "   ≡  itinéraire sans voir les mots.")) << s.dump();
    s.settle();
    EXPECT_EQ(rtrim(s.row(2)), "");
    EXPECT_EQ(rtrim(s.row(22)), "");
    EXPECT_EQ(s.cell(5, 7).fg, 0);
    EXPECT_EQ(s.cell(5, 7).bg, 7);

    // An item opened, then cancelled by another key.
    s.type("m");
    ASSERT_TRUE(s.wait_for_row(24, "Le texte apparaît masqué par des plots ■■■   ◄┘")) << s.dump();
    s.settle();
    EXPECT_TRUE(s.cell(5, 27).blink);
    EXPECT_TRUE(s.cell(24, 46).blink);
    s.type("z");
    ASSERT_TRUE(s.wait_until([&] { return rtrim(s.row(24)).empty(); })) << s.dump();
    s.settle();
    EXPECT_FALSE(s.cell(5, 27).blink);

    // Escape: the closing screen, then any key ends the program.
    s.escape();
    ASSERT_TRUE(s.wait_for_text("Cette démonstration de LISORAMA")) << s.dump();
    s.settle();
    EXPECT_EQ(rtrim(s.row(6)),
              "        Cette démonstration de LISORAMA montre, à partir d'une seule fable,");
    EXPECT_EQ(s.cell(6, 9).fg, 14);
    EXPECT_NE(s.dump().find("Téléphone : 01 99 00 41 27"), std::string::npos) << s.dump();
    s.type("x");
    ASSERT_TRUE(s.wait_exit()) << s.dump();
    EXPECT_EQ(s.exit_code(), 0);
    EXPECT_EQ(s.restore_problems(), "");
}

}  // namespace
