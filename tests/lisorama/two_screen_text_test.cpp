// A text of two screens, written for the test: the description's figures
// against figures worked out by hand, the frequency list's second page, the
// silhouette's second page, centred from the longest line.
#include <string>
#include <vector>

#include "lisorama/activities.h"
#include "lisorama/analysis/description_stats.h"
#include "lisorama/display/silhouette_state.h"
#include "lisorama/frame/document_file.h"
#include "tests/lisorama/lisorama_test_support.h"

namespace {

using lisorama_test::LisoramaSessionTest;

// 30 two-letter words, each three times: 45 lines of two words, every line
// one sentence ("ba be." "bi bo." ...), the words in the same order twice
// more.
std::vector<std::string> two_screen_text() {
    std::vector<std::string> words;
    for (char c : std::string("bcdfghjklm"))
        for (char v : std::string("aei")) words.push_back(std::string(1, c) + v);
    std::vector<std::string> lines;
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < words.size(); i += 2)
            lines.push_back(words[i] + " " + words[i + 1] + ".");
    return lines;
}

class TwoScreenText : public LisoramaSessionTest {
  protected:
    void SetUp() override {
        LisoramaSessionTest::SetUp();
        lisorama::OpenedDocument doc;
        doc.lines = two_screen_text();
        doc.name = "deux.txt";
        lisorama::open_document(run, doc);
    }
};

TEST_F(TwoScreenText, DescriptionFiguresAsWorkedOutByHand) {
    platform.enter();  // the width notice
    play(lisorama::run_description);
    const lisorama::DescriptionStats& st = lisorama::description_stats(run);
    EXPECT_EQ(run.doc.last_line, 46);
    EXPECT_EQ(st.sentence_count, 45);  // one a line
    EXPECT_EQ(st.word_count, 90);      // two a line
    EXPECT_EQ(st.distinct_count, 30);  // two-letter words never merge
    EXPECT_EQ(st.hapax_count, 0);
    EXPECT_EQ(st.richness, 6);      // 30 / (90 / 20) = 6.67
    EXPECT_EQ(st.record_index, 1);  // "ba", met three times, the earliest
    EXPECT_EQ(st.record_count, 3);  // its count when the third round's "be" passed it
    EXPECT_EQ(row(3), lisorama_test::screen_row(
                          1, "VOICI LA DESCRIPTION DU DOCUMENT   deux.txt  (de 45 lignes)"));
}

TEST_F(TwoScreenText, TheFrequencyListHasASecondPage) {
    platform.enter();
    play(lisorama::run_description);
    // No notable word (none has more than the average 2 letters): the first
    // screen holds the headings and the record, and stays until Space; then
    // the list, 21 words on its first page, the 9 others (ka to mi) on the second.
    on_each_wait(
        {[](con::HeadlessPlatform& p) { p.space(); }, [](con::HeadlessPlatform& p) { p.space(); }});
    play(lisorama::run_notable_words);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].row(16),
              lisorama_test::screen_row(1, "Record toutes carégories :  ba    3"));
    EXPECT_EQ(shots[0].row(25), lisorama_test::screen_row(37, "BARRE = SUITE  I  F  ESC = MENU"));
    EXPECT_EQ(shots[1].row(1),
              lisorama_test::screen_row(
                  1, "LISTES DES MOTS LES PLUS FRÉQUENTS (jusqu'à 3 occurrences) :"));
    EXPECT_EQ(shots[1].row(3), lisorama_test::screen_row(1, "          ba                  3"));
    EXPECT_EQ(shots[1].row(23), lisorama_test::screen_row(1, "          ji                  3"));
    EXPECT_EQ(shots[1].row(25), lisorama_test::screen_row(37, "BARRE = SUITE  I  F  ESC = MENU"));
    EXPECT_EQ(shots[2].row(1), lisorama_test::screen_row(1, "          ka                  3"));
    EXPECT_EQ(shots[2].row(9), lisorama_test::screen_row(1, "          mi                  3"));
    EXPECT_EQ(shots[2].row(25), lisorama_test::screen_row(37, "FIN du FICHIER   I  F  ESC = MENU"));
}

TEST_F(TwoScreenText, TheSilhouetteHasASecondPageCentredFromTheLongestLine) {
    std::vector<std::string> lines = two_screen_text();
    lines[0] = std::string(78, 'x');  // the longest line: 78 characters, 234 pixels
    lisorama::OpenedDocument doc;
    doc.lines = lines;
    doc.name = "deux.txt";
    lisorama::open_document(run, doc);
    on_each_wait({[](con::HeadlessPlatform& p) { p.space(); }});
    play(lisorama::run_silhouette);
    ASSERT_EQ(shots.size(), 2u);
    // 320 - 234 = 86: the text starts 43 pixels from the left edge.
    EXPECT_EQ(lisorama::silhouette_state(run).left_edge, 43);
    // The second page starts with line 36 ("ha hi." of the second round).
    EXPECT_NE(screen().pixel(44, 8), 0);
    EXPECT_EQ(screen().pixel(43, 8), 0);
}

}  // namespace
