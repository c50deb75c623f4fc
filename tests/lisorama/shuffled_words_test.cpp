// Shuffled words: each line shown sorted by word length, the reader's answer
// accepted or refused, Enter alone, the pages and what a printed page holds.

#include <string>

#include "lisorama_test_support.h"

namespace {

using namespace lisorama_test;

const std::string kBlank = blank();

class ShuffledWordsTest : public LisoramaSessionTest {
  protected:
    void SetUp() override {
        LisoramaSessionTest::SetUp();
        platform.enter();  // the width notice: stay at 80 columns
    }

    // Runs the activity until it returns (true) or the script ends (false).
    Ended play() { return LisoramaSession::play(lisorama::run_shuffled_words); }
    std::string buffer_row(int r) const { return page_row_text(r); }
};

TEST_F(ShuffledWordsTest, EachLineIsShownWithItsWordsByLengthAndEnterAloneGoesOn) {
    platform.enter();                         // the title, validated directly
    platform.enter();                         // "La cigale ayant chanté", validated directly
    EXPECT_EQ(play(), Ended::WaitingForKey);  // waits for the answer to "Tout l'été,"

    // Equal lengths keep the reading order; the signs after a word are
    // words of their own; the corrected line never replaces a validated one.
    EXPECT_EQ(row(1), kBlank);
    EXPECT_EQ(row(2), screen_row(20, ". La et la cigale fourmi "));
    EXPECT_EQ(row(3), kBlank);  // the empty second line
    EXPECT_EQ(row(4), screen_row(20, "La ayant cigale chanté "));
    EXPECT_EQ(row(5), screen_row(20, "l ' , été Tout "));
    EXPECT_EQ(fg(5, 20, 15), std::string(15, 'B'));
    // The answer row of the line waiting for its answer.
    EXPECT_EQ(row(6), screen_row(20, "_"));
    EXPECT_EQ(console.screen().at(6, 20).blink, true);
    EXPECT_EQ(console.screen().cursor_row, 6);
    EXPECT_EQ(console.screen().cursor_column, 20);
    // The hint of the start stays until the first page footer.
    EXPECT_EQ(row(25), screen_row(20, "Rectifier ou valider directement."));
    EXPECT_EQ(fg(25, 20, 33), std::string(33, 'E'));

    // The page buffer keeps the shuffled rows, one a document line.
    EXPECT_EQ(run.page.page_row, 4);
    EXPECT_EQ(buffer_row(1), ". La et la cigale fourmi ");
    EXPECT_EQ(buffer_row(2), "");
    EXPECT_EQ(buffer_row(3), "La ayant cigale chanté ");
    EXPECT_EQ(buffer_row(4), "l ' , été Tout ");
}

// The answer to "Tout l'été,": each word of the line, in reading order, must
// be found in what is left of the answer, which loses as many leading
// characters as each found word has.
TEST_F(ShuffledWordsTest, AnswersAreAcceptedOrRefusedByTheWordsInTheirOrder) {
    struct Case {
        const char* answer;
        bool accepted;
    };
    const Case cases[] = {
        {"Tout l'été,", true},
        {"Tout 'lété,", true},   // l and ' swapped: each is still found in what is left
        {"l'été, Tout", false},  // "l" is no longer in what follows "Tout"
        {"Tout l'ete,", false},  // accents count
        {"tout l'été,", false},  // and so does case
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.answer);
        LisoramaSession session;
        session.platform.enter().enter().enter();  // width notice, title, first verse
        session.platform.type(k.answer).enter();
        ASSERT_EQ(session.play(lisorama::run_shuffled_words), Ended::WaitingForKey)
            << "the activity returned";
        if (k.accepted) {
            // The line in its own order, in yellow, where its disorder was;
            // the next line's disorder takes the answer row.
            EXPECT_EQ(session.row(5), screen_row(20, "Tout l'été,"));
            EXPECT_EQ(session.fg(5, 20, 11), std::string(11, 'E'));
            EXPECT_EQ(session.row(6), screen_row(20, "Se fort trouva dépourvue "));
            EXPECT_EQ(session.row(7), screen_row(20, "_"));
        } else {
            // The same answer row again: the blinking mark over the start of
            // what was typed, the disorder unchanged above it.
            EXPECT_EQ(session.row(5), screen_row(20, "l ' , été Tout "));
            const std::string typed = k.answer;
            EXPECT_EQ(session.row(6), screen_row(20, "_" + typed.substr(1)));
            EXPECT_TRUE(session.screen().at(6, 20).blink);
            EXPECT_EQ(session.screen().cursor_row, 6);
            EXPECT_EQ(session.screen().cursor_column, 20);
        }
        // The page keeps the disorder either way.
        EXPECT_EQ(con::utf8_from_cp437(session.run.page.page_buffer[4]), "l ' , été Tout ");
    }
}

TEST_F(ShuffledWordsTest, ARefusedAnswerCanBeRetypedUntilItIsRight) {
    platform.enter();                                 // title
    platform.type("cigale La ayant chanté").enter();  // "cigale" comes before "La": refused
    platform.type("La cigale ayant chanté").enter();
    EXPECT_EQ(play(), Ended::WaitingForKey);
    EXPECT_EQ(row(2), screen_row(20, ". La et la cigale fourmi "));
    EXPECT_EQ(row(4), screen_row(20, "La cigale ayant chanté"));
    EXPECT_EQ(fg(4, 20, 22), std::string(22, 'E'));
    EXPECT_EQ(row(5), screen_row(20, "l ' , été Tout "));
    EXPECT_EQ(row(6), screen_row(20, "_"));
    EXPECT_EQ(con::utf8_from_cp437(run.page.page_buffer[3]), "La ayant cigale chanté ");
}

TEST_F(ShuffledWordsTest, SignsOpeningAWordStayInItAndOnlyFourSignsAreSplitOff) {
    // Validate everything directly up to line 14, "« Je vous paierai, lui dit-elle,".
    for (int line = 1; line <= 13; ++line) {
        if (line != 2) platform.enter();
    }
    EXPECT_EQ(play(), Ended::WaitingForKey);
    EXPECT_EQ(row(15), screen_row(20, "« , - , Je lui dit vous elle paierai "));
}

// The shuffled rows of the first page, as shown and as kept for printing.
const char* const kFirstPageRows[] = {
    ". La et la cigale fourmi ",
    "",
    "La ayant cigale chanté ",
    "l ' , été Tout ",
    "Se fort trouva dépourvue ",
    ". la fut bise Quand venue ",
    "un Pas seul petit morceau ",
    ". De ou de mouche vermisseau ",
    "Elle alla crier famine ",
    ", la sa Chez fourmi voisine ",
    "La de lui priant prêter ",
    "pour grain Quelque subsister ",
    "' à . la Jusqu saison nouvelle ",
    "« , - , Je lui dit vous elle paierai ",
    "l ' , d ' , oût foi Avant animal ",
    ". » et Intérêt principal ",
    "n ' : La est pas fourmi prêteuse ",
    "C ' . là est son défaut moindre ",
    "« - ? au Que vous temps chaud faisiez ",
    "- à . Dit elle cette emprunteuse ",
};

// All lines validated directly: the page ends when the cursor passes row 21,
// and the printed page holds the disorder.
TEST_F(ShuffledWordsTest, APageEndsPastRowTwentyOneAndPrintsTheShuffledRows) {
    for (int line = 1; line <= 20; ++line) {
        if (line != 2) platform.enter();
    }
    platform.type("i");  // at the first footer: print the page
    EXPECT_EQ(play(), Ended::WaitingForKey);

    EXPECT_EQ(row(1), kBlank);
    EXPECT_EQ(row(2), screen_row(20, kFirstPageRows[0]));
    for (int line = 3; line <= 20; ++line) {
        EXPECT_EQ(row(line + 1), screen_row(20, kFirstPageRows[line - 1])) << "line " << line;
    }
    EXPECT_EQ(row(22), kBlank);
    EXPECT_EQ(row(23), kBlank);
    EXPECT_EQ(row(25), screen_row(20, "BARRE = SUITE  I  F  ESC = MENU"));

    // Line 21 has been read (its row is open, still empty) when the footer
    // comes before its disorder.
    std::string expected = "\r\nExtrait de LISORAMA (demo) MERU Kesi\r\n\r\n";
    expected += con::cp437("Fichier  ■■■■■■  ■  mots en désordre dans chaque ligne.") + "\r\n\r\n";
    for (const char* r : kFirstPageRows) expected += con::cp437(r) + "\r\n";
    expected += "\r\n";  // row 21
    expected += "\r\n";  // after the page
    EXPECT_EQ(platform.printed(), expected);
}

TEST_F(ShuffledWordsTest, TheNextPageStartsAtRowOneAndTheDocumentEndsWithItsFooter) {
    for (int line = 1; line <= 20; ++line) {
        if (line != 2) platform.enter();
    }
    platform.space();
    for (int line = 21; line <= 24; ++line) platform.enter();
    bool checked = false;
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        if (checked) return false;
        checked = true;
        EXPECT_EQ(row(1), screen_row(20, "- à et Nuit jour tout venant "));
        EXPECT_EQ(row(2), screen_row(20, ", . Je ne vous chantais déplaise "));
        EXPECT_EQ(row(3), screen_row(20, "- ? J ' : en Vous suis fort aise chantiez "));
        EXPECT_EQ(row(4), screen_row(20, ", ! » Eh bien dansez maintenant "));
        EXPECT_EQ(row(5), kBlank);
        EXPECT_EQ(row(25), screen_row(20, "FIN du FICHIER   I  F  ESC = MENU"));
        // The new page's rows start again at 1: line 21 in row 1, then
        // lines 22 to 24 and the final empty line.
        EXPECT_EQ(run.page.page_row, 5);
        EXPECT_EQ(con::utf8_from_cp437(run.page.page_buffer[1]), "- à et Nuit jour tout venant ");
        EXPECT_EQ(run.page.page_buffer[5], "");
        EXPECT_FALSE(visit_counted());
        p.space();
        return true;
    });
    EXPECT_EQ(play(), Ended::Returned);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(visit_counted());
}

// At 40 columns the disorder of the longest line takes two rows; the line
// typed right replaces both.
using ShuffledWordsFortyColumns = LisoramaSessionTest;

TEST_F(ShuffledWordsFortyColumns, ALineTypedRightReplacesADisorderOfTwoRows) {
    platform.type("g");
    for (int line = 1; line <= 20; ++line) {
        if (line != 2) platform.enter();
    }
    platform.space();
    platform.enter().enter();  // lines 21 and 22
    bool checked = false;
    platform.set_idle_hook([&](con::HeadlessPlatform& hp) {
        if (checked) return false;
        checked = true;
        EXPECT_EQ(row(3), screen_row(1, "- ? J ' : en Vous suis fort aise ", 40));
        EXPECT_EQ(row(4), screen_row(1, "chantiez ", 40));
        EXPECT_EQ(row(5), screen_row(1, "_", 40));
        hp.type("- Vous chantiez ? J'en suis fort aise :").enter();
        return true;
    });
    EXPECT_EQ(play(lisorama::run_shuffled_words), Ended::WaitingForKey) << "the activity returned";
    EXPECT_TRUE(checked);
    EXPECT_EQ(screen().width, 40);
    EXPECT_EQ(row(3), screen_row(1, "- Vous chantiez ? J'en suis fort aise :", 40));
    EXPECT_EQ(row(4), blank(40));
    EXPECT_EQ(row(5), screen_row(1, ", ! » Eh bien dansez maintenant ", 40));
    EXPECT_EQ(row(6), screen_row(1, "_", 40));
}

TEST_F(ShuffledWordsTest, EscapeAtAFooterLeavesAndMarksTheItemVisited) {
    for (int line = 1; line <= 20; ++line) {
        if (line != 2) platform.enter();
    }
    platform.escape();
    EXPECT_EQ(play(), Ended::Returned);
    EXPECT_TRUE(visit_counted());
    EXPECT_EQ(platform.printed(), "");
}

}  // namespace
