// The exercise on model texts of its own: given words, marks, a remark too
// long for its row, the right edge of the typing area, a full typing area.
#include <gtest/gtest.h>

#include <string>

#include "soniverb_fixture.h"

namespace {

using con::HeadlessPlatform;
using soniverb_test::blank;
using soniverb_test::cells;
using soniverb_test::Ended;
using soniverb_test::screen_row;
using soniverb_test::Shot;
using soniverb_test::SoniverbSession;

const std::string kLongWord = "abcdefghijklmnopqrstuvwxyz0123456789AB";  // 38 letters
const std::string kLongRemark = "une remarque bien trop longue pour sa ligne !";

soniverb::ScriptRecords store_with(const std::vector<std::string>& exercise) {
    soniverb::ScriptRecords s;
    auto add = [&](const std::string& utf8) { s.records.push_back(con::cp437(utf8)); };
    s.menu_entries = 0;
    for (const char* t : {"0.  FIN", "1.  Information", "2.  Démonstration"}) add(t);
    s.information_start = s.records.size();
    add("*");
    s.start_record = s.records.size();
    for (const char* t : {"PROGRAM", "1", "1", "0", "0", "0"}) add(t);
    s.notice_start = s.records.size();
    add("*");
    s.exercise_start = s.records.size();
    for (const std::string& t : exercise) add(t);
    return s;
}

TEST(ExerciseData, GivenWordsMarksAndTheRightEdge) {
    SoniverbSession r;
    r.run.script = store_with({"Une seule ligne", "XX", "Un mot_donné et deux=mots ici",
                               "\x01\x1fµ" + kLongRemark + "µ" + kLongWord, "FIN"});
    r.on_each_wait({[](HeadlessPlatform& p) { p.type(kLongWord); }});
    r.platform.type("2").space().type("Un et ici ");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.shots.size(), 2u);
    EXPECT_EQ(r.shots[0].row(3), screen_row(1, "Une seule ligne", 40));
    // The given words are written by the program and not counted.
    EXPECT_EQ(r.shots[0].row(6), screen_row(1, "Un mot_donné et deux mots ici", 40));
    EXPECT_EQ(r.shots[0].fg(6, 1, 29), "AA77777777777AA7EEEEEEEEE7AAA");
    EXPECT_EQ(r.shots[0].bg(6, 1, 29), "11000000000001101111111110111");
    // The remark keeps its first 40 characters; the control codes are dropped.
    EXPECT_EQ(r.shots[0].row(22), kLongRemark.substr(0, 40));
    EXPECT_EQ(r.shots[0].cursor_row, 7);
    EXPECT_EQ(r.shots[0].cursor_column, 1);

    // A word typed up to the next-to-last column is validated without a key.
    EXPECT_EQ(r.row(7), screen_row(1, kLongWord, 40));
    EXPECT_EQ(r.fg(7, 1, 38), std::string(38, 'A'));
    EXPECT_EQ(r.run.session.words_done, 4);
    EXPECT_EQ(cells(r.row(23), 35, 5), "100 %");
    EXPECT_EQ(cells(r.row(25), 5, 15), "FIN DU FICHIER ");
}

TEST(ExerciseData, AFullTypingAreaEndsTheSession) {
    std::vector<std::string> exercise = {"XX"};
    for (int i = 0; i < 20; ++i) exercise.push_back("a.");
    exercise.push_back("FIN");
    SoniverbSession r;
    r.run.script = store_with(exercise);
    r.platform.type("2").space();
    for (int i = 0; i < 18; ++i) r.platform.type("a ");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    // No introduction: the first line is typed on row 5, the last counted on
    // row 21; the word typed on row 22 ends the session uncounted.
    EXPECT_EQ(r.row(5), screen_row(1, "a.", 40));
    EXPECT_EQ(r.row(21), screen_row(1, "a.", 40));
    EXPECT_EQ(cells(r.row(22), 1, 2), "a ");
    EXPECT_EQ(r.fg(22, 1, 1), "F");
    EXPECT_EQ(r.run.session.words_done, 17);
    EXPECT_EQ(cells(r.row(25), 5, 15), "FIN DU FICHIER ");
    EXPECT_EQ(cells(r.row(24), 24, 7), " BARRE ");
}

TEST(ExerciseData, AWordGivenUpWhenTheTypingAreaIsFullCountsNoFailure) {
    std::vector<std::string> exercise = {"XX"};
    for (int i = 0; i < 20; ++i) exercise.push_back("a.");
    exercise.push_back("FIN");
    for (const bool by_enter : {true, false}) {
        SoniverbSession r;
        r.run.script = store_with(exercise);
        r.on_each_wait({
            [](HeadlessPlatform& p) { p.space().space().type("a "); },  // a new session
        });
        r.platform.type("2").space();
        for (int i = 0; i < 17; ++i) r.platform.type("a ");
        // The word on row 22: Enter, or four wrong tries.
        if (by_enter)
            r.platform.enter();
        else
            r.platform.type("b b b b ");
        EXPECT_EQ(r.play(), Ended::WaitingForKey);
        ASSERT_EQ(r.shots.size(), 2u);
        const Shot& prompt = r.shots[0];
        EXPECT_EQ(prompt.row(21), screen_row(1, "a.", 40)) << by_enter;
        EXPECT_EQ(prompt.row(22), blank(40)) << by_enter;
        EXPECT_EQ(prompt.row(23), screen_row(35, "100 %", 40)) << by_enter;
        EXPECT_EQ(cells(r.shots[0].row(25), 5, 15), "FIN DU FICHIER ") << by_enter;
        // The next session's first word keeps the score at 100.
        EXPECT_EQ(r.row(5), screen_row(1, "a.", 40)) << by_enter;
        EXPECT_EQ(cells(r.row(23), 35, 5), "100 %") << by_enter;
        EXPECT_EQ(r.run.session.words_done, 18) << by_enter;
        EXPECT_EQ(r.run.session.failures, 0) << by_enter;
    }
}

TEST(ExerciseData, OnlyTheFirstLetterForgivesItsCaseAccentedCapitalsToo) {
    struct Case {
        std::string model;
        std::string typed;
        std::string shown;  // after the validation
    };
    const Case cases[] = {
        {"Zut", "zut", "Zut"},    {"zut", "Zut", "zut"},
        {"zUt", "ZuT", "z__"},    {"1er", "Qer", "_er"},        // "1" and "Q" are 32 codes apart
        {"été", "óté", "_té"},                                  // as are "é" and "ó"
        {"Été", "été", "Été"},    {"été", "Été", "été"},        // the capitals code page 437 has
        {"Çà", "çà", "Çà"},       {"Ébène", "ebène", "_bène"},  // an accent is not a case
        {"Etre", "être", "Etre"},  // a capital without its accent stands for the small letter
        {"Etre", "Être", "Etre"},  // with one (Ê typed is E, as in a file)
        {"été", "Eté", "été"},    {"Été", "Eté", "_té"},
    };
    for (const Case& c : cases) {
        SoniverbSession r;
        r.run.script = store_with({"XX", c.model, "FIN"});
        r.platform.type("2").space().type(c.typed + " ");
        EXPECT_EQ(r.play(), Ended::WaitingForKey);
        const bool accepted = c.shown == c.model;
        EXPECT_EQ(r.run.session.words_done, accepted ? 1 : 0) << c.model << " / " << c.typed;
        const auto length = static_cast<int>(testsupport::glyphs(c.shown).size());
        EXPECT_EQ(cells(r.row(5), 1, length), c.shown) << c.model << " / " << c.typed;
    }
}

}  // namespace
