// The exercises of the teacher's folder, to choose from: the list, and
// under it why the exercise chosen last could not be opened.
#include <string>
#include <vector>

#include "console/colour.h"
#include "console/cp437.h"
#include "console/file_names.h"
#include "console/list_picker.h"
#include "console/text_file.h"
#include "soniverb/screens.h"

namespace soniverb {

// Shows the list again until an exercise opens (true, with the lesson filled by open_exercise) or
// the user leaves with Escape (false).
bool choose_exercise(con::Console& c, Run& run) {
    Lesson& lesson = run.lesson;
    std::vector<std::string> files, shown;
    std::string problem;
    // A folder that can't be listed leaves files empty and ends in the same empty screen as a
    // folder without exercises.
    if (con::Outcome<std::vector<std::string>> listed = list_exercises(lesson.folder))
        files = std::move(*listed);
    // shown and files run in parallel: the picker's index into the displayed names also selects
    // the name on disk, so neither may be sorted or filtered alone.
    for (const std::string& f : files) shown.push_back(con::file_name_cp437(f));
    const bool colour = run.colour_display;
    const con::Colour background = colour ? con::colour::Blue : con::colour::Black;
    for (;;) {
        con::ListPickerStyle style;
        style.first_row = 5;
        style.last_row = 20;
        style.column = 10;
        style.width = 60;
        style.name_fg = colour ? con::colour::White : con::colour::LightGrey;
        style.name_bg = background;
        style.chosen_fg = colour ? con::colour::Blue : con::colour::Black;
        style.chosen_bg = con::colour::LightGrey;
        style.mark_fg = colour ? con::colour::Yellow : con::colour::LightGrey;
        style.mark_bg = background;
        // problem is captured by reference, so a message set at the end of one round appears when
        // the next round draws the screen.
        style.draw_screen = [&](con::Console& con) {
            con.set_colours(colour ? con::colour::Yellow : con::colour::LightGrey, background);
            con.clear_screen();
            con.move_cursor(2, 10);
            std::string title =
                con::cp437("Exercices du dossier « " +
                           con::file_name_utf8(con::base_name(lesson.folder)) + " »");
            // Cut after the conversion to code page 437, where a character is one byte; cutting
            // the UTF-8 text could split a letter. From column 10, 70 characters end at column 79.
            if (title.size() > 70) title.resize(70);
            con.write_text(title);
            con.move_cursor(23, 10);
            con.set_colours(colour ? con::colour::LightCyan : con::colour::LightGrey, background);
            con.write_text(con::cp437("\x18\x19 choisir    Entrée : commencer    ESC : menu"));
            if (!problem.empty()) {
                std::string line = con::cp437(problem);
                if (line.size() > 78) line.resize(78);
                con.set_colours(colour ? con::colour::LightRed : con::colour::White, background);
                con.move_cursor(22, 1);
                con.write_text(line);
            }
        };
        // The picker is never called with an empty list; here only Escape gets out.
        if (shown.empty()) {
            // Nothing left to choose from (the folder was emptied meanwhile).
            style.draw_screen(c);
            for (;;)
                if (c.wait_key() == con::Key::Escape) return false;
        }
        const auto picked = con::pick_from_list(c, shown, style, lesson.folder_choice);
        if (!picked) return false;
        // Stored before the file is opened, so after a failure the picker is handed the same entry
        // again.
        lesson.folder_choice = *picked;
        const std::string path = lesson.folder + "/" + files[*picked];
        const con::Outcome<> opened = open_exercise(lesson, path);
        if (opened) return true;
        problem = opened.message();
    }
}

}  // namespace soniverb
