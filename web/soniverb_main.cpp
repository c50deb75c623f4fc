// The listening program in a web page: on the exercise the page was asked to
// open (one file, or several to choose from, with their recordings), or on
// its built-in song; first on the class's results when the page was given
// result files (--bilan). Before it starts on an exercise named by the page's
// address, the page asks it which recordings to fetch beside it.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/text_file.h"
#include "console/web.h"
#include "soniverb/lesson.h"
#include "soniverb/program.h"
#include "soniverb/recording_names.h"
#include "soniverb/screens.h"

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
    if (!opening.path.empty()) {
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
