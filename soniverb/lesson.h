// The teacher's side of a run: the exercise being worked (or none, for the
// built-in song), its recording and player, the folder to choose exercises
// from, the mode and the result file, and the learner's name in a test.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/outcome.h"
#include "console/player.h"
#include "console/recording.h"
#include "soniverb/exercise_file.h"

namespace soniverb {

struct Lesson {
    // From the command line.
    std::string folder;  // not empty: the exercises are chosen from this folder
    bool forced_test = false;
    std::string results_file;  // --results; empty: the exercise's, or none
    // Not empty: a result file an exercise names is kept in this folder,
    // under its own name (a page keeps all its files in one folder).
    std::string results_folder;
    con::AudioCodec* codec = nullptr;  // reads and stretches recordings
    // The preparation makes the recording when there is none: a recording
    // the header names may then be missing.
    bool recording_may_be_missing = false;
    // The kind of sound file a recording made there is saved as (the page
    // has no Ogg encoder: ".wav"), and the files the preparation wrote.
    std::string made_recording_extension = ".ogg";
    std::vector<std::string> prepared_files;
    // Called with each file the preparation wrote, once it is whole (the
    // page offers it as a download).
    std::function<void(const std::string&)> file_written;

    // The exercise being worked; none: the built-in song.
    std::optional<Exercise> exercise;
    std::string exercise_path;
    std::size_t folder_choice = 0;  // the exercise chosen last in the folder
    con::Recording recording;
    std::unique_ptr<con::Player> player;  // when the exercise has a recording

    // Started by a school's learning platform: the exercise (or the folder's
    // list) at once, no menu, and the program ends with the exercise.
    bool straight = false;
    // The learner's name the platform gives (code page 437): asked of nobody.
    std::string given_learner;

    // Screens.
    std::string learner;        // asked on the opening screen of a test
    bool silence_told = false;  // "no sound device" is said once a run
    int indicator_row = 0;      // where the player's indicator stands (0: not shown)
    int indicator_column = 0;
    std::string indicator_shown;  // what it shows, redrawn when it changes
    // What the opening screen says once about the exercise's recording (none
    // found beside it, one named with other capitals, a tag past its end);
    // UTF-8, empty: nothing to say.
    std::string opening_remark;
    bool remark_told = false;

    bool test_mode() const { return forced_test || (exercise && exercise->test_mode); }
    // The file the session's result goes to; empty: none.
    std::string results_path() const;
};

// An exercise holds at most this many lines.
constexpr int kExerciseLineLimit = 2000;

// Opens an exercise file: its text and its recording (the player is made
// by the run, on its console). A file that can't be used is a failure
// naming it; the lesson is then as it was.
con::Outcome<> open_exercise(Lesson& lesson, const std::string& path);

// A player for the recording on this platform, when there is a recording
// and none yet.
void ready_player(Lesson& lesson, con::Platform& platform);

// The exercise files of a folder (.txt and .lrc), sorted; a failure when
// there are none or the folder can't be read.
con::Outcome<std::vector<std::string>> list_exercises(const std::string& folder);

}  // namespace soniverb
