// The listening program in a web page: on the exercise the page was asked to
// open (one file, or several to choose from, with their recordings), or on
// its built-in song.
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/text_file.h"
#include "console/web.h"
#include "soniverb/lesson.h"
#include "soniverb/program.h"

int main() {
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
    soniverb::run_program(console, *run);
    lesson.player.reset();  // it plays on the platform, which goes first
    return 0;
}
