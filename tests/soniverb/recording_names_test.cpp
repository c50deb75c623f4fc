// The recordings an exercise is told to need (what the web page fetches
// beside it) are the ones opening it looks for: the header's own, or the
// exercise's name with each sound extension, and nothing outside its folder.
#include "soniverb/recording_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/audio.h"
#include "soniverb/lesson.h"
#include "tests/support/test_files.h"
#include "tests/support/tone_file.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

struct RecordingNames : ::testing::Test {
    fs::path write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir.path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    testsupport::TempDir dir{"recording_names"};
};

TEST_F(RecordingNames, TheHeadersRecordingOrTheOnesBesideTheExercise) {
    struct Case {
        const char* file;
        std::string bytes;
        Names names;
    };
    const Names beside = {"chat.ogg", "chat.opus", "chat.mp3", "chat.flac", "chat.wav"};
    const Case cases[] = {
        {"chat.txt", "Le chat dort.\n", beside},
        {"chat.txt", "titre: Le chat\nmode: test\n\nLe chat dort.\n", beside},
        {"chat.txt",
         "Titre: Le chat\nAUDIO :  sons/chat dort.mp3  \n\nLe chat dort.\n",
         {"sons/chat dort.mp3"}},
        // Windows-1252 in the file, UTF-8 in the name given.
        {"chat.txt",
         "audio: dict\xe9"
         "e.ogg\n\nLe chat dort.\n",
         {"dict\xc3\xa9"
          "e.ogg"}},
        {"chat.lrc", "[ti:Le chat]\n[00:01.00]Le chat dort.\n", beside},
        {"d\xc3\xa9"
         "j\xc3\xa0.txt",
         "D\xc3\xa9j\xc3\xa0.\n",
         {"d\xc3\xa9j\xc3\xa0.ogg", "d\xc3\xa9j\xc3\xa0.opus", "d\xc3\xa9j\xc3\xa0.mp3",
          "d\xc3\xa9j\xc3\xa0.flac", "d\xc3\xa9j\xc3\xa0.wav"}},
        // Outside the folder, or not an exercise: nothing to bring.
        {"chat.txt", "audio: ../chat.ogg\n\nLe chat dort.\n", {}},
        {"chat.txt", "audio: /tmp/chat.ogg\n\nLe chat dort.\n", {}},
        {"chat.txt", "essais: 12\n\nLe chat dort.\n", {}},
        {"chat.txt", "\n\n", {}},
    };
    for (const Case& c : cases) {
        const fs::path path = write(c.file, c.bytes);
        EXPECT_EQ(soniverb::recording_names(path.string()), c.names) << c.bytes;
        fs::remove(path);
    }
    EXPECT_EQ(soniverb::recording_names((dir.path() / "absent.txt").string()), Names{});
}

// Files opened together (the web page's drop): the program says which is
// the exercise and which the recordings, by what the exercises would play
// and by its sound extensions, in any case of the letters.
TEST_F(RecordingNames, WhatEachOfTheFilesOpenedTogetherIs) {
    using soniverb::OpenedRole;
    constexpr OpenedRole E = OpenedRole::exercise, R = OpenedRole::recording, O = OpenedRole::other;
    struct File {
        const char* name;
        std::string bytes;
    };
    struct Case {
        std::vector<File> files;
        std::vector<OpenedRole> roles;
    };
    const std::string tone = "RIFF....WAVE";
    const Case cases[] = {
        {{{"dictee.txt", "Le chat dort.\n"}, {"dictee.wav", tone}}, {E, R}},
        // The header's recording, whatever its extension; in capitals too.
        {{{"voix.son", tone}, {"DICTEE.TXT", "audio: voix.son\n\nLe chat dort.\n"}}, {R, E}},
        {{{"chat.txt", "audio: Voix.M4A\n\nLe chat dort.\n"}, {"voix.m4a", tone}}, {E, R}},
        // A .txt file the header names is the recording, not an exercise.
        {{{"chat.txt", "audio: autre.txt\n\nLe chat dort.\n"}, {"autre.txt", tone}}, {E, R}},
        {{{"Chanson.LRC", "[00:01.00]Il pleut.\n"}, {"Chanson.WAV", tone}}, {E, R}},
        // Two exercises (the program's list), a recording and a stranger.
        {{{"a.txt", "Un.\n"}, {"b.Txt", "Deux.\n"}, {"a.Ogg", tone}, {"photo.png", "\x89PNG"}},
         {E, E, R, O}},
        // A recording the exercise does not name, in a format it can't find
        // on its own: not opened, not an exercise.
        {{{"chat.txt", "Le chat dort.\n"}, {"bruit.aac", tone}}, {E, O}},
        // No exercise by its name: the other files are taken for one, so
        // that opening them says what they are; recordings stay recordings.
        {{{"photo.png", "\x89PNG"}}, {E}},
        {{{"notes.md", "Le chat dort.\n"}, {"notes.ogg", tone}}, {E, R}},
        {{{"voix.OPUS", tone}, {"voix.FLAC", tone}}, {R, R}},
        // A bad exercise is still the exercise (opening it says why).
        {{{"chat.txt", "essais: 12\n\nLe chat dort.\n"}, {"chat.mp3", tone}}, {E, R}},
    };
    for (const Case& c : cases) {
        testsupport::TempDir folder{"opened_roles"};
        std::vector<std::string> names;
        for (const File& f : c.files) {
            std::ofstream(folder.path() / f.name, std::ios::binary) << f.bytes;
            names.push_back(f.name);
        }
        EXPECT_EQ(soniverb::opened_file_roles(folder.path().string(), names), c.roles)
            << names.front() << ", " << names.back();
    }
}

// Whichever of the names is there, in whichever sound format, opening the
// exercise plays that one.
TEST_F(RecordingNames, OpeningFindsTheRecordingUnderEachNameGiven) {
    using test_support::SoundFormat;
    auto codec = con::make_sound_file_codec();
    for (const SoundFormat format : {SoundFormat::Wav, SoundFormat::Flac, SoundFormat::OggVorbis,
                                     SoundFormat::Opus, SoundFormat::Mp3}) {
        const std::string name = "chat" + test_support::extension_of(format);
        const fs::path exercise = write("chat.txt", "Le chat dort.\n");
        const Names names = soniverb::recording_names(exercise.string());
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        ASSERT_TRUE(test_support::write_tone(dir.path() / name, format, 0.5, 440, 48000)) << name;
        soniverb::Lesson lesson;
        lesson.codec = codec.get();
        const con::Outcome<> opened = soniverb::open_exercise(lesson, exercise.string());
        ASSERT_TRUE(opened) << opened.message();
        ASSERT_TRUE(lesson.exercise);
        EXPECT_EQ(fs::path(lesson.exercise->audio).filename().string(), name);
        fs::remove(dir.path() / name);
    }
    // The header's name, in a folder below the exercise's.
    fs::create_directories(dir.path() / "sons");
    test_support::write_tone(dir.path() / "sons" / "chat dort.flac", SoundFormat::Flac, 0.2);
    const fs::path exercise = write("chat.txt", "audio: sons/chat dort.flac\n\nLe chat dort.\n");
    ASSERT_EQ(soniverb::recording_names(exercise.string()), Names{"sons/chat dort.flac"});
    soniverb::Lesson lesson;
    lesson.codec = codec.get();
    const con::Outcome<> opened = soniverb::open_exercise(lesson, exercise.string());
    ASSERT_TRUE(opened) << opened.message();
    EXPECT_EQ(fs::path(lesson.exercise->audio),
              fs::canonical(dir.path() / "sons" / "chat dort.flac"));
}

}  // namespace
