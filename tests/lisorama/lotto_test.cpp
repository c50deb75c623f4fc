// The masked lotto through the scripted screen: words already met are
// masked and typed back in place; the page kept for printing and saving
// holds the masks.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"
#include "lisorama_test_support.h"

namespace {

using lisorama_test::at_margin;
using lisorama_test::blank;
using lisorama_test::LisoramaSessionTest;
using lisorama_test::read_bytes;
using lisorama_test::TempDir;

// Each test queues keys or sets an idle hook before play(run_lotto), because play returns only
// when the activity ends or is left waiting for a key. The checks then compare the screen rows
// with the page rows, which can differ: a word typed back shows on screen but stays masked on the
// page.
class LottoTest : public lisorama_test::LisoramaSessionTest {
  protected:
    void SetUp() override {
        LisoramaSessionTest::SetUp();
        // These tests enter run_lotto directly, so nothing else puts this value in place.
        run.page.type_word = con::cp437("mot");  // as the menu sets it
    }
};

TEST_F(LottoTest, WordsAlreadyMetAreMaskedAndTypedBack) {
    // The width notice, then: "La" and "cigale" of line 3 passed with Enter,
    // "la" of line 6 typed back, on line 10 a wrong "la" and then Enter,
    // and Enter for "fourmi".
    platform.enter().enter().enter().type("la").enter().type("le").enter().enter().enter();
    play(lisorama::run_lotto);
    EXPECT_EQ(row(1), at_margin("La cigale et la fourmi."));
    EXPECT_EQ(row(2), blank());
    EXPECT_EQ(row(3), at_margin("■■ ■■■■■■ ayant chanté"));
    // Text starts at column 20, so the ten colours cover two masks, a space, six masks and a
    // space: passed words stay light cyan (B) among light grey (7).
    EXPECT_EQ(fg(3, 20, 10), "BB7BBBBBB7");
    EXPECT_EQ(row(4), at_margin("Tout l'été,"));
    EXPECT_EQ(row(6), at_margin("Quand la bise fut venue."));
    // "Quand " takes columns 20 to 25, so the two yellow cells (E) are the "la" typed back.
    EXPECT_EQ(fg(6, 20, 9), "777777EE7");
    EXPECT_EQ(row(8), at_margin("De mouche ou de vermisseau."));
    EXPECT_EQ(row(10), at_margin("Chez ■■ ■■■■■■ sa voisine,"));
    EXPECT_EQ(fg(10, 25, 2), "BB");
    EXPECT_EQ(row(25), at_margin("Taper le mot ou valider directement !"));
    EXPECT_EQ(fg(25, 20, 5), "EEEEE");

    EXPECT_EQ(page_row_text(1), "La cigale et la fourmi.");
    EXPECT_EQ(page_row_text(2), "");
    EXPECT_EQ(page_row_text(3), "■■ ■■■■■■ ayant chanté");
    // Row 6 of the screen reads "la", but the page keeps the mask even for a word found.
    EXPECT_EQ(page_row_text(6), "Quand ■■ bise fut venue.");
    EXPECT_EQ(run.page.excerpt_title, con::cp437(" ■ Loto masqué (mots déjà cités)."));
}

TEST_F(LottoTest, SavedPageIsAnExerciseSheet) {
    TempDir dir;
    const std::string path = dir.file("lotto.txt");
    bool saved = false;
    platform.enter();
    // Every masked word is passed with Enter; at the first page footer the
    // page is saved, then the reader leaves.
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        // The hook tells the footer from a word prompt by row 25. The footer comes up again after
        // saving, so the flag makes the second pass leave instead of saving again.
        if (row(25).find("BARRE = SUITE") != std::string::npos) {
            if (saved) {
                p.escape();
            } else {
                saved = true;
                p.type("F").type(path).enter();
            }
        } else {
            p.enter();
        }
        return true;
    });
    play(lisorama::run_lotto);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(visit_counted());
    EXPECT_EQ(row(25), at_margin("BARRE = SUITE  I  F  ESC = MENU"));

    const std::string bytes = read_bytes(path);
    const std::string expected =
        "\nExtrait de LISORAMA (demo) MERU Kesi\n"
        "\nFichier  ■■■■■■ ■ Loto masqué (mots déjà cités).\n\n"
        "La cigale et la fourmi.\n"
        "\n"
        "■■ ■■■■■■ ayant chanté\n"
        "Tout l'été,\n"
        "Se trouva fort dépourvue\n"
        "Quand ■■ bise fut venue.\n"
        "Pas un seul petit morceau\n"
        "De mouche ou de vermisseau.\n"
        "Elle alla crier famine\n"
        "Chez ■■ ■■■■■■ sa voisine,\n"
        "■■ priant ■■ lui prêter\n"
        "Quelque grain pour subsister\n"
        "Jusqu'à ■■ saison nouvelle.\n"
        "« Je vous paierai, ■■■ dit-elle,\n"
        "Avant ■'oût, foi d'animal,\n"
        "Intérêt ■■ principal. »\n"
        "■■ ■■■■■■ n'est pas prêteuse :\n"
        "C'■■■ là son moindre défaut.\n"
        "■ Que faisiez-■■■■ au temps chaud ?\n"
        "Dit-■■■■ ■ cette emprunteuse.\n"
        "- Nuit ■■ jour ■ tout venant\n"
        "■■ chantais, ne ■■■■ déplaise.\n"
        "- Vous chantiez ? J'en suis ■■■■ aise :\n"
        "\n";
    EXPECT_EQ(bytes, expected);
}

TEST_F(LottoTest, NextPageGoesOnInRowOne) {
    platform.enter();
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        // Returning false stops the run while it waits at the last footer, leaving the second page
        // in place for the checks.
        if (row(25).find("FIN du FICHIER") != std::string::npos) return false;
        if (row(25).find("BARRE = SUITE") != std::string::npos) {
            p.space();
        } else {
            p.enter();
        }
        return true;
    });
    play(lisorama::run_lotto);
    EXPECT_EQ(row(1), at_margin("Eh bien, dansez maintenant ! ■"));
    // 29 characters come before the final mask, which puts it at column 20 + 29 = 49.
    EXPECT_EQ(fg(1, 49, 1), "B");
    EXPECT_EQ(row(2), blank());
    EXPECT_EQ(row(25), at_margin("FIN du FICHIER   I  F  ESC = MENU"));
    EXPECT_EQ(page_row_text(1), "Eh bien, dansez maintenant ! ■");
    EXPECT_EQ(page_row_text(2), "");
    EXPECT_EQ(run.page.page_row, 2);
}

TEST_F(LottoTest, EscapeAtTheFirstFooterLeaves) {
    // Clearing the lines without changing the size removes the fable and keeps every index valid.
    run.doc.doc_lines.assign(run.doc.doc_lines.size(), "");
    for (int i = 1; i <= 26; ++i)
        run.doc.doc_lines[static_cast<std::size_t>(i)] =
            "m" + std::to_string(i) + ", x" + std::to_string(i);
    run.doc.last_line = 27;
    platform.enter().escape();
    play(lisorama::run_lotto);
    EXPECT_TRUE(visit_counted());
    EXPECT_EQ(row(23), at_margin("m23, x23"));
    EXPECT_EQ(row(24), blank());
    EXPECT_EQ(row(25), at_margin("BARRE = SUITE  I  F  ESC = MENU"));
}

}  // namespace
