// What a typed word is worth, on exercises read from a teacher's file: the
// first letter's case (accented capitals, the capitals code page 437 lacks,
// the ligatures), extra letters in training and in a test, a test's score
// over every word of the exercise with its result line, and the end prompt
// that only a key pressed once it shows can answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "soniverb/results.h"
#include "soniverb_fixture.h"
#include "tests/support/test_files.h"

namespace {

using con::HeadlessPlatform;
using soniverb_test::blank;
using soniverb_test::cells;
using soniverb_test::Ended;
using soniverb_test::screen_row;
using soniverb_test::SoniverbSession;
using testsupport::read_bytes;
using testsupport::TempDir;

constexpr int kWidth = 40;
constexpr int kFirstRow = 5;  // without an introduction, the text starts on row 5

// A session on an exercise file of the test's own (UTF-8, as a teacher
// writes it).
struct FileRun : SoniverbSession {
    void open(const std::string& text) {
        std::ofstream(dir.path() / "dictee.txt") << text;
        const con::Outcome<> opened = soniverb::open_exercise(run.lesson, dir.file("dictee.txt"));
        ASSERT_TRUE(opened) << opened.message();
    }
    // Menu entry 2 and the opening screen: a key in training, the learner's
    // name in a test.
    void to_typing(bool test) {
        platform.type("2");
        if (test) {
            platform.type("Ana").enter();
        } else {
            platform.space();
        }
    }
    std::string score() const { return cells(row(23), 35, 5); }
    TempDir dir{"typing_rule"};
};

std::string header(bool test, int tries = 4) {
    return std::string(test ? "mode: test\n" : "") + "essais: " + std::to_string(tries) + "\n\n";
}

TEST(TypingRule, WhatAWordTypedOnceIsWorth) {
    struct Case {
        const char* name;
        bool test;
        std::string line;     // the exercise's text, UTF-8
        std::string typed;    // keys, UTF-8, each character as a keyboard gives it
        std::string row;      // the word row afterwards
        std::string colours;  // its foreground colours, as far as the text goes
        int words_done;       // words completed
        double failures;      // counted
        std::string score;    // row 23
    };
    const Case cases[] = {
        // Capitals code page 437 has, with or without their small letter.
        {"É for é", false, "École.", "école ", "École.", "AAAAA7", 1, 0, "100 %"},
        {"Ç for ç", false, "Ça va.", "ça va ", "Ça va.", "AA7AA7", 2, 0, "100 %"},
        {"é for É", false, "été.", "Été ", "été.", "AAA7", 1, 0, "100 %"},
        // Capitals code page 437 lacks: the file holds them without accent.
        {"ê for Ê", false, "Être.", "être ", "Etre.", "AAAA7", 1, 0, "100 %"},
        {"î for Î", false, "Île.", "île ", "Ile.", "AAA7", 1, 0, "100 %"},
        {"à for À", false, "À demain.", "à demain ", "A demain.", "A7AAAAAA7", 2, 0, "100 %"},
        {"À typed", false, "À demain.", "À demain ", "A demain.", "A7AAAAAA7", 2, 0, "100 %"},
        // The ligature: œ is typed as the two letters the file holds.
        {"œ for Œ", false, "Œuvre.", "œuvre ", "OEuvre.", "AAAAAA7", 1, 0, "100 %"},
        {"Œ typed", false, "Œuvre.", "Œuvre ", "OEuvre.", "AAAAAA7", 1, 0, "100 %"},
        {"Oe for Œ", false, "Œuvre.", "Oeuvre ", "OEuvre.", "AAAAAA7", 1, 0, "100 %"},
        {"Œ for œ", false, "œuvre.", "Œuvre ", "oeuvre.", "AAAAAA7", 1, 0, "100 %"},
        {"Œ for Oe", false, "Oeuvre.", "Œuvre ", "Oeuvre.", "AAAAAA7", 1, 0, "100 %"},
        {"not a ligature", false, "Œuvre.", "Oxuvre ", "O_uvre", "777777", 0, 0, ""},
        {"œ in a word", false, "Sa sœur.", "sa sœur ", "Sa soeur.", "AA7AAAAA7", 2, 0, "100 %"},
        {"oe in a word", false, "Sa sœur.", "Sa soeur ", "Sa soeur.", "AA7AAAAA7", 2, 0, "100 %"},
        // An accent is not a case: missing or wrong, it is a wrong try.
        {"e for É", false, "École.", "ecole ", "_cole", "77777", 0, 0, ""},
        {"è for É", false, "École.", "ècole ", "_cole", "77777", 0, 0, ""},
        {"second letter's case", false, "Au.", "AU ", "A_", "77", 0, 0, ""},
        // Extra letters: training writes the word at once for half a failure;
        // a test keeps the right letters and waits for another try.
        {"extra letters, training", false, "lune.", "lunes ", "lune.", "EEEE7", 1, 0.5, " 50 %"},
        {"extra letters, test", true, "lune.", "lunes ", "lune", "7777", 0, 0, ""},
        {"extra letters then Space, test", true, "lune.", "lunes  ", "lune.", "AAAA7", 1, 0,
         "100 %"},
        {"extra letters four times, test", true, "lune.", "lunes lunes lunes lunes ", "lune.",
         "EEEE7", 1, 1, "  0 %"},
        {"a wrong letter, test", true, "lune.", "lume ", "lu_e", "7777", 0, 0, ""},
    };
    for (const Case& c : cases) {
        FileRun r;
        r.open(header(c.test) + c.line + "\n");
        r.to_typing(c.test);
        r.platform.type(c.typed);
        EXPECT_EQ(r.play(), Ended::WaitingForKey) << c.name;
        EXPECT_EQ(r.row(kFirstRow), screen_row(1, c.row, kWidth)) << c.name;
        EXPECT_EQ(r.fg(kFirstRow, 1, static_cast<int>(c.colours.size())), c.colours) << c.name;
        EXPECT_EQ(r.run.session.words_done, c.words_done) << c.name;
        EXPECT_EQ(r.run.session.failures, c.failures) << c.name;
        EXPECT_EQ(r.score(), c.score.empty() ? blank(5) : c.score) << c.name;
    }
}

// A test's wrong try with every letter right: the marker waits after the
// word's last letter, where Space takes the word as the screen shows it.
TEST(TypingRule, InATestExtraLettersAreAWrongTryThatKeepsTheWord) {
    FileRun r;
    r.open(header(true, 2) + "Il part.\n");
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("2"); },
        [](HeadlessPlatform& p) { p.type("Ana").enter(); },
        [](HeadlessPlatform& p) { p.type("Il parti "); },
        [](HeadlessPlatform& p) { p.type("es "); },  // the last try: the program writes it
    });
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.shots.size(), 5u);
    const auto& retry = r.shots[3];
    EXPECT_EQ(retry.row(kFirstRow), screen_row(1, "Il part", kWidth));
    EXPECT_EQ(retry.row(kFirstRow + 1), screen_row(8, "↑", kWidth));
    EXPECT_EQ(retry.cursor_column, 8);
    EXPECT_EQ(std::count(r.platform.melodies().begin(), r.platform.melodies().end(), "o1l64cb"), 1);
    EXPECT_EQ(r.row(kFirstRow), screen_row(1, "Il part.", kWidth));
    EXPECT_EQ(r.fg(kFirstRow, 1, 8), "AA7EEEE7");
    EXPECT_EQ(r.run.session.failures, 1);
}

// "*" after one word of twelve: eleven words were never reached, and the
// score counts them as failures; the result line says how many words the
// exercise has and how many were reached.
TEST(TestScore, StarAfterOneWordOfTwelveScoresEightPerCent) {
    FileRun r;
    r.open(header(true) + "Un deux trois quatre cinq six.\nSept huit neuf dix onze douze.\n");
    const auto results = r.dir.path() / "classe.csv";
    r.run.lesson.results_file = results.string();
    r.to_typing(true);
    r.platform.type("Un *");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    EXPECT_EQ(r.row(kFirstRow), screen_row(1, "Un", kWidth));
    EXPECT_EQ(r.score(), "  8 %");
    EXPECT_EQ(cells(r.row(24), 12, 6), "   8 %");
    const std::string csv = read_bytes(results);
    const std::string head =
        "date,apprenant,exercice,mode,essais,durée (s),mots,mots identifiés,échecs,"
        "pourcentage,dont lettres en trop,mots de l'exercice,mots atteints,mots échoués\n";
    ASSERT_EQ(csv.substr(0, head.size()), head);
    const std::string line = csv.substr(head.size());
    // The date, then: twelve words, one identified, eleven failures, 8 %;
    // twelve in the exercise, one reached.
    EXPECT_EQ(line.substr(line.find(',')), ",Ana,dictee,test,4,0,12,1,11,8,0,12,1,\n");
}

// The result line of either mode on a five-word exercise: a test counts
// every word of the exercise, training the words reached; both say how
// many words the exercise has and how many were reached, and name the words
// the program wrote (not those a test never reached).
TEST(TestScore, TheResultLineOfATestAndOfATrainingSession) {
    struct Case {
        bool test;
        std::string typed;
        bool enter_first;   // Enter on the first word: the program writes it
        std::string score;  // row 23 at the end
        std::string line;   // the result line after its date
    };
    const Case cases[] = {
        {true, "Le chat *", false, " 40 %", ",Ana,dictee,test,4,0,5,2,3,40,0,5,2,\n"},
        {true, "Le chat dort Il rêve ", false, "100 %", ",Ana,dictee,test,4,0,5,5,0,100,0,5,5,\n"},
        {true, "lex lex lex lex chat *", false, " 20 %",
         ",Ana,dictee,test,4,0,5,1,4,20,0,5,2,Le\n"},
        {false, "Le chat \x1b", false, "100 %", ",,dictee,entraînement,4,0,2,2,0,100,0,5,2,\n"},
        {false, "chat \x1b", true, " 50 %", ",,dictee,entraînement,4,0,2,1,1,50,0,5,2,Le\n"},
    };
    for (const Case& c : cases) {
        FileRun r;
        r.open(header(c.test) + "Le chat dort.\nIl rêve.\n");
        const auto results = r.dir.path() / "classe.csv";
        r.run.lesson.results_file = results.string();
        r.to_typing(c.test);
        if (c.enter_first) r.platform.enter();
        r.platform.type(c.typed);
        EXPECT_EQ(r.play(), Ended::WaitingForKey) << c.typed;
        EXPECT_EQ(r.score(), c.score) << c.typed;
        const std::string csv = read_bytes(results);
        const std::string line = csv.substr(csv.find('\n') + 1);
        EXPECT_EQ(line.substr(line.find(',')), c.line) << c.typed;
    }
}

// In a test the score after each word is the share of the whole exercise
// identified so far, so that it ends where the result says.
TEST(TestScore, InATestTheRunningScoreCountsTheWholeExercise) {
    FileRun r;
    r.open(header(true) + "Le chat dort.\nIl rêve.\n");
    r.run.lesson.results_file = r.dir.file("classe.csv");
    r.to_typing(true);
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("Le "); },
        [](HeadlessPlatform& p) { p.type("chat "); },
    });
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.shots.size(), 3u);
    EXPECT_EQ(cells(r.shots[0].text(23), 35, 5), blank(5));
    EXPECT_EQ(cells(r.shots[1].text(23), 35, 5), " 20 %");
    EXPECT_EQ(cells(r.shots[2].text(23), 35, 5), " 40 %");
}

// Keys typed with the last word (a Space out of habit, an Escape, a letter)
// never answer the end prompt: it stays until a key is pressed once it is
// shown, in training on the song and in a test, where it shows the score.
TEST(EndPrompt, KeysTypedWithTheLastWordLeaveItOnScreen) {
    const std::string song =
        "Au clair de la lune Mon ami Pierrot Prête-moi ta plume Pour écrire un mot "
        "Ma chandelle est morte Je n'ai plus de feu Ouvre-moi ta porte Pour l'amour de Dieu";
    for (const char* after : {" ", "\x1b", "x", "  \x1b "}) {
        SoniverbSession song_run;
        song_run.platform.type("2").space().type(song + " " + after);
        song_run.on_each_wait({[](HeadlessPlatform& p) { p.space(); }});
        EXPECT_EQ(song_run.play(), Ended::WaitingForKey);
        ASSERT_EQ(song_run.shots.size(), 2u);
        const auto& prompt = song_run.shots[0];
        EXPECT_EQ(prompt.row(24), screen_row(24, " BARRE   SUITE  ", kWidth)) << after;
        EXPECT_EQ(prompt.row(25),
                  screen_row({{5, "FIN DU FICHIER "}, {24, "ESCape POUR FIN "}}, kWidth))
            << after;
        EXPECT_EQ(prompt.row(16), screen_row(1, "Pour l'amour de Dieu !", kWidth)) << after;
        // The Space pressed then: a new session's opening screen.
        EXPECT_EQ(cells(song_run.row(23), 10, 24), "BARRE = SUITE  ESC = FIN") << after;

        FileRun test;
        test.open(header(true) + "Oui.\n");
        test.run.lesson.results_file = test.dir.file("classe.csv");
        test.to_typing(true);
        test.platform.type(std::string("Oui ") + after);
        test.on_each_wait({[](HeadlessPlatform& p) { p.space(); }});
        EXPECT_EQ(test.play(), Ended::WaitingForKey);
        ASSERT_EQ(test.shots.size(), 2u);
        EXPECT_EQ(test.shots[0].row(24),
                  screen_row({{1, "Durée 00:00 100 %"}, {24, " BARRE   SUITE  "}}, kWidth))
            << after;
        EXPECT_EQ(cells(test.row(20), 10, 21), "Nom de l'apprenant : ") << after;
    }
}

// Every word typed right in a test scores 100 %: the exercise's count is
// the words the typing screen asks for (a given word is not one of them, a
// word longer than a row is as many words as its pieces, a remark is not
// typed).
TEST(TestScore, EveryWordTypedRightScoresOneHundredPerCent) {
    struct Case {
        const char* name;
        std::string text;   // the exercise; empty: the built-in song
        std::string typed;  // with the pieces' waits
        int words;
    };
    const std::string piece(38, 'a');
    const Case cases[] = {
        {"the song", "",
         "Au clair de la lune Mon ami Pierrot Prête-moi ta plume Pour écrire un mot "
         "Ma chandelle est morte Je n'ai plus de feu Ouvre-moi ta porte Pour l'amour de Dieu ",
         35},
        {"given words, a remark", "{une remarque}Un mot_donné et deux=mots ici.\n", "Un et ici ",
         3},
        {"a long word", "Un " + piece + "aaaa mot.\n", "Un " + piece, 4},
    };
    for (const Case& c : cases) {
        FileRun r;
        if (c.text.empty()) {
            r.run.lesson.forced_test = true;
        } else {
            r.open(header(true) + c.text);
        }
        r.run.lesson.results_file = r.dir.file("classe.csv");
        r.to_typing(true);
        r.platform.type(c.typed);
        // The right edge validates a piece at the next look at the keyboard.
        if (c.typed.back() != ' ') r.platform.pause(0.2).type("aaaa mot ");
        EXPECT_EQ(r.play(), Ended::WaitingForKey) << c.name;
        EXPECT_EQ(r.run.session.exercise_words, c.words) << c.name;
        EXPECT_EQ(r.score(), "100 %") << c.name;
        const std::string csv = read_bytes(r.dir.path() / "classe.csv");
        // Words, identified, failures, percentage, the exercise's, reached.
        const std::string n = std::to_string(c.words);
        const std::string tail = "," + n + "," + n + ",0,100,0," + n + "," + n + ",\n";
        ASSERT_GT(csv.size(), tail.size()) << c.name;
        EXPECT_EQ(csv.substr(csv.size() - tail.size()), tail) << c.name;
    }
}

// An old result file, its header without the two last columns: the line is
// appended below what it holds, with every column.
TEST(TestScore, AnOldResultFileGetsTheNewLineAppended) {
    FileRun r;
    r.open(header(true) + "Oui.\n");
    const auto results = r.dir.path() / "classe.csv";
    const std::string before =
        "date,apprenant,exercice,mode,essais,durée (s),mots,mots identifiés,échecs,"
        "pourcentage\n2026-01-05T09:00:00+01:00,Léa,dictee,test,4,31,1,1,0,0,100\n";
    std::ofstream(results) << before;
    r.run.lesson.results_file = results.string();
    r.to_typing(true);
    r.platform.type("Oui ");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    const std::string after = read_bytes(results);
    ASSERT_EQ(after.substr(0, before.size()), before);
    const std::string line = after.substr(before.size());
    EXPECT_EQ(line.substr(line.find(',')), ",Ana,dictee,test,4,0,1,1,0,100,0,1,1,\n");
}

}  // namespace
