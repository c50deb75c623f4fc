// An exercise handed from one teacher to another is data: the files its
// header names stay in its folder, nothing it names can hold the program,
// and its length and its recording's have limits, each refused with one
// French line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/audio.h"
#include "soniverb/lesson.h"
#include "tests/support/test_files.h"
#include "tests/support/tone_file.h"
#include "tests/support/watchdog.h"

namespace {

namespace fs = std::filesystem;
using testsupport::comes_back;
using testsupport::TempDir;

// Opens the exercise; its reason, when it can't be used, in problem.
bool open_exercise(soniverb::Lesson& lesson, const std::string& path, std::string& problem) {
    // problem is emptied on success, so a caller that reuses the string never sees the reason of
    // an earlier refusal.
    const con::Outcome<> opened = soniverb::open_exercise(lesson, path);
    problem = opened ? "" : opened.message();
    return opened.ok();
}

// GoogleTest builds a new fixture for each test, so files renamed or added by one are not seen by
// the next. The exercise folder "cours" lies one level down in the temporary directory, which
// gives "../" and the links a place outside it to lead to.
struct ExerciseFolder : ::testing::Test {
    ExerciseFolder() {
        fs::create_directories(folder / "classe");
        // A folder with a .csv name gets past a check of the extension, so only its file type can
        // refuse it.
        fs::create_directories(folder / "dossier.csv");
        // The links below need an existing target, otherwise they would be refused as missing
        // rather than as leading outside.
        std::ofstream(dir.path() / "x.csv") << "";
        fs::create_symlink(dir.path() / "x.csv", folder / "lien.csv");
        fs::create_symlink(dir.path() / "x.csv", folder / "lien.wav");
        ::mkfifo((folder / "tube.csv").c_str(), 0644);
        ::mkfifo((folder / "tube.wav").c_str(), 0644);
        test_support::write_tone(folder / "marche.wav", test_support::SoundFormat::Wav, 0.2);
        lesson.codec = codec.get();
    }
    // Writes the exercise with these header lines and opens it.
    bool open(const std::string& header, std::string& problem) {
        // The first line end closes the last header line and the second makes the blank line that
        // ends the header. The stream is a temporary, closed at the end of this statement, so the
        // text is on disk before the exercise is opened.
        std::ofstream(folder / "dictee.txt") << header << "\n\nLe marchand crie.\n";
        bool opened = false;
        // Opening a FIFO for reading normally waits for a writer, and none ever comes here. The
        // call therefore goes through comes_back, so that a wait shows up as a failure naming the
        // header.
        EXPECT_TRUE(comes_back([&] {
            opened = open_exercise(lesson, (folder / "dictee.txt").string(), problem);
        })) << header;
        return opened;
    }
    TempDir dir{"exercise_files"};
    // Takes its path from dir, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    const fs::path folder = dir.path() / "cours";
    // lesson keeps only the pointer from get(), while this member owns the codec. Declared before
    // lesson, it is destroyed after it.
    std::unique_ptr<con::AudioCodec> codec = con::make_sound_file_codec();
    soniverb::Lesson lesson;
};

TEST_F(ExerciseFolder, AResultFileOutsideTheFolderOrNotACsvIsRefused) {
    const struct {
        const char* value;
        const char* problem;
    } cases[] = {
        {"../x.csv",
         "« dictee.txt », ligne 1 : résultats : hors du dossier de l'exercice (« .. »)."},
        {"sub/../../x.csv",
         "« dictee.txt », ligne 1 : résultats : hors du dossier de l'exercice (« .. »)."},
        {"/tmp/x.csv",
         "« dictee.txt », ligne 1 : résultats : hors du dossier de l'exercice (chemin absolu)."},
        {"/dev/tty",
         "« dictee.txt », ligne 1 : résultats : hors du dossier de l'exercice (chemin absolu)."},
        {"x.txt", "« dictee.txt », ligne 1 : résultats : un fichier .csv attendu."},
        {"../.bashrc",
         "« dictee.txt », ligne 1 : résultats : hors du dossier de l'exercice (« .. »)."},
        {"dictee.txt", "« dictee.txt », ligne 1 : résultats : un fichier .csv attendu."},
        {"marche.wav", "« dictee.txt », ligne 1 : résultats : un fichier .csv attendu."},
        {"lien.csv",
         "« dictee.txt » : résultats : « lien.csv » mène hors du dossier de l'exercice."},
        {"tube.csv", "« dictee.txt » : résultats : « tube.csv » n'est pas un fichier ordinaire."},
        {"dossier.csv",
         "« dictee.txt » : résultats : « dossier.csv » n'est pas un fichier ordinaire."},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(open(std::string("résultats: ") + c.value, problem)) << c.value;
        EXPECT_EQ(problem, c.problem) << c.value;
        // The same lesson serves for every row, and a refusal must leave no exercise in it.
        EXPECT_FALSE(lesson.exercise) << c.value;
    }
}

TEST_F(ExerciseFolder, AResultFileInsideTheFolderIsKeptThereWithItsRealPath) {
    // The temporary directory may itself be reached through a link, so the expected paths start
    // from the resolved folder.
    const std::string real = fs::canonical(folder).string();
    const struct {
        const char* value;
        std::string path;
    } cases[] = {
        {"notes.csv", real + "/notes.csv"},
        {"classe/notes.CSV", real + "/classe/notes.CSV"},
        {"./classe/notes.csv", real + "/classe/notes.csv"},
    };
    // None of these result files exists yet, and that is no reason to refuse them. The extension
    // is accepted in capitals, and a leading "./" disappears from the path.
    for (const auto& c : cases) {
        std::string problem;
        ASSERT_TRUE(open(std::string("résultats: ") + c.value, problem)) << problem;
        EXPECT_EQ(lesson.results_path(), c.path) << c.value;
    }
}

TEST_F(ExerciseFolder, TheResultFileIsNeitherTheExerciseNorItsRecording) {
    // Both named as .csv files, so that only where they lead tells them apart.
    fs::rename(folder / "marche.wav", folder / "son.csv");
    std::string problem;
    EXPECT_FALSE(open("audio: son.csv\nrésultats: son.csv", problem));
    EXPECT_EQ(problem, "« dictee.txt » : résultats : « son.csv » est son enregistrement.");

    // Written directly because open() always writes "dictee.txt". The "./" makes the header's
    // spelling differ from the path that is opened, so comparing the two as text would not be
    // enough.
    std::ofstream(folder / "dictee.csv") << "résultats: ./dictee.csv\n\nLe marchand crie.\n";
    EXPECT_FALSE(open_exercise(lesson, (folder / "dictee.csv").string(), problem));
    EXPECT_EQ(problem, "« dictee.csv » : résultats : « ./dictee.csv » est l'exercice lui-même.");
}

TEST_F(ExerciseFolder, ARecordingOutsideTheFolderOrNotAFileIsRefused) {
    const struct {
        const char* value;
        const char* problem;
    } cases[] = {
        {"../x.wav", "« dictee.txt », ligne 1 : audio : hors du dossier de l'exercice (« .. »)."},
        {"/dev/zero",
         "« dictee.txt », ligne 1 : audio : hors du dossier de l'exercice (chemin absolu)."},
        {"lien.wav", "« dictee.txt » : audio : « lien.wav » mène hors du dossier de l'exercice."},
        {"tube.wav", "« dictee.txt » : audio : « tube.wav » n'est pas un fichier ordinaire."},
        {"classe", "« dictee.txt » : audio : « classe » n'est pas un fichier ordinaire."},
        {"absent.wav", "« absent.wav » : enregistrement illisible (fichier introuvable)."},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(open(std::string("audio: ") + c.value, problem)) << c.value;
        EXPECT_EQ(problem, c.problem) << c.value;
    }
    std::string problem;
    // The counterpart of the refusals: a plain file in the folder is accepted and its samples are
    // loaded.
    EXPECT_TRUE(open("audio: marche.wav", problem)) << problem;
    EXPECT_FALSE(lesson.recording.samples.empty());
}

// The recording found beside the exercise (no "audio:" line) is held to
// the folder as well.
TEST_F(ExerciseFolder, ARecordingBesideTheExerciseLeadingOutIsRefused) {
    // A copy of a real recording, so that its place outside the folder is the only thing wrong
    // with it.
    fs::copy_file(folder / "marche.wav", dir.path() / "dehors.wav");
    // The link has the exercise's name with .wav, which is how it is found without an "audio:"
    // line.
    fs::create_symlink(dir.path() / "dehors.wav", folder / "dictee.wav");
    std::string problem;
    EXPECT_FALSE(open("titre: Au marché", problem));
    EXPECT_EQ(problem,
              "« dictee.txt » : audio : « dictee.wav » mène hors du dossier de l'exercice.");
}

TEST_F(ExerciseFolder, AFifoAsTheExerciseIsRefusedAtOnce) {
    ::mkfifo((folder / "tube.txt").c_str(), 0644);
    std::string problem;
    // Starts as true, so the check below passes only if the call really came back with a refusal.
    bool opened = true;
    ASSERT_TRUE(comes_back(
        [&] { opened = open_exercise(lesson, (folder / "tube.txt").string(), problem); }));
    EXPECT_FALSE(opened);
    EXPECT_EQ(problem, "« tube.txt » : lecture impossible (ce n'est pas un fichier ordinaire).");
}

TEST_F(ExerciseFolder, AnExerciseOfMoreThan2000LinesIsRefusedNamingTheLimit) {
    const auto write = [&](int lines) {
        std::ofstream out(folder / "long.txt");
        for (int i = 1; i <= lines; ++i) out << "Ligne " << i << ".\n";
    };
    std::string problem;
    write(2001);
    EXPECT_FALSE(open_exercise(lesson, (folder / "long.txt").string(), problem));
    EXPECT_EQ(problem, "« long.txt » : texte trop long (2000 lignes au plus).");
    // Writing again replaces the 2001 lines. Exactly 2000 must pass, so the line end after the
    // last one must not count as one more line.
    write(2000);
    EXPECT_TRUE(open_exercise(lesson, (folder / "long.txt").string(), problem)) << problem;
}

}  // namespace
