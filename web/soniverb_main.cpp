// The listening program in a web page: on the exercise the page was asked to
// open (one file, or several to choose from, with their recordings), or on
// its built-in song; first on the class's results when the page was given
// result files (--bilan). Before it starts on an exercise named by the page's
// address, the page asks it which recordings to fetch beside it; of files
// opened together, it asks which is the exercise and which the recordings.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/text_file.h"
#include "console/web.h"
#include "soniverb/lesson.h"
#include "soniverb/preparation.h"
#include "soniverb/program.h"
#include "soniverb/recording_names.h"
#include "soniverb/screens.h"
#include "web/exercise_info.h"

// The recordings the exercise at this path may use (names relative to its
// folder, one a line, in the order they are looked for); empty when it is
// not an exercise. The answer stays until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* soniverb_recording_names(const char* exercise_path) {
    static std::string answer;
    answer.clear();
    for (const std::string& name : soniverb::recording_names(exercise_path)) {
        answer += name;
        answer += '\n';
    }
    return answer.c_str();
}

// What each of the files opened together in this folder (names one a line)
// is: "exercice", "enregistrement" or "autre", one a line, in their order.
// The answer stays until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pc_opened_roles(const char* folder, const char* names) {
    static std::string answer;
    answer.clear();
    const std::vector<std::string> given = con::web_lines(names);
    for (const soniverb::OpenedRole role : soniverb::opened_file_roles(folder, given)) {
        answer += role == soniverb::OpenedRole::exercise    ? "exercice"
                  : role == soniverb::OpenedRole::recording ? "enregistrement"
                                                            : "autre";
        answer += '\n';
    }
    return answer.c_str();
}

// The exercise at this path for a package of it (web/exercise_info.h): its
// title, its pass mark and its recordings, as JSON. The answer stays until
// the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* soniverb_exercise_info(const char* exercise_path) {
    static std::string answer;
    answer = webinfo::exercise_info(exercise_path);
    return answer.c_str();
}

int main(int argc, char** argv) {
    // --bilan: the page opened result files; the class's results come first.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool class_results = std::find(args.begin(), args.end(), "--bilan") != args.end();
    auto platform = con::make_web_platform("soniverb");
    auto codec = con::make_web_audio_codec();
    auto run = std::make_unique<soniverb::Run>();
    soniverb::Lesson& lesson = run->lesson;
    lesson.codec = codec.get();
    // The page keeps its files in one folder: a result file an exercise
    // names is kept there too.
    lesson.results_folder = con::web_files_folder();
    const con::WebOpening opening = con::web_opening();
    lesson.forced_test = opening.test;
    // Started by a learning platform: the exercise at once, the learner's
    // name from the platform.
    lesson.straight = opening.platform;
    int unfolded = 0;
    lesson.given_learner = con::fold_utf8_to_cp437(opening.learner, unfolded);
    for (char& ch : lesson.given_learner)
        if (static_cast<unsigned char>(ch) < 32) ch = ' ';
    if (lesson.given_learner.find_first_not_of("? ") == std::string::npos)
        lesson.given_learner.clear();
    if (opening.prepare && !opening.path.empty()) {
        // The teacher's preparation, as --preparer: the tagged exercise (and
        // a recording made meanwhile, as WAV) are then downloaded.
        lesson.recording_may_be_missing = true;
        lesson.made_recording_extension = ".wav";
        lesson.file_written = [](const std::string& path) { con::web_download(path); };
        const con::Outcome<> opened = soniverb::open_exercise(lesson, opening.path);
        const std::string problem =
            opened ? soniverb::preparation_problem(lesson) : opened.message();
        if (problem.empty()) {
            con::Console console(*platform);
            soniverb::prepare_exercise(console, *run, soniverb::kDefaultReaction);
            lesson.player.reset();
            console.set_colours(con::colour::LightGrey, con::colour::Black);
            console.clear_screen();
            console.end_program();
            return 0;
        }
        con::web_refuse(problem);  // then the built-in song
        lesson.exercise.reset();
        lesson.recording = con::Recording{};
    } else if (!opening.path.empty()) {
        if (opening.folder) {
            const auto listed = soniverb::list_exercises(opening.path);
            if (listed)
                lesson.folder = opening.path;
            else
                con::web_refuse(listed.message());
        } else if (const con::Outcome<> opened = soniverb::open_exercise(lesson, opening.path);
                   !opened) {
            con::web_refuse(opened.message());
        }
    }
    con::Console console(*platform);
    if (class_results) {
        soniverb::prepare_screens(console, *run);
        const std::vector<std::string> files = soniverb::class_result_files(lesson);
        soniverb::show_class_results(console, *run, files, lesson.results_folder,
                                     soniverb::Next::StartUp);
    }
    soniverb::run_program(console, *run);
    lesson.player.reset();  // it plays on the platform, which goes first
    return 0;
}
