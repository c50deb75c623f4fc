// The shared machinery of lisorama's activities: start-up, the built-in
// texts, the reading cursor, the width notice, the main menu and the option
// screen frame, the page footer with printing and the excerpt file, and the
// in-place entry of a masked word.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lisorama {

struct Run;

// Start-up: probes the display, sets up the classes, signs, box texts and
// grid, loads the document and computes the margins (everything before the
// first menu).
void start_up(Run& run);

// The margins that centre the document's lines, at 80 columns and with the
// width question to come (the last step of start-up).
void set_margins(Run& run);

// Makes a document of the reader's the run's document, in place of the
// built-in fable: its lines, its name, its margins.
struct OpenedDocument;
void open_document(Run& run, const OpenedDocument& document);

// The built-in texts: a whole group as a list (without its end marker), or
// one item at a time from the run's read position.
std::vector<std::string> built_in_text_group(int group);  // group 1 to 6
void restart_built_in_texts(Run& run, int group);         // group 1 to 6
std::string read_built_in_text(Run& run);                 // "*" ends a group

// The reading cursor.
void next_line(Run& run);
void next_char(Run& run);

// Takes the next document line and puts the cursor at the margin of the
// current row. At the end of the document runs the last page footer and
// gives false.
bool begin_next_line(Run& run);

// The longest-line notice and the offer of 40 columns, once per run.
void choose_width(Run& run);

// What an activity does before its text: choose_width, then the screen in
// 40 columns when they were chosen.
void use_chosen_width(Run& run);

// The same, then a clear screen.
void open_text_screen(Run& run);

// The main menu loop: draws the menu, runs the chosen activities and
// returns when the reader has left through the closing screen.
void main_menu(Run& run);

// Fills the menu's table of activities with the program's own entries.
void set_activity_table(Run& run);

// What every entry into the menu resets: the reading cursor and the page
// machinery of the last activity (the headings done in this run stay done).
void reset_activity_state(Run& run);

// What an activity's pages offer: printing and saving each page (I and F at
// the footer), the type prompt on each new page, and the title of the
// excerpt when the activity names it here (a choice on its option screen
// may name it later instead).
struct PageSettings {
    bool print_enabled = false;
    bool type_prompt_wanted = false;
    std::optional<std::string> excerpt_title;

    PageSettings& printing() {
        print_enabled = true;
        return *this;
    }
    PageSettings& with_type_prompt() {
        type_prompt_wanted = true;
        return *this;
    }
    PageSettings& excerpt(std::string title) {
        excerpt_title = std::move(title);
        return *this;
    }
};

enum class FrameWidth { wide, narrow };

// An activity's option screen, and the settings of the pages after it.
struct ActivityFrame {
    ActivityFrame(std::string title, PageSettings page_settings,
                  FrameWidth frame_width = FrameWidth::wide)
        : activity_title(std::move(title)), pages(std::move(page_settings)), width(frame_width) {}

    std::string activity_title;
    PageSettings pages;
    FrameWidth width;
};

// Puts an activity's page settings in place for the page footer.
void use_page_settings(Run& run, const PageSettings& pages);

// An activity's option screen: keeps the frame in the run (frame), puts its
// page settings in place, resets the reading cursor and draws the frame.
void show_activity_frame(Run& run, const ActivityFrame& frame);

// Draws the option screen's frame as the run's frame record holds it, and
// resets the reading cursor.
void show_activity_frame(Run& run);

// An option of an option screen on row 8: its label in light cyan, its key
// letter written again over it in the hotkey colours; leaves light grey on
// black.
void draw_option(Run& run, const std::string& label, int column, const std::string& key,
                 int key_column);

// Paged display.
void page_footer(Run& run);
// The page footer, then whether the walk goes on: false when the reader left
// for the menu at the footer.
bool page_footer_goes_on(Run& run);
void type_prompt_line(Run& run);
void store_page_row(Run& run);
void guess_masked_word(Run& run);

// Blanks a row across the screen as it stands, in the current colours: an
// activity that keeps 80 columns after the reader chose 40 (the description,
// the notable words) still has its whole row cleared. The cursor is left
// where the spaces end.
void blank_row(Run& run, int row);

// Writes n spaces from the cursor one cell after another, so that they cover
// exactly what n typed characters covered, over the end of the row and on
// into the next one as the typing did.
void blank_typed_cells(Run& run, std::size_t n);

}  // namespace lisorama
