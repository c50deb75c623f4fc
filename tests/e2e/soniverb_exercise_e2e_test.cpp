// soniverb with a teacher's exercise, in a real terminal: opened from the
// command line in test mode, its tagged line replayed at two speeds (heard
// in the WAV output), the line typed, the session ended with "*", and the
// result read back from the CSV file. And the command line's refusals.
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
                                                "[00:01.00]Le chat dort.\n"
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
    s.type("Le chat dort.");
    ASSERT_TRUE(s.wait_until([&] { return s.row(7).rfind("Le chat dort.", 0) == 0; })) << s.dump();
    s.type("*");
    ASSERT_TRUE(s.wait_for_text("POUR FIN")) << s.dump();
    EXPECT_NE(s.row(24).find("100 %"), std::string::npos) << s.dump();
    ASSERT_NO_FATAL_FAILURE(soniverb_e2e::leave_from_the_end_prompt(s, "2.  Le chat"));

    // Heard: one second of the line, then two at half speed; nothing else.
    EXPECT_EQ(read_bytes(wav).size(), 44u + 2u * (44100u + 88200u));
    std::istringstream csv(read_bytes(dir.path() / "soniverb-resultats.csv"));
    std::string header, line;
    std::getline(csv, header);
    std::getline(csv, line);
    EXPECT_EQ(header.substr(0, 15), "date,apprenant,");
    EXPECT_NE(line.find(",Lou,Le chat,test,4,"), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 10), ",3,3,0,100");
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
    };
    for (const Case& k : cases) {
        std::string error;
        EXPECT_EQ(run_refused(k.args, error), 2) << k.args;
        EXPECT_EQ(error, k.error) << k.args;
    }
    std::string out;
    EXPECT_EQ(run_refused("--version", out), 0);
}

}  // namespace
