// The description driven through the scripted screen: the scan on small
// documents, then the built-in fable's figures and colours, the result page
// as saved, and a later visit.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/analysis/description_stats.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"
#include "lisorama_test_support.h"

namespace {

using lisorama_test::at_margin;
using lisorama_test::blank;
using lisorama_test::fable;
using lisorama_test::read_bytes;
using lisorama_test::screen_row;
using lisorama_test::TempDir;

const std::string kEndFooter = at_margin("FIN du FICHIER   I  F  ESC = MENU");

class DescriptionTest : public lisorama_test::LisoramaSessionTest {
  protected:
    // The word table, entries 1 to distinct_count, in UTF-8.
    std::vector<std::pair<std::string, int>> table() const {
        std::vector<std::pair<std::string, int>> entries;
        for (int i = 1; i <= lisorama::description_stats(run).distinct_count; ++i) {
            entries.emplace_back(
                con::utf8_from_cp437(run.doc.word_list[static_cast<std::size_t>(i)]),
                run.doc.word_counts[static_cast<std::size_t>(i)]);
        }
        return entries;
    }
};

using Table = std::vector<std::pair<std::string, int>>;

struct ScanCase {
    std::vector<std::string> lines;
    Table words;
    int sentences;
};

class DescriptionScanTest : public DescriptionTest,
                            public ::testing::WithParamInterface<ScanCase> {};

TEST_P(DescriptionScanTest, SplitsWordsAndSentencesAndMergesVariants) {
    const ScanCase& c = GetParam();
    use_document(c.lines);
    play(lisorama::run_description);
    int total = 0;
    for (const auto& entry : c.words) total += entry.second;
    EXPECT_EQ(table(), c.words);
    EXPECT_EQ(lisorama::description_stats(run).sentence_count, c.sentences);
    EXPECT_EQ(lisorama::description_stats(run).word_count, total);
    EXPECT_TRUE(lisorama::description_stats(run).scanned);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DescriptionScanTest,
    ::testing::Values(
        ScanCase{{"M.Dupont arrive."}, {{"m", 1}, {"dupont", 1}, {"arrive", 1}}, 1},
        ScanCase{{"Il a 3.5 ans."}, {{"il", 1}, {"a", 1}, {"ans", 1}}, 1},
        ScanCase{{"Oui. Il a 3.5 ans."}, {{"oui", 1}, {"il", 1}, {"a", 1}, {"ans", 1}}, 3},
        ScanCase{{"Quoi ?! Non..."}, {{"quoi", 1}, {"non", 1}}, 2},
        ScanCase{{"l'été"}, {{"l", 1}, {"été", 1}}, 0},
        ScanCase{{"dit-elle"}, {{"dit", 1}, {"elle", 1}}, 0}, ScanCase{{"Été"}, {{"té", 1}}, 0},
        ScanCase{{"   Ah  oh   "}, {{"ah", 1}, {"oh", 1}}, 0},
        ScanCase{{"« Oui », dit-il ; non !"}, {{"oui", 1}, {"dit", 1}, {"il", 1}, {"non", 1}}, 2},
        // A hyphen at the end of a line does not join the two halves.
        ScanCase{
            {"Il est sous-", "", "marin."}, {{"il", 1}, {"est", 1}, {"sous", 1}, {"marin", 1}}, 1},
        // Variants one letter longer or shorter, ending in s or e, count as
        // the earlier entry, but never as entry 1 and never for a new word
        // shorter than 3 letters.
        ScanCase{{"un le les"}, {{"un", 1}, {"le", 2}}, 0},
        ScanCase{{"un les le"}, {{"un", 1}, {"les", 1}, {"le", 1}}, 0},
        ScanCase{{"la las"}, {{"la", 1}, {"las", 1}}, 0},
        ScanCase{{"un voisines voisine"}, {{"un", 1}, {"voisine", 2}}, 0},
        ScanCase{{"un elle elles ELLE"}, {{"un", 1}, {"elle", 3}}, 0},
        ScanCase{{"un des de"}, {{"un", 1}, {"des", 1}, {"de", 1}}, 0},
        ScanCase{{"un mots mot mots"}, {{"un", 1}, {"mot", 3}}, 0},
        ScanCase{{"un mon mont"}, {{"un", 1}, {"mon", 1}, {"mont", 1}}, 0},
        // Each condition of the merge on its own: the length differs by one
        // exactly, the longer ends in s or e, the shorter is its beginning,
        // and an entry longer than the new word takes the new word's form.
        ScanCase{{"un mot motss"}, {{"un", 1}, {"mot", 1}, {"motss", 1}}, 0},
        ScanCase{{"un mot mote"}, {{"un", 1}, {"mot", 2}}, 0},
        ScanCase{{"un mot motx"}, {{"un", 1}, {"mot", 1}, {"motx", 1}}, 0},
        ScanCase{{"un mot mats"}, {{"un", 1}, {"mot", 1}, {"mats", 1}}, 0},
        ScanCase{{"un porte port"}, {{"un", 1}, {"port", 2}}, 0},
        ScanCase{{"un chat cha"}, {{"un", 1}, {"chat", 1}, {"cha", 1}}, 0},
        ScanCase{{"un dames dame"}, {{"un", 1}, {"dame", 2}}, 0},
        ScanCase{{"un mo mos"}, {{"un", 1}, {"mo", 2}}, 0},
        // Entry 1 is neither counted for a variant nor shortened by one.
        ScanCase{{"voisines voisine"}, {{"voisines", 1}, {"voisine", 1}}, 0},
        // The first entry that fits takes the word; later ones are not looked at.
        ScanCase{{"un mot motes mote"}, {{"un", 1}, {"mot", 2}, {"motes", 1}}, 0}));

TEST_F(DescriptionTest, WithoutSentenceEndTheWordsPerSentenceShowZero) {
    // Words but no sentence end: the figure whose divisor is zero shows 0.
    use_document({"l'été"});
    play(lisorama::run_description);
    EXPECT_EQ(page_row_text(17), "           moyenne du nombre de mots par phrase :  0");
    EXPECT_EQ(row(17), screen_row(10, "moyenne du nombre de mots par phrase : 0"));
    EXPECT_EQ(row(15), screen_row(10, "longueur moyenne de tous les mots :    2"));
    EXPECT_EQ(page_row_text(20), "           RICHESSE du vocabulaire :  20   (maximum  20 !)");
}

TEST_F(DescriptionTest, WithoutWordsEveryAverageShowsZero) {
    use_document({"", "  ", "« - »"});
    play(lisorama::run_description);
    EXPECT_EQ(page_row_text(9), "           0  MOTS, DONT   0  MOTS DIFFÉRENTS,");
    EXPECT_EQ(page_row_text(13), "           longueur moyenne des mots différents : 0");
    EXPECT_EQ(page_row_text(15), "           longueur moyenne de tous les mots :  0");
    EXPECT_EQ(page_row_text(17), "           moyenne du nombre de mots par phrase :  0");
    EXPECT_EQ(page_row_text(20), "           RICHESSE du vocabulaire :  0   (maximum  20 !)");
    EXPECT_EQ(row(20), screen_row(10, "RICHESSE du vocabulaire :  0   (maximum 20 !)"));
    EXPECT_EQ(row(13), screen_row(10, "longueur moyenne des mots différents : 0"));
    EXPECT_EQ(row(15), screen_row(10, "longueur moyenne de tous les mots :    0"));
    EXPECT_EQ(row(17), screen_row(10, "moyenne du nombre de mots par phrase : 0"));
}

TEST_F(DescriptionTest, TwiceEachWordGivesRichnessTen) {
    use_document({"chat chien lapin", "chat chien lapin."});
    play(lisorama::run_description);
    EXPECT_EQ(lisorama::description_stats(run).richness, 10);
    EXPECT_EQ(lisorama::description_stats(run).hapax_count, 0);
}

TEST_F(DescriptionTest, FullWordTableStopsGrowing) {
    // 29 lines of 8 different words each: more words than the table holds.
    std::vector<std::string> lines;
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    int n = 0;
    for (int line = 1; line <= 29; ++line) {
        std::string text;
        for (int w = 0; w < 8; ++w) {
            ++n;
            text += std::string(1, letters[static_cast<std::size_t>(n % 26)]) +
                    letters[static_cast<std::size_t>((n / 26) % 26)] + "zz ";
        }
        lines.push_back(text);
    }
    use_document(lines);
    play(lisorama::run_description);
    EXPECT_EQ(lisorama::description_stats(run).word_count, 232);
    EXPECT_EQ(lisorama::description_stats(run).distinct_count, 210);
    EXPECT_EQ(lisorama::description_stats(run).richness, 18);
}

TEST_F(DescriptionTest, FableFiguresOnTheScreenAndInThePage) {
    play(lisorama::run_description);
    EXPECT_EQ(row(3), screen_row(1, "VOICI LA DESCRIPTION DU DOCUMENT   ■■■■■■  (de 25 lignes)"));
    EXPECT_EQ(fg(3, 1, 58),
              std::string(35, 'E') + std::string(6, 'B') + std::string(16, 'F') + "7");
    EXPECT_EQ(row(5), screen_row(5, "CE DOCUMENT CONTIENT :"));
    EXPECT_EQ(row(7), screen_row(10, "13   PHRASES"));
    EXPECT_EQ(fg(7, 9, 4), "CCCC");
    EXPECT_EQ(fg(7, 15, 7), "FFFFFFF");
    EXPECT_EQ(row(9), screen_row(10, "114  MOTS, DONT  85   MOTS DIFFÉRENTS,"));
    EXPECT_EQ(fg(9, 9, 5), "BBBBB");
    EXPECT_EQ(fg(9, 15, 10), "FFFFFFFFFF");
    EXPECT_EQ(fg(9, 26, 4), "DDDD");
    EXPECT_EQ(fg(9, 32, 16), std::string(16, 'F'));
    EXPECT_EQ(row(11), screen_row(10, "ET 69   HAPAX (utilisés une seule fois)"));
    EXPECT_EQ(fg(11, 10, 2) + fg(11, 12, 4) + fg(11, 16, 2), "FFEEEEFF");
    EXPECT_EQ(row(13), screen_row(10, "longueur moyenne des mots différents : 4"));
    EXPECT_EQ(fg(13, 10, 38), std::string(38, 'B'));
    EXPECT_EQ(fg(13, 49, 1), "E");
    EXPECT_EQ(row(15), screen_row(10, "longueur moyenne de tous les mots :    4"));
    EXPECT_EQ(fg(15, 10, 36), std::string(36, 'B'));
    EXPECT_EQ(fg(15, 49, 1), "A");
    EXPECT_EQ(row(17), screen_row(10, "moyenne du nombre de mots par phrase : 8"));
    EXPECT_EQ(fg(17, 10, 38), std::string(38, 'A'));
    EXPECT_EQ(fg(17, 49, 1), "C");
    EXPECT_EQ(row(20), screen_row(10, "RICHESSE du vocabulaire :  14   (maximum 20 !)"));
    EXPECT_EQ(fg(20, 10, 26) + fg(20, 36, 4) + fg(20, 40, 16),
              std::string(26, 'E') + "FFFF" + std::string(16, 'E'));
    EXPECT_EQ(row(25), kEndFooter);

    const lisorama::DescriptionStats& st = lisorama::description_stats(run);
    EXPECT_EQ(st.record_count, 8);
    EXPECT_EQ(table()[static_cast<std::size_t>(st.record_index) - 1].first, "la");

    const std::vector<std::string> page = {
        "",
        "",
        "VOICI LA DESCRIPTION DU DOCUMENT   ■■■■■■  (de  25 lignes)",
        "",
        "CE DOCUMENT CONTIENT :",
        "",
        "           13  PHRASES",
        "",
        "           114  MOTS, DONT   85  MOTS DIFFÉRENTS,",
        "",
        "           ET  69  HAPAX (utilisés une seule fois)",
        "",
        "           longueur moyenne des mots différents : 4",
        "",
        "           longueur moyenne de tous les mots :  4",
        "",
        "           moyenne du nombre de mots par phrase :  8",
        "",
        "",
        "           RICHESSE du vocabulaire :  14   (maximum  20 !)",
        "",
        "",
        "",
    };
    EXPECT_EQ(run.page.page_row, 23);
    for (int r = 1; r <= 23; ++r)
        EXPECT_EQ(page_row_text(r), page[static_cast<std::size_t>(r) - 1]) << r;
}

TEST_F(DescriptionTest, SavedPageAndSecondVisitWithoutRescan) {
    TempDir dir;
    const std::string path = dir.file("description.txt");
    platform.type("f").type(path).enter().escape();
    play(lisorama::run_description);
    const std::string bytes = read_bytes(path);
    // (saved as UTF-8 with LF line ends)
    const std::string expected_start =
        "\nExtrait de LISORAMA (demo) MERU Kesi\n\nFichier  ■■■■■■\n\n\n\n"
        "VOICI LA DESCRIPTION DU DOCUMENT   ■■■■■■  (de  25 lignes)\n\n"
        "CE DOCUMENT CONTIENT :\n\n           13  PHRASES\n\n";
    EXPECT_EQ(bytes.substr(0, expected_start.size()), expected_start);
    EXPECT_NE(bytes.find("RICHESSE du vocabulaire :  14   (maximum  20 !)\n\n\n\n"),
              std::string::npos);
    EXPECT_EQ(bytes.size() - bytes.rfind("(maximum  20 !)"), 15u + 4u);

    // The second visit shows the stored figures: a changed table is not
    // scanned again.
    const auto entries = table();
    run.doc.doc_lines[3] = con::cp437("Des mots en plus, pour voir.");
    run.page.back_to_menu = false;
    run.cursor.end_of_document = false;
    play(lisorama::run_description);
    EXPECT_EQ(table(), entries);
    EXPECT_EQ(row(3), screen_row(1, "VOICI LA DESCRIPTION DU DOCUMENT   ■■■■■■  (de  25 lignes)"));
    EXPECT_EQ(row(9), screen_row(12, "114  MOTS, DONT   85  MOTS DIFFÉRENTS,"));
    EXPECT_EQ(row(20), screen_row(12, "RICHESSE du vocabulaire :  14   (maximum  20 !)"));
    EXPECT_EQ(row(25), kEndFooter);
}

TEST_F(DescriptionTest, SaveAfterFortyColumnsClearsTheWholeRowOfTheFileName) {
    // 40 columns chosen in the recitation (line by line, left at once);
    // the description keeps 80 columns, its footer stays at the margin of
    // 40 columns, and a long file name typed on row 23 is wiped off the
    // whole row once saved.
    TempDir dir;
    const std::string path = dir.file("une-description-au-nom-assez-long.txt");
    ASSERT_GT(path.size(), 40u - 37u);
    platform.type("x").type("r").enter().type("l").type("g").escape().escape();
    platform.type("d").enter().type("f").type(path).enter();
    play(lisorama::main_menu);
    EXPECT_TRUE(run.display.forty_columns);
    EXPECT_EQ(console.screen().width, 80);
    EXPECT_EQ(row(20), screen_row(10, "RICHESSE du vocabulaire :  14   (maximum 20 !)"));
    EXPECT_EQ(row(23), blank());
    EXPECT_EQ(row(24), blank());
    EXPECT_EQ(row(25), screen_row(1, "FIN du FICHIER   I  F  ESC = MENU"));
    EXPECT_EQ(fg(25, 1, 33), std::string(16, 'E') + std::string(17, 'F'));
    EXPECT_NE(read_bytes(path).find("           13  PHRASES\n"), std::string::npos);
}

}  // namespace
