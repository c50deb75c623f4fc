/*
 * Reads the command line, answers help, version and errors at once, then takes one of three paths:
 * the class's results, the preparation of an exercise, or the ordinary run. Each path checks its
 * files first and creates the terminal platform afterwards, so refusals are printed before any
 * screen exists. The exit status is 0 for a normal end, 2 for a refused request and 1 when the
 * terminal can't be set up.
 */
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "console/audio.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/terminal.h"
#include "console/text_file.h"
#include "soniverb/class_results.h"
#include "soniverb/command_line.h"
#include "soniverb/preparation.h"
#include "soniverb/program.h"

namespace {

int refuse(const std::string& problem) {
    con::say_problem(problem);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const soniverb::CommandLine command = soniverb::read_command_line(args);
    switch (command.action) {
        case soniverb::CommandLine::Action::Help:
            std::fputs(con::for_terminal(soniverb::help_text()).c_str(), stdout);
            return 0;
        case soniverb::CommandLine::Action::Version:
            std::fputs(con::for_terminal(soniverb::version_text()).c_str(), stdout);
            return 0;
        case soniverb::CommandLine::Action::Fail:
            return refuse(command.problem);
        case soniverb::CommandLine::Action::Run:
            break;
    }

    if (command.class_results) {
        // The result files named, a folder's, or the current folder's.
        std::vector<std::string> files;
        std::string folder;
        // With nothing named, "." takes the place of the list and goes through the same loop as a
        // folder the user typed.
        const std::vector<std::string> named =
            command.result_files.empty() ? std::vector<std::string>{"."} : command.result_files;
        for (const std::string& name : named) {
            if (con::path_kind(name) == con::PathKind::folder) {
                const std::vector<std::string> found = soniverb::result_files_in(name);
                if (found.empty())
                    return refuse(name == "."
                                      ? std::string("aucun fichier de résultats (.csv) dans ce "
                                                    "dossier.")
                                      : "« " + name +
                                            " » : aucun fichier de résultats (.csv) dans ce "
                                            "dossier.");
                // The first name decides the folder: for "a/x.csv" then "b", it is
                // folder_of("a/x.csv"), and later names leave it alone once it is not empty.
                if (folder.empty()) folder = name;
                files.insert(files.end(), found.begin(), found.end());
                continue;
            }
            // A trial reading: the contents are dropped and the name alone goes on, so an
            // unreadable file is refused before the screen opens.
            if (const auto read = soniverb::read_result_file(name); !read)
                return refuse(read.message());
            if (folder.empty()) folder = soniverb::folder_of(name);
            files.push_back(name);
        }
        auto platform = con::make_terminal_platform();
        if (!platform) {
            con::say_problem(platform.message());
            return 1;
        }
        con::Console console(**platform);
        auto run = std::make_unique<soniverb::Run>();
        soniverb::run_class_results(console, *run, files, folder);
        return 0;
    }

    // The user's own result file may be anywhere, but must be a file: a
    // FIFO or a device would hold the end of the session.
    if (!command.results.empty()) {
        // A path where nothing exists yet is let through, as the result file may be new.
        const con::PathKind kind = con::path_kind(command.results);
        if (kind == con::PathKind::folder || kind == con::PathKind::other)
            return refuse("« " + command.results + " » : " +
                          (kind == con::PathKind::folder
                               ? "est un dossier, pas un fichier de résultats."
                               : "ce n'est pas un fichier ordinaire (--results)."));
    }

    // Declared before run because the lesson keeps a bare pointer to it: locals are destroyed in
    // reverse order, so the codec outlasts the run.
    auto codec = con::make_sound_file_codec();
    auto run = std::make_unique<soniverb::Run>();
    soniverb::Lesson& lesson = run->lesson;
    lesson.codec = codec.get();
    lesson.forced_test = command.test;
    lesson.results_file = command.results;
    if (command.prepare) {
        // The teacher's preparation: one exercise file, its recording
        // made on the screen when it has none.
        if (con::path_kind(command.path) == con::PathKind::folder)
            return refuse("--preparer : « " + command.path +
                          " » est un dossier ; un fichier d'exercice est attendu.");
        // Set before open_exercise, which reads it to accept a recording the header names but the
        // folder lacks.
        lesson.recording_may_be_missing = true;
        if (const con::Outcome<> opened = soniverb::open_exercise(lesson, command.path); !opened)
            return refuse(opened.message());
        // Needs the parsed exercise, so it follows the opening; it refuses a text line sung at
        // several times.
        if (const std::string problem = soniverb::preparation_problem(lesson); !problem.empty())
            return refuse(problem);
        auto platform = con::make_terminal_platform();
        if (!platform) {
            con::say_problem(platform.message());
            return 1;
        }
        con::Console console(**platform);
        // A negative reaction means none was given; 0 is a real choice and is kept.
        soniverb::prepare_exercise(
            console, *run, command.reaction >= 0 ? command.reaction : soniverb::kDefaultReaction);
        // platform is declared after run and so is destroyed before it; the player must be gone by
        // then.
        lesson.player.reset();
        console.set_colours(con::colour::LightGrey, con::colour::Black);
        console.clear_screen();
        console.end_program();
        return 0;
    }
    // An empty path leaves the lesson without an exercise, which stands for the built-in song.
    if (!command.path.empty()) {
        if (con::path_kind(command.path) == con::PathKind::folder) {
            // The listing serves as a check: its names are dropped and the folder alone is kept,
            // so a folder without exercises is refused here.
            const auto listed = soniverb::list_exercises(command.path);
            if (!listed) return refuse(listed.message());
            lesson.folder = command.path;
        } else if (const con::Outcome<> opened = soniverb::open_exercise(lesson, command.path);
                   !opened) {
            return refuse(opened.message());
        }
    }

    auto platform = con::make_terminal_platform();
    if (!platform) {
        con::say_problem(platform.message());
        return 1;
    }
    con::Console console(**platform);
    soniverb::run_program(console, *run);
    lesson.player.reset();  // it plays on the platform, which goes first
    return 0;
}
