// A teacher's exercise in a session: the same screens as the built-in song,
// the header's keys, an area that fills and goes on, long words, test mode
// and the result file, the folder's list, and the recording's keys heard
// through the headless sound queue.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "console/audio.h"
#include "soniverb/results.h"
#include "soniverb_fixture.h"
#include "tests/support/test_files.h"
#include "tests/support/tone_file.h"

namespace {

using con::HeadlessPlatform;
using soniverb_test::cells;
using soniverb_test::Ended;
using soniverb_test::screen_row;
using soniverb_test::SoniverbSession;
using testsupport::Step;

using test_support::SoundFormat;
using testsupport::read_bytes;
using testsupport::TempDir;

constexpr int kWidth = 40;

// The built-in song, written as a teacher would write it.
const char* const kSongFile =
    "introduction: Cette séquence  de démonstration étant\n"
    "introduction: diffusée sans  cassette,  imaginez que\n"
    "introduction: quelqu'un  chante  AU CLAIR DE LA LUNE\n"
    "introduction: et tapez les paroles...\n"
    "\n"
    "Au clair de la lune,\n"
    "Mon ami Pierrot,\n"
    "Prête-moi ta plume,\n"
    "Pour écrire un mot.\n"
    "Ma chandelle  est morte,\n"
    "{ma bougie est éteinte}Je n'ai plus  de feu.\n"
    "Ouvre-moi ta porte,\n"
    "{}Pour l'amour de Dieu !\n";

// A few lines of the tests' own, with a remark, a given word and time tags:
// line 1 from 1 s to 3 s, line 2 from 3 s to 6 s, line 3 from 6 s on.
const char* const kTimedFile =
    "titre: Au marché\n"
    "\n"
    "[00:01.00]Le marchand crie.\n"
    "[00:03.00]{il vend des fruits}Des pommes, des poires !\n"
    "[00:06.00]Voilà le=marché.\n";

struct OwnRun : SoniverbSession {
    explicit OwnRun(HeadlessPlatform::Display display = HeadlessPlatform::Display::Colour)
        : SoniverbSession(display) {
        run.lesson.codec = codec.get();
    }
    // Writes the exercise (and a recording beside it) and opens it.
    void open(const std::string& text, const std::string& name = "dictee.txt") {
        std::ofstream(dir.path() / name) << text;
        const con::Outcome<> opened =
            soniverb::open_exercise(run.lesson, (dir.path() / name).string());
        ASSERT_TRUE(opened) << opened.message();
    }
    std::size_t heard() const { return platform.pcm_heard().size(); }
    TempDir dir{"own_exercise"};
    std::unique_ptr<con::AudioCodec> codec = con::make_sound_file_codec();
};

constexpr std::size_t kRate = con::kPcmRate;

TEST(OwnExercise, TheSongReadFromAFileGivesTheSameScreensAsTheBuiltInSong) {
    // Typing with a wrong try, the remark, Enter on a word and the end.
    const auto keys = std::vector<Step>{
        [](HeadlessPlatform& p) { p.type("2"); },
        [](HeadlessPlatform& p) { p.space(); },
        [](HeadlessPlatform& p) { p.type("Au clair de la lune Mon ami Pierrot Prete "); },
        [](HeadlessPlatform& p) {
            p.type("ê-moi ta plume Pour écrire un mot Ma chandelle est morte");
        },
        [](HeadlessPlatform& p) { p.type(" Je n'ai plus de feu ").enter(); },
        [](HeadlessPlatform& p) { p.type("moi ta porte Pour l'amour de Dieu "); },
    };
    SoniverbSession built_in;
    built_in.on_each_wait(keys);
    EXPECT_EQ(built_in.play(), Ended::WaitingForKey);
    OwnRun own;
    own.open(kSongFile);
    own.on_each_wait(keys);
    EXPECT_EQ(own.play(), Ended::WaitingForKey);
    ASSERT_EQ(built_in.shots.size(), own.shots.size());
    // From the typing screen on, every cell and colour is the same.
    for (std::size_t i = 3; i < own.shots.size(); ++i)
        EXPECT_EQ(own.shots[i], built_in.shots[i]) << "shot " << i;
    EXPECT_EQ(own.console.screen(), built_in.console.screen());
    EXPECT_EQ(own.platform.melodies(), built_in.platform.melodies());
    EXPECT_EQ(own.row(25).substr(4, 15), "FIN DU FICHIER ");
    // The menu names the exercise, the opening screen too.
    EXPECT_EQ(own.shots[0].text(16).substr(30, 10), "2.  dictee");
    EXPECT_EQ(cells(own.shots[1].text(8), 10, 40), "ValSon          « SONIVERB »  [Exercice]");
    EXPECT_EQ(cells(own.shots[1].text(10), 10, 6), "dictee");
}

TEST(OwnExercise, HeaderKeysGiveTheTitleTheIntroductionAndTheTriesAllowed) {
    OwnRun r;
    r.open(
        "titre: Le vent\nintroduction: Tapez ce que vous entendez.\nessais: 2\n\nLe vent "
        "souffle.\n");
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("2"); },
        [](HeadlessPlatform& p) { p.space().type("Lx "); },
        [](HeadlessPlatform& p) { p.type("x "); },  // the second wrong try: written
    });
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    EXPECT_EQ(r.shots[0].text(16).substr(30, 10), "2.  Le ven");
    EXPECT_EQ(r.shots[1].text(10).substr(9, 7), "Le vent");
    EXPECT_EQ(r.row(3), screen_row(1, "Tapez ce que vous entendez.", kWidth));
    EXPECT_EQ(cells(r.shots[2].text(6), 1, 2), "L_");
    EXPECT_EQ(cells(r.row(6), 1, 3), "Le ");
    EXPECT_EQ(r.fg(6).substr(0, 2), "EE");  // written by the program: yellow
    EXPECT_EQ(cells(r.row(23), 35, 5), "  0 %");
}

TEST(OwnExercise, AFullTypingAreaGoesOnInAFreshOneAndKeepsCounting) {
    std::string text = "introduction: Une ligne.\n\n";
    for (int i = 1; i <= 20; ++i) text += "Mot" + std::to_string(i) + ".\n";
    // The exercise's first lines typed, one word each.
    const auto type_lines = [&](OwnRun& r, int lines) {
        r.open(text);
        std::string typed;
        for (int i = 1; i <= lines; ++i) typed += "Mot" + std::to_string(i) + " ";
        r.on_each_wait({
            [](HeadlessPlatform& p) { p.type("2").space(); },
            [typed](HeadlessPlatform& p) { p.type(typed); },
        });
        EXPECT_EQ(r.play(), Ended::WaitingForKey);
    };
    OwnRun r;
    type_lines(r, 14);
    // The area holds rows 6 to 21: after fourteen lines, nothing is fresh yet.
    EXPECT_EQ(r.row(19), screen_row(1, "Mot14.", kWidth));
    OwnRun more;
    type_lines(more, 18);
    // Lines 1 to 16 filled rows 6 to 21; line 17 starts a fresh area on row 6.
    EXPECT_EQ(more.row(6), screen_row(1, "Mot17.", kWidth));
    EXPECT_EQ(more.row(7), screen_row(1, "Mot18.", kWidth));
    for (int row = 10; row <= 21; ++row) EXPECT_EQ(more.row(row), std::string(kWidth, ' ')) << row;
    EXPECT_EQ(more.row(3), screen_row(1, "Une ligne.", kWidth));
    EXPECT_EQ(more.console.cursor_row(), 8);
    EXPECT_EQ(more.run.session.words_done, 18);
    EXPECT_NE(more.row(25).substr(4, 15), "FIN DU FICHIER ");
}

TEST(OwnExercise, AWordLongerThanTheRowIsTypedInPieces) {
    const std::string word(50, 'a');
    OwnRun r;
    r.open("Un " + word + " mot.\n");
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("2").space(); },
        [&](HeadlessPlatform& p) { p.type("Un " + std::string(38, 'a')); },
        // The right edge validates at the next look at the keyboard.
        [&](HeadlessPlatform& p) { p.pause(0.2).type(std::string(12, 'a') + " mot "); },
    });
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    // Thirty-eight letters fill a row (the right edge validates the piece).
    EXPECT_EQ(r.row(5), screen_row(1, "Un", kWidth));
    EXPECT_EQ(r.row(6), screen_row(1, std::string(38, 'a'), kWidth));
    EXPECT_EQ(r.row(7), screen_row(1, std::string(12, 'a') + " mot.", kWidth));
    EXPECT_EQ(r.run.session.words_done, 4);
    EXPECT_EQ(cells(r.row(23), 35, 5), "100 %");
}

TEST(OwnExercise, FrenchQuotesAreWrittenByTheProgram) {
    OwnRun r;
    r.open("Il dit : « Bonjour ! »\n");
    r.platform.type("2").space().type("Il dit « Bonjour ");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    EXPECT_EQ(r.row(5), screen_row(1, "Il dit : « Bonjour ! »", kWidth));
    EXPECT_EQ(r.run.session.words_done, 3);
}

TEST(OwnExercise, AFolderListsItsExercisesAndTellsWhyOneCantBeOpened) {
    OwnRun r;
    std::ofstream(r.dir.path() / "a-verbes.txt") << "titre: Les verbes\n\nIl part.\n";
    std::ofstream(r.dir.path() / "b-chanson.lrc") << "[ti:La chanson]\n[00:01.00]La la.\n";
    std::ofstream(r.dir.path() / "c-casse.txt") << "essais: dix\n\nNon.\n";
    std::ofstream(r.dir.path() / "notes.csv") << "pas un exercice\n";
    r.run.lesson.folder = r.dir.path().string();
    const auto down = con::KeyEvent::ext(con::scan::kDown);
    const auto up = con::KeyEvent::ext(con::scan::kUp);
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("2"); },
        [&](HeadlessPlatform& p) { p.key(down).key(down).enter(); },
        [&](HeadlessPlatform& p) { p.key(up).enter(); },
    });
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.shots.size(), 4u);
    EXPECT_EQ(r.shots[0].text(16).substr(30, 13), "2.  Exercices");
    EXPECT_EQ(cells(r.shots[1].text(5), 10, 11), "a-verbes.tx");
    EXPECT_EQ(cells(r.shots[1].text(6), 10, 13), "b-chanson.lrc");
    EXPECT_EQ(cells(r.shots[1].text(7), 10, 11), "c-casse.txt");
    EXPECT_EQ(cells(r.shots[1].text(8), 10, 11), std::string(11, ' '));
    // The broken one: why, under the list, and the list again.
    EXPECT_EQ(cells(r.shots[2].text(22), 1, 63),
              "« c-casse.txt », ligne 1 : essais : un nombre de 1 à 9 attendu.");
    EXPECT_EQ(r.shots[2].at(7, 10).bg, 7);  // still chosen
    // The one chosen opens: its opening screen.
    EXPECT_EQ(cells(r.shots[3].text(10), 10, 10), "La chanson");
    EXPECT_EQ(r.run.lesson.folder_choice, 1u);
}

TEST(OwnExercise, AnExerciseNamingAFileOutsideItsFolderIsRefusedInTheListOthersOpen) {
    OwnRun r;
    std::ofstream(r.dir.path() / "a-piege.txt")
        << "titre: x;touch ~/piege;#\nrésultats: ../.bashrc\n\nOui.\n";
    std::ofstream(r.dir.path() / "b-bon.txt") << "titre: Le bon\nrésultats: notes.csv\n\nOui.\n";
    r.run.lesson.folder = r.dir.path().string();
    const auto down = con::KeyEvent::ext(con::scan::kDown);
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("2"); },
        [&](HeadlessPlatform& p) { p.enter(); },
        [&](HeadlessPlatform& p) { p.key(down).enter(); },
    });
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.shots.size(), 4u);
    EXPECT_EQ(cells(r.shots[2].text(22), 1, 78),
              "« a-piege.txt », ligne 2 : résultats : hors du dossier de l'exercice (« .. »).");
    EXPECT_EQ(cells(r.shots[3].text(10), 10, 6), "Le bon");
}

TEST(TestMode, NameAskedEnterIgnoredTriesThenStarEndsAndTheResultIsWritten) {
    OwnRun r;
    r.open("titre: Dictée 1\nmode: test\nessais: 3\n\nLe chat dort.\nIl rêve.\n");
    const auto results = r.dir.path() / "classe.csv";
    r.run.lesson.results_file = results.string();
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("2"); },
        [](HeadlessPlatform& p) { p.enter(); },  // no name yet: Enter does nothing
        [](HeadlessPlatform& p) { p.type("Zoé, Martin").enter(); },
        [](HeadlessPlatform& p) { p.enter().escape().type("Lx "); },  // Enter and Escape ignored
        [](HeadlessPlatform& p) { p.type("x x ").pause(12).type("chat "); },
        [](HeadlessPlatform& p) { p.type("*"); },
        // The next learner.
        [](HeadlessPlatform& p) { p.space().type("Paul").enter().type("Le chat dort Il *"); },
    });
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.shots.size(), 8u);
    EXPECT_EQ(cells(r.shots[1].text(8), 10, 36), "ValSon          « SONIVERB »  [Test]");
    EXPECT_EQ(cells(r.shots[1].text(20), 10, 21), "Nom de l'apprenant : ");
    EXPECT_EQ(r.shots[2], r.shots[1]);
    EXPECT_EQ(cells(r.shots[3].text(1), 1, 13), "TEST  * = FIN");
    EXPECT_EQ(cells(r.shots[4].text(5), 1, 3), "L_ ");  // still the first word
    // Three wrong tries: the program writes "Le"; "chat" typed right; "*" ends.
    const con::Screen& end = r.shots[6];
    EXPECT_EQ(cells(end.text(5), 1, 8), "Le chat ");
    EXPECT_EQ(end.fg_codes(5).substr(0, 7), "EE7AAAA");
    // The end prompt: the duration and the percentage of this session, one
    // word identified of the exercise's five.
    const std::string duration = cells(end.text(24), 1, 11);
    EXPECT_EQ(duration.substr(0, 11), "Durée 00:1");
    EXPECT_EQ(cells(end.text(24), 12, 5), "  20 ");
    EXPECT_EQ(cells(end.text(23), 35, 5), " 20 %");
    // The second learner's score is their own: four words of five.
    EXPECT_EQ(cells(r.row(23), 35, 5), " 80 %");

    std::istringstream csv(read_bytes(results));
    std::string header, first, second, rest;
    std::getline(csv, header);
    std::getline(csv, first);
    std::getline(csv, second);
    EXPECT_FALSE(std::getline(csv, rest));
    EXPECT_EQ(header,
              "date,apprenant,exercice,mode,essais,durée (s),mots,mots identifiés,échecs,"
              "pourcentage,dont lettres en trop,mots de l'exercice,mots atteints,mots échoués");
    // 2026-12-21T10:00:12+01:00 (local time and its offset)
    ASSERT_GT(first.size(), 25u);
    EXPECT_EQ(first[4], '-');
    EXPECT_EQ(first[10], 'T');
    EXPECT_TRUE(first[19] == '+' || first[19] == '-' || first[19] == 'Z') << first;
    // Five words, one identified, four failures (three not reached), 20 %;
    // five words in the exercise, two reached; the word the program wrote.
    EXPECT_EQ(first.substr(first.find(',')),
              ",\"Zoé, Martin\",Dictée 1,test,3,1" + duration.substr(11, 1) + ",5,1,4,20,0,5,2,Le");
    EXPECT_EQ(second.substr(second.find(',')).substr(0, 23), ",Paul,Dictée 1,test,3,");
    EXPECT_EQ(second.substr(second.size() - 16), ",5,4,1,80,0,5,4,");
}

// A result that could not be written never goes without the learner's say:
// Space and Escape only remind them; A asks before dropping it, and N
// refuses; N writes it into another file named on the spot.
TEST(TestMode, AResultNotWrittenIsKeptUntilWrittenElsewhereOrDroppedOnConfirmation) {
    OwnRun r;
    r.open("mode: test\n\nOui.\n");
    const auto results = r.dir.path() / "notes.csv";
    std::ofstream(results) << "date,apprenant\n";
    chmod(results.c_str(), 0444);
    r.run.lesson.results_file = results.string();
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(r.dir.path());  // a name typed is in the current folder
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("2").type("Ana").enter().type("Oui "); },
        [](HeadlessPlatform& p) { p.space(); },        // 1: the failure
        [](HeadlessPlatform& p) { p.escape(); },       // 2: reminded
        [](HeadlessPlatform& p) { p.type("a"); },      // 3: reminded again
        [](HeadlessPlatform& p) { p.type("n"); },      // 4: asked
        [](HeadlessPlatform& p) { p.type("n"); },      // 5: kept
        [](HeadlessPlatform& p) { p.type("autre"); },  // 6: the name asked
        [](HeadlessPlatform& p) { p.enter(); },        // 7: typed
        [](HeadlessPlatform& p) { p.space(); },        // 8: written
    });
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    std::filesystem::current_path(here);
    ASSERT_EQ(r.shots.size(), 10u);
    EXPECT_EQ(cells(r.shots[1].text(22), 1, 36), "« notes.csv » : écriture impossible.");
    EXPECT_EQ(cells(r.shots[1].text(23), 1, 33), "R=réessayer N=autre nom A=abandon");
    for (int i : {2, 3}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.shots[i].row(22),
                  screen_row(1, "Résultat non enregistré : R, N ou A.", kWidth));
        EXPECT_EQ(cells(r.shots[i].text(23), 1, 33), "R=réessayer N=autre nom A=abandon");
        EXPECT_EQ(cells(r.shots[i].text(24), 24, 16), " BARRE   SUITE  ");  // still the end
    }
    EXPECT_EQ(r.shots[4].row(22), screen_row(1, "Abandonner ce résultat ? O/N", kWidth));
    EXPECT_EQ(r.shots[5].row(22), r.shots[1].row(22));  // N: kept, the failure again
    EXPECT_EQ(r.shots[6].row(22), screen_row(1, "Nouveau nom : ", kWidth));
    EXPECT_EQ(r.shots[7].row(22), screen_row(1, "Nouveau nom : autre", kWidth));
    // Written into autre.csv, with its header; the messages gone; Space then
    // starts the next learner's session.
    EXPECT_EQ(r.shots[8].row(22), std::string(kWidth, ' '));
    EXPECT_EQ(r.shots[8].row(23).substr(0, 33), std::string(33, ' '));
    const std::string written = read_bytes(r.dir.path() / "autre.csv");
    EXPECT_EQ(written.rfind("date,apprenant,exercice,", 0), 0u) << written;
    EXPECT_NE(written.find(",Ana,dictee,test,4,"), std::string::npos) << written;
    EXPECT_EQ(read_bytes(results), "date,apprenant\n");
    EXPECT_EQ(cells(r.shots[9].text(20), 10, 21), "Nom de l'apprenant : ");
}

// The other file's name a learner types always makes a result file: a name
// of another kind gets ".csv" too, so no other file is appended to.
TEST(TestMode, TheOtherFilesNameTypedIsAlwaysAResultFile) {
    OwnRun r;
    r.open("mode: test\n\nOui.\n");
    const auto results = r.dir.path() / "notes.csv";
    std::ofstream(results) << "date,apprenant\n";
    chmod(results.c_str(), 0444);
    r.run.lesson.results_file = results.string();
    { std::ofstream(r.dir.path() / ".profile") << "# start-up\n"; }
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(r.dir.path());
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("2").type("Ana").enter().type("Oui "); },
        [](HeadlessPlatform& p) { p.type("n"); },         // 1: the failure; N
        [](HeadlessPlatform& p) { p.type(".profile"); },  // 2: the name asked
        [](HeadlessPlatform& p) { p.enter(); },           // 3: typed
    });
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    std::filesystem::current_path(here);
    EXPECT_EQ(read_bytes(r.dir.path() / ".profile"), "# start-up\n");
    const std::string written = read_bytes(r.dir.path() / ".profile.csv");
    EXPECT_NE(written.find(",Ana,dictee,test,4,"), std::string::npos) << written;
}

TEST(TestMode, AResultNotWrittenIsDroppedOnlyWhenTheLearnerSaysSo) {
    OwnRun r;
    r.open("mode: test\n\nOui.\n");
    const auto fifo = r.dir.path() / "notes.csv";  // a FIFO: refused at once
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    r.run.lesson.results_file = fifo.string();
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("2").type("Ana").enter().type("Oui "); },
        [](HeadlessPlatform& p) { p.type("r"); },  // 1: the failure; R fails again
        [](HeadlessPlatform& p) { p.type("A"); },  // 2
        [](HeadlessPlatform& p) { p.type("x"); },  // 3: asked; x is no answer
        [](HeadlessPlatform& p) { p.type("o"); },  // 4
        [](HeadlessPlatform& p) { p.escape(); },   // 5: dropped: Escape leaves
    });
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.shots.size(), 7u);
    EXPECT_EQ(cells(r.shots[2].text(22), 1, 36), "« notes.csv » : écriture impossible.");
    EXPECT_EQ(r.shots[3].row(22), screen_row(1, "Abandonner ce résultat ? O/N", kWidth));
    EXPECT_EQ(r.shots[4].row(22), r.shots[3].row(22));
    EXPECT_EQ(r.shots[5].row(22), std::string(kWidth, ' '));
    EXPECT_EQ(r.shots[5].row(23).substr(0, 33), std::string(33, ' '));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    // Escape has left the end screen for the notice.
    EXPECT_EQ(r.shots[6].row(24).find("BARRE"), std::string::npos);
}

// A learner's name: spaces after it are no part of it, and a name at its
// longest (30 letters) says so under it.
TEST(TestMode, TheLearnersNameLosesTrailingSpacesAndSaysWhenItIsAtItsLongest) {
    OwnRun r;
    r.open("mode: test\n\nOui.\n");
    const auto results = r.dir.path() / "notes.csv";
    r.run.lesson.results_file = results.string();
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("2").type("Zoé   "); },
        [](HeadlessPlatform& p) { p.enter().type("Oui "); },
        [](HeadlessPlatform& p) { p.space().type(std::string(29, 'a') + "bc"); },
        [](HeadlessPlatform& p) { p.enter().type("Oui "); },
    });
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.shots.size(), 5u);
    EXPECT_EQ(r.shots[1].row(21), std::string(80, ' '));
    EXPECT_EQ(cells(r.shots[3].text(20), 31, 30), std::string(29, 'a') + "b");
    EXPECT_EQ(cells(r.shots[3].text(21), 31, 23), "(30 caractères au plus)");
    const std::string csv = read_bytes(results);
    EXPECT_NE(csv.find(",Zoé,dictee,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("," + std::string(29, 'a') + "b,dictee,"), std::string::npos) << csv;
}

TEST(TestMode, AFailedAppendLeavesTheFileIntactAndCanBeTriedAgain) {
    OwnRun r;
    r.open("mode: test\n\nOui.\n");
    const auto results = r.dir.path() / "notes.csv";
    const std::string before = "date,apprenant\r\nancienne ligne\r\n";
    std::ofstream(results) << before;
    chmod(results.c_str(), 0444);
    r.run.lesson.results_file = results.string();
    r.platform.set_idle_hook([&, step = 0](HeadlessPlatform& p) mutable {
        if (step == 0) {
            r.shots.push_back(r.shot_now());
            chmod(results.c_str(), 0644);
            p.type("r");
            ++step;
            return true;
        }
        return false;
    });
    r.platform.type("2").type("Ana").enter().type("Oui ");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.shots.size(), 1u);
    // The failure: the file's name on the remark row and R to try again.
    EXPECT_EQ(cells(r.shots[0].text(22), 1, 36), "« notes.csv » : écriture impossible.");
    EXPECT_EQ(cells(r.shots[0].text(23), 1, 33), "R=réessayer N=autre nom A=abandon");
    // R wrote the line below what the file held; the messages are gone.
    const std::string after = read_bytes(results);
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_NE(after.find(",Ana,dictee,test,4,"), std::string::npos);
    EXPECT_EQ(r.row(22), std::string(kWidth, ' '));
}

TEST(TestMode, TheCommandLineOrTheFileChoosesIt) {
    OwnRun r;
    r.open("Oui.\n");
    r.run.lesson.forced_test = true;
    r.platform.type("2");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    EXPECT_EQ(r.row(20).substr(9, 21), "Nom de l'apprenant : ");
    // In test mode without a file named, the default file in the current folder.
    EXPECT_EQ(r.run.lesson.results_path(), soniverb::kDefaultResultsFile);
    OwnRun training;
    training.open("Oui.\n");
    EXPECT_TRUE(training.run.lesson.results_path().empty());
}

// A page keeps every file it writes in one folder: a result file named by
// the exercise goes there under its own name, wherever the exercise says.
TEST(TestMode, TheResultFileOfAPageIsKeptInItsFolder) {
    struct Case {
        const char* header;  // of the exercise
        const char* given;   // --results
        const char* folder;  // the lesson's results folder
        bool forced_test;
        std::string expected;  // "@" is the exercise's folder
    };
    const Case cases[] = {
        {"résultats: notes/classe.csv\n", "", "/fichiers", false, "/fichiers/classe.csv"},
        {"résultats: notes/classe.csv\n", "", "", false, "@/notes/classe.csv"},
        {"mode: test\n", "", "/fichiers", false, "/fichiers/soniverb-resultats.csv"},
        {"", "", "/fichiers", true, "/fichiers/soniverb-resultats.csv"},
        {"", "", "/fichiers", false, ""},
        {"résultats: classe.csv\n", "mes-notes.csv", "/fichiers", false, "mes-notes.csv"},
    };
    for (const Case& c : cases) {
        OwnRun r;
        r.open(std::string(c.header) + (*c.header ? "\n" : "") + "Oui.\n");
        r.run.lesson.results_file = c.given;
        r.run.lesson.results_folder = c.folder;
        r.run.lesson.forced_test = c.forced_test;
        std::string expected = c.expected;
        if (!expected.empty() && expected[0] == '@')
            expected = std::filesystem::canonical(r.dir.path()).string() + expected.substr(1);
        EXPECT_EQ(r.run.lesson.results_path(), expected) << c.header << c.given;
    }
}

TEST(Recording, TheSoundFileBesideTheExerciseIsFoundInEachFormat) {
    for (SoundFormat f : {SoundFormat::OggVorbis, SoundFormat::Opus, SoundFormat::Mp3,
                          SoundFormat::Flac, SoundFormat::Wav}) {
        OwnRun r;
        const std::string ext = test_support::extension_of(f);
        ASSERT_TRUE(test_support::write_tone(r.dir.path() / ("lecon" + ext), f, 2.0, 440, 48000));
        r.open("Oui.\n", "lecon.txt");
        EXPECT_EQ(r.run.lesson.exercise->audio, (r.dir.path() / ("lecon" + ext)).string());
        EXPECT_NEAR(r.run.lesson.recording.seconds(), 2.0, 0.1) << ext;
    }
}

TEST(Recording, PlaybackKeysOnTheOpeningAndTypingScreens) {
    OwnRun r;
    ASSERT_TRUE(test_support::write_tone(r.dir.path() / "dictee.wav", SoundFormat::Wav, 10.0));
    r.open(kTimedFile);
    const auto down = con::KeyEvent::ext(con::scan::kDown);
    const auto up = con::KeyEvent::ext(con::scan::kUp);
    const auto ins = con::KeyEvent::ext(con::scan::kInsert);
    const auto pgup = con::KeyEvent::ext(con::scan::kPageUp);
    const auto home = con::KeyEvent::ext(con::scan::kHome);
    std::vector<std::size_t> heard;
    r.on_each_wait({
        // Opening screen: Up replays line 1 (1 s to 3 s) and stops.
        [&](HeadlessPlatform& p) { p.type("2").key(up).pause(5).type("?"); },
        // Any other key goes on to the typing screen.
        [&](HeadlessPlatform& p) {
            heard.push_back(r.heard());
            // Typing screen, line 1: Ins twice (half speed), Up: line 1 again, slowly.
            p.key(ins).key(ins).key(up).pause(6).type("L");
        },
        [&](HeadlessPlatform& p) {
            heard.push_back(r.heard());
            // Back to speed 1, Down plays from 3 s on; after 2 s PgUp goes back 5 s (to 0).
            p.key(ins).key(down).pause(2).key(pgup).pause(1).key(down);
        },
        [&](HeadlessPlatform& p) {
            heard.push_back(r.heard());
            p.key(home).type("e ");
        },
    });
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], 2 * kRate);              // line 1, once
    EXPECT_EQ(heard[1], 2 * kRate + 4 * kRate);  // line 1 at half speed lasts twice as long
    // 2 s from 3 s, then 1 s from 0 (a wind-back while playing drops what was queued).
    EXPECT_NEAR(static_cast<double>(heard[2] - heard[1]) / kRate, 3.0, 0.12);
    // The typing screen: legend under the heading, indicator left of the score.
    EXPECT_EQ(cells(r.shots[2].text(2), 1, 39), "↓ lecture/pause  ↑ ligne  Inser vitesse");
    EXPECT_EQ(cells(r.shots[2].text(3), 1, 31), "PgPréc -5 s  PgSuiv +5 s  Début");
    EXPECT_EQ(cells(r.shots[3].text(23), 1, 22), "║ 00:01 / 00:10  x1   ");
    EXPECT_EQ(cells(r.row(23), 1, 22), "║ 00:00 / 00:10  x1   ");  // paused, then Home
    EXPECT_EQ(cells(r.row(7), 1, 3), "Le ");
}

TEST(Recording, WithoutASoundDeviceTheOpeningScreenSaysSoOnce) {
    OwnRun r;
    r.platform.set_sound_device(false);
    ASSERT_TRUE(test_support::write_tone(r.dir.path() / "dictee.wav", SoundFormat::Wav, 3.0));
    r.open("Oui.\n");
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("2"); },
        [](HeadlessPlatform& p) { p.escape().escape(); },  // opening screen left, notice left
        [](HeadlessPlatform& p) { p.type("2"); },
    });
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    EXPECT_EQ(r.shots[1].text(18).substr(9, 55),
              "Pas de sortie son : l'enregistrement avance en silence.");
    EXPECT_EQ(r.row(18), std::string(80, ' '));
}

}  // namespace
