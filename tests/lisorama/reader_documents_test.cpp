// Activities on documents of a reader's own rather than the fable: a short
// poem, a two-screen story with dialogue, a long text and ellipses. Each
// screen as the reader sees it, page by page to the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/analysis/analysis.h"
#include "lisorama/analysis/description_stats.h"
#include "lisorama/display/chosen_words.h"
#include "lisorama/frame/document_file.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"
#include "tests/lisorama/lisorama_test_support.h"
#include "tests/lisorama/reader_texts.h"

namespace {

using lisorama_test::blank;
using lisorama_test::Ended;
using lisorama_test::LisoramaSessionTest;
using lisorama_test::screen_row;
using lisorama_test::TempDir;

class ReaderDocumentTest : public LisoramaSessionTest {
  protected:
    void open(const std::vector<std::string>& lines, const std::string& name = "texte.txt") {
        lisorama_test::open_reader_document(run, dir, lines, name);
    }
    // The description has run; Escape at its footer.
    void describe() {
        platform.enter();  // the width notice
        platform.escape();
        play(lisorama::run_description);
    }
    TempDir dir;
};

// The prompter's first row of a new page: row 23 again, the words that
// carry punctuation included; only a mark standing alone between spaces
// (French spacing) stays behind.
TEST_F(ReaderDocumentTest, PrompterCarriesRow23WithItsPunctuation) {
    struct Case {
        std::string row23;
        std::string row1;
    };
    const Case cases[] = {
        {"Douze vaches brunes mâchaient tranquillement, la tête",
         "Douze vaches brunes mâchaient tranquillement, la tête"},
        {"- Presque, répondit le fermier. Il a besoin",
         "- Presque, répondit le fermier. Il a besoin"},
        {"(le pré) vert; µchemin", "(le pré) vert; -chemin"},
        {"- Vous chantiez ? J'en suis fort aise :", "- Vous chantiez  J'en suis fort aise"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.row23);
        lisorama_test::LisoramaSession session;
        std::vector<std::string> lines;
        for (int n = 1; n <= 22; ++n) lines.push_back("ligne " + std::to_string(n));
        lines.push_back(k.row23);
        lines.push_back("fin.");
        lisorama_test::open_reader_document(session.run, dir, lines, "page.txt");
        session.platform.enter().enter();  // no instructions; 80 columns
        // The whole pass runs on the scripted clock, to the end screen.
        EXPECT_EQ(session.play(lisorama::run_prompter), lisorama_test::Ended::WaitingForKey);
        const int margin = session.run.display.margin;
        EXPECT_EQ(session.row(1), screen_row(margin, k.row1));
        EXPECT_EQ(session.row(2), screen_row(margin, "fin."));
        EXPECT_EQ(session.row(3), blank());
    }
}

// A page walk through the story: every page after the first opens with the
// last row of the page before.
TEST_F(ReaderDocumentTest, PrompterPagesOfTheStoryOpenWithTheRowBefore) {
    open(lisorama_test::two_screen_story());
    std::vector<testsupport::Shot> pages;  // each page as it was before the next one
    testsupport::Shot last;
    platform.set_idle_hook([&](con::HeadlessPlatform&) {
        const testsupport::Shot now = shot_now();
        if (last.row(23) != blank() && now.row(23) == blank()) pages.push_back(last);
        last = now;
        return false;
    });
    platform.enter().enter();
    play(lisorama::run_prompter);
    pages.push_back(last);
    ASSERT_EQ(pages.size(), 3u);
    const int margin = run.display.margin;
    const auto story = lisorama_test::two_screen_story();
    for (int r = 1; r <= 23; ++r)
        EXPECT_EQ(pages[0].row(r), screen_row(margin, story[static_cast<std::size_t>(r - 1)])) << r;
    for (std::size_t p = 1; p < pages.size(); ++p) {
        EXPECT_EQ(pages[p].row(1), pages[p - 1].row(23)) << "page " << p + 1;
        EXPECT_EQ(pages[p].row(1),
                  screen_row(margin, "Au bord du chemin, dans le grand pré vert,"));
    }
    EXPECT_EQ(pages[1].row(2), screen_row(margin, story[23]));
    EXPECT_EQ(pages[2].row(11), screen_row(margin, story[54]));
}

// Notable words on the poem: the first screen (notable words, hapax, record)
// stays until Space, then the frequency list.
TEST_F(ReaderDocumentTest, NotableWordsShowTheFirstScreenOfAShortText) {
    open(lisorama_test::short_poem(), "poeme.txt");
    describe();
    on_each_wait({[](con::HeadlessPlatform& p) { p.space(); },
                  [](con::HeadlessPlatform& p) { p.escape(); }});
    play(lisorama::run_notable_words);
    ASSERT_EQ(shots.size(), 2u);
    const testsupport::Shot& first = shots[0];
    EXPECT_EQ(first.row(1).rfind("VOICI LES MOTS REMARQUABLES (d'au moins  5 lettres", 0), 0u);
    EXPECT_EQ(first.row(6), blank());  // "Attente !" is erased
    EXPECT_EQ(first.row(8), screen_row(1, "garde"));
    EXPECT_EQ(first.row(10),
              screen_row(1, "Voici les hapax (mots employés une seule fois) [  4 lettres ] :"));
    EXPECT_EQ(first.row(12), screen_row(1,
                                        "prés bois blés mûrs nuit descend veille hibou chante "
                                        "rien sinon lune silence"));
    EXPECT_EQ(first.row(13), screen_row(1, "village dort encore matin repart"));
    EXPECT_EQ(first.row(15), screen_row(1, "LES MOTS LES PLUS FREQUENTS :"));
    EXPECT_EQ(first.row(17), screen_row(1, "Record toutes carégories :  le    6"));
    EXPECT_EQ(first.row(20), screen_row(19, "SUITE pour voir les hautes fréquences."));
    EXPECT_NE(first.row(25).find("BARRE = SUITE  I  F  ESC = MENU"), std::string::npos);
    EXPECT_EQ(shots[1].row(1), screen_row(1,
                                          "LISTES DES MOTS LES PLUS FRÉQUENTS (jusqu'à 3 "
                                          "occurrences) :"));
}

// The words a first screen lists, in table order: the notable words, then
// the hapax of at least the average length.
std::vector<std::string> first_screen_words(const lisorama::Run& run) {
    const auto& st = lisorama::description_stats(run);
    const int avg = st.letters_distinct / st.distinct_count;
    std::vector<std::string> words;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 1; i <= st.distinct_count; ++i) {
            const std::string& w = run.doc.word_list[static_cast<std::size_t>(i)];
            const int count = run.doc.word_counts[static_cast<std::size_t>(i)];
            const int length = static_cast<int>(w.size());
            const bool listed =
                pass == 0 ? count >= 3 && length >= avg + 1 && !lisorama::is_grammatical_word(w)
                          : count <= 1 && length >= avg;
            if (listed) words.push_back(con::utf8_from_cp437(w));
        }
    return words;
}

// Splits screen rows into their words.
std::vector<std::string> words_of(const std::vector<std::string>& rows) {
    std::vector<std::string> words;
    for (const std::string& row : rows) {
        std::string word;
        for (char c : row + " ") {
            if (c != ' ') {
                word += c;
            } else if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        }
    }
    return words;
}

// The first screen of the notable words, walked page by page (Space at
// each footer): it never scrolls, shows every listed word whole and in
// order, and ends with the record and the offer of the second screen before
// the frequency list comes. Returns the number of its pages.
std::size_t expect_whole_first_screen(const std::vector<testsupport::Shot>& shots,
                                      const lisorama::Run& run) {
    const std::string suite_footer = "BARRE = SUITE  I  F  ESC = MENU";
    std::size_t pages = 0;
    while (pages < shots.size() && shots[pages].row(1).rfind("LISTES DES MOTS", 0) != 0) ++pages;
    EXPECT_LT(pages, shots.size()) << "the frequency list never came";
    std::vector<std::string> list_rows;
    for (std::size_t p = 0; p < pages; ++p) {
        const testsupport::Shot& s = shots[p];
        EXPECT_NE(s.row(25).find(suite_footer), std::string::npos) << "page " << p + 1;
        for (int r = p == 0 ? 8 : 1; r <= 24; ++r) {
            const std::string row = s.row(r);
            if (row.rfind("Voici les hapax", 0) == 0 || row.rfind("LES MOTS LES", 0) == 0 ||
                row.rfind("Record toutes", 0) == 0 ||
                row.find("SUITE pour voir") != std::string::npos)
                continue;
            list_rows.push_back(row);
        }
    }
    if (pages == 0) return 0;
    // The heading stays on top, "Attente !" on row 6 until the lists end.
    EXPECT_EQ(shots[0].row(1).rfind("VOICI LES MOTS REMARQUABLES", 0), 0u);
    if (pages > 1) {
        EXPECT_EQ(lisorama_test::cells(shots[0].row(6), 30, 9), "Attente !");
    }
    const testsupport::Shot& last = shots[pages - 1];
    bool record = false, offer = false;
    for (int r = 1; r <= 24; ++r) {
        record = record || last.row(r).rfind("Record toutes carégories :  ", 0) == 0;
        offer = offer || last.row(r) == screen_row(19, "SUITE pour voir les hautes fréquences.");
    }
    EXPECT_TRUE(record && offer);
    EXPECT_EQ(words_of(list_rows), first_screen_words(run));
    return pages;
}

// A text of 180 words met once each: the hapax run over two pages, the rest
// of them and the record come on the second.
TEST_F(ReaderDocumentTest, NotableWordsHapaxOverTwoPages) {
    open(lisorama_test::long_text(30), "hapax.txt");
    describe();
    on_each_wait(std::vector<testsupport::Step>(4, [](con::HeadlessPlatform& p) { p.space(); }));
    play(lisorama::run_notable_words);
    EXPECT_EQ(expect_whole_first_screen(shots, run), 2u);
}

// The longest text allowed: many pages of notable words, none scrolled, no
// word cut, then the frequency list.
TEST_F(ReaderDocumentTest, NotableWordsOfTheLongestTextPageThroughWithoutScrolling) {
    open(lisorama_test::long_text(2000), "long.txt");
    describe();
    on_each_wait(std::vector<testsupport::Step>(60, [](con::HeadlessPlatform& p) { p.space(); }));
    play(lisorama::run_notable_words);
    EXPECT_GE(expect_whole_first_screen(shots, run), 3u);
}

// The description of the longest text: five-digit figures leave their
// labels whole, on the screen and on the printed page.
TEST_F(ReaderDocumentTest, DescriptionOfTheLongestTextKeepsEveryLabelWhole) {
    open(lisorama_test::long_text(2000), "long.txt");
    platform.enter();             // the width notice
    platform.type("I").escape();  // print the page, then leave
    play(lisorama::run_description);
    const lisorama::DescriptionStats& st = lisorama::description_stats(run);
    ASSERT_EQ(st.sentence_count, 12000);
    ASSERT_EQ(st.word_count, 12000);
    EXPECT_EQ(lisorama_test::cells(row(7), 8, 14), " 12000 PHRASES");
    ASSERT_EQ(st.distinct_count, 400);
    EXPECT_EQ(lisorama_test::cells(row(9), 8, 40), " 12000 MOTS, DONT  400  MOTS DIFFÉRENTS,");
    const std::string printed = platform.printed();
    EXPECT_NE(printed.find(con::cp437("\r\n           12000  PHRASES\r\n")), std::string::npos);
    EXPECT_NE(
        printed.find(con::cp437("\r\n           12000  MOTS, DONT   400  MOTS DIFFÉRENTS,\r\n")),
        std::string::npos);
}

// Short figures keep their columns: a counter moves left of its column only
// when it would reach its label.
TEST_F(ReaderDocumentTest, DescriptionCountersMoveLeftOfTheirLabelsOnlyWhenTheyMust) {
    open(lisorama_test::short_poem(), "poeme.txt");
    platform.enter().escape();
    play(lisorama::run_description);
    // The poem's figures stand where the fable's do.
    EXPECT_EQ(lisorama_test::cells(row(7), 9, 13),
              std::string(" ") + std::to_string(lisorama::description_stats(run).sentence_count) +
                  "    PHRASES");
}

// The cloze's own word list on the poem: several words on one entry, the
// trailing spaces ignored, and "garde" hides "Garde" too.
TEST_F(ReaderDocumentTest, ClozeWordListTakesSeveralWordsOfEitherInitialCase) {
    open(lisorama_test::short_poem(), "poeme.txt");
    platform.type("m").type("garde lune  ").enter().enter();  // one entry, then the end
    for (int i = 0; i < 12; ++i) platform.enter();  // the width notice, then each hidden word
    EXPECT_EQ(play(lisorama::run_cloze), Ended::WaitingForKey);
    EXPECT_EQ(lisorama::chosen_words(run).count, 2);
    const int m = run.display.margin;
    EXPECT_EQ(row(2), screen_row(m, "■■■■■ les prés,"));
    EXPECT_EQ(row(3), screen_row(m, "■■■■■ les bois"));
    EXPECT_EQ(row(6), screen_row(m, "La nuit descend ; la ■■■■■ veille."));
    EXPECT_EQ(row(9), screen_row(m, "La ■■■■ ■■■■■ le silence,"));
    EXPECT_EQ(row(1), screen_row(m, "Le vent du soir"));
}

// The speaker marks' "au choix" on the poem: the same list rules.
TEST_F(ReaderDocumentTest, SpeakerMarksOwnListTakesSeveralWordsOfEitherInitialCase) {
    open(lisorama_test::short_poem(), "poeme.txt");
    platform.type("c").type("vent garde ").enter().enter();
    platform.enter();  // the width notice
    EXPECT_EQ(play(lisorama::run_speaker_marks), Ended::WaitingForKey);
    const int m = run.display.margin;
    EXPECT_EQ(row(2), screen_row(m, "■■ vent ■■ ■■■■"));
    EXPECT_EQ(row(3), screen_row(m, "Garde ■■■ ■■■■,"));
    EXPECT_EQ(row(10), screen_row(m, "■■ ■■■■ garde ■■ ■■■■■■■,"));
}

// An entry whose words pass the twentieth keeps the first of them up to it
// and ends the list: the display begins.
TEST_F(ReaderDocumentTest, ClozeWordListEntryPastTwentyWordsEndsTheList) {
    open(lisorama_test::short_poem(), "poeme.txt");
    platform.type("m");
    for (int i = 1; i <= 18; ++i) platform.type("w" + std::to_string(i)).enter();
    platform.type("vent garde soir").enter();
    EXPECT_EQ(play(lisorama::run_cloze), Ended::WaitingForKey);
    EXPECT_EQ(lisorama::chosen_words(run).count, 20);
    EXPECT_EQ(lisorama::chosen_words(run).entries[19], "vent");
    EXPECT_EQ(lisorama::chosen_words(run).entries[20], "garde");
    EXPECT_EQ(lisorama_test::cells(row(25), 1, 20), "Ligne la plus longue");
    const std::vector<std::string> listed = words_of({row(14), row(15)});
    ASSERT_EQ(listed.size(), 20u);
    EXPECT_EQ(listed[18] + " " + listed[19], "vent garde");
}

// On the demonstration the list still matches exactly, as it always did:
// "la" leaves "La" shown.
TEST_F(ReaderDocumentTest, TheFablesWordListStillMatchesExactly) {
    platform.type("m").type("la cigale").enter().enter();
    for (int i = 0; i < 30; ++i) platform.enter();
    play(lisorama::run_cloze);
    EXPECT_EQ(row(1), lisorama_test::at_margin("La ■■■■■■ et ■■ fourmi."));
}

// Ellipses ("…" in the file, and "...") end one sentence each, for the
// description and for the skimming alike.
TEST_F(ReaderDocumentTest, SkimmingOneSentenceInTwoTakesAnEllipsisAsOneSentenceEnd) {
    open(lisorama_test::ellipsis_text(), "points.txt");
    describe();
    EXPECT_EQ(lisorama::description_stats(run).sentence_count, 6);
    platform.type("p").type("2").enter().enter();  // the step, the width notice
    play(lisorama::run_skimming);
    // "Il hésita..." shown, "puis il entra." passed over, "La salle était
    // vide..." shown, "Personne ?" passed over, "Non." shown.
    EXPECT_EQ(row(2), screen_row(15, "Il hésita..."));
    EXPECT_EQ(row(3), screen_row(45, "La salle était vide..."));
    EXPECT_EQ(row(4), screen_row(28, "Non."));
    for (int r = 5; r <= 24; ++r) EXPECT_EQ(row(r), blank()) << r;
}

// The blocks of the block-order puzzle as shown: for each letter, its rows
// (code page 437) under it in its column.
std::vector<std::vector<std::string>> shown_blocks(const con::Screen& screen) {
    std::vector<std::vector<std::string>> blocks;
    for (int column : {1, 40}) {
        for (int r = 1; r <= 21; ++r) {
            const std::string letter = lisorama_test::cells(screen.text(r), column, 2);
            if (letter.size() != 2 || letter[0] < 'A' || letter[0] > 'H' || letter[1] != ' ')
                continue;
            std::vector<std::string> rows;
            for (int k = r + 2; k <= 23; ++k) {
                std::string text = lisorama_test::cells(screen.text(k), column, 38);
                while (!text.empty() && text.back() == ' ') text.pop_back();
                if (text.empty()) break;
                rows.push_back(con::cp437(text));
            }
            blocks.push_back(rows);
        }
    }
    return blocks;
}

bool closes_a_sentence(char c) {
    return std::string(".;:!?)\"").find(c) != std::string::npos || c == static_cast<char>(175);
}

// Prose with long lines (the example's market, the story): every block is
// whole sentences, wrapped to its column without a lone word left on a row.
TEST_F(ReaderDocumentTest, BlockOrderCutsAtSentenceEndsAndWrapsEachBlock) {
    const std::vector<std::string> example = [] {
        std::ifstream in(std::string(TEST_SOURCE_DIR) + "/../examples/le-marche.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }();
    for (const auto& text : {example, lisorama_test::two_screen_story()}) {
        lisorama_test::LisoramaSession session;
        lisorama_test::open_reader_document(session.run, dir, text, "blocs.txt");
        session.play(lisorama::run_block_order);
        // The text's words, one space between them, and where its paragraphs
        // start and end.
        std::string document;
        std::vector<std::size_t> starts, ends;
        bool in_paragraph = false;
        for (int n = 1; n <= session.run.doc.last_line; ++n) {
            const std::string& line = session.run.doc.doc_lines[static_cast<std::size_t>(n)];
            if (line.empty()) {
                if (in_paragraph) ends.push_back(document.size());
                in_paragraph = false;
                continue;
            }
            if (!document.empty()) document += ' ';
            if (!in_paragraph) starts.push_back(document.size());
            in_paragraph = true;
            document += line;
        }
        auto is_in = [](const std::vector<std::size_t>& v, std::size_t x) {
            return std::find(v.begin(), v.end(), x) != v.end();
        };
        const auto blocks = shown_blocks(session.console.screen());
        EXPECT_GE(blocks.size(), 4u);
        for (const auto& rows : blocks) {
            ASSERT_FALSE(rows.empty());
            std::string joined;
            for (const std::string& row : rows) joined += (joined.empty() ? "" : " ") + row;
            SCOPED_TRACE(con::utf8_from_cp437(joined));
            const std::size_t at = document.find(joined);
            ASSERT_NE(at, std::string::npos);
            EXPECT_TRUE(is_in(starts, at) || closes_a_sentence(document[at - 2]));
            EXPECT_TRUE(is_in(ends, at + joined.size()) || closes_a_sentence(joined.back()));
            std::size_t row_end = at;
            for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
                row_end = document.find(rows[r], row_end) + rows[r].size();
                if (is_in(ends, row_end)) continue;  // the paragraph ends there
                const std::size_t next_word = rows[r + 1].find(' ');
                const std::size_t word =
                    next_word == std::string::npos ? rows[r + 1].size() : next_word;
                EXPECT_GT(rows[r].size() + 1 + word, 38u) << con::utf8_from_cp437(rows[r]);
            }
        }
    }
}

}  // namespace
