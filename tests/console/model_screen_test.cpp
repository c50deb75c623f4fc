// The PC screen rules: writing, wrapping, scrolling, spacing, numbers,
// colours and read-back.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "console/colour.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "tests/support/colour_print.h"

namespace {

// Gives each test a blank screen of its own: the console draws on the headless platform, and the
// tests read the result back cell by cell. The console is built from the platform, so the platform
// has to stay declared first; members are constructed in that order and destroyed in reverse.
struct ScreenFixture : ::testing::Test {
    con::HeadlessPlatform platform;
    con::Console console{platform};

    // Rows count from 1. The text comes back as UTF-8, so an accented letter takes two bytes here
    // although it fills one cell on the screen.
    std::string row(int r) const { return console.screen().text(r); }
    // Makes the whole row a test expects, so that comparing it with row() also checks that the
    // cells after the text are blank. It counts bytes and cuts a longer text short, so it suits
    // ASCII text that fits the width.
    static std::string pad(std::string s, std::size_t width = 80) {
        s.resize(width, ' ');
        return s;
    }
    // Labels every row so that a scroll can be seen: after one scroll row 1 reads "row2" and row
    // 24 reads "row25". The labels are short, so the last one ends well before the last cell and
    // the filling itself moves nothing.
    void fill_rows_with_row_numbers() {
        for (int r = 1; r <= 25; ++r) {
            console.move_cursor(r, 1);
            console.write_text("row" + std::to_string(r));
        }
    }
};

// One write and where it must leave the cursor. Rows and columns count from 1, and the end
// position is the cell where the next character would go, except after a text that fills the last
// cell of the screen.
struct WriteCase {
    const char* name;
    int row, column;  // where the write starts
    int length;       // of a text of 'x'
    int end_row, end_column;
    bool scrolled;  // row 1's text moved out
};

class WriteWrap : public ScreenFixture, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteWrap, CursorAndScrollFollowThePcRules) {
    const WriteCase& c = GetParam();
    fill_rows_with_row_numbers();
    console.move_cursor(c.row, c.column);
    console.write_text(std::string(static_cast<std::size_t>(c.length), 'x'));
    EXPECT_EQ(console.cursor_row(), c.end_row) << c.name;
    EXPECT_EQ(console.cursor_column(), c.end_column) << c.name;
    // rfind with position 0 asks whether the row begins with the label. When that fails, the dump
    // shows the whole screen.
    EXPECT_EQ(row(1).rfind(c.scrolled ? "row2" : "row1", 0), 0u) << c.name << "\n"
                                                                 << console.screen().dump();
}

// Three lengths matter: what is left of the row, a whole row, and more than a row. From column 70,
// 11 cells are left. A text of 20 does not fit but is no longer than a row, so it moves whole to
// row 6 and ends before column 21. A text of 100 is split in place: 11 cells on row 5, 80 on row 6
// and 9 on row 7, which leaves the cursor at column 10. On row 25 the same rules scroll instead of
// going down.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteWrap,
    ::testing::Values(
        WriteCase{"fits in the row", 5, 10, 20, 5, 30, false},
        WriteCase{"ends in the last column: next row", 5, 61, 20, 6, 1, false},
        WriteCase{"does not fit the rest: starts on the next row", 5, 70, 20, 6, 21, false},
        WriteCase{"longer than a row: wraps in place", 5, 70, 100, 7, 10, false},
        WriteCase{"whole row from column 1", 5, 1, 80, 6, 1, false},
        WriteCase{"exactly a row long from mid-row: the whole of the next row", 5, 10, 80, 7, 1,
                  false},
        WriteCase{"last row, ends in the last cell: no scroll", 25, 1, 80, 25, 80, false},
        WriteCase{"last row, ends in the last cell from the middle", 25, 71, 10, 25, 80, false},
        WriteCase{"last row, does not fit the rest: scrolls", 25, 75, 10, 25, 11, true},
        WriteCase{"last row, runs past the end: scrolls", 25, 1, 81, 25, 2, true},
        WriteCase{"last row, exactly a row long from mid-row: scrolls once, fills the row", 25, 10,
                  80, 25, 80, true}),
    [](const ::testing::TestParamInfo<WriteCase>& param) {
        // GoogleTest takes no spaces or punctuation in a test name, so each such character becomes
        // an underscore. Two cases whose names differ in punctuation alone would end up with the
        // same test name, which is not allowed.
        std::string n;
        // isalnum is undefined for a negative value other than EOF, hence the cast to unsigned
        // char.
        for (const char* p = param.param.name; *p; ++p)
            n += (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
        return n;
    });

TEST_F(ScreenFixture, TextWrittenAfterTheLastCellScrollsFirst) {
    fill_rows_with_row_numbers();
    console.move_cursor(25, 1);
    console.write_text(std::string(80, '='));
    // Filling the last cell has not scrolled yet; the scroll is put off until something more is
    // written.
    EXPECT_EQ(row(1).substr(0, 4), "row1");
    console.write_text("z");
    EXPECT_EQ(row(1).substr(0, 4), "row2");
    EXPECT_EQ(row(24), std::string(80, '='));
    EXPECT_EQ(row(25), pad("z"));
}

// After a text that ends in the last cell of the screen the cursor waits
// there: a line end or a tab then scrolls once, not twice.
TEST_F(ScreenFixture, LineEndAndTabAfterTheLastCellScrollOnce) {
    // Both calls must carry out the scroll that the full last row left waiting, and must not add
    // one of their own.
    for (const bool tab : {false, true}) {
        SCOPED_TRACE(tab ? "tab_to" : "end_line");
        // The first pass leaves a scrolled screen behind, so the second has to start from a blank
        // one.
        console.clear_screen();
        fill_rows_with_row_numbers();
        console.move_cursor(25, 1);
        console.write_text(std::string(80, '='));
        if (tab)
            console.tab_to(5);
        else
            console.end_line();
        EXPECT_EQ(row(1), pad("row2"));
        // This line tells one scroll from two: a second scroll would have put "row24" on row 22.
        EXPECT_EQ(row(23), pad("row24"));
        EXPECT_EQ(row(24), std::string(80, '='));
        EXPECT_EQ(row(25), pad(""));
        EXPECT_EQ(console.cursor_row(), 25);
        // The cursor waits at column 80, past column 5, so the tab goes to a new row first and
        // then to column 5 of it.
        EXPECT_EQ(console.cursor_column(), tab ? 5 : 1);
        console.write_text("z");
        EXPECT_EQ(row(25), pad(tab ? "    z" : "z"));
    }
}

TEST_F(ScreenFixture, EndLineMovesDownAndScrollsAtTheBottom) {
    fill_rows_with_row_numbers();
    console.move_cursor(3, 7);
    console.end_line();
    EXPECT_EQ(console.cursor_row(), 4);
    EXPECT_EQ(console.cursor_column(), 1);
    console.move_cursor(25, 7);
    console.end_line();
    EXPECT_EQ(console.cursor_row(), 25);
    EXPECT_EQ(row(1).substr(0, 4), "row2");
    EXPECT_EQ(row(25), pad(""));
}

TEST_F(ScreenFixture, SpacesAndTabs) {
    // The count is taken modulo the width: 85 spaces act as 5 and end at column 6, while 80 act as
    // none and leave the cursor where it was. What remains follows the rule for texts: from column
    // 78 three cells are left, so 5 spaces start on row 2 and end at column 6.
    struct Case {
        int start_column;
        int spaces;
        int end_row, end_column;
    } cases[] = {{1, 5, 1, 6}, {1, 85, 1, 6}, {1, 80, 1, 1}, {1, 0, 1, 1}, {78, 5, 2, 6}};
    for (const Case& c : cases) {
        console.move_cursor(1, c.start_column);
        console.write_spaces(c.spaces);
        EXPECT_EQ(console.cursor_row(), c.end_row) << c.start_column << " + " << c.spaces;
        EXPECT_EQ(console.cursor_column(), c.end_column) << c.start_column << " + " << c.spaces;
    }
    console.move_cursor(4, 10);
    console.tab_to(30);
    EXPECT_EQ(console.cursor_row(), 4);
    EXPECT_EQ(console.cursor_column(), 30);
    console.tab_to(30);  // already there: nothing
    EXPECT_EQ(console.cursor_column(), 30);
    console.tab_to(12);  // past it: next row first
    EXPECT_EQ(console.cursor_row(), 5);
    EXPECT_EQ(console.cursor_column(), 12);
}

TEST_F(ScreenFixture, WriteSpacesCountsModuloTheWidthAtFortyColumns) {
    console.set_width(40);
    // 45 modulo 40 is 5, so the cursor goes from column 1 to column 6. With the 80-column rule it
    // would have wrapped.
    console.write_spaces(45);
    EXPECT_EQ(console.cursor_column(), 6);
    EXPECT_EQ(console.screen().text(1).size(), 40u);
}

TEST_F(ScreenFixture, NumberFormats) {
    // A number that is not negative has a blank where the minus sign would stand. A fraction drops
    // the zero before its point, so 0.5 shows as " .5" and -0.25 as "-.25".
    struct Case {
        double value;
        bool as_double;
        const char* shown;
    } cases[] = {{39, false, " 39 "},     {0, false, " 0 "},      {-5, false, "-5 "},
                 {4.0, true, " 4 "},      {0.5, true, " .5 "},    {-0.25, true, "-.25 "},
                 {0.003, true, " .003 "}, {1e99, true, " 1E+99 "}};
    for (const Case& c : cases) {
        console.clear_screen();
        // write_number is called once with a double and once with a long long, and a whole number
        // must look the same from either: 4.0 shows as " 4", without a point.
        if (c.as_double)
            console.write_number(c.value);
        else
            console.write_number(static_cast<long long>(c.value));
        EXPECT_EQ(row(1), pad(c.shown)) << c.value;
    }
    // A field is filled from the right and has no extra blank for the sign: 100 takes exactly 3
    // cells. A number too wide for its field is written in full, as 1234 in a field of 3, rather
    // than cut.
    struct Field {
        long long n;
        int width;
        const char* shown;
    } fields[] = {{7, 3, "  7"}, {100, 3, "100"}, {1234, 3, "1234"}, {35, 4, "  35"}};
    for (const Field& f : fields) {
        console.clear_screen();
        console.write_number_field(f.n, f.width);
        EXPECT_EQ(row(1), pad(f.shown)) << f.n;
    }
}

TEST_F(ScreenFixture, ColoursBlinkAndClear) {
    console.set_colours(con::colour::Yellow, con::colour::Blue);
    console.write_text("ab");
    // Blinking light grey, the background kept.
    console.set_colours(con::blinking(con::colour::LightGrey));
    console.write_text("c");
    console.set_colours(con::colour::Red, con::colour::Black);
    // The codes are hexadecimal digits, one per cell, so E is yellow (14). Blinking is kept apart
    // from the colour: the third cell has the plain 7 of light grey and a 1 in the blink codes.
    // The fourth cell was not written and still has the colours of a blank screen, since setting
    // red changes no cell by itself.
    EXPECT_EQ(console.screen().fg_codes(1).substr(0, 4), "EE77");
    EXPECT_EQ(console.screen().bg_codes(1).substr(0, 4), "1110");
    EXPECT_EQ(console.screen().blink_codes(1).substr(0, 4), "0010");
    console.set_colours(con::colour::LightGrey, con::colour::Blue);
    // Clearing paints every cell with the background in force, so the colours have to be set
    // before the call.
    console.clear_screen();
    EXPECT_EQ(console.screen().bg_codes(12), std::string(80, '1'));
    EXPECT_EQ(row(12), pad(""));
    EXPECT_EQ(console.cursor_row(), 1);
    EXPECT_EQ(console.cursor_column(), 1);
}

// A colour is a type: a number, or a number plus 16 for blinking, is not one.
template <class... Args>
constexpr bool sets_colours = requires(con::Console& c, Args... args) {
    // Nothing is called here: the value is true when such a call would compile, which lets the
    // assertions below check that wrong arguments are refused.
    c.set_colours(args...);
};
// The same question for write_at, whose colours stand between the position and the text.
template <class... Args>
constexpr bool writes_at = requires(con::Console& c, Args... args) {
    con::write_at(c, 1, 1, args..., std::string_view());
};
static_assert(!sets_colours<int>);
static_assert(!sets_colours<int, int>);
// One plain number among the arguments is enough to refuse the call, whichever place it takes.
static_assert(!sets_colours<con::Colour, int>);
static_assert(!sets_colours<int, con::Colour>);
static_assert(!sets_colours<unsigned char>);
static_assert(!writes_at<int>);
static_assert(!writes_at<int, int>);
static_assert(sets_colours<con::Colour>);
static_assert(sets_colours<con::Foreground, con::Colour>);
static_assert(writes_at<con::Foreground, con::Colour>);
// A background never blinks.
static_assert(!sets_colours<con::Foreground, con::Foreground>);
// Neither direction converts by itself, so code has to go through colour_from, pc_foreground or
// number, and the first two check their range.
static_assert(!std::is_convertible_v<int, con::Colour>);
static_assert(!std::is_convertible_v<int, con::Foreground>);
static_assert(!std::is_convertible_v<con::Colour, int>);
static_assert(con::blinking(con::colour::Yellow) != con::colour::Yellow);
// 30 is 14 plus 16: the colour is yellow and the 16 adds the blinking.
static_assert(con::pc_foreground(30) == con::blinking(con::colour::Yellow));
static_assert(con::pc_foreground(14) == con::colour::Yellow);
static_assert(con::colour_from(6) == con::colour::Brown);

// Every PC foreground number lands on the screen as its colour and blink, and
// reads back as the same foreground from the console and from the cell.
TEST_F(ScreenFixture, EveryForegroundNumberWritesItsColourAndBlink) {
    for (int n = 0; n <= 31; ++n) {
        const con::Foreground fg = con::pc_foreground(n);
        // Columns count from 1, so foreground n lands in column n + 1 and the 32 of them fill
        // columns 1 to 32.
        console.move_cursor(1, n + 1);
        console.set_colours(fg, con::colour::Blue);
        EXPECT_EQ(console.foreground(), fg) << n;
        console.write_text("x");
        const con::Cell& cell = console.screen().at(1, n + 1);
        // The cell stores the number in two parts: 30 becomes colour 14 with blink on, and 14 the
        // same colour with blink off.
        EXPECT_EQ(cell.fg, n % 16) << n;
        EXPECT_EQ(cell.blink, n >= 16) << n;
        EXPECT_EQ(con::foreground_of(cell), fg) << n;
        EXPECT_EQ(con::background_of(cell), con::colour::Blue) << n;
    }
    EXPECT_EQ(console.screen().fg_codes(1).substr(0, 32), "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(console.screen().blink_codes(1).substr(0, 32),
              std::string(16, '0') + std::string(16, '1'));
}

TEST_F(ScreenFixture, ALightBackgroundIsItsDarkOneAndComputedColoursAreChecked) {
    // A background has eight colours, so a light one loses 8: yellow, 14, is shown as brown, 6,
    // and white, 15, as light grey, 7. The console reports the colour shown, not the one asked
    // for.
    struct Case {
        con::Colour asked, shown;
    } cases[] = {{con::colour::LightGrey, con::colour::LightGrey},
                 {con::colour::DarkGrey, con::colour::Black},
                 {con::colour::Yellow, con::colour::Brown},
                 {con::colour::White, con::colour::LightGrey}};
    for (const Case& k : cases) {
        console.set_colours(con::colour::Black, k.asked);
        EXPECT_EQ(console.background(), k.shown) << con::number(k.asked);
        console.move_cursor(2, 1);
        console.write_text("x");
        EXPECT_EQ(console.screen().at(2, 1).bg, con::number(k.shown)) << con::number(k.asked);
    }
    for (int n = 0; n <= 15; ++n) EXPECT_EQ(con::number(con::colour_from(n)), n);
    // 16 and 23 are valid foreground numbers but not colours, so colour_from throws instead of
    // dropping the blink.
    for (const int bad : {-1, 16, 23})
        EXPECT_THROW(con::colour_from(bad), std::out_of_range) << bad;
    for (const int bad : {-1, 32}) EXPECT_THROW(con::pc_foreground(bad), std::out_of_range) << bad;
}

// Writing elsewhere puts back the colours as they were, blink included.
TEST_F(ScreenFixture, KeepingTheCursorKeepsABlinkingForeground) {
    console.set_colours(con::blinking(con::colour::LightCyan), con::colour::Red);
    console.move_cursor(3, 4);
    // The block moves the cursor and changes both colours; keeping_cursor has to restore all of
    // it, or the "z" below would land elsewhere or in yellow on blue.
    con::keeping_cursor(console, [&] {
        con::write_at(console, 10, 1, con::colour::Yellow, con::colour::Blue, "elsewhere");
    });
    EXPECT_EQ(console.foreground(), con::blinking(con::colour::LightCyan));
    EXPECT_EQ(console.background(), con::colour::Red);
    console.write_text("z");
    // Character, foreground 11 (light cyan), background 4 (red) and blink, in that order.
    EXPECT_EQ(console.screen().at(3, 4), (con::Cell{'z', 11, 4, true}));
    EXPECT_EQ(console.screen().fg_codes(10).substr(0, 9), std::string(9, 'E'));
}

TEST_F(ScreenFixture, CharAtReadsBackCodePageBytes) {
    console.move_cursor(10, 78);
    // The text is turned into code page 437 first because each byte fills one cell: three bytes
    // for columns 78 to 80. As UTF-8 it would be six bytes and would not fit.
    console.write_text(con::cp437("éÉ«"));  // fits the rest of the row exactly
    console.write_text(con::cp437("╬"));
    // char_at gives the code page byte, 0x82 for é, and not a Unicode number.
    EXPECT_EQ(console.char_at(10, 78), 130);
    EXPECT_EQ(console.char_at(10, 79), 144);
    EXPECT_EQ(console.char_at(10, 80), 174);
    EXPECT_EQ(console.char_at(11, 1), 206);
    EXPECT_EQ(console.char_at(11, 2), ' ');
    EXPECT_EQ(console.char_at(0, 1), ' ');  // off the screen: a blank
    EXPECT_EQ(console.char_at(1, 81), ' ');
    // The row is UTF-8 again, where these three characters take two bytes each, hence the last 6
    // bytes.
    EXPECT_EQ(row(10).substr(row(10).size() - 6), "éÉ«");
}

TEST_F(ScreenFixture, FortyColumnsWrapAtForty) {
    console.set_width(40);
    console.move_cursor(2, 35);
    // From column 35 six cells are left for eight letters, so all of them go to row 3 and the
    // cursor stops at column 9.
    console.write_text("abcdefgh");  // does not fit: next row
    EXPECT_EQ(console.cursor_row(), 3);
    EXPECT_EQ(console.cursor_column(), 9);
    console.move_cursor(5, 3);
    console.write_text(std::string(40, 'y'));  // a whole row: all of it on the next one
    EXPECT_EQ(row(5), pad("", 40));
    EXPECT_EQ(row(6), std::string(40, 'y'));
    EXPECT_EQ(console.cursor_row(), 7);
    EXPECT_EQ(console.cursor_column(), 1);
    console.move_cursor(2, 90);  // clamped to the width
    EXPECT_EQ(console.cursor_column(), 40);
}

TEST_F(ScreenFixture, GraphicsModesAndThePixelPlane) {
    // The plane assertions below depend on the mode having changed, so a refusal ends the test
    // here.
    ASSERT_TRUE(console.set_screen_mode(1));
    EXPECT_EQ(console.screen().width, 40);
    console.draw_line(10, 20, 12, 20);  // default colour 3 in mode 1
    // The last point of the 320 by 200 plane; the next line goes one column too far.
    console.plot_point(319, 199, 2);
    console.plot_point(320, 0, 1);  // off the plane: ignored
    EXPECT_EQ(console.screen().pixel(10, 20), 3);
    EXPECT_EQ(console.screen().pixel(11, 20), 3);
    EXPECT_EQ(console.screen().pixel(12, 20), 3);
    EXPECT_EQ(console.screen().pixel(13, 20), 0);
    EXPECT_EQ(console.screen().pixel(319, 199), 2);
    console.move_cursor(25, 1);
    console.write_text("FIN");  // text still works over the graphics
    EXPECT_EQ(console.screen().text(25).substr(0, 3), "FIN");
    console.clear_screen();
    EXPECT_EQ(console.screen().pixel(10, 20), 0);

    ASSERT_TRUE(console.set_screen_mode(2));
    EXPECT_EQ(console.screen().width, 80);
    console.draw_line(0, 0, 3, 3);  // default colour 1 in mode 2, a diagonal
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(console.screen().pixel(i, i), 1);
    // The diagonal passes through the points with equal coordinates and leaves their neighbours
    // alone.
    EXPECT_EQ(console.screen().pixel(1, 0), 0);

    ASSERT_TRUE(console.set_screen_mode(0));
    console.plot_point(5, 5, 1);  // no pixels in text mode
    EXPECT_EQ(console.screen().pixel(5, 5), 0);
}

TEST_F(ScreenFixture, APresentedScreenKeepsItsPixelsWhileTheNextIsDrawn) {
    ASSERT_TRUE(console.set_screen_mode(1));
    console.plot_point(10, 20, 3);
    console.present();
    // A copy must stand on its own: the points drawn next may reach neither it nor the screen
    // already handed to the platform.
    const con::Screen kept = console.screen();
    console.plot_point(10, 20, 1);
    console.plot_point(11, 20, 2);
    EXPECT_EQ(platform.shown().pixel(10, 20), 3);
    EXPECT_EQ(platform.shown().pixel(11, 20), 0);
    EXPECT_EQ(kept.pixel(10, 20), 3);
    EXPECT_EQ(console.screen().pixel(10, 20), 1);
    // Comparing two screens takes the pixels into account; the text is the same on both.
    EXPECT_FALSE(platform.shown() == console.screen());
    console.present();
    EXPECT_EQ(platform.shown().pixel(11, 20), 2);
    EXPECT_TRUE(platform.shown() == console.screen());
    // A plane drawn back to 0 equals a cleared one.
    console.plot_point(10, 20, 0);
    console.plot_point(11, 20, 0);
    con::Screen cleared = console.screen();
    // One screen now has an empty plane and the other a plane drawn back to 0. They look the same,
    // so they must compare equal, and the comparison is made both ways because either side may be
    // the empty one.
    cleared.pixels.clear();
    EXPECT_TRUE(cleared == console.screen());
    EXPECT_TRUE(console.screen() == cleared);
}

// A refused mode returns false and leaves the mode and the text as they were, so a program can ask
// for graphics and carry on in text. The monochrome display refuses mode 1 but takes mode 2; the
// text-only one refuses both and still accepts mode 0.
TEST(DisplayProbe, MonochromeRefusesColourGraphicsAndNothingChanges) {
    con::HeadlessPlatform mono(con::HeadlessPlatform::Display::Monochrome);
    con::Console console(mono);
    console.write_text("kept");
    EXPECT_FALSE(console.set_screen_mode(1));
    EXPECT_EQ(console.screen().mode, 0);
    EXPECT_EQ(console.screen().text(1).substr(0, 4), "kept");
    EXPECT_TRUE(console.set_screen_mode(2));

    con::HeadlessPlatform text_only(con::HeadlessPlatform::Display::TextOnly);
    con::Console plain(text_only);
    EXPECT_FALSE(plain.set_screen_mode(1));
    EXPECT_FALSE(plain.set_screen_mode(2));
    EXPECT_TRUE(plain.set_screen_mode(0));
}

}  // namespace
