// Started by a school's learning platform: the exercise at once with the
// learner's name the platform gives, and what the program reports to it at
// the end of a session (its score, its pass mark, each line typed).
#include <gtest/gtest.h>

#include <fstream>

#include "soniverb/lesson.h"
#include "soniverb_fixture.h"
#include "tests/support/test_files.h"

namespace {

using con::ActivityReport;
using con::HeadlessPlatform;
using soniverb_test::Ended;
using soniverb_test::screen_row;
using soniverb_test::SoniverbSession;
using testsupport::TempDir;

const char* const kDictation =
    "titre: Petite dictée\n"
    "mode: test\n"
    "réussite: 60\n"
    "\n"
    "Le chat dort.\n"
    "Il pleut fort.\n"
    "Bonne nuit.\n";

struct PlatformRun : SoniverbSession {
    explicit PlatformRun(const char* text) {
        std::ofstream(dir.path() / "dictee.txt") << text;
        const con::Outcome<> opened =
            soniverb::open_exercise(run.lesson, (dir.path() / "dictee.txt").string());
        EXPECT_TRUE(opened) << opened.message();
        run.lesson.straight = true;
        run.lesson.given_learner = con::cp437("Marie Dupont");
        run.lesson.results_file = (dir.path() / "classe.csv").string();
    }
    TempDir dir{"platform_report"};
};

ActivityReport::Line line(int number, const char* expected, const char* typed, bool correct) {
    return {number, con::cp437(expected), con::cp437(typed), correct};
}

TEST(PlatformReport, ATestGoesStraightToTheExerciseWithTheNameGivenAndReportsItsLines) {
    PlatformRun r(kDictation);
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.space(); },
        // Line 2's second word right at its second try; line 3 never reached.
        [](HeadlessPlatform& p) { p.type("Le chat dort. Il pleit "); },
        [](HeadlessPlatform& p) { p.type("u fort. *"); },
        [](HeadlessPlatform& p) { p.escape(); },
    });
    EXPECT_EQ(r.play(), Ended::Returned);
    // No menu: the opening screen first, the name shown and not asked.
    ASSERT_GE(r.shots.size(), 3u);
    EXPECT_EQ(r.shots[0].row(8), screen_row(10, "ValSon          « SONIVERB »  [Test]"));
    EXPECT_EQ(r.shots[0].row(20), screen_row(10, "Nom de l'apprenant : Marie Dupont"));
    EXPECT_EQ(r.shots[0].row(23), screen_row(10, "BARRE = SUITE  ESC = FIN"));
    // Six words identified of the exercise's eight.
    EXPECT_NE(r.shots[3].row(24).find(" 75 %"), std::string::npos) << r.shots[3].row(24);

    ActivityReport expected;
    expected.finished = true;
    expected.score = 75;
    expected.mastery = 60;
    expected.lines = {line(1, "Le chat dort.", "Le chat dort.", true),
                      line(2, "Il pleut fort.", "Il pleit fort.", false)};
    ASSERT_EQ(r.platform.reports().size(), 1u);
    EXPECT_EQ(r.platform.reports()[0], expected);
    // The result file names the learner the platform gave.
    const std::string csv = testsupport::read_bytes(r.dir.path() / "classe.csv");
    EXPECT_NE(csv.find(",Marie Dupont,Petite dictée,test,"), std::string::npos) << csv;
    // Escape at the end prompt ends the program: no notice, no menu.
    EXPECT_TRUE(r.platform.was_shut_down());
}

TEST(PlatformReport, TrainingLeftBeforeTheEndReportsItsLinesAndNoResult) {
    PlatformRun r(
        "titre: Entraînement\n"
        "\n"
        "Le chat=noir dort.\n"
        "Il pleut.\n");
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.space(); },
        // "chat noir" is given; a word written after Enter; Escape in line 2.
        [](HeadlessPlatform& p) { p.type("le ").enter(); },
        [](HeadlessPlatform& p) { p.type("Il ").escape(); },
        [](HeadlessPlatform& p) { p.escape(); },
    });
    EXPECT_EQ(r.play(), Ended::Returned);
    ASSERT_EQ(r.platform.reports().size(), 1u);
    const ActivityReport& report = r.platform.reports()[0];
    EXPECT_FALSE(report.finished);
    EXPECT_EQ(report.mastery, -1);
    EXPECT_EQ(report.lines, (std::vector<ActivityReport::Line>{
                                line(1, "Le chat noir dort.", "le chat noir .", false),
                                line(2, "Il pleut.", "Il ", false)}));
}

TEST(PlatformReport, SeveralExercisesGiveTheirListFirstAndEscapeThereEndsTheProgram) {
    SoniverbSession r;
    TempDir dir{"platform_folder"};
    std::ofstream(dir.path() / "a.txt") << "titre: Un\n\nOui.\n";
    std::ofstream(dir.path() / "b.txt") << "titre: Deux\n\nNon.\n";
    r.run.lesson.folder = dir.path().string();
    r.run.lesson.straight = true;
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.enter(); }, [](HeadlessPlatform& p) { p.space(); },
        [](HeadlessPlatform& p) { p.type("Oui."); },
        [](HeadlessPlatform& p) { p.escape(); },  // the end prompt: the list again
        [](HeadlessPlatform& p) { p.escape(); },  // the list: the end
    });
    EXPECT_EQ(r.play(), Ended::Returned);
    ASSERT_GE(r.shots.size(), 5u);
    EXPECT_NE(r.shots[0].row(2).find("Exercices du dossier"), std::string::npos)
        << r.shots[0].row(2);
    EXPECT_EQ(r.shots[1].row(10), screen_row(10, "Un"));
    EXPECT_NE(r.shots[4].row(2).find("Exercices du dossier"), std::string::npos)
        << r.shots[4].row(2);
    ASSERT_EQ(r.platform.reports().size(), 1u);
    EXPECT_EQ(r.platform.reports()[0].score, 100);
    EXPECT_TRUE(r.platform.was_shut_down());
}

TEST(PlatformReport, EverySessionEndsWithItsOwnReport) {
    PlatformRun r(kDictation);
    r.run.lesson.straight = false;  // the desktop's way: menu first
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("2"); },
        [](HeadlessPlatform& p) { p.space(); },
        [](HeadlessPlatform& p) { p.type("Le chat dort. Il pleut fort. Bonne nuit."); },
        [](HeadlessPlatform& p) { p.space(); },
        [](HeadlessPlatform& p) { p.space(); },
        [](HeadlessPlatform& p) { p.type("*"); },
    });
    r.play();
    ASSERT_EQ(r.platform.reports().size(), 2u);
    EXPECT_EQ(r.platform.reports()[0].score, 100);
    EXPECT_EQ(r.platform.reports()[0].lines.size(), 3u);
    EXPECT_TRUE(r.platform.reports()[1].finished);
    EXPECT_EQ(r.platform.reports()[1].score, 0);
    EXPECT_TRUE(r.platform.reports()[1].lines.empty());
}

}  // namespace
