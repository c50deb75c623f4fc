// lisorama in a real terminal: the cloze in its automatic mode, one hidden
// word typed back, the others given up, then the page printed to the printer
// destination, whose bytes are the exercise sheet (plots kept).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/lisorama_e2e_steps.h"
#include "tests/support/test_files.h"
#include "tests/support/vterm_session.h"

namespace {

using testsupport::read_bytes;
using testsupport::rtrim;

const std::string kMargin(19, ' ');

TEST(LisoramaClozeEndToEnd, HiddenWordTypedBackThenPagePrinted) {
    const testsupport::TempDir dir("lisorama_cloze_e2e");
    const auto printer = dir.path() / "printer.txt";

    testsupport::SessionOptions options;
    options.binary = LISORAMA_BINARY;
    options.env = {{"CONSOLE_SOUND", "off"}, {"CONSOLE_PRINTER", printer.string()}};
    options.working_dir = dir.path().string();
    testsupport::VtermSession s(options);

    ASSERT_TRUE(s.wait_for_text("closures")) << s.dump();
    s.type("u");
    ASSERT_TRUE(s.wait_for_text("Un mot masqué à intervalles réguliers.")) << s.dump();
    s.enter();
    ASSERT_TRUE(s.wait_for_text("Closures du document")) << s.dump();
    ASSERT_TRUE(s.wait_for_text("automatique")) << s.dump();
    s.type("a");
    ASSERT_TRUE(s.wait_for_row(23, "Closure  tous les 5  mots de plus de 5 lettres.")) << s.dump();
    s.type("x");
    ASSERT_TRUE(s.wait_for_text("Ligne la plus longue")) << s.dump();
    s.enter();

    // The sixth long word is the first hidden one.
    ASSERT_TRUE(s.wait_for_row(5, kMargin + "Se trouva fort ■■■■■■■■■")) << s.dump();
    s.settle();
    EXPECT_EQ(rtrim(s.row(25)), kMargin + "Taper le mot ou valider directement !");
    s.type("dépourvue").enter();
    ASSERT_TRUE(s.wait_for_row(10, kMargin + "Chez la fourmi sa ■■■■■■■,")) << s.dump();
    EXPECT_EQ(rtrim(s.row(5)), kMargin + "Se trouva fort dépourvue");
    EXPECT_EQ(s.fg_codes(5).substr(34, 9), "EEEEEEEEE");
    s.enter();  // voisine, given up
    ASSERT_TRUE(s.wait_for_row(13, kMargin + "Jusqu'à la saison ■■■■■■■■.")) << s.dump();
    s.enter();  // nouvelle
    ASSERT_TRUE(s.wait_for_row(17, kMargin + "La fourmi n'est pas ■■■■■■■■")) << s.dump();
    s.enter();  // prêteuse
    ASSERT_TRUE(s.wait_for_row(22, kMargin + "Je ■■■■■■■■,")) << s.dump();
    s.enter();  // chantais
    ASSERT_TRUE(s.wait_for_row(25, kMargin + "BARRE = SUITE  I  F  ESC = MENU")) << s.dump();
    EXPECT_EQ(s.fg_codes(10).substr(37, 7), "BBBBBBB");
    EXPECT_EQ(rtrim(s.row(22)), kMargin + "Je ■■■■■■■■, ne vous déplaise.");

    s.type("i");
    // A printer file holds the page as UTF-8 text with line feeds.
    std::string expected = "\nExtrait de LISORAMA (demo) MERU Kesi\n\n";
    expected += "Fichier  ■■■■■■  ■ closures (masquage de mots) 5 / 5)\n\n";
    const std::vector<std::string> rows = {
        "La cigale et la fourmi.",
        "",
        "La cigale ayant chanté",
        "Tout l'été,",
        "Se trouva fort ■■■■■■■■■",
        "Quand la bise fut venue.",
        "Pas un seul petit morceau",
        "De mouche ou de vermisseau.",
        "Elle alla crier famine",
        "Chez la fourmi sa ■■■■■■■,",
        "La priant de lui prêter",
        "Quelque grain pour subsister",
        "Jusqu'à la saison ■■■■■■■■.",
        "« Je vous paierai, lui dit-elle,",
        "Avant l'oût, foi d'animal,",
        "Intérêt et principal. »",
        "La fourmi n'est pas ■■■■■■■■ :",
        "C'est là son moindre défaut.",
        "« Que faisiez-vous au temps chaud ?",
        "Dit-elle à cette emprunteuse.",
        "- Nuit et jour à tout venant",
        "Je ■■■■■■■■, ne vous déplaise.",
        "- Vous chantiez ? J'en suis fort aise :",
        "",  // the 24th line's row, opened but not yet filled
    };
    for (const std::string& r : rows) expected += r + "\n";
    expected += "\n";
    EXPECT_TRUE(s.wait_until([&] { return read_bytes(printer).size() >= expected.size(); }))
        << read_bytes(printer).size();
    EXPECT_EQ(read_bytes(printer), expected);

    // Out through the option screen and the menu.
    s.escape();
    ASSERT_TRUE(s.wait_for_text("automatique")) << s.dump();
    s.escape();
    ASSERT_TRUE(s.wait_for_text("closures")) << s.dump();
    s.settle();
    lisorama_e2e::leave_from_the_menu(s);
}

}  // namespace
