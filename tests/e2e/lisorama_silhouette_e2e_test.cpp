// lisorama in a real terminal: the silhouette drawn in the colour graphics
// mode shows as braille dots (bars for words, gaps for spaces, one band a
// verse), the footer over it; Space goes back to the menu in text mode. On a
// display without graphics the same shape is drawn in text cells.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/vterm_session.h"

namespace {

using testsupport::rtrim;

// The dots lit in a braille cell (0 when the cell is not a braille pattern).
unsigned braille_bits(const std::string& utf8) {
    // U+2800..U+28FF is E2 A0 80 .. E2 A3 BF.
    if (utf8.size() != 3 || static_cast<unsigned char>(utf8[0]) != 0xE2) return 0;
    const unsigned b1 = static_cast<unsigned char>(utf8[1]);
    const unsigned b2 = static_cast<unsigned char>(utf8[2]);
    if (b1 < 0xA0 || b1 > 0xA3) return 0;
    return ((b1 - 0xA0) << 6) | (b2 - 0x80);
}

bool is_braille(const std::string& utf8) {
    return utf8.size() == 3 && static_cast<unsigned char>(utf8[0]) == 0xE2 &&
           static_cast<unsigned char>(utf8[1]) >= 0xA0 &&
           static_cast<unsigned char>(utf8[1]) <= 0xA3;
}

// The dots of one dot row (0 to 3) of a braille cell: left and right.
constexpr unsigned kDotRow[4] = {0x01 | 0x08, 0x02 | 0x10, 0x04 | 0x20, 0x40 | 0x80};

std::string cells(const testsupport::VtermSession& s, int row, int first, int count) {
    std::string out;
    for (int c = first; c < first + count; ++c) out += s.cell(row, c).text;
    return out;
}

void open_silhouette(testsupport::VtermSession& s) {
    ASSERT_TRUE(s.wait_for_row(22, "            Si la différence")) << s.dump();
    s.type("s");  // taken as the choice at the W question
    ASSERT_TRUE(s.wait_for_row(24, "L'image du texte apparaît")) << s.dump();
    s.enter();
}

TEST(LisoramaSilhouetteEndToEnd, TheFableShowsAsBarsAndGapsInBrailleThenTheMenuComesBack) {
    testsupport::SessionOptions options;
    options.binary = LISORAMA_BINARY;
    options.env = {{"CONSOLE_SOUND", "off"}};
    testsupport::VtermSession s(options);
    open_silhouette(s);

    // The footer over the drawing, in the 40 text columns of the mode.
    ASSERT_TRUE(s.wait_for_row(25, "F I N   d u   F I C H I E R")) << s.dump();
    s.settle();

    // The title, pixel rows 8 and 9: the top dot row of terminal row 2. Its
    // words "La cigale et la fourmi." from x = 100, three pixels a letter,
    // four pixels a terminal cell: full cells inside the words, half cells
    // where a gap of three pixels falls.
    EXPECT_EQ(cells(s, 2, 25, 19), " ⠉⠁⠉⠉⠉⠉⠉⠈⠉⠈⠉⠁⠉⠉⠉⠉⠉ ") << s.dump();
    EXPECT_EQ(s.cell(2, 26).fg, 15);

    // Nothing left of the left edge, nothing below the last verse (pixel
    // row 124, terminal row 16) but the footer.
    for (int r = 1; r <= 24; ++r) {
        for (int c = 1; c <= 25; ++c) EXPECT_EQ(s.cell(r, c).text, " ") << r << "," << c;
    }
    for (int r = 17; r <= 24; ++r) EXPECT_EQ(rtrim(s.row(r)), "") << "row " << r;
    EXPECT_EQ(rtrim(s.row(1)), "");

    // Each document line on its own band of dots: line n is drawn at pixel
    // rows 8 + 5(n - 1) and the next one, so its first letter lights the
    // dot row of that pixel row in the cell at column 26; the empty second
    // line leaves its band dark.
    for (int n = 1; n <= 24; ++n) {
        const int y = 8 + 5 * (n - 1);
        const int row = y / 8 + 1;
        const unsigned bits = braille_bits(s.cell(row, 26).text);
        const unsigned band = kDotRow[(y % 8) / 2] | kDotRow[((y + 1) % 8) / 2];
        if (n == 2) continue;
        EXPECT_NE(bits & band, 0u) << "line " << n << "\n" << s.dump();
    }
    EXPECT_EQ(braille_bits(s.cell(2, 26).text) & (kDotRow[2] | kDotRow[3]), 0u);

    // Space: back to the menu in text mode, the item in its visited colour.
    s.type(" ");
    ASSERT_TRUE(s.wait_for_row(20, "   ≡  itinéraire sans voir les mots.")) << s.dump();
    s.settle();
    EXPECT_EQ(rtrim(s.row(5)),
              " ║    silhouette ≡  ║    masques ≡     ║    closures      ║    filtrage ≡    ║");
    EXPECT_EQ(s.cell(5, 8).fg, 13);
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) EXPECT_FALSE(is_braille(s.cell(r, c).text)) << r << "," << c;
    }

    s.escape();
    ASSERT_TRUE(s.wait_for_text("MERU Kesi")) << s.dump();
    s.settle();  // the Escape is read, not taken with the x as Alt+X
    s.type("x");
    ASSERT_TRUE(s.wait_exit()) << s.dump();
    EXPECT_EQ(s.exit_code(), 0);
}

TEST(LisoramaSilhouetteEndToEnd, WithoutGraphicsTheShapeIsDrawnInTextCells) {
    testsupport::SessionOptions options;
    options.binary = LISORAMA_BINARY;
    options.env = {{"CONSOLE_SOUND", "off"}, {"CONSOLE_DISPLAY", "text"}};
    testsupport::VtermSession s(options);
    open_silhouette(s);

    ASSERT_TRUE(s.wait_for_row(25, "FIN du FICHIER    ESC = MENU")) << s.dump();
    s.settle();
    const std::string margin(19, ' ');
    EXPECT_EQ(rtrim(s.row(1)), margin + "▀▀ ▀▀▀▀▀▀ ▀▀ ▀▀ ▀▀▀▀▀▀.");
    EXPECT_EQ(rtrim(s.row(2)), "");
    EXPECT_EQ(rtrim(s.row(4)), margin + "▀▀▀▀ ▀'▀▀▀.");
    EXPECT_EQ(rtrim(s.row(14)), margin + ": ▀▀ ▀▀▀▀ ▀▀▀▀▀▀▀. ▀▀▀ ▀▀▀-▀▀▀▀.");
    EXPECT_EQ(rtrim(s.row(24)), margin + "▀▀ ▀▀▀▀. ▀▀▀▀▀▀ ▀▀▀▀▀▀▀▀▀▀ : :");

    s.escape();
    ASSERT_TRUE(s.wait_for_row(20, "   ≡  itinéraire sans voir les mots.")) << s.dump();
    s.escape();
    ASSERT_TRUE(s.wait_for_text("MERU Kesi")) << s.dump();
    s.settle();  // the Escape is read, not taken with the x as Alt+X
    s.type("x");
    ASSERT_TRUE(s.wait_exit()) << s.dump();
    EXPECT_EQ(s.exit_code(), 0);
}

}  // namespace
