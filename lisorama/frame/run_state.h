// The state of one run of lisorama: what the frame and the activities share
// (the console, the document, the page, the settings), in one plain object
// handed by reference to the menu and to every activity, and the records each
// activity keeps for itself from one visit to the next. A test starts a fresh
// run by making a new Run.
//
// Texts are code page 437 bytes.
#pragma once

#include <any>
#include <array>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "console/colour.h"
#include "console/console.h"
#include "lisorama/activities.h"
#include "lisorama/frame/document.h"
#include "lisorama/frame/page_buffer.h"

namespace lisorama {

// The PC's colours by name: colour::Yellow, con::blinking(colour::Yellow).
namespace colour = con::colour;

struct Run;

// The entry of an activity of the main menu.
using ActivityEntry = ActivityEnd (*)(Run&);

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

    // Whether a character (the text of one byte) separates words: one of the
    // punctuation characters, the space, apostrophe and hyphen included. An
    // empty text is not.
    bool is_punctuation(std::string_view ch) const {
        return ch.size() == 1 && punctuation_chars.find(ch[0]) != std::string::npos;
    }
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
    con::Foreground hotkey_fg = colour::White;
    con::Colour hotkey_bg = colour::Black;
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

struct MenuItem {
    bool visited = false;
    bool selected = false;
};

struct MenuState {
    std::array<MenuItem, 17> items{};  // items 1 to 16; slot 0 unused
    bool menu_seen = false;
    bool w_question_asked = false;
    // The count of characters shown as "?" is told on row 24 once a run;
    // while it is there, a description first blanks the row.
    bool unfolded_reported = false;
    bool unfolded_on_row_24 = false;
    // What each item starts (slot 0 unused), and the two variants of item
    // 11: the block order, and the words shuffled at random.
    std::array<ActivityEntry, 17> activities{};
    ActivityEntry variant_activity = nullptr;
    ActivityEntry random_variant_activity = nullptr;
};

struct FrameState {
    std::string activity_title;
    bool narrow_frame = false;
};

// The records the activities keep for the whole run, one of each type. An
// activity names its record type in its own header (or in its source when no
// test looks at it), so that only it and its tests see the type; a record is
// made, value-initialised, at its first use.
class ActivityRecords {
  public:
    template <class Record>
    Record& of() {
        std::any& slot = slots_[std::type_index(typeid(Record))];
        if (!slot.has_value()) slot.emplace<Record>();
        return *std::any_cast<Record>(&slot);
    }

    // A record read without changing the run: one not made yet reads as a
    // fresh one.
    template <class Record>
    const Record& of() const {
        const auto found = slots_.find(std::type_index(typeid(Record)));
        if (found == slots_.end()) {
            static const Record fresh{};
            return fresh;
        }
        return *std::any_cast<Record>(&found->second);
    }

  private:
    std::unordered_map<std::type_index, std::any> slots_;
};

struct Run {
    explicit Run(con::Console& c) : con(c) {}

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
    ActivityRecords records;
};

}  // namespace lisorama
