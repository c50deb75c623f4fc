// The state of one run of lisorama: every record the program shares, in one
// plain object handed by reference to the menu and to every activity. A test
// starts a fresh run by making a new Run.
//
// Texts are code page 437 bytes.
#pragma once

#include <array>
#include <string>

#include "console/console.h"
#include "lisorama/analysis/analysis_state.h"
#include "lisorama/display/hiding_state.h"
#include "lisorama/display/pacing_state.h"
#include "lisorama/display/shape_state.h"
#include "lisorama/display/surface_state.h"
#include "lisorama/frame/document.h"

namespace lisorama {

struct Run;

// The entry of an activity of the main menu.
using ActivityEntry = void (*)(Run&);

// The built-in text items in six groups, each ended by "*": the document, the
// grammatical words, the filter's help text and the three lists of person
// marks. Read one item at a time from a read position.
struct BuiltInTexts {
    std::size_t read_position = 0;  // index of the next item in the whole list
};

struct CharacterClasses {
    std::string punctuation_chars;
    std::string vowel_chars;
    std::string consonant_chars;
    std::string accented_chars;
    std::string plot;  // the masking character, one byte
    std::string left_key_sign;
    std::string right_key_sign;
    std::string enter_key_sign;
};

// The double-line box texts of the menu and of the option screens, each
// starting with one space.
struct BoxTexts {
    std::string wide_top, wide_side, wide_middle, wide_bottom;
    std::string narrow_top, narrow_side, narrow_bottom;
};

// The 4 x 4 grid on which menus place their entries (slot 0 unused).
struct ScreenGrid {
    std::array<int, 5> cell_column{};
    std::array<int, 5> cell_row{};
};

struct SessionDisplay {
    bool colour_display = false;
    int hotkey_fg = 15;
    int hotkey_bg = 0;
    bool forty_columns = false;
    bool width_chosen = false;
    int column_divisor = 1;
    int screen_width = 80;
    int margin80 = 20;
    int margin40 = 1;
    int margin = 20;
};

struct ReadingCursor {
    int line_index = 0;
    bool end_of_document = false;
    std::string line_text;
    int line_length = 0;
    bool empty_line = false;
    int char_index = 0;
    bool end_of_line = false;
    std::string current_char;
    std::string current_word;
};

struct PageBuffer {
    std::array<std::string, 26> page_buffer{};  // rows 1 to 25; slot 0 unused
    int page_row = 0;
    std::string row_text;
    bool print_enabled = false;
    bool page_rows_frozen = false;
    bool graphics_footer = false;
    bool type_prompt_wanted = false;
    std::string type_word = "mot";
    std::string excerpt_title;
    bool back_to_menu = false;
    // The reader pressed Escape on an empty entry: the next page_footer shows
    // the footer at once, as at the end of the page.
    bool footer_asked = false;
    bool printed_this_run = false;
    bool saved_this_run = false;
    bool printer_heading_done = false;
    bool file_heading_done = false;
    std::string mask_text;  // plots being built by guess_masked_word
};

struct MenuItem {
    bool visited = false;
    bool selected = false;
};

struct MenuState {
    std::array<MenuItem, 17> items{};  // items 1 to 16; slot 0 unused
    bool menu_seen = false;
    bool w_question_asked = false;
    bool description_done = false;
    // The count of characters shown as "?" is told on row 24 once a run;
    // while it is there, a description first blanks the row.
    bool unfolded_reported = false;
    bool unfolded_on_row_24 = false;
    // What each item starts (slot 0 unused), and the variant of item 11.
    std::array<ActivityEntry, 17> activities{};
    ActivityEntry variant_activity = nullptr;
};

struct FrameState {
    std::string activity_title;
    bool narrow_frame = false;
};

struct Run {
    explicit Run(con::Console& console) : con(console) {}

    con::Console& con;
    BuiltInTexts texts;
    DocumentModel doc;
    CharacterClasses chars;
    BoxTexts boxes;
    ScreenGrid grid;
    SessionDisplay display;
    ReadingCursor cursor;
    PageBuffer page;
    MenuState menu;
    FrameState frame;

    // The activities' own records.
    AnalysisState analysis;  // description, notable words, lotto, recitation, filter
    PacingState pacing;      // prompter, cursor-paced reading
    SurfaceState surface;    // colouring, compressions, skimming
    HidingState hiding;      // cloze, masks, speaker marks
    ShapeState shape;        // shuffled words, block order, zigzag, silhouette
};

}  // namespace lisorama
