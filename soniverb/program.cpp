/*
 * Drives the whole run as a small state machine: a Next value names the step, the function called
 * for it gives the following one, and the Leave step resets the console and returns. One Run
 * travels by reference through the calls, so what one screen sets, such as colour_display, is
 * there for the next. A run that opens straight on an exercise enters the same loop further on,
 * while the class results can also be shown alone, outside the loop.
 */
#include "soniverb/program.h"
#include "console/colour.h"

#include <string>
#include <vector>

#include "soniverb/class_results.h"
#include "soniverb/screens.h"

namespace soniverb {

void run_program(con::Console& console) {
    Run run;
    run_program(console, run);
}

namespace {

// Started by a learning platform: the exercise at once (the folder's list
// first), never the demonstration's menu; leaving the exercise (or the
// list) ends the program.
Next straight_to_exercise(con::Console& console, Run& run) {
    // Only a folder needs a choice first; a lesson without one goes to the player as it is.
    // Declining the list gives Leave before any player is made ready.
    if (!run.lesson.folder.empty()) {
        // The list in the colours of the display, as after the menu.
        run.colour_display = colour_probe(console);
        if (!choose_exercise(console, run)) return Next::Leave;
    }
    ready_player(run.lesson, console.platform());
    return Next::Session;
}

}  // namespace

void run_class_results(con::Console& console, Run& run, const std::vector<std::string>& files,
                       const std::string& folder) {
    // The screen loop is not entered here, so the screens are prepared and the console is reset
    // locally, as in the Leave step. The Next handed back is not used, there being no menu to
    // return to.
    prepare_screens(console, run);
    show_class_results(console, run, files, folder, Next::Leave);
    console.set_colours(con::colour::LightGrey, con::colour::Black);
    console.clear_screen();
    console.end_program();
}

// The screen loop: start-up, menu, information pages, sessions, notice and
// start-up again. Each screen hands back the next step.
void run_program(con::Console& console, Run& run) {
    // Fixed before the first screen runs, so later changes to the lesson don't alter how the run
    // ends. The straight flag without an exercise or a folder still gives the normal start-up.
    const bool straight =
        run.lesson.straight && (run.lesson.exercise || !run.lesson.folder.empty());
    Next next = straight ? straight_to_exercise(console, run) : Next::StartUp;
    for (;;) {
        switch (next) {
            case Next::StartUp:
                program_start(console, run);
                next = menu_choice(console, run);
                break;
            case Next::StartUpMonochrome:
                run.colour_display = false;
                start_screens(console, run);
                next = menu_choice(console, run);
                break;
            case Next::Menu:
                show_menu(console, run);
                next = menu_choice(console, run);
                break;
            case Next::Information:
                next = read_script(console, run, run.script.information_start);
                break;
            case Next::Demonstration:
                // Without a folder the list is skipped and the lesson already held is played.
                if (!run.lesson.folder.empty() && !choose_exercise(console, run)) {
                    next = Next::Menu;
                    break;
                }
                ready_player(run.lesson, console.platform());
                next = read_script(console, run, run.script.start_record);
                break;
            case Next::Session:
                next = start_session(console, run);
                break;
            case Next::ClassResults: {
                const std::vector<std::string> files = class_result_files(run.lesson);
                next = show_class_results(
                    console, run, files,
                    files.empty() ? std::string(".") : folder_of(files.front()), Next::Menu);
                break;
            }
            case Next::Notice:
                // A straight run has no start-up to go back to: a single exercise ends the
                // program, a folder shows its list again, and declining that list ends it too.
                if (straight) {
                    next = run.lesson.folder.empty() ? Next::Leave
                                                     : straight_to_exercise(console, run);
                    break;
                }
                show_notice(console, run);
                next = Next::StartUp;
                break;
            case Next::Leave:
                console.set_colours(con::colour::LightGrey, con::colour::Black);
                console.clear_screen();
                console.end_program();
                return;
        }
    }
}

}  // namespace soniverb
