// The notable words after a description of the built-in fable: the first
// screen's lists and colours, the frequency list, the page rows that saving
// writes, later visits from the stored lines, and the grammatical words.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/analysis/analysis.h"
#include "lisorama/analysis/description_stats.h"
#include "lisorama/analysis/notable_words_state.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"
#include "lisorama_test_support.h"

namespace {

using lisorama_test::at_margin;
using lisorama_test::blank;
using lisorama_test::fable;
using lisorama_test::LisoramaSessionTest;
using lisorama_test::read_bytes;
using lisorama_test::screen_row;
using lisorama_test::TempDir;

const std::string kSuiteFooter = at_margin("BARRE = SUITE  I  F  ESC = MENU");
const std::string kEndFooter = at_margin("FIN du FICHIER   I  F  ESC = MENU");
const std::string kFrequencyHeading =
    "LISTES DES MOTS LES PLUS FRÉQUENTS (jusqu'à 3 occurrences) :";
const std::string kNotableHeading =
    "VOICI LES MOTS REMARQUABLES (d'au moins  5 lettres, non grammaticaux),";
const std::string kHapaxHeading = "Voici les hapax (mots employés une seule fois) [  4 lettres ] :";

class NotableWordsTest : public lisorama_test::LisoramaSessionTest {
  protected:
    // The description of the fable has run (Escape at its footer).
    void SetUp() override {
        LisoramaSessionTest::SetUp();
        platform.escape();
        play(lisorama::run_description);
    }
    // The reader is back in the menu, ready for another visit.
    void back_in_menu() {
        run.page.back_to_menu = false;
        run.cursor.end_of_document = false;
    }
};

TEST_F(NotableWordsTest, FirstScreenOfTheFable) {
    play(lisorama::run_notable_words);
    EXPECT_EQ(row(1), screen_row(1, kNotableHeading));
    EXPECT_EQ(row(2), screen_row(1, "à partir de la fréquence 3 :"));
    EXPECT_EQ(row(3), screen_row(1, "          3 fOIS  4 fois  5 fois  6 fois  7 fois  etc."));
    EXPECT_EQ(fg(3, 11, 44), std::string(7, '3') + std::string(8, '4') + std::string(8, '5') +
                                 std::string(8, '6') + std::string(13, '7'));
    EXPECT_EQ(row(6), blank());  // "Attente !" is erased at the end
    EXPECT_EQ(row(8), screen_row(1, "fourmi"));
    EXPECT_EQ(fg(8, 1, 6), "333333");
    EXPECT_EQ(row(10), screen_row(1, kHapaxHeading));
    EXPECT_EQ(row(12), screen_row(1,
                                  "ayant chanté trouva dépourvue quand bise venue seul petit "
                                  "morceau mouche"));
    EXPECT_EQ(fg(12, 1, 5), "77777");
    EXPECT_EQ(row(16), screen_row(1, "déplaise chantiez suis aise bien dansez maintenant"));
    EXPECT_EQ(row(18), screen_row(1, "LES MOTS LES PLUS FREQUENTS :"));
    EXPECT_EQ(fg(18, 1, 3), "EEE");
    EXPECT_EQ(row(20), screen_row(1, "Record toutes carégories :  la    8"));
    EXPECT_EQ(row(23), screen_row(19, "SUITE pour voir les hautes fréquences."));
    EXPECT_EQ(fg(23, 19, 5), "BBBBB");
    EXPECT_EQ(row(25), kSuiteFooter);

    EXPECT_EQ(page_row_text(1), kNotableHeading);
    EXPECT_EQ(page_row_text(2), "à partir de la fréquence 3 :");
    EXPECT_EQ(page_row_text(3), "");
    EXPECT_EQ(page_row_text(4), "fourmi ");
    EXPECT_EQ(page_row_text(5), "");
    EXPECT_EQ(page_row_text(6), kHapaxHeading);
    EXPECT_EQ(page_row_text(7),
              "ayant chanté trouva dépourvue quand bise venue seul petit morceau mouche ");
    // The hapax rows are at most 80 characters and hold every hapax of at
    // least 4 letters, in table order.
    std::string hapax;
    int r = 7;
    for (; r <= 25 && !page_row_text(r).empty(); ++r) {
        EXPECT_LE(run.page.page_buffer[static_cast<std::size_t>(r)].size(), 80u);
        hapax += page_row_text(r);
    }
    EXPECT_EQ(hapax,
              "ayant chanté trouva dépourvue quand bise venue seul petit morceau mouche "
              "vermisseau alla crier famine chez voisine priant prêter quelque grain pour "
              "subsister jusqu saison nouvelle paierai avant animal intérêt principal prêteuse "
              "moindre défaut faisiez temps chaud cette emprunteuse nuit jour venant chantais "
              "déplaise chantiez suis aise bien dansez maintenant ");
    EXPECT_EQ(page_row_text(r + 1), "LES MOTS LES PLUS FREQUENTS :");
    EXPECT_EQ(page_row_text(r + 3), "Record toutes carégories :  la    8");
    EXPECT_EQ(run.page.page_row, r + 3);
}

TEST_F(NotableWordsTest, SecondScreenListsFrequenciesDownToThree) {
    TempDir dir;
    platform.space().type("F").type(dir.file("frequencies.txt")).enter().escape();
    play(lisorama::run_notable_words);
    EXPECT_EQ(row(1), screen_row(1, kFrequencyHeading));
    const std::vector<std::string> rows = {
        "          la                  8", "          vous                4",
        "          et                  3", "          fourmi              3",
        "          de                  3", "          elle                3",
        "          à                   3",
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(row(3 + static_cast<int>(i)), screen_row(1, rows[i]));
    EXPECT_EQ(fg(3, 11, 2), "BB");
    EXPECT_EQ(row(10), blank());
    EXPECT_EQ(row(25), kEndFooter);
    EXPECT_EQ(read_bytes(dir.file("frequencies.txt")),
              "\nExtrait de LISORAMA (demo) MERU Kesi\n\nFichier  ■■■■■■\n\n"
              "LISTES DES MOTS LES PLUS FRÉQUENTS (jusqu'à 3 occurrences) :\n"
              "     la                             8\n"
              "     vous                           4\n"
              "     et                             3\n"
              "     fourmi                         3\n"
              "     de                             3\n"
              "     elle                           3\n"
              "     à                              3\n");
}

TEST_F(NotableWordsTest, LaterVisitShowsTheStoredLinesWithoutRecomputing) {
    platform.space().escape();
    play(lisorama::run_notable_words);
    const auto first_lines = lisorama::notable_state(run).notable_lines;
    const auto frequency_lines = lisorama::notable_state(run).frequency_lines;
    ASSERT_EQ(first_lines.size(), 12u);  // up to the last hapax row
    EXPECT_EQ(frequency_lines.size(), 9u);

    // Change the counts: a later visit must not look at them again.
    run.doc.word_counts[1] = 30;
    back_in_menu();
    platform.space();
    play(lisorama::run_notable_words);
    EXPECT_EQ(lisorama::notable_state(run).notable_lines, first_lines);
    // The first screen came back from its stored lines, in one colour, with
    // its prompt on row 24; Space led to the stored frequency list.
    EXPECT_EQ(row(1), screen_row(1, kFrequencyHeading));
    EXPECT_EQ(row(3), screen_row(1, "     la                             8"));
    EXPECT_EQ(fg(3, 6, 2), "77");
    EXPECT_EQ(row(9), screen_row(1, "     à                              3"));
    EXPECT_EQ(row(25), kEndFooter);
    // The stored lines go to the page rows from row 3 on.
    EXPECT_EQ(page_row_text(2), "");
    EXPECT_EQ(page_row_text(3), kFrequencyHeading);
    EXPECT_EQ(page_row_text(4), "");
    EXPECT_EQ(page_row_text(5), "     la                             8");
    EXPECT_EQ(run.page.page_row, 11);
}

TEST_F(NotableWordsTest, LaterVisitFirstScreen) {
    platform.space().escape();
    play(lisorama::run_notable_words);
    console.set_colours(con::colour::LightGrey);  // as the menu leaves it
    back_in_menu();
    play(lisorama::run_notable_words);
    EXPECT_EQ(row(1), screen_row(1, kNotableHeading));
    EXPECT_EQ(fg(1, 1, 5), "77777");
    EXPECT_EQ(row(3), blank());
    EXPECT_EQ(row(4), screen_row(1, "fourmi"));
    EXPECT_EQ(fg(4, 1, 6), "777777");
    EXPECT_EQ(row(6), screen_row(1, kHapaxHeading));
    EXPECT_EQ(row(8), screen_row(1,
                                 "ayant chanté trouva dépourvue quand bise venue seul petit "
                                 "morceau mouche"));
    EXPECT_EQ(row(24), screen_row(1, "SUITE pour voir les fréquences."));
    EXPECT_EQ(row(25), kSuiteFooter);
    // The stored lines go to the page rows from row 2 on.
    EXPECT_EQ(page_row_text(1), "");
    EXPECT_EQ(page_row_text(2), kNotableHeading);
    EXPECT_EQ(page_row_text(5), "fourmi ");
    EXPECT_EQ(run.page.page_row, 13);
}

TEST_F(NotableWordsTest, EscapeAtTheFirstPageBreakKeepsWhatWasStored) {
    // Many notable words of many colours: the first page fills up before
    // the list ends.
    lisorama::description_stats(run) = {};
    auto& st = lisorama::description_stats(run);
    st.scanned = true;
    st.distinct_count = 150;
    st.letters_distinct = 150 * 6;
    for (int i = 1; i <= 150; ++i) {
        std::string word = "mot";
        word += static_cast<char>('a' + i % 26);
        word += static_cast<char>('a' + (i / 26) % 26);
        word += static_cast<char>('a' + i % 7);
        word += "xx";
        run.doc.word_list[static_cast<std::size_t>(i)] = word;
        run.doc.word_counts[static_cast<std::size_t>(i)] = i % 30;
    }
    lisorama::notable_state(run) = {};
    platform.escape();
    play(lisorama::run_notable_words);
    EXPECT_EQ(row(25), kSuiteFooter);
    EXPECT_TRUE(lisorama::notable_state(run).notable_done);
    EXPECT_FALSE(lisorama::notable_state(run).frequency_done);
    EXPECT_FALSE(visit_counted());
    // Each word in the colour of its count: 3 cyan ... 15 white, 16 to 23
    // blinking (16 blinking black), 24 and more blinking light grey (23).
    std::map<std::string, int> count_of;
    for (int i = 1; i <= 150; ++i) {
        count_of[run.doc.word_list[static_cast<std::size_t>(i)]] =
            run.doc.word_counts[static_cast<std::size_t>(i)];
    }
    int words_seen = 0;
    std::set<int> colours_seen;
    for (int r = 8; r <= 23; ++r) {
        for (int c = 1; c <= 80; ++c) {
            if (screen().at(r, c).ch == ' ' || (c > 1 && screen().at(r, c - 1).ch != ' ')) continue;
            std::string word;
            for (int k = c; k <= 80 && screen().at(r, k).ch != ' '; ++k) {
                word += static_cast<char>(screen().at(r, k).ch);
            }
            ASSERT_EQ(count_of.count(word), 1u) << word;
            const int count = count_of[word];
            EXPECT_GE(count, 3) << word;
            const int colour = count > 23 ? 23 : count;
            colours_seen.insert(colour);
            ++words_seen;
            for (std::size_t k = 0; k < word.size(); ++k) {
                const con::Cell& cell = screen().at(r, c + static_cast<int>(k));
                EXPECT_EQ(cell.fg, colour % 16) << word;
                EXPECT_EQ(cell.blink, colour >= 16) << word;
            }
        }
    }
    EXPECT_GT(words_seen, 100);
    EXPECT_TRUE(colours_seen.count(3) && colours_seen.count(16) && colours_seen.count(23));
    const auto stored = lisorama::notable_state(run).notable_lines;
    EXPECT_GT(stored.size(), 4u);

    // A later visit shows the stored lines, then computes the frequencies.
    run.page.back_to_menu = false;
    platform.space().space();
    play(lisorama::run_notable_words);
    EXPECT_TRUE(lisorama::notable_state(run).frequency_done);
    EXPECT_EQ(lisorama::notable_state(run).top_frequency, 29);
    EXPECT_EQ(row(1), screen_row(1, kFrequencyHeading));
    EXPECT_EQ(lisorama_test::cells(row(3), 1, 17), "          motdbbx");
    EXPECT_EQ(lisorama_test::cells(row(3), 30, 3), " 29");
}

TEST_F(NotableWordsTest, GrammaticalWordsMatchExactlyWithoutDisturbingAnotherReader) {
    EXPECT_TRUE(lisorama::is_grammatical_word("le"));
    EXPECT_TRUE(lisorama::is_grammatical_word(con::cp437("à")));
    EXPECT_TRUE(lisorama::is_grammatical_word("Beaucoup"));
    EXPECT_TRUE(lisorama::is_grammatical_word("qu'"));
    EXPECT_FALSE(lisorama::is_grammatical_word("LE"));
    EXPECT_FALSE(lisorama::is_grammatical_word("les "));
    EXPECT_FALSE(lisorama::is_grammatical_word("fourmi"));
    EXPECT_FALSE(lisorama::is_grammatical_word("*"));
    EXPECT_FALSE(lisorama::is_grammatical_word(""));

    // A reader of the filter's help goes on where it was.
    lisorama::restart_built_in_texts(run, 3);
    const std::string first = lisorama::read_built_in_text(run);
    EXPECT_TRUE(lisorama::is_grammatical_word("vous"));
    const std::string second = lisorama::read_built_in_text(run);
    EXPECT_EQ(con::utf8_from_cp437(second),
              "gueur,  les autres mots apparaissant  sous la forme d'un");
    EXPECT_EQ(con::utf8_from_cp437(first),
              "        Affichage et filtrage des mots d'après leur lon-");
}

}  // namespace

namespace {

// Runs that start from the menu or from a document of their own.
class NotableWordsFromStartTest : public lisorama_test::LisoramaSessionTest {};

TEST_F(NotableWordsFromStartTest, OpenFromTheMenuOnlyAfterTheDescription) {
    // "q" before the description does nothing; then D, Enter, Escape at its
    // footer, and Q now opens the notable words.
    platform.type("q").type("d").enter().escape().type("q").enter();
    play(lisorama::main_menu);
    EXPECT_TRUE(lisorama::description_stats(run).scanned);
    EXPECT_TRUE(run.menu.items[5].visited);
    EXPECT_EQ(row(1), screen_row(1, kNotableHeading));
    EXPECT_EQ(row(8), screen_row(1, "fourmi"));
    EXPECT_EQ(row(25), kSuiteFooter);
}

TEST_F(NotableWordsFromStartTest, NoWordThreeTimesGivesOnlyTheHeading) {
    use_document({"Un chat dort.", "Un chien aboie."});
    platform.escape();
    play(lisorama::run_description);
    // The first screen, however short, stays until Space; then the second.
    platform.space();
    play(lisorama::run_notable_words);
    EXPECT_EQ(row(1), screen_row(1, kFrequencyHeading));
    for (int r = 2; r <= 24; ++r) EXPECT_EQ(row(r), blank()) << r;
    EXPECT_EQ(lisorama::notable_state(run).frequency_lines.size(), 2u);
}

}  // namespace

namespace {

// Thirty two-letter words, three times each: the frequency list runs over
// two pages.
std::vector<std::string> thirty_words_three_times() {
    std::vector<std::string> words;
    for (char c = 'a'; c <= 'z'; ++c) words.push_back(std::string("b") + c);
    for (char c = 'a'; c <= 'd'; ++c) words.push_back(std::string("c") + c);
    std::vector<std::string> lines;
    for (int line = 0; line < 10; ++line) {
        std::string text;
        for (int k = 0; k < 9; ++k)
            text += words[static_cast<std::size_t>((line * 9 + k) % 30)] + " ";
        lines.push_back(text);
    }
    return lines;
}

TEST_F(NotableWordsFromStartTest, FrequencyListOverTwoPages) {
    use_document(thirty_words_three_times());
    platform.escape();
    play(lisorama::run_description);
    TempDir dir;
    const std::string path = dir.file("frequences.txt");
    std::vector<std::string> first_page;
    on_each_wait({
        [](con::HeadlessPlatform& p) { p.space(); },  // the notable words' screen
        [&](con::HeadlessPlatform& p) {
            for (int r = 1; r <= 25; ++r) first_page.push_back(row(r));
            p.type("F").type(path).enter().space();
        },
        [&](con::HeadlessPlatform& p) { p.type("F").type(path).enter(); },
    });
    play(lisorama::run_notable_words);
    const std::vector<std::string> words = {
        "ba", "bb", "bc", "bd", "be", "bf", "bg", "bh", "bi", "bj", "bk", "bl", "bm", "bn", "bo",
        "bp", "bq", "br", "bs", "bt", "bu", "bv", "bw", "bx", "by", "bz", "ca", "cb", "cc", "cd"};
    auto screen_line = [](const std::string& word) {
        return screen_row(1, "          " + word + "                  3");
    };
    auto file_line = [](const std::string& word) {
        return "     " + word + "                             3\n";
    };
    // The first page: the heading, an empty row, 21 words on rows 3 to 23.
    ASSERT_EQ(first_page.size(), 25u);
    EXPECT_EQ(first_page[0], screen_row(1, kFrequencyHeading));
    EXPECT_EQ(first_page[1], blank());
    for (int r = 3; r <= 23; ++r)
        EXPECT_EQ(first_page[static_cast<std::size_t>(r) - 1], screen_line(words[r - 3])) << r;
    EXPECT_EQ(first_page[23], blank());
    EXPECT_EQ(first_page[24], kSuiteFooter);
    // The second page goes on from row 1, column 1, in the light grey the
    // page turn leaves, and ends with the last footer.
    for (int r = 1; r <= 9; ++r) {
        EXPECT_EQ(row(r), screen_line(words[static_cast<std::size_t>(r) + 20])) << r;
        EXPECT_EQ(fg(r, 11, 2), "77") << r;
    }
    for (int r = 10; r <= 24; ++r) EXPECT_EQ(row(r), blank()) << r;
    EXPECT_EQ(row(25), kEndFooter);
    EXPECT_EQ(lisorama::notable_state(run).frequency_lines.size(), 32u);
    // Each page saved once: the first under the headings, the second after
    // the page buffer's first row, left empty by the page turn.
    // (saved as UTF-8 with LF line ends)
    std::string expected =
        "\nExtrait de LISORAMA (demo) MERU Kesi\n\nFichier  ■■■■■■\n\n" + kFrequencyHeading + "\n";
    for (std::size_t i = 0; i < 21; ++i) expected += file_line(words[i]);
    expected += "\n";
    for (std::size_t i = 21; i < 30; ++i) expected += file_line(words[i]);
    EXPECT_EQ(read_bytes(path), expected);
}

}  // namespace
