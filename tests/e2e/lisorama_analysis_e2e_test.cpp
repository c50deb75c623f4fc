// lisorama in a real terminal: the description chosen from the menu, its
// figures read off the screen, the page saved to an excerpt file, then the
// notable words reached from the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/lisorama_e2e_steps.h"
#include "tests/support/test_files.h"
#include "tests/support/vterm_session.h"

namespace {

using testsupport::rtrim;

TEST(LisoramaAnalysisEndToEnd, DescriptionFiguresSavedToAnExcerptFile) {
    const testsupport::TempDir dir("lisorama_analysis_e2e");

    testsupport::SessionOptions options;
    options.binary = LISORAMA_BINARY;
    options.env = {{"CONSOLE_SOUND", "off"}};
    options.working_dir = dir.path().string();
    testsupport::VtermSession s(options);

    ASSERT_TRUE(s.wait_for_text("description")) << s.dump();
    s.type("d");
    ASSERT_TRUE(s.wait_for_text("Décompte des mots et des phrases")) << s.dump();
    s.enter();
    ASSERT_TRUE(s.wait_for_text("FIN du FICHIER")) << s.dump();
    s.settle();
    EXPECT_EQ(rtrim(s.row(3)), "VOICI LA DESCRIPTION DU DOCUMENT   ■■■■■■  (de 25 lignes)");
    EXPECT_EQ(rtrim(s.row(7)), "         13   PHRASES");
    EXPECT_EQ(rtrim(s.row(9)), "         114  MOTS, DONT  85   MOTS DIFFÉRENTS,");
    EXPECT_EQ(s.fg_codes(9).substr(8, 5), "BBBBB");
    EXPECT_EQ(rtrim(s.row(11)), "         ET 69   HAPAX (utilisés une seule fois)");
    EXPECT_EQ(rtrim(s.row(13)), "         longueur moyenne des mots différents : 4");
    EXPECT_EQ(rtrim(s.row(15)), "         longueur moyenne de tous les mots :    4");
    EXPECT_EQ(rtrim(s.row(17)), "         moyenne du nombre de mots par phrase : 8");
    EXPECT_EQ(rtrim(s.row(20)), "         RICHESSE du vocabulaire :  14   (maximum 20 !)");
    EXPECT_EQ(rtrim(s.row(25)), "                   FIN du FICHIER   I  F  ESC = MENU");

    s.type("f");
    ASSERT_TRUE(s.wait_for_text("Nom du fichier (cumul si même nom) :")) << s.dump();
    // A name with accents, typed as the reader types it: the file's name on
    // disk is UTF-8, and so is its text, with LF line ends.
    s.type("extrait-élève.txt").enter();
    ASSERT_TRUE(s.wait_until([&] {
        return s.row(23).find("Nom du fichier") == std::string::npos &&
               s.row(25).find("FIN du FICHIER") != std::string::npos;
    })) << s.dump();

    ASSERT_TRUE(std::filesystem::exists(dir.path() / "extrait-élève.txt"));
    const std::string bytes = testsupport::read_bytes(dir.path() / "extrait-élève.txt");
    const std::string expected =
        "\nExtrait de LISORAMA (demo) MERU Kesi\n"
        "\nFichier  ■■■■■■\n\n"
        "\n\n"
        "VOICI LA DESCRIPTION DU DOCUMENT   ■■■■■■  (de  25 lignes)\n\n"
        "CE DOCUMENT CONTIENT :\n\n"
        "           13  PHRASES\n\n"
        "           114  MOTS, DONT   85  MOTS DIFFÉRENTS,\n\n"
        "           ET  69  HAPAX (utilisés une seule fois)\n\n"
        "           longueur moyenne des mots différents : 4\n\n"
        "           longueur moyenne de tous les mots :  4\n\n"
        "           moyenne du nombre de mots par phrase :  8\n\n\n"
        "           RICHESSE du vocabulaire :  14   (maximum  20 !)\n\n\n\n";
    EXPECT_EQ(bytes, expected);

    // Back in the menu the notable words are open; their first screen waits
    // on its footer.
    s.escape();
    ASSERT_TRUE(s.wait_for_text("remarquables")) << s.dump();
    s.settle();
    s.type("q");
    ASSERT_TRUE(s.wait_for_text("Les mots remarquables du document")) << s.dump();
    s.enter();
    ASSERT_TRUE(s.wait_for_text("BARRE = SUITE")) << s.dump();
    s.settle();
    EXPECT_EQ(rtrim(s.row(8)), "fourmi");
    EXPECT_EQ(s.fg_codes(8).substr(0, 6), "333333");
    EXPECT_EQ(rtrim(s.row(20)), "Record toutes carégories :  la    8");
    s.escape();
    ASSERT_TRUE(s.wait_for_text("remarquables")) << s.dump();
    s.settle();
    lisorama_e2e::leave_from_the_menu(s, " ");
}

}  // namespace
