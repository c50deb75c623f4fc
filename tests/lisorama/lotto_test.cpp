// The masked lotto through the scripted screen: words already met are
// masked and typed back in place; the page kept for printing and saving
// holds the masks.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "lisorama/activities.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run.h"

namespace {

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

struct LottoSession {
    con::HeadlessPlatform platform;
    con::Console console{platform};
    lisorama::Run run{console};

    LottoSession() {
        lisorama::start_up(run);
        run.page.type_word = con::cp437("mot");  // as the menu sets it
    }

    void play() {
        try {
            lisorama::run_lotto(run);
        } catch (const con::ScriptEnded&) {
        }
    }
    std::string row(int r) const { return rtrim(console.screen().text(r)); }
    std::string fg(int r) const { return console.screen().fg_codes(r); }
    std::string page_row(int r) const {
        return rtrim(con::utf8_from_cp437(run.page.page_buffer[static_cast<std::size_t>(r)]));
    }
};

const std::string kMargin(19, ' ');

TEST(Lotto, WordsAlreadyMetAreMaskedAndTypedBack) {
    LottoSession s;
    // The width notice, then: "La" and "cigale" of line 3 passed with Enter,
    // "la" of line 6 typed back, on line 10 a wrong "la" and then Enter,
    // and Enter for "fourmi".
    s.platform.enter().enter().enter().type("la").enter().type("le").enter().enter().enter();
    s.play();
    EXPECT_EQ(s.row(1), kMargin + "La cigale et la fourmi.");
    EXPECT_EQ(s.row(2), "");
    EXPECT_EQ(s.row(3), kMargin + "■■ ■■■■■■ ayant chanté");
    EXPECT_EQ(s.fg(3).substr(19, 10), "BB7BBBBBB7");
    EXPECT_EQ(s.row(4), kMargin + "Tout l'été,");
    EXPECT_EQ(s.row(6), kMargin + "Quand la bise fut venue.");
    EXPECT_EQ(s.fg(6).substr(19, 9), "777777EE7");
    EXPECT_EQ(s.row(8), kMargin + "De mouche ou de vermisseau.");
    EXPECT_EQ(s.row(10), kMargin + "Chez ■■ ■■■■■■ sa voisine,");
    EXPECT_EQ(s.fg(10).substr(24, 2), "BB");
    EXPECT_EQ(s.row(25), kMargin + "Taper le mot ou valider directement !");
    EXPECT_EQ(s.fg(25).substr(19, 5), "EEEEE");

    EXPECT_EQ(s.page_row(1), "La cigale et la fourmi.");
    EXPECT_EQ(s.page_row(2), "");
    EXPECT_EQ(s.page_row(3), "■■ ■■■■■■ ayant chanté");
    EXPECT_EQ(s.page_row(6), "Quand ■■ bise fut venue.");
    EXPECT_EQ(s.run.page.excerpt_title, con::cp437(" ■ Loto masqué (mots déjà cités)."));
}

TEST(Lotto, SavedPageIsAnExerciseSheet) {
    LottoSession s;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lisorama_analysis_tests_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "lotto.txt";
    std::filesystem::remove(path);
    bool saved = false;
    s.platform.enter();
    // Every masked word is passed with Enter; at the first page footer the
    // page is saved, then the reader leaves.
    s.platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        if (s.row(25).find("BARRE = SUITE") != std::string::npos) {
            if (saved) {
                p.escape();
            } else {
                saved = true;
                p.type("F").type(path.string()).enter();
            }
        } else {
            p.enter();
        }
        return true;
    });
    s.play();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(s.run.menu.items[9].visited);
    EXPECT_EQ(s.row(25), kMargin + "BARRE = SUITE  I  F  ESC = MENU");

    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string expected = con::cp437(
        "\r\nExtrait de LISORAMA (demo) MERU Kesi\r\n"
        "\r\nFichier  ■■■■■■ ■ Loto masqué (mots déjà cités).\r\n\r\n"
        "La cigale et la fourmi.\r\n"
        "\r\n"
        "■■ ■■■■■■ ayant chanté\r\n"
        "Tout l'été,\r\n"
        "Se trouva fort dépourvue\r\n"
        "Quand ■■ bise fut venue.\r\n"
        "Pas un seul petit morceau\r\n"
        "De mouche ou de vermisseau.\r\n"
        "Elle alla crier famine\r\n"
        "Chez ■■ ■■■■■■ sa voisine,\r\n"
        "■■ priant ■■ lui prêter\r\n"
        "Quelque grain pour subsister\r\n"
        "Jusqu'à ■■ saison nouvelle.\r\n"
        "« Je vous paierai, ■■■ dit-elle,\r\n"
        "Avant ■'oût, foi d'animal,\r\n"
        "Intérêt ■■ principal. »\r\n"
        "■■ ■■■■■■ n'est pas prêteuse :\r\n"
        "C'■■■ là son moindre défaut.\r\n"
        "■ Que faisiez-■■■■ au temps chaud ?\r\n"
        "Dit-■■■■ ■ cette emprunteuse.\r\n"
        "- Nuit ■■ jour ■ tout venant\r\n"
        "■■ chantais, ne ■■■■ déplaise.\r\n"
        "- Vous chantiez ? J'en suis ■■■■ aise :\r\n"
        "\r\n");
    EXPECT_EQ(bytes, expected);
}

TEST(Lotto, NextPageGoesOnInRowOne) {
    LottoSession s;
    s.platform.enter();
    s.platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        if (s.row(25).find("FIN du FICHIER") != std::string::npos) return false;
        if (s.row(25).find("BARRE = SUITE") != std::string::npos) {
            p.space();
        } else {
            p.enter();
        }
        return true;
    });
    s.play();
    EXPECT_EQ(s.row(1), kMargin + "Eh bien, dansez maintenant ! ■");
    EXPECT_EQ(s.fg(1).substr(48, 1), "B");
    EXPECT_EQ(s.row(2), "");
    EXPECT_EQ(s.row(25), kMargin + "FIN du FICHIER   I  F  ESC = MENU");
    EXPECT_EQ(s.page_row(1), "Eh bien, dansez maintenant ! ■");
    EXPECT_EQ(s.page_row(2), "");
    EXPECT_EQ(s.run.page.page_row, 2);
}

TEST(Lotto, EscapeAtTheFirstFooterLeaves) {
    LottoSession s;
    s.run.doc.doc_lines.fill("");
    for (int i = 1; i <= 26; ++i)
        s.run.doc.doc_lines[static_cast<std::size_t>(i)] =
            "m" + std::to_string(i) + ", x" + std::to_string(i);
    s.run.doc.line_count = 27;
    s.platform.enter().escape();
    s.play();
    EXPECT_TRUE(s.run.menu.items[9].visited);
    EXPECT_EQ(s.row(23), kMargin + "m23, x23");
    EXPECT_EQ(s.row(24), "");
    EXPECT_EQ(s.row(25), kMargin + "BARRE = SUITE  I  F  ESC = MENU");
}

}  // namespace
