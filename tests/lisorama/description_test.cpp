// The description and the notable words, driven through the scripted
// screen: the scan on small documents, then the built-in fable's figures,
// lists and colours, the result page as saved, and later visits.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "lisorama/activities.h"
#include "lisorama/analysis/analysis.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run.h"

namespace {

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

struct DescriptionSession {
    con::HeadlessPlatform platform;
    con::Console console{platform};
    lisorama::Run run{console};

    DescriptionSession() { lisorama::start_up(run); }

    // Replaces the document by these lines (UTF-8).
    void set_document(std::initializer_list<std::string_view> lines) {
        for (auto& slot : run.doc.doc_lines) slot.clear();
        int n = 0;
        for (std::string_view line : lines)
            run.doc.doc_lines[static_cast<std::size_t>(++n)] = con::cp437(line);
        run.doc.line_count = n + 1;
    }

    template <class Activity>
    void play(Activity activity) {
        try {
            activity(run);
        } catch (const con::ScriptEnded&) {
        }
    }

    std::string row(int r) const { return rtrim(console.screen().text(r)); }
    std::string fg(int r) const { return console.screen().fg_codes(r); }
    std::string page_row(int r) const {
        return rtrim(con::utf8_from_cp437(run.page.page_buffer[static_cast<std::size_t>(r)]));
    }

    std::vector<std::pair<std::string, int>> table() const {
        std::vector<std::pair<std::string, int>> entries;
        for (int i = 1; i <= run.analysis.description.distinct_count; ++i) {
            entries.emplace_back(
                con::utf8_from_cp437(run.doc.word_list[static_cast<std::size_t>(i)]),
                run.doc.word_counts[static_cast<std::size_t>(i)]);
        }
        return entries;
    }
};

std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path temp_file(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lisorama_analysis_tests_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / name;
    std::filesystem::remove(path);
    return path;
}

using Table = std::vector<std::pair<std::string, int>>;

struct ScanCase {
    std::vector<std::string_view> lines;
    Table words;
    int sentences;
};

TEST(DescriptionScan, SplitsWordsAndSentencesAndMergesVariants) {
    const std::vector<ScanCase> cases = {
        {{"M.Dupont arrive."}, {{"m", 1}, {"dupont", 1}, {"arrive", 1}}, 1},
        {{"Il a 3.5 ans."}, {{"il", 1}, {"a", 1}, {"ans", 1}}, 1},
        {{"Oui. Il a 3.5 ans."}, {{"oui", 1}, {"il", 1}, {"a", 1}, {"ans", 1}}, 3},
        {{"Quoi ?! Non..."}, {{"quoi", 1}, {"non", 1}}, 2},
        {{"l'été"}, {{"l", 1}, {"été", 1}}, 0},
        {{"dit-elle"}, {{"dit", 1}, {"elle", 1}}, 0},
        {{"Été"}, {{"té", 1}}, 0},
        {{"   Ah  oh   "}, {{"ah", 1}, {"oh", 1}}, 0},
        {{"« Oui », dit-il ; non !"}, {{"oui", 1}, {"dit", 1}, {"il", 1}, {"non", 1}}, 2},
        // A hyphen at the end of a line does not join the two halves.
        {{"Il est sous-", "", "marin."}, {{"il", 1}, {"est", 1}, {"sous", 1}, {"marin", 1}}, 1},
        // Variants one letter longer or shorter, ending in s or e, count as
        // the earlier entry, but never as entry 1 and never for a new word
        // shorter than 3 letters.
        {{"un le les"}, {{"un", 1}, {"le", 2}}, 0},
        {{"un les le"}, {{"un", 1}, {"les", 1}, {"le", 1}}, 0},
        {{"la las"}, {{"la", 1}, {"las", 1}}, 0},
        {{"un voisines voisine"}, {{"un", 1}, {"voisine", 2}}, 0},
        {{"un elle elles ELLE"}, {{"un", 1}, {"elle", 3}}, 0},
        {{"un des de"}, {{"un", 1}, {"des", 1}, {"de", 1}}, 0},
        {{"un mots mot mots"}, {{"un", 1}, {"mot", 3}}, 0},
        {{"un mon mont"}, {{"un", 1}, {"mon", 1}, {"mont", 1}}, 0},
    };
    for (const ScanCase& c : cases) {
        DescriptionSession s;
        s.run.doc.doc_lines.fill("");
        int n = 0;
        for (std::string_view line : c.lines)
            s.run.doc.doc_lines[static_cast<std::size_t>(++n)] = con::cp437(line);
        s.run.doc.line_count = n + 1;
        s.play(lisorama::run_description);
        Table expected;
        for (const auto& [word, count] : c.words) expected.emplace_back(word, count);
        int total = 0;
        for (const auto& [word, count] : expected) total += count;
        SCOPED_TRACE(std::string(c.lines.front()));
        EXPECT_EQ(s.table(), expected);
        EXPECT_EQ(s.run.analysis.description.sentence_count, c.sentences);
        EXPECT_EQ(s.run.analysis.description.word_count, total);
        EXPECT_TRUE(s.run.menu.description_done);
    }
}

TEST(DescriptionScan, UndefinedAveragesShowZero) {
    // Words but no sentence end, then no word at all: every figure whose
    // divisor is zero is shown as 0.
    DescriptionSession words;
    words.set_document({"l'été"});
    words.play(lisorama::run_description);
    EXPECT_EQ(words.page_row(17), "           moyenne du nombre de mots par phrase :  0");
    EXPECT_EQ(words.row(17), "         moyenne du nombre de mots par phrase : 0");
    EXPECT_EQ(words.row(15), "         longueur moyenne de tous les mots :    2");
    EXPECT_EQ(words.page_row(20), "           RICHESSE du vocabulaire :  20   (maximum  20 !)");

    DescriptionSession empty;
    empty.set_document({"", "  ", "« - »"});
    empty.play(lisorama::run_description);
    EXPECT_EQ(empty.page_row(9), "           0  MOTS, DONT   0  MOTS DIFFÉRENTS,");
    EXPECT_EQ(empty.page_row(13), "           longueur moyenne des mots différents : 0");
    EXPECT_EQ(empty.page_row(15), "           longueur moyenne de tous les mots :  0");
    EXPECT_EQ(empty.page_row(17), "           moyenne du nombre de mots par phrase :  0");
    EXPECT_EQ(empty.page_row(20), "           RICHESSE du vocabulaire :  0   (maximum  20 !)");
    EXPECT_EQ(empty.row(20), "         RICHESSE du vocabulaire :  0   (maximum 20 !)");
    EXPECT_EQ(empty.row(13), "         longueur moyenne des mots différents : 0");
    EXPECT_EQ(empty.row(15), "         longueur moyenne de tous les mots :    0");
    EXPECT_EQ(empty.row(17), "         moyenne du nombre de mots par phrase : 0");
}

TEST(DescriptionScan, TwiceEachWordGivesRichnessTen) {
    DescriptionSession s;
    s.set_document({"chat chien lapin", "chat chien lapin."});
    s.play(lisorama::run_description);
    EXPECT_EQ(s.run.analysis.description.richness, 10);
    EXPECT_EQ(s.run.analysis.description.hapax_count, 0);
}

TEST(DescriptionScan, FullWordTableStopsGrowing) {
    // 30 lines of 8 different words each: more words than the table holds.
    DescriptionSession s;
    s.run.doc.doc_lines.fill("");
    std::string letters = "abcdefghijklmnopqrstuvwxyz";
    int n = 0;
    for (int line = 1; line <= 29; ++line) {
        std::string text;
        for (int w = 0; w < 8; ++w) {
            ++n;
            text += std::string(1, letters[static_cast<std::size_t>(n % 26)]) +
                    letters[static_cast<std::size_t>((n / 26) % 26)] + "zz ";
        }
        s.run.doc.doc_lines[static_cast<std::size_t>(line)] = text;
    }
    s.run.doc.line_count = 30;
    s.play(lisorama::run_description);
    EXPECT_EQ(s.run.analysis.description.word_count, 232);
    EXPECT_EQ(s.run.analysis.description.distinct_count, 210);
    EXPECT_EQ(s.run.analysis.description.richness, 18);
}

TEST(Description, FableFiguresOnTheScreenAndInThePage) {
    DescriptionSession s;
    s.play(lisorama::run_description);
    EXPECT_EQ(s.row(3), "VOICI LA DESCRIPTION DU DOCUMENT   ■■■■■■  (de 25 lignes)");
    EXPECT_EQ(s.fg(3).substr(0, 58),
              std::string(35, 'E') + std::string(6, 'B') + std::string(16, 'F') + "7");
    EXPECT_EQ(s.row(5), "    CE DOCUMENT CONTIENT :");
    EXPECT_EQ(s.row(7), "         13   PHRASES");
    EXPECT_EQ(s.fg(7).substr(8, 4), "CCCC");
    EXPECT_EQ(s.row(9), "         114  MOTS, DONT  85   MOTS DIFFÉRENTS,");
    EXPECT_EQ(s.fg(9).substr(8, 5), "BBBBB");
    EXPECT_EQ(s.fg(9).substr(25, 4), "DDDD");
    EXPECT_EQ(s.row(11), "         ET 69   HAPAX (utilisés une seule fois)");
    EXPECT_EQ(s.fg(11).substr(9, 2) + s.fg(11).substr(11, 4) + s.fg(11).substr(15, 2), "FFEEEEFF");
    EXPECT_EQ(s.row(13), "         longueur moyenne des mots différents : 4");
    EXPECT_EQ(s.fg(13)[48], 'E');
    EXPECT_EQ(s.row(15), "         longueur moyenne de tous les mots :    4");
    EXPECT_EQ(s.fg(15)[48], 'A');
    EXPECT_EQ(s.row(17), "         moyenne du nombre de mots par phrase : 8");
    EXPECT_EQ(s.fg(17)[48], 'C');
    EXPECT_EQ(s.row(20), "         RICHESSE du vocabulaire :  14   (maximum 20 !)");
    EXPECT_EQ(s.row(25), "                   FIN du FICHIER   I  F  ESC = MENU");

    const lisorama::DescriptionStats& st = s.run.analysis.description;
    EXPECT_EQ(st.record_count, 8);
    EXPECT_EQ(s.table()[static_cast<std::size_t>(st.record_index) - 1].first, "la");
    EXPECT_TRUE(s.run.menu.items[5].visited);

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
    EXPECT_EQ(s.run.page.page_row, 23);
    for (int r = 1; r <= 23; ++r)
        EXPECT_EQ(s.page_row(r), page[static_cast<std::size_t>(r) - 1]) << r;
}

TEST(Description, SavedPageAndSecondVisitWithoutRescan) {
    DescriptionSession s;
    const auto path = temp_file("description.txt");
    s.platform.type("f").type(path.string()).enter().escape();
    s.play(lisorama::run_description);
    const std::string bytes = read_bytes(path);
    const std::string expected_start =
        con::cp437(
            "\r\nExtrait de LISORAMA (demo) MERU Kesi\r\n\r\nFichier  ■■■■■■\r\n\r\n\r\n\r\n") +
        con::cp437("VOICI LA DESCRIPTION DU DOCUMENT   ■■■■■■  (de  25 lignes)\r\n\r\n") +
        con::cp437("CE DOCUMENT CONTIENT :\r\n\r\n           13  PHRASES\r\n\r\n");
    EXPECT_EQ(bytes.substr(0, expected_start.size()), expected_start);
    EXPECT_NE(
        bytes.find(con::cp437("RICHESSE du vocabulaire :  14   (maximum  20 !)\r\n\r\n\r\n\r\n")),
        std::string::npos);
    EXPECT_EQ(bytes.size() - bytes.rfind(con::cp437("(maximum  20 !)")), 15u + 8u);

    // The second visit shows the stored figures: a changed table is not
    // scanned again.
    const auto table = s.table();
    s.run.doc.doc_lines[3] = con::cp437("Des mots en plus, pour voir.");
    s.run.page.back_to_menu = false;
    s.run.cursor.end_of_document = false;
    s.play(lisorama::run_description);
    EXPECT_EQ(s.table(), table);
    EXPECT_EQ(s.row(3), "VOICI LA DESCRIPTION DU DOCUMENT   ■■■■■■  (de  25 lignes)");
    EXPECT_EQ(s.row(9), "           114  MOTS, DONT   85  MOTS DIFFÉRENTS,");
    EXPECT_EQ(s.row(20), "           RICHESSE du vocabulaire :  14   (maximum  20 !)");
    EXPECT_EQ(s.row(25), "                   FIN du FICHIER   I  F  ESC = MENU");
}

TEST(GrammaticalWords, ExactMatchWithoutDisturbingAnotherReader) {
    DescriptionSession s;
    EXPECT_TRUE(lisorama::is_grammatical_word(s.run, "le"));
    EXPECT_TRUE(lisorama::is_grammatical_word(s.run, con::cp437("à")));
    EXPECT_TRUE(lisorama::is_grammatical_word(s.run, "Beaucoup"));
    EXPECT_TRUE(lisorama::is_grammatical_word(s.run, "qu'"));
    EXPECT_FALSE(lisorama::is_grammatical_word(s.run, "LE"));
    EXPECT_FALSE(lisorama::is_grammatical_word(s.run, "les "));
    EXPECT_FALSE(lisorama::is_grammatical_word(s.run, "fourmi"));
    EXPECT_FALSE(lisorama::is_grammatical_word(s.run, "*"));
    EXPECT_FALSE(lisorama::is_grammatical_word(s.run, ""));

    // A reader of the filter's help goes on where it was.
    lisorama::restart_built_in_texts(s.run, 3);
    const std::string first = lisorama::read_built_in_text(s.run);
    EXPECT_TRUE(lisorama::is_grammatical_word(s.run, "vous"));
    const std::string second = lisorama::read_built_in_text(s.run);
    EXPECT_EQ(con::utf8_from_cp437(second),
              "gueur,  les autres mots apparaissant  sous la forme d'un");
    EXPECT_EQ(con::utf8_from_cp437(first),
              "        Affichage et filtrage des mots d'après leur lon-");
}

// --- Notable words ---

struct NotableSession : DescriptionSession {
    NotableSession() {
        platform.escape();
        play(lisorama::run_description);
    }
};

TEST(NotableWords, FirstScreenOfTheFable) {
    NotableSession s;
    s.play(lisorama::run_notable_words);
    EXPECT_EQ(s.row(1), "VOICI LES MOTS REMARQUABLES (d'au moins  5 lettres, non grammaticaux),");
    EXPECT_EQ(s.row(2), "à partir de la fréquence 3 :");
    EXPECT_EQ(s.row(3), "          3 fOIS  4 fois  5 fois  6 fois  7 fois  etc.");
    EXPECT_EQ(s.fg(3).substr(10, 44), std::string(7, '3') + std::string(8, '4') +
                                          std::string(8, '5') + std::string(8, '6') +
                                          std::string(13, '7'));
    EXPECT_EQ(s.row(6), "");  // "Attente !" is erased at the end
    EXPECT_EQ(s.row(8), "fourmi");
    EXPECT_EQ(s.fg(8).substr(0, 6), "333333");
    EXPECT_EQ(s.row(10), "Voici les hapax (mots employés une seule fois) [  4 lettres ] :");
    EXPECT_EQ(s.row(12),
              "ayant chanté trouva dépourvue quand bise venue seul petit morceau mouche");
    EXPECT_EQ(s.fg(12).substr(0, 5), "77777");
    EXPECT_EQ(s.row(16), "déplaise chantiez suis aise bien dansez maintenant");
    EXPECT_EQ(s.row(18), "LES MOTS LES PLUS FREQUENTS :");
    EXPECT_EQ(s.fg(18).substr(0, 3), "EEE");
    EXPECT_EQ(s.row(20), "Record toutes carégories :  la    8");
    EXPECT_EQ(s.row(23), "                  SUITE pour voir les hautes fréquences.");
    EXPECT_EQ(s.fg(23).substr(18, 5), "BBBBB");
    EXPECT_EQ(s.row(25), "                   BARRE = SUITE  I  F  ESC = MENU");
    EXPECT_TRUE(s.run.menu.items[6].visited);

    EXPECT_EQ(s.page_row(1), s.row(1));
    EXPECT_EQ(s.page_row(2), s.row(2));
    EXPECT_EQ(s.page_row(3), "");
    EXPECT_EQ(s.page_row(4), "fourmi");
    EXPECT_EQ(s.page_row(6), "Voici les hapax (mots employés une seule fois) [  4 lettres ] :");
    EXPECT_EQ(s.page_row(7),
              "ayant chanté trouva dépourvue quand bise venue seul petit morceau mouche");
    // The hapax rows are at most 80 characters and hold every hapax of at
    // least 4 letters, in table order.
    std::string hapax;
    int r = 7;
    for (; r <= 25 && !s.page_row(r).empty(); ++r) {
        EXPECT_LE(s.run.page.page_buffer[static_cast<std::size_t>(r)].size(), 80u);
        hapax += s.page_row(r) + " ";
    }
    EXPECT_EQ(hapax,
              "ayant chanté trouva dépourvue quand bise venue seul petit morceau mouche "
              "vermisseau alla crier famine chez voisine priant prêter quelque grain pour "
              "subsister jusqu saison nouvelle paierai avant animal intérêt principal prêteuse "
              "moindre défaut faisiez temps chaud cette emprunteuse nuit jour venant chantais "
              "déplaise chantiez suis aise bien dansez maintenant ");
    EXPECT_EQ(s.page_row(r + 1), "LES MOTS LES PLUS FREQUENTS :");
    EXPECT_EQ(s.page_row(r + 3), "Record toutes carégories :  la    8");
}

TEST(NotableWords, SecondScreenListsFrequenciesDownToThree) {
    NotableSession s;
    const auto path = temp_file("frequencies.txt");
    s.platform.space().type("F").type(path.string()).enter().escape();
    s.play(lisorama::run_notable_words);
    EXPECT_EQ(s.row(1), "LISTES DES MOTS LES PLUS FRÉQUENTS (jusqu'à 3 occurrences) :");
    const std::vector<std::string> rows = {
        "          la                  8", "          vous                4",
        "          et                  3", "          fourmi              3",
        "          de                  3", "          elle                3",
        "          à                   3",
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(s.row(3 + static_cast<int>(i)), rows[i]);
    EXPECT_EQ(s.fg(3).substr(10, 2), "BB");
    EXPECT_EQ(s.row(10), "");
    EXPECT_EQ(s.row(25), "                   FIN du FICHIER   I  F  ESC = MENU");
    EXPECT_EQ(read_bytes(path),
              con::cp437("\r\nExtrait de LISORAMA (demo) MERU Kesi\r\n\r\nFichier  ■■■■■■\r\n\r\n"
                         "LISTES DES MOTS LES PLUS FRÉQUENTS (jusqu'à 3 occurrences) :\r\n"
                         "     la                             8\r\n"
                         "     vous                           4\r\n"
                         "     et                             3\r\n"
                         "     fourmi                         3\r\n"
                         "     de                             3\r\n"
                         "     elle                           3\r\n"
                         "     à                              3\r\n"));
}

TEST(NotableWords, LaterVisitShowsTheStoredLinesWithoutRecomputing) {
    NotableSession s;
    s.platform.space().escape();
    s.play(lisorama::run_notable_words);
    const auto first_lines = s.run.analysis.notable.notable_lines;
    const auto frequency_lines = s.run.analysis.notable.frequency_lines;
    ASSERT_EQ(first_lines.size(), 12u);  // up to the last hapax row
    EXPECT_EQ(frequency_lines.size(), 9u);

    // Change the counts: a later visit must not look at them again.
    s.run.doc.word_counts[1] = 30;
    s.run.page.back_to_menu = false;
    s.run.cursor.end_of_document = false;
    s.platform.space();
    s.play(lisorama::run_notable_words);
    EXPECT_EQ(s.run.analysis.notable.notable_lines, first_lines);
    // The first screen came back from its stored lines, in one colour, with
    // its prompt on row 24; Space led to the stored frequency list.
    EXPECT_EQ(s.row(1), "LISTES DES MOTS LES PLUS FRÉQUENTS (jusqu'à 3 occurrences) :");
    EXPECT_EQ(s.row(3), "     la                             8");
    EXPECT_EQ(s.fg(3).substr(5, 2), "77");
    EXPECT_EQ(s.row(9), "     à                              3");
    EXPECT_EQ(s.row(25), "                   FIN du FICHIER   I  F  ESC = MENU");
    // The stored lines go to the page rows from row 3 on.
    EXPECT_EQ(s.page_row(2), "");
    EXPECT_EQ(s.page_row(3), "LISTES DES MOTS LES PLUS FRÉQUENTS (jusqu'à 3 occurrences) :");
    EXPECT_EQ(s.page_row(4), "");
    EXPECT_EQ(s.page_row(5), "     la                             8");
    EXPECT_EQ(s.run.page.page_row, 11);
}

TEST(NotableWords, LaterVisitFirstScreen) {
    NotableSession s;
    s.platform.space().escape();
    s.play(lisorama::run_notable_words);
    s.console.set_colours(7);  // as the menu leaves it
    s.play(lisorama::run_notable_words);
    EXPECT_EQ(s.row(1), "VOICI LES MOTS REMARQUABLES (d'au moins  5 lettres, non grammaticaux),");
    EXPECT_EQ(s.fg(1).substr(0, 5), "77777");
    EXPECT_EQ(s.row(3), "");
    EXPECT_EQ(s.row(4), "fourmi");
    EXPECT_EQ(s.fg(4).substr(0, 6), "777777");
    EXPECT_EQ(s.row(6), "Voici les hapax (mots employés une seule fois) [  4 lettres ] :");
    EXPECT_EQ(s.row(8), "ayant chanté trouva dépourvue quand bise venue seul petit morceau mouche");
    EXPECT_EQ(s.row(24), "SUITE pour voir les fréquences.");
    EXPECT_EQ(s.row(25), "                   BARRE = SUITE  I  F  ESC = MENU");
    // The stored lines go to the page rows from row 2 on.
    EXPECT_EQ(s.page_row(1), "");
    EXPECT_EQ(s.page_row(2), s.row(1));
    EXPECT_EQ(s.page_row(5), "fourmi");
    EXPECT_EQ(s.run.page.page_row, 13);
}

TEST(NotableWords, EscapeAtTheFirstPageBreakKeepsWhatWasStored) {
    // Many notable words of many colours: the first page fills up before
    // the list ends.
    NotableSession s;
    s.run.analysis.description = {};
    auto& st = s.run.analysis.description;
    st.distinct_count = 150;
    st.letters_distinct = 150 * 6;
    for (int i = 1; i <= 150; ++i) {
        std::string word = "mot";
        word += static_cast<char>('a' + i % 26);
        word += static_cast<char>('a' + (i / 26) % 26);
        word += static_cast<char>('a' + i % 7);
        word += "xx";
        s.run.doc.word_list[static_cast<std::size_t>(i)] = word;
        s.run.doc.word_counts[static_cast<std::size_t>(i)] = i % 30;
    }
    s.run.analysis.notable = {};
    s.platform.escape();
    s.play(lisorama::run_notable_words);
    EXPECT_EQ(s.row(25), "                   BARRE = SUITE  I  F  ESC = MENU");
    EXPECT_TRUE(s.run.analysis.notable.notable_done);
    EXPECT_FALSE(s.run.analysis.notable.frequency_done);
    EXPECT_FALSE(s.run.menu.items[6].visited);
    // Each word in the colour of its count: 3 cyan ... 15 white, 16 to 23
    // blinking (16 blinking black), 24 and more blinking light grey (23).
    std::map<std::string, int> count_of;
    for (int i = 1; i <= 150; ++i) {
        count_of[s.run.doc.word_list[static_cast<std::size_t>(i)]] =
            s.run.doc.word_counts[static_cast<std::size_t>(i)];
    }
    const con::Screen& screen = s.console.screen();
    int words_seen = 0;
    std::set<int> colours_seen;
    for (int r = 8; r <= 23; ++r) {
        for (int c = 1; c <= 80; ++c) {
            if (screen.at(r, c).ch == ' ' || (c > 1 && screen.at(r, c - 1).ch != ' ')) continue;
            std::string word;
            for (int k = c; k <= 80 && screen.at(r, k).ch != ' '; ++k) {
                word += static_cast<char>(screen.at(r, k).ch);
            }
            ASSERT_EQ(count_of.count(word), 1u) << word;
            const int count = count_of[word];
            EXPECT_GE(count, 3) << word;
            const int colour = count > 23 ? 23 : count;
            colours_seen.insert(colour);
            ++words_seen;
            for (std::size_t k = 0; k < word.size(); ++k) {
                const con::Cell& cell = screen.at(r, c + static_cast<int>(k));
                EXPECT_EQ(cell.fg, colour % 16) << word;
                EXPECT_EQ(cell.blink, colour >= 16) << word;
            }
        }
    }
    EXPECT_GT(words_seen, 100);
    EXPECT_TRUE(colours_seen.count(3) && colours_seen.count(16) && colours_seen.count(23));
    const auto stored = s.run.analysis.notable.notable_lines;
    EXPECT_GT(stored.size(), 4u);

    // A later visit shows the stored lines, then computes the frequencies.
    s.run.page.back_to_menu = false;
    s.platform.space().space();
    s.play(lisorama::run_notable_words);
    EXPECT_TRUE(s.run.analysis.notable.frequency_done);
    EXPECT_EQ(s.run.analysis.notable.top_frequency, 29);
    EXPECT_EQ(s.row(1), "LISTES DES MOTS LES PLUS FRÉQUENTS (jusqu'à 3 occurrences) :");
    EXPECT_EQ(s.row(3).substr(0, 17), "          motdbbx");
    EXPECT_EQ(s.row(3).substr(29), " 29");
}

TEST(NotableWords, NoWordThreeTimesGivesOnlyTheHeading) {
    DescriptionSession s;
    s.set_document({"Un chat dort.", "Un chien aboie."});
    s.platform.escape();
    s.play(lisorama::run_description);
    // A short first screen goes straight on to the second.
    s.play(lisorama::run_notable_words);
    EXPECT_EQ(s.row(1), "LISTES DES MOTS LES PLUS FRÉQUENTS (jusqu'à 3 occurrences) :");
    for (int r = 2; r <= 24; ++r) EXPECT_EQ(s.row(r), "") << r;
    EXPECT_EQ(s.run.analysis.notable.frequency_lines.size(), 2u);
}

}  // namespace

namespace {

TEST(NotableWords, OpenFromTheMenuOnlyAfterTheDescription) {
    DescriptionSession s;
    // "q" before the description does nothing; then D, Enter, Escape at its
    // footer, and Q now opens the notable words.
    s.platform.type("q").type("d").enter().escape().type("q").enter();
    s.play([](lisorama::Run& run) { lisorama::main_menu(run); });
    EXPECT_TRUE(s.run.menu.description_done);
    EXPECT_TRUE(s.run.menu.items[5].visited);
    EXPECT_EQ(s.row(1), "VOICI LES MOTS REMARQUABLES (d'au moins  5 lettres, non grammaticaux),");
    EXPECT_EQ(s.row(8), "fourmi");
    EXPECT_EQ(s.row(25), "                   BARRE = SUITE  I  F  ESC = MENU");
}

}  // namespace
