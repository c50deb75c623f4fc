// Start-up, the title screen and the three-entry menu (four with the
// class's results).
#include <string>

#include "console/colour.h"
#include "console/cp437.h"
#include "soniverb/screen_texts.h"
#include "soniverb/screens.h"

namespace soniverb {

namespace {

// The title lines are centred in 80 columns, a half column going to the
// even neighbour: the title starts at column 33, the date at 35.
int centred_column(const std::string& text) {
    const int span = 80 - static_cast<int>(text.size());
    if (span <= 0) return 1;
    int column = span / 2;
    if (span % 2 != 0 && column % 2 != 0) ++column;
    return column < 1 ? 1 : column;
}

void write_centred(con::Console& c, int row, const std::string& text) {
    c.move_cursor(row, centred_column(text));
    c.write_text(text);
}

void fill_screen_colours(Run& run) {
    ScreenColours& sc = run.colours;
    if (run.colour_display) {
        sc.background = con::colour::Blue;
        sc.key_background = con::colour::Green;
        sc.title_colour = con::colour::Yellow;
    } else {
        sc.background = con::colour::Black;
        sc.key_background = con::colour::LightGrey;
        sc.title_colour = con::colour::Black;
    }
    sc.text_colour = con::colour::LightGrey;
    sc.info_margin = 12;
}

void build_key_glyphs(Run& run) {
    run.glyphs.enter_glyph = std::string{'\x11', '\xC4', '\xD9'};
    run.glyphs.right_arrow_glyph = std::string{'-', '-', '\x10'};
}

// Everything of the title screen below the title line.
void draw_menu_body(con::Console& c, Run& run) {
    write_centred(c, 4, texts::kSubtitle);
    write_centred(c, 5, texts::kDate);
    run.reader.section_title.clear();

    run.script.go_to(run.script.menu_entries);
    for (int i = 0; i < 3; ++i) {
        std::string entry = run.script.next_record();
        // The third entry names the teacher's exercise, or their folder.
        if (i == 2 && run.lesson.exercise && run.lesson.folder.empty()) {
            entry = "2.  " + run.lesson.exercise->title;
            if (entry.size() > 50) entry.resize(50);
        } else if (i == 2 && !run.lesson.folder.empty()) {
            entry = con::cp437("2.  Exercices");
        }
        c.move_cursor(10 + 3 * i, 1);
        c.write_text(std::string(30, ' '));
        c.write_text(entry);
    }
    // With result files at hand, the class's results.
    run.class_results_offered = !class_result_files(run.lesson).empty();
    if (run.class_results_offered) {
        c.move_cursor(19, 1);
        c.write_text(std::string(30, ' '));
        c.write_text(texts::kMenuClassResults);
    }

    con::write_at(c, 20, 1, con::colour::LightCyan, texts::kCreditAssociation);
    con::write_at(c, 21, 1, con::colour::LightCyan, texts::kCreditInstitution);
    c.move_cursor(23, 1);
    c.write_text(std::string(21, ' '));
    c.write_text(texts::kCreditExchange);
    c.set_colours(run.colours.text_colour);
}

}  // namespace

bool colour_probe(con::Console& c) {
    c.set_width(40);
    if (!c.set_screen_mode(1)) {
        c.set_width(80);
        return false;
    }
    const bool back_to_text = c.set_screen_mode(0);
    // Leaving the graphics mode brings back the default colours.
    c.set_colours(con::colour::LightGrey, con::colour::Black);
    c.set_width(80);
    return back_to_text;
}

void prepare_screens(con::Console& c, Run& run) {
    run.colour_display = colour_probe(c);
    fill_screen_colours(run);
    build_key_glyphs(run);
}

void program_start(con::Console& c, Run& run) {
    run.colour_display = colour_probe(c);
    start_screens(c, run);
}

void start_screens(con::Console& c, Run& run) {
    fill_screen_colours(run);
    c.set_colours(run.colours.text_colour, run.colours.background);
    if (run.colour_display) c.set_colours(run.colours.title_colour);
    c.clear_screen();
    write_centred(c, 3, texts::kTitle);
    build_key_glyphs(run);
    draw_menu_body(c, run);
}

void show_menu(con::Console& c, Run& run) {
    // Grey on a monochrome display, whatever colour the information pages
    // last set for their text.
    c.set_colours(run.colour_display ? run.colours.title_colour : con::colour::LightGrey);
    c.clear_screen();
    write_centred(c, 3, texts::kTitle);
    draw_menu_body(c, run);
}

Next menu_choice(con::Console& c, const Run& run) {
    for (;;) {
        const con::Key key = c.wait_key();
        if (key.is_char('3') && run.class_results_offered) return Next::ClassResults;
        if (key.is_char('0') || key == con::Key::Escape) return Next::Leave;
        if (key.is_char('1')) return Next::Information;
        if (key.is_char('2')) return Next::Demonstration;
    }
}

}  // namespace soniverb
