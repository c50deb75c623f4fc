// The transcription exercise on the built-in song, driven key by key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "soniverb_fixture.h"

namespace {

using con::HeadlessPlatform;
using soniverb_test::blank;
using soniverb_test::cells;
using soniverb_test::Ended;
using soniverb_test::screen_row;
using soniverb_test::Shot;
using soniverb_test::SoniverbSession;

// Colour displays show the typing screen in 40 columns. The monochrome test uses 80 instead, so
// this constant doesn't apply there.
constexpr int kWidth = 40;
// The text is typed with all its separators. In "lune, Mon" the comma validates "lune" and the
// program writes ", " itself; the space that follows then arrives before the next word is begun
// and is ignored.
const std::string kSong =
    "Au clair de la lune, Mon ami Pierrot, Prête-moi ta plume, Pour écrire un mot. "
    "Ma chandelle  est morte, Je n'ai plus  de feu. Ouvre-moi ta porte, "
    "Pour l'amour de Dieu !";

// Menu entry 2, then a key on the opening screen: the typing screen.
void to_typing(HeadlessPlatform& p) {
    // Both keys are queued before play() runs, so whatever a test types next lands on the typing
    // screen.
    p.type("2").space();
}

// The score fills columns 35 to 39 of row 23: a number padded to three places, then " %", as in
// "100 %", " 50 %" and "  0 %". The padding is part of what the tests compare.
std::string score_cells(const SoniverbSession& r) {
    return cells(r.row(23), 35, 5);
}

// Only a whole melody equal to the one given counts; the comparison adds 1 or 0.
int count(const std::vector<std::string>& melodies, const std::string& melody) {
    int n = 0;
    for (const std::string& m : melodies) n += m == melody;
    return n;
}

TEST(TypingScreen, ShowsTheKeysTheIntroductionAndTheFunctionKeyLegends) {
    SoniverbSession r;
    to_typing(r.platform);
    // WaitingForKey means the run has used up the queued keys and wants another, so the checks
    // below see a settled screen.
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.screen().width, kWidth);
    EXPECT_EQ(r.row(1), screen_row(1, "VALider = RÉPonse  ESCape = SORTIE", kWidth));
    // fg() and bg() give one character for each cell, the colour number as a hex digit. The
    // heading is 34 cells long and all of it is E, yellow.
    EXPECT_EQ(r.fg(1, 1, 34), std::string(34, 'E'));
    EXPECT_EQ(r.row(2), blank(kWidth));
    EXPECT_EQ(r.row(3), screen_row(1, "Cette séquence  de démonstration étant", kWidth));
    EXPECT_EQ(r.row(4), screen_row(1, "diffusée sans  cassette,  imaginez que", kWidth));
    EXPECT_EQ(r.row(5), screen_row(1, "quelqu'un  chante  AU CLAIR DE LA LUNE", kWidth));
    EXPECT_EQ(r.row(6), screen_row(1, "et tapez les paroles...", kWidth));
    EXPECT_EQ(r.fg(6, 1, 23), std::string(23, 'B'));
    EXPECT_EQ(r.row(7), blank(kWidth));
    EXPECT_EQ(r.row(24), screen_row(4, " F1 é  F2 à  F3 è  F4 ù  F5 û ", kWidth));
    // Each legend entry takes six cells, so five make the 30 cells from column 4. "F10" gives up
    // its leading space to keep that width.
    EXPECT_EQ(r.row(25), screen_row(4, " F6 î  F7 â  F8 ê  F9 ô F10 ç ", kWidth));
    EXPECT_EQ(r.fg(25, 4, 30), std::string(30, 'B'));
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(r.bg(row), std::string(kWidth, '0')) << row;
    // The first word waits on row 9 with the blinking marker below it.
    EXPECT_EQ(r.console.cursor_row(), 9);
    EXPECT_EQ(r.console.cursor_column(), 1);
    // The marker stands one row below the word and in the cursor's column, so it never covers a
    // letter.
    EXPECT_EQ(cells(r.row(10), 1, 1), "↑");
    EXPECT_TRUE(r.console.screen().at(10, 1).blink);
    EXPECT_EQ(r.console.screen().at(10, 1).fg, 7);
}

// Each line is finished by its own last separator, which loads the next. Eight lines therefore
// fill rows 9 to 16.
TEST(Exercise, TheWholeSongTypedRightScoresOneHundredPerCent) {
    SoniverbSession r;
    to_typing(r.platform);
    r.platform.type(kSong);
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    const std::vector<std::string> lines = {
        "Au clair de la lune,", "Mon ami Pierrot,",         "Prête-moi ta plume,",
        "Pour écrire un mot.",  "Ma chandelle  est morte,", "Je n'ai plus  de feu.",
        "Ouvre-moi ta porte,",  "Pour l'amour de Dieu !",
    };
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(r.row(9 + static_cast<int>(i)), screen_row(1, lines[i], kWidth)) << i;
    // Words light green on blue, separators grey on black.
    EXPECT_EQ(r.fg(9, 1, 20), "AA7AAAAA7AA7AA7AAAA7");
    // A 1 marks a word's cell and a 0 a separator's. "Au clair" gives 11, 0, 11111, and the comma
    // after "lune" is the final 0.
    EXPECT_EQ(r.bg(9, 1, 20), "11011111011011011110");
    // "Je n'ai " shows that the apostrophe is a separator too: "n" and "ai" are coloured as two
    // words.
    EXPECT_EQ(r.fg(14, 1, 8), "AA7A7AA7");
    EXPECT_EQ(r.row(22), blank(kWidth));
    EXPECT_EQ(score_cells(r), "100 %");
    // The prompt's two pieces touch: " BARRE " takes columns 24 to 30 and "  SUITE  " starts at
    // 31.
    EXPECT_EQ(r.row(24), screen_row({{24, " BARRE "}, {31, "  SUITE  "}}, kWidth));
    EXPECT_EQ(r.row(25),
              screen_row({{5, "FIN DU FICHIER "}, {24, "ESCape"}, {30, " POUR FIN "}}, kWidth));
    EXPECT_EQ(r.fg(25, 5, 15), std::string(15, 'E'));
    EXPECT_EQ(r.bg(24, 24, 7), "6666666");
    // Apostrophes and hyphens split words, so the lines hold 5, 3, 4, 4, 4, 6, 4 and 5 of them:
    // 35.
    EXPECT_EQ(r.run.session.words_done, 35);
    EXPECT_EQ(r.run.session.failures, 0);
    // This melody sounds when a try is refused, so none here means that each word passed at its
    // first try.
    EXPECT_EQ(count(r.platform.melodies(), "o1l64cb"), 0);
}

// The tolerance goes one way and for the first letter only: "au" passes for "Au", but in "AU" the
// capital U doesn't match the small "u".
TEST(Exercise, AnInitialSmallLetterIsAcceptedButOtherLettersMustMatch) {
    SoniverbSession accepted;
    to_typing(accepted.platform);
    accepted.platform.type("au ");
    EXPECT_EQ(accepted.play(), Ended::WaitingForKey);
    // The accepted word is rewritten as the model has it, with its capital.
    EXPECT_EQ(cells(accepted.row(9), 1, 3), "Au ");
    EXPECT_EQ(accepted.fg(9, 1, 2), "AA");
    EXPECT_EQ(score_cells(accepted), "100 %");

    SoniverbSession refused;
    to_typing(refused.platform);
    refused.platform.type("AU ");
    EXPECT_EQ(refused.play(), Ended::WaitingForKey);
    // The matching beginning stays and what follows becomes "_". The cursor and its marker go to
    // the first letter still to be found, column 2.
    EXPECT_EQ(cells(refused.row(9), 1, 3), "A_ ");
    EXPECT_EQ(refused.console.cursor_column(), 2);
    EXPECT_EQ(cells(refused.row(10), 1, 3), " ↑ ");
    EXPECT_EQ(refused.platform.melodies(), std::vector<std::string>{"o1l64cb"});
    // A refused try leaves the word open: it counts as done only once accepted or written by the
    // program.
    EXPECT_EQ(refused.run.session.words_done, 0);
}

TEST(Exercise, TheModelWordWithExtraLettersIsWrittenAtOnceForHalfAFailure) {
    SoniverbSession first;
    to_typing(first.platform);
    // Each step runs when the queued keys are used up, after the screen has been kept in shots.
    // shots[0] is thus the screen before the first step, and n steps give n + 1 shots.
    first.on_each_wait({[](HeadlessPlatform& p) { p.space(); }});
    first.platform.type("Aux");
    EXPECT_EQ(first.play(), Ended::WaitingForKey);
    // The extra letter shows in light magenta, with a beep.
    EXPECT_EQ(cells(first.shots[0].row(9), 1, 3), "Aux");
    // While a word is being typed its letters are white (F). A letter past the model's length is D
    // at once, before any validation.
    EXPECT_EQ(first.shots[0].fg(9, 1, 3), "FFD");
    EXPECT_EQ(first.platform.melodies().front(), "o0l64b");
    EXPECT_EQ(cells(first.row(9), 1, 4), "Au  ");
    // Yellow on blue marks a word written by the program; one the learner got right is light green
    // (A).
    EXPECT_EQ(first.fg(9, 1, 2), "EE");
    EXPECT_EQ(first.bg(9, 1, 2), "11");
    // The score is the words done less the failures, over the words done: (1 - 0.5) / 1 gives 50
    // %.
    EXPECT_EQ(score_cells(first), " 50 %");
    EXPECT_EQ(first.run.session.failures, 0.5);

    SoniverbSession lunes;
    to_typing(lunes.platform);
    lunes.platform.type("Au clair de la lunes ");
    EXPECT_EQ(lunes.play(), Ended::WaitingForKey);
    EXPECT_EQ(cells(lunes.row(9), 1, 21), "Au clair de la lune, ");
    EXPECT_EQ(lunes.fg(9, 16, 4), "EEEE");
    // Five words with half a failure: 4.5 / 5 is 90 %.
    EXPECT_EQ(score_cells(lunes), " 90 %");
    EXPECT_EQ(lunes.run.session.words_done, 5);
    EXPECT_EQ(lunes.run.session.failures, 0.5);
}

TEST(Exercise, EveryOtherCharacterIsTypedAsALetter) {
    // Digits, "=", "_", "*" and control codes alike: here one extra letter.
    for (const std::string extra : {"1", "=", "_", "*", "\x01", "\x1f"}) {
        // A fresh session for each character keeps the score and the sounds of one case out of the
        // next.
        SoniverbSession r;
        to_typing(r.platform);
        r.on_each_wait({[](HeadlessPlatform& p) { p.space(); }});
        r.platform.type("Au").bytes(extra);
        EXPECT_EQ(r.play(), Ended::WaitingForKey);
        ASSERT_EQ(r.shots.size(), 2u);
        // The cell holds the very code sent, control codes included. The cast keeps the comparison
        // between unsigned values.
        EXPECT_EQ(r.shots[0].at(9, 3).ch, static_cast<unsigned char>(extra[0])) << int(extra[0]);
        EXPECT_EQ(r.shots[0].fg(9, 1, 3), "FFD") << int(extra[0]);
        // The cursor has moved on from column 3, so a control code takes up a cell like a letter.
        EXPECT_EQ(r.shots[0].cursor_column, 4) << int(extra[0]);
        EXPECT_EQ(cells(r.row(9), 1, 4), "Au  ") << int(extra[0]);
        EXPECT_EQ(r.run.session.failures, 0.5) << int(extra[0]);
    }
}

// The tries are "x", "xy", "Az" and "q". The missing letters show as "_" after the first and as
// "■" after the next two; the fourth has the word written in yellow.
TEST(Exercise, FourWrongTriesMakeTheProgramWriteTheWord) {
    SoniverbSession r;
    to_typing(r.platform);
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("xy "); },
        [](HeadlessPlatform& p) { p.type("Az "); },
        [](HeadlessPlatform& p) { p.type("q "); },
    });
    // This is the first try, although it stands below the others: the steps above wait until these
    // queued keys are used up.
    r.platform.type("x ");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.shots.size(), 4u);
    EXPECT_EQ(cells(r.shots[0].row(9), 1, 3), "__ ");
    EXPECT_EQ(cells(r.shots[1].row(9), 1, 3), "■■ ");
    EXPECT_EQ(cells(r.shots[2].row(9), 1, 3), "A■ ");  // "A" kept, the retry starts after it
    EXPECT_EQ(r.shots[2].cursor_column, 2);
    EXPECT_EQ(cells(r.row(9), 1, 3), "Au ");
    EXPECT_EQ(r.fg(9, 1, 2), "EE");
    EXPECT_EQ(r.bg(9, 1, 2), "11");
    EXPECT_EQ(score_cells(r), "  0 %");
    // The word costs one failure in all, not one for each try, which makes the score (1 - 1) / 1,
    // or 0 %.
    EXPECT_EQ(r.run.session.failures, 1);
    EXPECT_EQ(count(r.platform.melodies(), "o1l64cb"), 3);  // none for the fourth try
    EXPECT_EQ(r.console.cursor_column(), 4);                // the next word waits after the space
}

TEST(Exercise, ARetryMovesOverTheLettersKeptFromTheWrongTry) {
    SoniverbSession r;
    to_typing(r.platform);
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("l"); },
        [](HeadlessPlatform& p) { p.type("e"); },
        [](HeadlessPlatform& p) { p.space(); },
    });
    // Spaces stand in for the punctuation: any validating separator ends a word, and the program
    // writes the model's own, such as the hyphen of "Prête-moi".
    r.platform.type("Au clair de la lune Mon ami Pierrot Prête moi ta plume Pour écrire un mot Ma ")
        .type("chandele ");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.shots.size(), 4u);
    // "chandele" agrees with "chandelle" for seven letters, "chandel". The word starts in column
    // 4, so columns 4 to 10 are kept and the retry begins in column 11.
    EXPECT_EQ(cells(r.shots[0].row(13), 1, 13), "Ma chandel__ ");
    EXPECT_EQ(r.shots[0].cursor_column, 11);
    EXPECT_EQ(cells(r.shots[0].row(14), 1, 13), "          ↑  ");
    EXPECT_EQ(r.shots[1].cursor_column, 12);
    EXPECT_EQ(cells(r.shots[1].row(13), 1, 13), "Ma chandell_ ");
    EXPECT_EQ(r.shots[2].cursor_column, 13);
    EXPECT_EQ(cells(r.row(13), 1, 15), "Ma chandelle   ");
    // The word ends in column 12 and the model has two spaces after it, so the next word starts in
    // column 15.
    EXPECT_EQ(r.console.cursor_column(), 15);
    EXPECT_EQ(r.fg(13, 4, 9), std::string(9, 'A'));
    // A word found on a retry costs nothing: only the word the program has to write counts as a
    // failure.
    EXPECT_EQ(score_cells(r), "100 %");
}

TEST(Exercise, EnterBeforeTypingWritesTheWordAsAFailure) {
    SoniverbSession r;
    to_typing(r.platform);
    r.platform.enter();
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    EXPECT_EQ(cells(r.row(9), 1, 3), "Au ");
    EXPECT_EQ(r.fg(9, 1, 2), "EE");
    // The marker has left column 1 for column 4, under the next word.
    EXPECT_EQ(cells(r.row(10), 1, 3), "   ");
    EXPECT_EQ(score_cells(r), "  0 %");
    EXPECT_EQ(r.run.session.failures, 1);
    EXPECT_EQ(r.console.cursor_column(), 4);
}

TEST(Exercise, ValidationKeysBeforeTypingAndOtherSeparatorsChangeNothing) {
    SoniverbSession untouched;
    to_typing(untouched.platform);
    // This session types nothing more; its screen is the reference for the comparison below.
    untouched.play();

    SoniverbSession r;
    to_typing(r.platform);
    // No letter has been typed yet, so there is nothing to validate. Were these keys taken as
    // tries, they would use up the word's four.
    r.platform.type(" '-.,;?!:\"").tab().up();
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    EXPECT_EQ(r.console.screen().dump(), untouched.console.screen().dump());
    EXPECT_EQ(r.console.cursor_column(), 1);

    // "n" of "n'ai" is validated by the apostrophe, which the program writes.
    SoniverbSession apostrophe;
    to_typing(apostrophe.platform);
    // Adding 2 to the place of "n'ai" ends the typing just after the apostrophe, with "ai" still
    // to come.
    apostrophe.platform.type(kSong.substr(0, kSong.find("n'ai") + 2));
    EXPECT_EQ(apostrophe.play(), Ended::WaitingForKey);
    EXPECT_EQ(cells(apostrophe.row(14), 1, 5), "Je n'");
    EXPECT_EQ(apostrophe.fg(14, 4, 2), "A7");
    EXPECT_EQ(apostrophe.run.session.words_done, 22);
}

// "clair" takes columns 4 to 8. From column 9, three steps left reach the "x" in column 6, "a"
// replaces it, and End goes back to column 9, where the two "z" are extra letters.
TEST(Exercise, ArrowsEndAndBackspaceMoveTheTypingPlace) {
    SoniverbSession r;
    to_typing(r.platform);
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.left().left(); },
        [](HeadlessPlatform& p) { p.space(); },
    });
    // "clxir": back over "ir", retype the "a", then End; Backspace takes back a letter.
    r.platform.type("Au clxir").left().left().left().type("a").end_key().type("zz");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.shots.size(), 3u);
    EXPECT_EQ(cells(r.shots[0].row(9), 1, 11), "Au clairzz ");
    EXPECT_EQ(r.shots[0].fg(9, 4, 7), "FFFFFDD");
    // One beep for each extra letter.
    EXPECT_EQ(count(r.platform.melodies(), "o0l64b"), 2);
    // Two steps left blank the extra letters under the cursor's way.
    EXPECT_EQ(cells(r.shots[1].row(9), 1, 11), "Au clairz  ");
    // The cell in column 10 is blanked as the cursor leaves it; the "z" in column 9, now under the
    // cursor, stays until validation.
    EXPECT_EQ(r.shots[1].cursor_column, 9);
    // Validation reads the word up to the cursor and clears what lies beyond.
    EXPECT_EQ(cells(r.row(9), 1, 11), "Au clair   ");
    EXPECT_EQ(r.fg(9, 4, 5), "AAAAA");
    EXPECT_EQ(score_cells(r), "100 %");

    SoniverbSession back;
    to_typing(back.platform);
    // The "x" is taken back before the space, so no wrong try is made.
    back.platform.type("Ax").backspace().type("u ");
    back.platform.backspace().backspace();  // at the word's first letter: nothing to take back
    back.platform.type("clair ");
    EXPECT_EQ(back.play(), Ended::WaitingForKey);
    EXPECT_EQ(cells(back.row(9), 1, 11), "Au clair   ");
    EXPECT_EQ(back.run.session.words_done, 2);
    EXPECT_EQ(back.run.session.failures, 0);
}

TEST(Exercise, TheRemarkShowsAfterLineFiveWithASoundAndIsClearedOnLineEight) {
    SoniverbSession r;
    to_typing(r.platform);
    const std::string through_line4 =
        "Au clair de la lune, Mon ami Pierrot, Prête-moi ta plume, Pour écrire un mot. ";
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("morte, Je n'ai plus de feu. Ouvre-moi ta porte"); },
        [](HeadlessPlatform& p) { p.type(","); },
    });
    r.platform.type(through_line4 + "Ma chandelle est ");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.shots.size(), 3u);
    EXPECT_EQ(r.shots[0].row(22), blank(kWidth));
    // Shown on row 22 from column 10 once "morte" and its comma are done.
    EXPECT_EQ(r.shots[1].row(22), screen_row(10, "ma bougie est éteinte", kWidth));
    EXPECT_EQ(r.shots[1].fg(22, 10, 21), std::string(21, 'F'));
    EXPECT_EQ(count(r.platform.melodies(), "o0l64ab"), 1);
    // Line 8 is loaded once line 7 is done: the row is blank again.
    EXPECT_EQ(r.row(22), blank(kWidth));
    EXPECT_EQ(cells(r.row(16), 1, 2), "  ");
    EXPECT_EQ(r.console.cursor_row(), 16);
}

TEST(Exercise, AFunctionKeyTypesItsAccentedLetter) {
    SoniverbSession r;
    to_typing(r.platform);
    r.platform.type("Au clair de la lune Mon ami Pierrot Prête moi ta plume Pour ");
    // F1 gives the "é" its legend promises, so "crire" completes the word.
    r.platform.function(1).type("crire ");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    EXPECT_EQ(cells(r.row(12), 1, 12), "Pour écrire ");
    EXPECT_EQ(r.fg(12, 6, 6), std::string(6, 'A'));
    EXPECT_EQ(r.run.session.failures, 0);
}

TEST(Exercise, AfterEscapeAndSpaceANewSessionKeepsCountingTheScore) {
    SoniverbSession r;
    to_typing(r.platform);
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.space(); },  // end prompt: a new session
        [](HeadlessPlatform& p) { p.space(); },  // its opening screen
        [](HeadlessPlatform& p) { p.type("Au "); },
    });
    // Enter has "Au" written as a failure, then Escape leaves "clair" half typed. The unfinished
    // word isn't counted.
    r.platform.enter().type("cl").escape();
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.shots.size(), 4u);
    const Shot& prompt = r.shots[0];
    EXPECT_EQ(cells(prompt.row(9), 1, 6), "Au cl ");
    EXPECT_EQ(cells(prompt.row(10), 1, 6), "      ");  // the marker is gone
    EXPECT_EQ(prompt.row(24), screen_row({{24, " BARRE "}, {31, "  SUITE  "}}, kWidth));
    // "FIN DU FICHIER" is absent here, since the session was left before the song's end.
    EXPECT_EQ(prompt.row(25), screen_row({{24, "ESCape"}, {30, " POUR FIN "}}, kWidth));
    EXPECT_EQ(cells(prompt.row(23), 35, 5), "  0 %");
    EXPECT_EQ(cells(r.shots[1].row(8), 10, 6), "ValSon");
    EXPECT_EQ(r.shots[1].row(23), screen_row(10, "BARRE = SUITE  ESC = FIN"));
    // The new session: "Au" right after a failure earlier in the run.
    EXPECT_EQ(cells(r.row(9), 1, 3), "Au ");
    // Both sessions count together: two words, one failure, (2 - 1) / 2.
    EXPECT_EQ(score_cells(r), " 50 %");
    EXPECT_EQ(r.run.session.words_done, 2);
    EXPECT_EQ(r.run.session.failures, 1);
}

TEST(Exercise, OnAMonochromeDisplayTheTypingScreenHasEightyColumns) {
    SoniverbSession r(HeadlessPlatform::Display::Monochrome);
    to_typing(r.platform);
    r.platform.type(kSong.substr(0, kSong.find("Je")));
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.screen().width, 80);
    EXPECT_FALSE(r.run.colour_display);
    EXPECT_EQ(r.row(13), screen_row(1, "Ma chandelle  est morte,"));
    EXPECT_EQ(r.row(22), screen_row(10, "ma bougie est éteinte"));
    EXPECT_EQ(cells(r.row(23), 35, 5), "100 %");
    // The legend keeps the place it has on the narrow screen, from column 4; the check below finds
    // the rest of the row blank.
    EXPECT_EQ(cells(r.row(24), 1, 33), "    F1 é  F2 à  F3 è  F4 ù  F5 û ");
    EXPECT_EQ(cells(r.row(24), 34, 47), std::string(47, ' '));
}

}  // namespace
