// Block order: the document cut into eight blocks of lines shown out of order
// under the letters A to H; the reader types the letters in the order of the
// text.
#include <string>

#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/frame/run.h"

namespace lisorama {

namespace {

struct Block {
    char letter;
    int colour;
    int first_line;
    int last_line;
};

// The left column, written one block after the other from row 1.
constexpr Block kLeftBlocks[] = {
    {'A', 15, 14, 16},
    {'B', 14, 21, 22},
    {'C', 11, 3, 6},
    {'D', 10, 19, 20},
};

// The right column, each block at its own row, column 40.
struct PlacedBlock {
    Block block;
    int letter_row;
};
constexpr PlacedBlock kRightBlocks[] = {
    {{'E', 10, 23, 24}, 1},
    {{'F', 15, 9, 13}, 6},
    {{'G', 11, 17, 18}, 14},
    {{'H', 14, 7, 8}, 19},
};
constexpr int kRightColumn = 40;

const std::string kRightOrder = "CHFAGDBE";

}  // namespace

void run_block_order(Run& run) {
    static const std::string kPrompt = con::cp437("TAPER les lettres dans l'ordre : ");
    static const std::string kExact = con::cp437("     EXACT !");
    static const std::string kClosing =
        con::cp437("Dans le programme complet, désordre variable et accès à ");
    static const std::string kKeys = con::cp437(" I  F");
    con::Console& c = run.con;
    const auto& lines = run.doc.doc_lines;

    if (run.display.colour_display) c.set_width(80);
    c.clear_screen();

    c.move_cursor(1, 1);
    for (const Block& b : kLeftBlocks) {
        c.set_colours(b.colour);
        c.write_text(std::string(1, b.letter));
        c.end_line();
        c.end_line();
        for (int n = b.first_line; n <= b.last_line; ++n) {
            c.write_text(lines[static_cast<std::size_t>(n)]);
            c.end_line();
        }
        c.end_line();
    }

    for (const PlacedBlock& p : kRightBlocks) {
        c.set_colours(p.block.colour);
        c.move_cursor(p.letter_row, kRightColumn);
        c.write_text(std::string(1, p.block.letter));
        c.end_line();
        c.end_line();
        int row = p.letter_row + 2;
        for (int n = p.block.first_line; n <= p.block.last_line; ++n, ++row) {
            c.move_cursor(row, kRightColumn);
            c.write_text(lines[static_cast<std::size_t>(n)]);
        }
    }

    c.move_cursor(24, 1);
    c.set_colours(14);
    c.write_text(kPrompt);
    bool complete = true;
    for (char expected : kRightOrder) {
        c.set_colours(10);
        con::Key key;
        for (;;) {
            key = c.wait_key();
            if (key == con::Key::Escape || key.is_char(expected)) break;
        }
        if (key == con::Key::Escape) {
            complete = false;
            break;
        }
        c.write_text(key.text());
    }
    if (complete) {
        c.set_colours(11);
        c.write_text(kExact);
    }

    c.set_colours(11);
    c.move_cursor(25, 1);
    c.write_text(kClosing);
    c.set_colours(15);
    c.write_text(kKeys);
    c.move_cursor(1, 1);
    c.wait_key();
}

}  // namespace lisorama
