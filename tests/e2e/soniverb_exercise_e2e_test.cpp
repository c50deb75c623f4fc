// soniverb with a teacher's exercise, in a real terminal: opened from the
// command line in test mode, its tagged line replayed at two speeds (heard
// in the WAV output), the line typed (œ as one key), the session ended
// with "*" and a Space the end prompt ignores, and the result read back
// from the CSV file. And the command line's refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/e2e/soniverb_e2e_steps.h"
#include "tests/support/test_files.h"
#include "tests/support/tone_file.h"
#include "tests/support/vterm_session.h"

namespace {

using testsupport::read_bytes;
using testsupport::TempDir;

TEST(SoniverbExerciseEndToEnd, ATestSessionListenedTypedAndWrittenToTheResultFile) {
    const TempDir dir("soniverb_exercise_e2e");
    std::ofstream(dir.path() / "dictee.txt") << "titre: Le chat\n"
                                                "\n"
                                                "[00:01.00]Ma sœur dort.\n"
                                                "[00:02.00]Il rêve.\n";
    ASSERT_TRUE(test_support::write_tone(dir.path() / "dictee.ogg",
                                         test_support::SoundFormat::OggVorbis, 3.0));
    const auto wav = dir.path() / "entendu.wav";
    testsupport::SessionOptions options;
    options.binary = SONIVERB_BINARY;
    options.args = {"--test", "dictee.txt"};
    options.env = {{"CONSOLE_SOUND", "wav:" + wav.string()}, {"CONSOLE_FORTY", "dec"}};
    options.working_dir = dir.path().string();
    testsupport::VtermSession s(options);

    ASSERT_TRUE(s.wait_for_text("2.  Le chat")) << s.dump();
    s.type("2");
    ASSERT_TRUE(s.wait_for_text("Nom de l'apprenant")) << s.dump();
    ASSERT_TRUE(s.wait_for_text("║ 00:00 / 00:03  x1")) << s.dump();
    // Up replays the first line (1 s to 2 s) and stops at its end.
    s.up();
    ASSERT_TRUE(s.wait_for_text("► 00:0")) << s.dump();
    ASSERT_TRUE(s.wait_for_text("║ 00:02 / 00:03  x1")) << s.dump();
    // At half speed the same line lasts two seconds.
    s.insert().insert();
    ASSERT_TRUE(s.wait_for_text("x0,5")) << s.dump();
    s.up();
    ASSERT_TRUE(s.wait_for_text("► 00:0")) << s.dump();
    ASSERT_TRUE(s.wait_for_text("║ 00:02 / 00:03  x0,5")) << s.dump();

    s.type("Lou").enter();
    ASSERT_TRUE(s.wait_for_text("TEST  * = FIN")) << s.dump();
    // œ typed as one key is the "oe" the exercise holds.
    s.type("Ma sœur dort.");
    ASSERT_TRUE(s.wait_until([&] { return s.row(7).rfind("Ma soeur dort.", 0) == 0; })) << s.dump();
    // "*" and a Space typed with it: the Space never answers the end prompt.
    s.type("* ");
    ASSERT_TRUE(s.wait_for_text("POUR FIN")) << s.dump();
    s.settle();
    ASSERT_NE(s.row(25).find("POUR FIN"), std::string::npos) << s.dump();
    // Three words of the five identified: the two not reached are failures.
    EXPECT_NE(s.row(24).find(" 60 %"), std::string::npos) << s.dump();
    ASSERT_NO_FATAL_FAILURE(soniverb_e2e::leave_from_the_end_prompt(s, "2.  Le chat"));

    // Heard: one second of the line, then two at half speed; nothing else.
    EXPECT_EQ(read_bytes(wav).size(), 44u + 2u * (44100u + 88200u));
    std::istringstream csv(read_bytes(dir.path() / "soniverb-resultats.csv"));
    std::string header, line;
    std::getline(csv, header);
    std::getline(csv, line);
    EXPECT_EQ(header.substr(0, 15), "date,apprenant,");
    EXPECT_NE(line.find(",Lou,Le chat,test,4,"), std::string::npos) << line;
    // No word written by the program: the failed words' cell is empty.
    EXPECT_EQ(line.substr(line.size() - 16), ",5,3,2,60,0,5,3,");
}

// soniverb --bilan in a real terminal: the class's results from a folder's
// result files, printed with I into the printer's file, and Escape ends the
// program.
TEST(SoniverbExerciseEndToEnd, TheClassResultsOfAFolderInATerminal) {
    const TempDir dir("soniverb_bilan_e2e");
    std::ofstream(dir.path() / "classe.csv")
        << "date,apprenant,exercice,mode,essais,durée (s),mots,mots identifiés,échecs,"
           "pourcentage,dont lettres en trop,mots de l'exercice,mots atteints,mots échoués\n"
           "2026-03-05T09:00:00+01:00,Zoé,Le marché,test,4,95,12,9,3,75,0,12,12,poivre\n"
           "2026-03-05T09:05:00+01:00,Ali,Le marché,test,4,80,12,12,0,100,0,12,12,\n";
    testsupport::SessionOptions options;
    options.binary = SONIVERB_BINARY;
    options.args = {"--bilan"};
    options.env = {{"CONSOLE_PRINTER", (dir.path() / "imprime.txt").string()}};
    options.working_dir = dir.path().string();
    testsupport::VtermSession s(options);
    ASSERT_TRUE(s.wait_for_text("BILAN DE LA CLASSE")) << s.dump();
    ASSERT_TRUE(s.wait_for_text("POUR FICHIER")) << s.dump();
    // Whole rows, 80 columns.
    const auto row = [](std::string text) {
        std::size_t cells = 0;
        for (char ch : text)
            if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++cells;
        return text + std::string(80 - cells, ' ');
    };
    EXPECT_EQ(s.row(3), row("2 apprenants, 2 séances, 1 fichier de résultats")) << s.dump();
    EXPECT_EQ(s.row(4), row("Exercice : Le marché")) << s.dump();
    EXPECT_EQ(s.row(7),
              row("Ali                                   1     100 %      100 %          1:20"))
        << s.dump();
    EXPECT_EQ(s.row(8),
              row("Zoé                                   1      75 %       75 %          1:35"))
        << s.dump();
    EXPECT_EQ(s.row(11), row("    1 poivre")) << s.dump();
    s.type("i");
    ASSERT_TRUE(s.wait_for_text("Bilan imprimé.")) << s.dump();
    EXPECT_NE(
        read_bytes(dir.path() / "imprime.txt").find("Zoé                                   1"),
        std::string::npos);
    s.escape();
    ASSERT_TRUE(s.wait_exit()) << s.dump();
    EXPECT_EQ(s.exit_code(), 0);
}

// Runs the program without a terminal; its exit status and standard error.
int run_refused(const std::string& args, std::string& error) {
    const std::string command = std::string(SONIVERB_BINARY) + " " + args + " 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    error.clear();
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) error += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SoniverbExerciseEndToEnd, FilesThatCantBeUsedAreRefusedWithOneFrenchLine) {
    const TempDir dir("soniverb_exercise_e2e");
    const auto at = [&](const std::string& name) { return (dir.path() / name).string(); };
    std::ofstream(at("vide.txt")) << "\n\n";
    std::ofstream(at("mal.txt")) << "Oui.\n[00:7x]Non.\n";
    std::ofstream(at("son.txt")) << "audio: absent.ogg\n\nOui.\n";
    std::ofstream(at("bruit.txt")) << "Oui.\n";
    std::ofstream(at("bruit.wav")) << "pas un son";
    std::filesystem::create_directory(at("rien"));
    std::ofstream(at("refrain.lrc")) << "[00:01.00][00:09.00]La la.\n";
    ASSERT_EQ(::mkfifo(at("tube.csv").c_str(), 0644), 0);  // nobody writes: never waited on
    struct Case {
        std::string args;
        std::string error;
    };
    const Case cases[] = {
        {at("absent.txt"), "soniverb : « absent.txt » : fichier introuvable.\n"},
        {at("vide.txt"), "soniverb : « vide.txt » : fichier vide.\n"},
        {at("mal.txt"),
         "soniverb : « mal.txt », ligne 2 : repère de temps mal formé (attendu : [mm:ss.cc]).\n"},
        {at("son.txt"),
         "soniverb : « absent.ogg » : enregistrement illisible (fichier introuvable).\n"},
        {at("bruit.txt"),
         "soniverb : « bruit.wav » : enregistrement illisible (format de son non reconnu).\n"},
        {at("rien"), "soniverb : « rien » : aucun exercice (.txt ou .lrc) dans ce dossier.\n"},
        {"--frob", "soniverb : option inconnue : « --frob » (soniverb --help pour l'aide).\n"},
        {"--preparer " + at("rien"),
         "soniverb : --preparer : « " + at("rien") +
             " » est un dossier ; un fichier d'exercice est attendu.\n"},
        {"--preparer " + at("refrain.lrc"),
         "soniverb : « refrain.lrc », ligne 1 : plusieurs repères sur la ligne (refrain) : à "
         "préparer à la main.\n"},
        {"--preparer " + at("absent.txt"), "soniverb : « absent.txt » : fichier introuvable.\n"},
        {"--preparer --reaction 3 " + at("vide.txt"),
         "soniverb : --reaction : une durée de 0 à 2 secondes attendue (0,2) (soniverb --help pour "
         "l'aide).\n"},
        {"--preparer --test " + at("vide.txt"),
         "soniverb : --preparer et --test ne vont pas ensemble (soniverb --help pour l'aide).\n"},
        {"--preparer --results notes.csv " + at("vide.txt"),
         "soniverb : --preparer et --results ne vont pas ensemble (soniverb --help pour "
         "l'aide).\n"},
        {"--bilan " + at("rien"), "soniverb : « " + at("rien") +
                                      " » : aucun fichier de résultats (.csv) dans ce dossier.\n"},
        {"--bilan " + at("absent.csv"),
         "soniverb : « " + at("absent.csv") + " » : fichier introuvable.\n"},
        {"--bilan " + at("tube.csv"),
         "soniverb : « " + at("tube.csv") + " » : ce n'est pas un fichier ordinaire.\n"},
        {"--bilan " + at("mal.txt"),
         "soniverb : « " + at("mal.txt") +
             " » : ce n'est pas un fichier de résultats de soniverb.\n"},
    };
    for (const Case& k : cases) {
        std::string error;
        EXPECT_EQ(run_refused(k.args, error), 2) << k.args;
        EXPECT_EQ(error, k.error) << k.args;
    }
    std::string out;
    EXPECT_EQ(run_refused("--version", out), 0);
}

// An exercise from someone else: the files it names stay in its folder, a
// FIFO never holds the program, and a name is never sent raw to the
// terminal. Each is refused before the screen starts, with exit status 2.
TEST(SoniverbExerciseEndToEnd, AHostileExerciseIsRefusedAndHarmsNothing) {
    const TempDir dir("soniverb_hostile_e2e");
    const auto at = [&](const std::string& name) { return (dir.path() / name).string(); };
    std::filesystem::create_directory(at("cours"));
    std::ofstream(at("rc")) << "ligne\n";
    std::ofstream(at("cours/piege.txt"))
        << "titre: x;touch ~/piege;#\nrésultats: ../rc.csv\n\nOui.\n";
    std::ofstream(at("cours/long.txt")) << "audio: /dev/zero\n\nOui.\n";
    ASSERT_EQ(::mkfifo(at("cours/tube.txt").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(at("tube.csv").c_str(), 0644), 0);
    std::ofstream(at("cours/bon.txt")) << "Oui.\n";
    struct Case {
        std::string args;
        std::string error;
    };
    const Case cases[] = {
        {at("cours/piege.txt"),
         "soniverb : « piege.txt », ligne 2 : résultats : hors du dossier de l'exercice (« .. "
         "»).\n"},
        {at("cours/long.txt"),
         "soniverb : « long.txt », ligne 1 : audio : hors du dossier de l'exercice (chemin "
         "absolu).\n"},
        {at("cours/tube.txt"),
         "soniverb : « tube.txt » : lecture impossible (ce n'est pas un fichier ordinaire).\n"},
        {"--results " + at("tube.csv") + " " + at("cours/bon.txt"),
         "soniverb : « " + at("tube.csv") +
             " » : ce n'est pas un fichier ordinaire (--results).\n"},
        {"'" + at("cours/\x1b]2;piege\x07.txt") + "'",
         "soniverb : « \\x1B]2;piege\\x07.txt » : fichier introuvable.\n"},
    };
    for (const Case& k : cases) {
        std::string error;
        EXPECT_EQ(run_refused(k.args, error), 2) << k.args;
        EXPECT_EQ(error, k.error) << k.args;
    }
    EXPECT_EQ(testsupport::read_bytes(at("rc")), "ligne\n");
}

}  // namespace
