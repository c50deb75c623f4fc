// Silhouette: the document drawn as a layout mock-up in a graphics mode.
// Every letter is a small bar, so words become bars separated by gaps and
// each line a row of bars; punctuation signs are coloured dots. A display
// that has no graphics mode gets the same picture in text cells.
#include <algorithm>
#include <string>

#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/display/silhouette_state.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

namespace {

constexpr int kFirstPenY = 8;
constexpr int kLastPenY = 180;
constexpr int kRowHeight = 5;
constexpr int kCharWidth = 3;
constexpr int kLastTextRow = 24;  // row 25 holds the footer

const std::string kLowSigns = ",.";
const std::string kTallSigns = ";:?!()/{[]}\xae\xaf\"";  // with the guillemets

enum class Shape { none, low_dot, top_dot, dash, tall_dots, bar };

Shape shape_of(char ch) {
    if (ch == ' ') return Shape::none;
    if (kLowSigns.find(ch) != std::string::npos) return Shape::low_dot;
    if (ch == '\'') return Shape::top_dot;
    if (ch == '-') return Shape::dash;
    if (kTallSigns.find(ch) != std::string::npos) return Shape::tall_dots;
    return Shape::bar;
}

// The colour of the signs. The two-colour mode has only colour 1 to draw
// with, so the signs take it there and stay visible.
int sign_colour(Run& run, int colour) {
    return silhouette_state(run).graphics_mode == 2 ? 1 : colour;
}

void draw_pixels(Run& run, Shape shape) {
    con::Console& c = run.con;
    const int x = silhouette_state(run).pen_x;
    const int y = silhouette_state(run).pen_y;
    switch (shape) {
        case Shape::none:
            break;
        case Shape::low_dot:
            c.plot_point(x, y + 1, sign_colour(run, 2));
            break;
        case Shape::top_dot:
            c.plot_point(x, y, sign_colour(run, 1));
            break;
        case Shape::dash:
            c.draw_line(x, y + 1, x + 2, y + 1, sign_colour(run, 2));
            break;
        case Shape::tall_dots:
            c.plot_point(x, y, sign_colour(run, 2));
            c.plot_point(x, y + 1, sign_colour(run, 2));
            break;
        case Shape::bar:
            c.draw_line(x, y, x + 2, y);
            c.draw_line(x, y + 1, x + 2, y + 1);
            break;
    }
}

// The text-layer picture: one cell a character, one row a line; letters are
// upper half blocks that join into bars, signs small marks in colour.
void draw_cell(Run& run, Shape shape, int column) {
    con::Console& c = run.con;
    if (shape == Shape::none || column > run.display.screen_width) return;
    std::string glyph;
    con::Colour colour = colour::LightMagenta;
    switch (shape) {
        case Shape::none:
            return;
        case Shape::low_dot:
            glyph = ".";
            break;
        case Shape::top_dot:
            glyph = "'";
            colour = colour::LightCyan;
            break;
        case Shape::dash:
            glyph = "-";
            break;
        case Shape::tall_dots:
            glyph = ":";
            break;
        case Shape::bar:
            glyph = "\xdf";  // upper half block
            colour = colour::White;
            break;
    }
    c.move_cursor(silhouette_state(run).text_row, column);
    c.set_colours(colour);
    c.write_text(glyph);
}

// Draws the current line at the pen.
void draw_line_shape(Run& run) {
    SilhouetteState& s = silhouette_state(run);
    int column = run.display.margin;
    for (;;) {
        next_char(run);
        if (run.cursor.end_of_line) break;
        const Shape shape = shape_of(run.cursor.current_char[0]);
        if (s.graphics_mode == 0) {
            draw_cell(run, shape, column++);
        } else {
            s.pen_x += 1;
            draw_pixels(run, shape);
            s.pen_x += kCharWidth - 1;
        }
    }
}

// Moves the pen to the next row; shows the page footer when the page is
// full. Returns false when the reader leaves.
bool next_row(Run& run) {
    SilhouetteState& s = silhouette_state(run);
    if (s.graphics_mode == 0) {
        ++s.text_row;
        return true;
    }
    s.pen_y += kRowHeight;
    s.pen_x = s.left_edge;
    if (s.pen_y <= kLastPenY) return true;
    if (!page_footer_goes_on(run)) return false;
    s.pen_y = kFirstPenY;
    s.pen_x = s.left_edge;
    return true;
}

// In the text layer a page is full when a line would fall on the footer row;
// empty lines at the end of a page do not ask for another page.
bool text_page_room(Run& run) {
    SilhouetteState& s = silhouette_state(run);
    if (s.graphics_mode != 0 || s.text_row <= kLastTextRow) return true;
    run.con.set_colours(colour::LightGrey);
    if (!page_footer_goes_on(run)) return false;
    s.text_row = 1;
    return true;
}

}  // namespace

ActivityEnd run_silhouette(Run& run) {
    con::Console& c = run.con;
    SilhouetteState& s = silhouette_state(run);

    run.cursor.line_index = 0;
    run.cursor.end_of_document = false;
    s.graphics_mode = 0;
    if (run.display.colour_display && c.set_screen_mode(1)) {
        s.graphics_mode = 1;
    } else if (c.set_screen_mode(2)) {
        s.graphics_mode = 2;
    }
    s.left_edge = s.graphics_mode == 1 ? 99 : 239;
    if (!run.doc.built_in && s.graphics_mode != 0) {
        // A reader's document is centred in the pixel plane from its longest
        // line (the demonstration keeps the fable's own edges).
        const int plane = s.graphics_mode == 1 ? 320 : 640;
        s.left_edge = std::max(0, (plane - kCharWidth * run.doc.longest_line) / 2);
    }
    run.page.graphics_footer = true;
    s.pen_x = s.left_edge;
    s.pen_y = kFirstPenY;
    s.text_row = 1;
    c.clear_screen();

    for (;;) {
        next_line(run);
        if (run.cursor.end_of_document) {
            if (s.graphics_mode == 0) c.set_colours(colour::LightGrey);
            page_footer(run);
            break;
        }
        if (!run.cursor.empty_line) {
            if (!text_page_room(run)) break;
            draw_line_shape(run);
        }
        if (!next_row(run)) break;
    }

    c.set_screen_mode(0);
    if (run.display.colour_display) c.set_width(80);
    c.set_colours(colour::LightGrey);
    run.page.graphics_footer = false;
    return ActivityEnd::done;
}

}  // namespace lisorama
