// The screens of soniverb and the steps between them. Every screen returns
// the next step to the screen loop (run_program), so that going from screen
// to screen never nests and a run can go round any number of times.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "console/console.h"
#include "soniverb/run_state.h"

namespace soniverb {

enum class Next {
    StartUp,            // probe the display, title screen and menu
    StartUpMonochrome,  // after a console failure: title screen and menu in grey on black
    Menu,               // title screen and menu again
    Information,        // the information pages
    Demonstration,      // the start record, which leads into the exercise
    Session,            // a session of the transcription exercise
    Notice,             // the closing notice, then start-up again
    ClassResults,       // the class's results, from the result files at hand
    Leave,              // end of the program
};

// Switches to the colour graphics mode and back; true when the display shows
// colours. The screen is in 80 columns afterwards.
bool colour_probe(con::Console& c);

// Start-up: the colour probe, the screen colours, the title screen and menu.
void program_start(con::Console& c, Run& run);
// The colour probe, the screen colours and the key glyphs, for a screen
// shown without the title screen.
void prepare_screens(con::Console& c, Run& run);
// Start-up from the screen colours on, with the current colour flag.
void start_screens(con::Console& c, Run& run);
// The title screen and menu again.
void show_menu(con::Console& c, Run& run);
// Waits for a menu choice; "3" is one when the menu offers the class's
// results.
Next menu_choice(con::Console& c, const Run& run);

// Reads the script from a start position (the information pages, or the
// start record of the demonstration).
Next read_script(con::Console& c, Run& run, std::size_t start);
// The closing notice; the caller then starts the program again.
void show_notice(con::Console& c, Run& run);

// A footer's key name, then the words after it, on row 25, in the colours
// of the information pages (the words in grey on a monochrome display).
void footer_item(con::Console& c, const Run& run, int column, const std::string& key,
                 const std::string& words);

// The teacher's folder: the learner picks an exercise, which is opened.
// False when the learner goes back to the menu (Escape).
bool choose_exercise(con::Console& c, Run& run);

// One session of the transcription exercise: the opening screen, typing and
// the end prompt. Ends in a new session or in the notice.
Next start_session(con::Console& c, Run& run);

// The result files at hand: those of the page's folder, or of the current
// folder, the exercises' folder and the exercise's, and the file the
// session's results go to; each once.
std::vector<std::string> class_result_files(const Lesson& lesson);

// The class's results from these files, on pages until Enter or Escape; F
// saves the report in `folder`. Returns `after`.
Next show_class_results(con::Console& c, Run& run, const std::vector<std::string>& files,
                        const std::string& folder, Next after);

}  // namespace soniverb
