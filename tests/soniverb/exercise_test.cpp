// The transcription exercise on the built-in song, driven key by key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "soniverb_fixture.h"

namespace {

using con::HeadlessPlatform;
using soniverb_test::padded;
using soniverb_test::row_of;
using soniverb_test::ScriptedRun;

constexpr int kWidth = 40;
const std::string kSong =
    "Au clair de la lune, Mon ami Pierrot, Prête-moi ta plume, Pour écrire un mot. "
    "Ma chandelle  est morte, Je n'ai plus  de feu. Ouvre-moi ta porte, "
    "Pour l'amour de Dieu !";

// Menu entry 2, then a key on the opening screen: the typing screen.
void to_typing(HeadlessPlatform& p) {
    p.type("2").space();
}

std::string shot_cells(const con::Screen& screen, int row, int from, int to) {
    return ScriptedRun::cells_of(screen, row, from, to);
}

std::string score_cells(const ScriptedRun& r) {
    return r.cells(23, 35, 39);
}

int count(const std::vector<std::string>& melodies, const std::string& melody) {
    int n = 0;
    for (const std::string& m : melodies) n += m == melody;
    return n;
}

TEST(TypingScreen, ShowsTheKeysTheIntroductionAndTheFunctionKeyLegends) {
    ScriptedRun r;
    to_typing(r.p);
    EXPECT_FALSE(r.go());
    ASSERT_EQ(r.width(), kWidth);
    EXPECT_EQ(r.row(1), padded("VALider = RÉPonse  ESCape = SORTIE", 1, kWidth));
    EXPECT_EQ(r.fg(1).substr(0, 34), std::string(34, 'E'));
    EXPECT_EQ(r.row(2), std::string(kWidth, ' '));
    EXPECT_EQ(r.row(3), padded("Cette séquence  de démonstration étant", 1, kWidth));
    EXPECT_EQ(r.row(4), padded("diffusée sans  cassette,  imaginez que", 1, kWidth));
    EXPECT_EQ(r.row(5), padded("quelqu'un  chante  AU CLAIR DE LA LUNE", 1, kWidth));
    EXPECT_EQ(r.row(6), padded("et tapez les paroles...", 1, kWidth));
    EXPECT_EQ(r.fg(6).substr(0, 23), std::string(23, 'B'));
    EXPECT_EQ(r.row(7), std::string(kWidth, ' '));
    EXPECT_EQ(r.row(24), padded(" F1 é  F2 à  F3 è  F4 ù  F5 û ", 4, kWidth));
    EXPECT_EQ(r.row(25), padded(" F6 î  F7 â  F8 ê  F9 ô F10 ç ", 4, kWidth));
    EXPECT_EQ(r.fg(25).substr(3, 30), std::string(30, 'B'));
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(r.bg(row), std::string(kWidth, '0')) << row;
    // The first word waits on row 9 with the blinking marker below it.
    EXPECT_EQ(r.c.cursor_row(), 9);
    EXPECT_EQ(r.c.cursor_column(), 1);
    EXPECT_EQ(r.cells(10, 1, 1), "↑");
    EXPECT_TRUE(r.c.screen().at(10, 1).blink);
    EXPECT_EQ(r.c.screen().at(10, 1).fg, 7);
}

TEST(Exercise, TheWholeSongTypedRightScoresOneHundredPerCent) {
    ScriptedRun r;
    to_typing(r.p);
    r.p.type(kSong);
    EXPECT_FALSE(r.go());
    const std::vector<std::string> lines = {
        "Au clair de la lune,", "Mon ami Pierrot,",         "Prête-moi ta plume,",
        "Pour écrire un mot.",  "Ma chandelle  est morte,", "Je n'ai plus  de feu.",
        "Ouvre-moi ta porte,",  "Pour l'amour de Dieu !",
    };
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(r.row(9 + static_cast<int>(i)), padded(lines[i], 1, kWidth)) << i;
    // Words light green on blue, separators grey on black.
    EXPECT_EQ(r.fg(9).substr(0, 20), "AA7AAAAA7AA7AA7AAAA7");
    EXPECT_EQ(r.bg(9).substr(0, 20), "11011111011011011110");
    EXPECT_EQ(r.fg(14).substr(0, 8), "AA7A7AA7");
    EXPECT_EQ(r.row(22), std::string(kWidth, ' '));
    EXPECT_EQ(score_cells(r), "100 %");
    EXPECT_EQ(r.row(24), row_of({{24, " BARRE "}, {31, "  SUITE  "}}, kWidth));
    EXPECT_EQ(r.row(25),
              row_of({{5, "FIN DU FICHIER "}, {24, "ESCape"}, {30, " POUR FIN "}}, kWidth));
    EXPECT_EQ(r.fg(25).substr(4, 15), std::string(15, 'E'));
    EXPECT_EQ(r.bg(24).substr(23, 7), "6666666");
    EXPECT_EQ(r.run.session.words_done, 35);
    EXPECT_EQ(r.run.session.failures, 0);
    EXPECT_EQ(count(r.p.melodies(), "o1l64cb"), 0);
}

TEST(Exercise, AnInitialSmallLetterIsAcceptedButOtherLettersMustMatch) {
    ScriptedRun accepted;
    to_typing(accepted.p);
    accepted.p.type("au ");
    EXPECT_FALSE(accepted.go());
    EXPECT_EQ(accepted.cells(9, 1, 3), "Au ");
    EXPECT_EQ(accepted.fg(9).substr(0, 2), "AA");
    EXPECT_EQ(score_cells(accepted), "100 %");

    ScriptedRun refused;
    to_typing(refused.p);
    refused.p.type("AU ");
    EXPECT_FALSE(refused.go());
    EXPECT_EQ(refused.cells(9, 1, 3), "A_ ");
    EXPECT_EQ(refused.c.cursor_column(), 2);
    EXPECT_EQ(refused.cells(10, 1, 3), " ↑ ");
    EXPECT_EQ(refused.p.melodies(), std::vector<std::string>{"o1l64cb"});
    EXPECT_EQ(refused.run.session.words_done, 0);
}

TEST(Exercise, TheModelWordWithExtraLettersIsWrittenAtOnceForHalfAFailure) {
    ScriptedRun first;
    to_typing(first.p);
    first.stages({[](HeadlessPlatform& p) { p.space(); }});
    first.p.type("Aux");
    EXPECT_FALSE(first.go());
    // The extra letter shows in light magenta, with a beep.
    EXPECT_EQ(first.shots[0].text(9).substr(0, 3), "Aux");
    EXPECT_EQ(first.shots[0].fg_codes(9).substr(0, 3), "FFD");
    EXPECT_EQ(first.p.melodies().front(), "o0l64b");
    EXPECT_EQ(first.cells(9, 1, 4), "Au  ");
    EXPECT_EQ(first.fg(9).substr(0, 2), "EE");
    EXPECT_EQ(first.bg(9).substr(0, 2), "11");
    EXPECT_EQ(score_cells(first), " 50 %");
    EXPECT_EQ(first.run.session.failures, 0.5);

    ScriptedRun lunes;
    to_typing(lunes.p);
    lunes.p.type("Au clair de la lunes ");
    EXPECT_FALSE(lunes.go());
    EXPECT_EQ(lunes.cells(9, 1, 21), "Au clair de la lune, ");
    EXPECT_EQ(lunes.fg(9).substr(15, 4), "EEEE");
    EXPECT_EQ(score_cells(lunes), " 90 %");
    EXPECT_EQ(lunes.run.session.words_done, 5);
    EXPECT_EQ(lunes.run.session.failures, 0.5);
}

TEST(Exercise, EveryOtherCharacterIsTypedAsALetter) {
    // Digits, "=", "_", "*" and control codes alike: here one extra letter.
    for (const std::string extra : {"1", "=", "_", "*", "\x01", "\x1f"}) {
        ScriptedRun r;
        to_typing(r.p);
        r.stages({[](HeadlessPlatform& p) { p.space(); }});
        r.p.type("Au").bytes(extra);
        EXPECT_FALSE(r.go());
        ASSERT_EQ(r.shots.size(), 2u);
        EXPECT_EQ(r.shots[0].at(9, 3).ch, static_cast<unsigned char>(extra[0])) << int(extra[0]);
        EXPECT_EQ(r.shots[0].fg_codes(9).substr(0, 3), "FFD") << int(extra[0]);
        EXPECT_EQ(r.shots[0].cursor_column, 4) << int(extra[0]);
        EXPECT_EQ(r.cells(9, 1, 4), "Au  ") << int(extra[0]);
        EXPECT_EQ(r.run.session.failures, 0.5) << int(extra[0]);
    }
}

TEST(Exercise, FourWrongTriesMakeTheProgramWriteTheWord) {
    ScriptedRun r;
    to_typing(r.p);
    r.stages({
        [](HeadlessPlatform& p) { p.type("xy "); },
        [](HeadlessPlatform& p) { p.type("Az "); },
        [](HeadlessPlatform& p) { p.type("q "); },
    });
    r.p.type("x ");
    EXPECT_FALSE(r.go());
    ASSERT_EQ(r.shots.size(), 4u);
    EXPECT_EQ(shot_cells(r.shots[0], 9, 1, 3), "__ ");
    EXPECT_EQ(shot_cells(r.shots[1], 9, 1, 3), "■■ ");
    EXPECT_EQ(shot_cells(r.shots[2], 9, 1, 3), "A■ ");  // "A" kept, the retry starts after it
    EXPECT_EQ(r.shots[2].cursor_column, 2);
    EXPECT_EQ(r.cells(9, 1, 3), "Au ");
    EXPECT_EQ(r.fg(9).substr(0, 2), "EE");
    EXPECT_EQ(r.bg(9).substr(0, 2), "11");
    EXPECT_EQ(score_cells(r), "  0 %");
    EXPECT_EQ(r.run.session.failures, 1);
    EXPECT_EQ(count(r.p.melodies(), "o1l64cb"), 3);  // none for the fourth try
    EXPECT_EQ(r.c.cursor_column(), 4);               // the next word waits after the space
}

TEST(Exercise, ARetryMovesOverTheLettersKeptFromTheWrongTry) {
    ScriptedRun r;
    to_typing(r.p);
    r.stages({
        [](HeadlessPlatform& p) { p.type("l"); },
        [](HeadlessPlatform& p) { p.type("e"); },
        [](HeadlessPlatform& p) { p.space(); },
    });
    r.p.type("Au clair de la lune Mon ami Pierrot Prête moi ta plume Pour écrire un mot Ma ")
        .type("chandele ");
    EXPECT_FALSE(r.go());
    ASSERT_EQ(r.shots.size(), 4u);
    EXPECT_EQ(shot_cells(r.shots[0], 13, 1, 13), "Ma chandel__ ");
    EXPECT_EQ(r.shots[0].cursor_column, 11);
    EXPECT_EQ(shot_cells(r.shots[0], 14, 1, 13), "          ↑  ");
    EXPECT_EQ(r.shots[1].cursor_column, 12);
    EXPECT_EQ(shot_cells(r.shots[1], 13, 1, 13), "Ma chandell_ ");
    EXPECT_EQ(r.shots[2].cursor_column, 13);
    EXPECT_EQ(r.cells(13, 1, 15), "Ma chandelle   ");
    EXPECT_EQ(r.c.cursor_column(), 15);
    EXPECT_EQ(r.fg(13).substr(3, 9), std::string(9, 'A'));
    EXPECT_EQ(score_cells(r), "100 %");
}

TEST(Exercise, EnterBeforeTypingWritesTheWordAsAFailure) {
    ScriptedRun r;
    to_typing(r.p);
    r.p.enter();
    EXPECT_FALSE(r.go());
    EXPECT_EQ(r.cells(9, 1, 3), "Au ");
    EXPECT_EQ(r.fg(9).substr(0, 2), "EE");
    EXPECT_EQ(r.cells(10, 1, 3), "   ");
    EXPECT_EQ(score_cells(r), "  0 %");
    EXPECT_EQ(r.run.session.failures, 1);
    EXPECT_EQ(r.c.cursor_column(), 4);
}

TEST(Exercise, ValidationKeysBeforeTypingAndOtherSeparatorsChangeNothing) {
    ScriptedRun untouched;
    to_typing(untouched.p);
    untouched.go();

    ScriptedRun r;
    to_typing(r.p);
    r.p.type(" '-.,;?!:\"").tab().up();
    EXPECT_FALSE(r.go());
    EXPECT_EQ(r.c.screen().dump(), untouched.c.screen().dump());
    EXPECT_EQ(r.c.cursor_column(), 1);

    // "n" of "n'ai" is validated by the apostrophe, which the program writes.
    ScriptedRun apostrophe;
    to_typing(apostrophe.p);
    apostrophe.p.type(kSong.substr(0, kSong.find("n'ai") + 2));
    EXPECT_FALSE(apostrophe.go());
    EXPECT_EQ(apostrophe.cells(14, 1, 5), "Je n'");
    EXPECT_EQ(apostrophe.fg(14).substr(3, 2), "A7");
    EXPECT_EQ(apostrophe.run.session.words_done, 22);
}

TEST(Exercise, ArrowsEndAndBackspaceMoveTheTypingPlace) {
    ScriptedRun r;
    to_typing(r.p);
    r.stages({
        [](HeadlessPlatform& p) { p.left().left(); },
        [](HeadlessPlatform& p) { p.space(); },
    });
    // "clxir": back over "ir", retype the "a", then End; Backspace takes back a letter.
    r.p.type("Au clxir").left().left().left().type("a").end_key().type("zz");
    EXPECT_FALSE(r.go());
    ASSERT_EQ(r.shots.size(), 3u);
    EXPECT_EQ(shot_cells(r.shots[0], 9, 1, 11), "Au clairzz ");
    EXPECT_EQ(r.shots[0].fg_codes(9).substr(3, 7), "FFFFFDD");
    EXPECT_EQ(count(r.p.melodies(), "o0l64b"), 2);
    // Two steps left blank the extra letters under the cursor's way.
    EXPECT_EQ(shot_cells(r.shots[1], 9, 1, 11), "Au clairz  ");
    EXPECT_EQ(r.shots[1].cursor_column, 9);
    // Validation reads the word up to the cursor and clears what lies beyond.
    EXPECT_EQ(r.cells(9, 1, 11), "Au clair   ");
    EXPECT_EQ(r.fg(9).substr(3, 5), "AAAAA");
    EXPECT_EQ(score_cells(r), "100 %");

    ScriptedRun back;
    to_typing(back.p);
    back.p.type("Ax").backspace().type("u ");
    back.p.backspace().backspace();  // at the word's first letter: nothing to take back
    back.p.type("clair ");
    EXPECT_FALSE(back.go());
    EXPECT_EQ(back.cells(9, 1, 11), "Au clair   ");
    EXPECT_EQ(back.run.session.words_done, 2);
    EXPECT_EQ(back.run.session.failures, 0);
}

TEST(Exercise, TheRemarkShowsAfterLineFiveWithASoundAndIsClearedOnLineEight) {
    ScriptedRun r;
    to_typing(r.p);
    const std::string through_line4 =
        "Au clair de la lune, Mon ami Pierrot, Prête-moi ta plume, Pour écrire un mot. ";
    r.stages({
        [](HeadlessPlatform& p) { p.type("morte, Je n'ai plus de feu. Ouvre-moi ta porte"); },
        [](HeadlessPlatform& p) { p.type(","); },
    });
    r.p.type(through_line4 + "Ma chandelle est ");
    EXPECT_FALSE(r.go());
    ASSERT_EQ(r.shots.size(), 3u);
    EXPECT_EQ(r.shots[0].text(22), std::string(kWidth, ' '));
    // Shown on row 22 from column 10 once "morte" and its comma are done.
    EXPECT_EQ(r.shots[1].text(22), padded("ma bougie est éteinte", 10, kWidth));
    EXPECT_EQ(r.shots[1].fg_codes(22).substr(9, 21), std::string(21, 'F'));
    EXPECT_EQ(count(r.p.melodies(), "o0l64ab"), 1);
    // Line 8 is loaded once line 7 is done: the row is blank again.
    EXPECT_EQ(r.row(22), std::string(kWidth, ' '));
    EXPECT_EQ(r.cells(16, 1, 2), "  ");
    EXPECT_EQ(r.c.cursor_row(), 16);
}

TEST(Exercise, AFunctionKeyTypesItsAccentedLetter) {
    ScriptedRun r;
    to_typing(r.p);
    r.p.type("Au clair de la lune Mon ami Pierrot Prête moi ta plume Pour ");
    r.p.function(1).type("crire ");
    EXPECT_FALSE(r.go());
    EXPECT_EQ(r.cells(12, 1, 12), "Pour écrire ");
    EXPECT_EQ(r.fg(12).substr(5, 6), std::string(6, 'A'));
    EXPECT_EQ(r.run.session.failures, 0);
}

TEST(Exercise, AfterEscapeAndSpaceANewSessionKeepsCountingTheScore) {
    ScriptedRun r;
    to_typing(r.p);
    r.stages({
        [](HeadlessPlatform& p) { p.space(); },  // end prompt: a new session
        [](HeadlessPlatform& p) { p.space(); },  // its opening screen
        [](HeadlessPlatform& p) { p.type("Au "); },
    });
    r.p.enter().type("cl").escape();
    EXPECT_FALSE(r.go());
    ASSERT_EQ(r.shots.size(), 4u);
    const con::Screen& prompt = r.shots[0];
    EXPECT_EQ(shot_cells(prompt, 9, 1, 6), "Au cl ");
    EXPECT_EQ(shot_cells(prompt, 10, 1, 6), "      ");  // the marker is gone
    EXPECT_EQ(prompt.text(24), row_of({{24, " BARRE "}, {31, "  SUITE  "}}, kWidth));
    EXPECT_EQ(prompt.text(25), row_of({{24, "ESCape"}, {30, " POUR FIN "}}, kWidth));
    EXPECT_EQ(prompt.text(23).substr(34, 5), "  0 %");
    EXPECT_EQ(shot_cells(r.shots[1], 8, 10, 15), "ValSon");
    EXPECT_EQ(r.shots[1].text(23), padded("BARRE = SUITE  ESC = FIN", 10, 80));
    // The new session: "Au" right after a failure earlier in the run.
    EXPECT_EQ(r.cells(9, 1, 3), "Au ");
    EXPECT_EQ(score_cells(r), " 50 %");
    EXPECT_EQ(r.run.session.words_done, 2);
    EXPECT_EQ(r.run.session.failures, 1);
}

TEST(Exercise, OnAMonochromeDisplayTheTypingScreenHasEightyColumns) {
    ScriptedRun r(HeadlessPlatform::Display::Monochrome);
    to_typing(r.p);
    r.p.type(kSong.substr(0, kSong.find("Je")));
    EXPECT_FALSE(r.go());
    ASSERT_EQ(r.width(), 80);
    EXPECT_FALSE(r.run.colour_display);
    EXPECT_EQ(r.row(13), padded("Ma chandelle  est morte,", 1, 80));
    EXPECT_EQ(r.row(22), padded("ma bougie est éteinte", 10, 80));
    EXPECT_EQ(r.cells(23, 35, 39), "100 %");
    EXPECT_EQ(r.cells(24, 1, 33), "    F1 é  F2 à  F3 è  F4 ù  F5 û ");
    EXPECT_EQ(r.cells(24, 34, 80), std::string(47, ' '));
}

}  // namespace
