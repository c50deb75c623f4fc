// The information pages read from the built-in script, their footers,
// printing a page, the start record and the closing notice.
#include <algorithm>
#include <string>

#include "console/colour.h"
#include "soniverb/screen_texts.h"
#include "soniverb/screens.h"

namespace soniverb {

namespace {

const std::string kSectionMark(1, '\xE6');   // µ
const std::string kSectionClear(2, '\xE6');  // µµ

enum class FooterEnd { Menu, GoOn, Failed };

// The value of a number record: its leading digits, an optional sign first.
int record_number(const std::string& record) {
    std::size_t i = 0;
    while (i < record.size() && record[i] == ' ') ++i;
    bool negative = false;
    if (i < record.size() && (record[i] == '-' || record[i] == '+')) negative = record[i++] == '-';
    long value = 0;
    while (i < record.size() && record[i] >= '0' && record[i] <= '9' && value < 100000) {
        value = value * 10 + (record[i] - '0');
        ++i;
    }
    return static_cast<int>(negative ? -value : value);
}

void new_page(con::Console& c, Run& run) {
    c.clear_screen();
    ScriptReader& reader = run.reader;
    if (!reader.section_title.empty()) {
        c.set_colours(con::colour::Yellow);
        c.write_text(reader.section_title);
        c.set_colours(run.colours.text_colour);
        c.write_text(texts::kContinued);
        c.end_line();
        c.end_line();
    }
    reader.page_line_count = 0;
}

void text_line(con::Console& c, Run& run, const std::string& line) {
    ScriptReader& reader = run.reader;
    c.write_text(std::string(static_cast<std::size_t>(run.colours.info_margin), ' '));
    c.write_text(line);
    if (reader.no_line_end) {
        reader.no_line_end = false;
    } else {
        c.end_line();
    }
    c.set_colours(run.colours.text_colour);
    // Lines past the page's capacity are shown but not kept for printing.
    if (reader.page_line_count < ScriptReader::kMaxPageLines)
        reader.page_lines[static_cast<std::size_t>(++reader.page_line_count)] = line;
}

// The page on the printer: the header before the first page of the run,
// the page's lines as kept, and an empty line. False when the printer fails.
bool print_page(con::Console& c, Run& run) {
    ScriptReader& reader = run.reader;
    if (!reader.header_printed) {
        if (!c.print_text(texts::kPrintedFrom + texts::kTitle + "  ") || !c.print_end_line() ||
            !c.print_text(texts::kDate) || !c.print_end_line() || !c.print_end_line())
            return false;
        reader.header_printed = true;
    }
    for (int i = 1; i <= reader.page_line_count; ++i) {
        if (!c.print_text(reader.page_lines[static_cast<std::size_t>(i)]) || !c.print_end_line())
            return false;
    }
    return c.print_end_line();
}

// The footer that ends a page: Enter for the menu, I for the printer, the
// right arrow (or "6") for what follows.
FooterEnd page_footer(con::Console& c, Run& run) {
    footer_item(c, run, 15, run.glyphs.enter_glyph, texts::kForMenu);
    footer_item(c, run, 30, texts::kPrinterKey, texts::kForPrinter);
    footer_item(c, run, 50, run.glyphs.right_arrow_glyph, texts::kForNext);
    c.set_colours(run.colours.text_colour, run.colours.background);
    run.reader.print_mode = true;
    for (;;) {
        const con::Key key = c.read_key_by_next_tick();
        if (key == con::Key::Enter) {
            run.reader.print_mode = false;
            c.clear_screen();
            return FooterEnd::Menu;
        }
        if (key.is_letter_ci('I')) {
            if (!print_page(c, run)) {
                run.reader.print_mode = false;
                return FooterEnd::Failed;
            }
        } else if (key.is_extended(con::scan::kRight) || key.is_char('6')) {
            run.reader.print_mode = false;
            return FooterEnd::GoOn;
        }
    }
}

// The footer of a pause inside a page: Enter for the menu, space to read on.
FooterEnd pause_footer(con::Console& c, Run& run) {
    run.reader.saved_row = c.cursor_row();
    footer_item(c, run, 20, run.glyphs.enter_glyph, texts::kForMenu);
    footer_item(c, run, 45, texts::kSpaceKey, texts::kForNext);
    c.set_colours(run.colours.text_colour, run.colours.background);
    for (;;) {
        const con::Key key = c.read_key_by_next_tick();
        if (key == con::Key::Space) {
            c.move_cursor(25, 15);
            c.write_text(std::string(56, ' '));
            c.move_cursor(run.reader.saved_row, 1);
            return FooterEnd::GoOn;
        }
        if (key == con::Key::Enter) {
            run.reader.print_mode = false;
            c.clear_screen();
            return FooterEnd::Menu;
        }
    }
}

// The start record: five numbers; a first value of 1 starts the exercise.
// The other four are read and not used in this edition.
Next start_record(Run& run) {
    const int first = record_number(run.script.next_record());
    for (int i = 0; i < 4; ++i) run.script.next_record();
    return first == 1 ? Next::Session : Next::Menu;
}

}  // namespace

// A key name, then the words after it, on row 25. On a monochrome display
// the words would be black on black: they are shown in grey there.
void footer_item(con::Console& c, const Run& run, int column, const std::string& key,
                 const std::string& words) {
    const ScreenColours& sc = run.colours;
    const con::Colour words_colour =
        sc.title_colour == sc.background ? con::colour::LightGrey : sc.title_colour;
    con::write_at(c, 25, column, sc.title_colour, sc.key_background, key);
    c.set_colours(words_colour, sc.background);
    c.write_text(words);
}

Next read_script(con::Console& c, Run& run, std::size_t start) {
    ScriptRecords& script = run.script;
    ScriptReader& reader = run.reader;
    script.go_to(start);
    new_page(c, run);
    for (;;) {
        const std::string record = script.next_record();
        if (record == "PROGRAM" || record == "program") return start_record(run);
        if (record.empty() || record == "=") {
            const int blanks = std::max(0, 79 - run.colours.info_margin);
            text_line(c, run, std::string(static_cast<std::size_t>(blanks), ' '));
        } else if (record == "%") {
            const FooterEnd end = page_footer(c, run);
            if (end == FooterEnd::Failed) return Next::StartUpMonochrome;
            if (end == FooterEnd::Menu) return Next::Menu;
            new_page(c, run);
        } else if (record == "*") {
            const FooterEnd end = page_footer(c, run);
            if (end == FooterEnd::Failed) return Next::StartUpMonochrome;
            return Next::Menu;
        } else if (record == "$") {
            if (pause_footer(c, run) == FooterEnd::Menu) return Next::Menu;
        } else if (record == "+") {
            reader.no_line_end = true;
        } else if (record == "[") {
            const con::Foreground colour =
                con::pc_foreground(std::clamp(record_number(script.next_record()), 0, 31));
            run.colours.text_colour = colour;
            c.set_colours(colour);
        } else if (record == "]") {
            run.colours.info_margin = std::clamp(record_number(script.next_record()), 0, 78);
        } else if (record == kSectionMark) {
            reader.section_title = script.next_record();
        } else if (record == kSectionClear) {
            reader.section_title.clear();
        } else if (record.size() <= 2 && record[0] >= '1' && record[0] <= '9') {
            c.set_colours(con::pc_foreground(std::clamp(record_number(record), 0, 31)));
        } else {
            text_line(c, run, record);
        }
    }
}

void show_notice(con::Console& c, Run& run) {
    c.clear_screen();
    if (run.colour_display) c.set_width(80);
    c.set_colours(con::colour::Yellow, con::colour::Black);
    run.script.go_to(run.script.notice_start);
    for (;;) {
        const std::string record = run.script.next_record();
        if (record == "*") break;
        if (record == "=") {
            c.end_line();
        } else {
            c.tab_to(5);
            c.write_text(record);
            c.end_line();
        }
    }
    c.wait_key();
    c.set_colours(con::colour::LightGrey, con::colour::Black);
    c.clear_screen();
}

}  // namespace soniverb
