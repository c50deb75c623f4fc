// Start-up, the built-in texts, the reading cursor and the width notice.
#include <string>
#include <vector>

#include "tests/lisorama/lisorama_test_support.h"

namespace {

using con::cp437;
using con::HeadlessPlatform;
using lisorama_test::blank;
using lisorama_test::LisoramaSessionTest;
using lisorama_test::screen_row;

// Checks what start-up leaves in a run (display settings, document, character classes, box texts,
// grid), then the functions that read that data back and the choice of screen width. The fixture's
// constructor has already called start_up, so a test can look at `run` at once, or change its
// fields before calling the function it is about. The built-in texts and the document are each
// read through a position kept in the run, so every read depends on the calls before it. Keys are
// either typed ahead or supplied by an idle hook while the code waits, and the result is read from
// the screen rows.
class FrameStart : public LisoramaSessionTest {};

class FrameStartMonochrome : public LisoramaSessionTest {
  protected:
    // The display kind has to be handed to the base constructor: start_up runs there, so choosing
    // it in the test body would come too late for the probe.
    FrameStartMonochrome() : LisoramaSessionTest(HeadlessPlatform::Display::Monochrome) {}
};

// Collects a group from its start up to the "*" end marker, which is not kept. Empty strings are
// ordinary items (group 1 has one in second place), so only "*" may end the loop. The call moves
// the run's shared reading position.
std::vector<std::string> read_group(lisorama::Run& r, int group) {
    lisorama::restart_built_in_texts(r, group);
    std::vector<std::string> items;
    for (std::string item = lisorama::read_built_in_text(r); item != "*";
         item = lisorama::read_built_in_text(r)) {
        items.push_back(item);
    }
    return items;
}

TEST_F(FrameStart, ColourDisplayProbeEndsInTextModeAt80Columns) {
    EXPECT_TRUE(run.display.colour_display);
    EXPECT_EQ(run.display.hotkey_fg, con::colour::White);
    EXPECT_EQ(run.display.hotkey_bg, con::colour::Black);
    EXPECT_EQ(console.screen().mode, 0);
    EXPECT_EQ(console.screen().width, 80);
}

TEST_F(FrameStartMonochrome, MonochromeDisplayGetsBlackOnGreyHotkeys) {
    EXPECT_FALSE(run.display.colour_display);
    EXPECT_EQ(run.display.hotkey_fg, con::colour::Black);
    EXPECT_EQ(run.display.hotkey_bg, con::colour::LightGrey);
    EXPECT_EQ(console.screen().mode, 0);
    EXPECT_EQ(console.screen().width, 80);
}

TEST_F(FrameStart, DocumentModelClassesAndMargins) {
    const auto& doc = run.doc;
    EXPECT_EQ(doc.last_line, 25);
    EXPECT_EQ(doc.max_lines, 30);
    EXPECT_EQ(doc.longest_line, 39);
    // The name shown before a reader's document is opened is six bytes of 0xFE, the same sign as
    // `plot` below.
    EXPECT_EQ(doc.document_name, std::string(6, '\xFE'));
    EXPECT_EQ(doc.doc_lines[1], "La cigale et la fourmi.");
    EXPECT_EQ(doc.doc_lines[2], "");
    EXPECT_EQ(doc.doc_lines[14], cp437("« Je vous paierai, lui dit-elle,"));
    // The text is held in CP437, where « is the single byte 0xAE; in UTF-8 it would take two, and
    // lengths would no longer equal screen columns.
    EXPECT_EQ(doc.doc_lines[14][0], '\xAE');
    EXPECT_EQ(doc.doc_lines[23].size(), 39u);  // the longest line
    EXPECT_EQ(doc.doc_lines[24], cp437("Eh bien, dansez maintenant ! »"));
    // The fable has 24 lines; slot 25 is an empty closing line, which is why last_line is 25. Slot
    // 0 is unused, as lines count from 1.
    EXPECT_EQ(doc.doc_lines[25], "");
    EXPECT_EQ(doc.doc_lines[0], "");

    const auto& k = run.chars;
    EXPECT_EQ(k.punctuation_chars.size(), 30u);
    EXPECT_EQ(k.punctuation_chars.front(), ' ');
    EXPECT_EQ(k.punctuation_chars.back(), '"');
    EXPECT_NE(k.punctuation_chars.find('\xF8'), std::string::npos);  // °
    EXPECT_NE(k.punctuation_chars.find('\xA8'), std::string::npos);  // ¿
    // These sizes count CP437 bytes, one for each character, accented letters included.
    EXPECT_EQ(k.vowel_chars.size(), 23u);
    EXPECT_EQ(k.consonant_chars.size(), 41u);
    EXPECT_EQ(k.accented_chars.size(), 12u);
    EXPECT_EQ(k.plot, "\xFE");
    EXPECT_EQ(k.left_key_sign, "\x11-");
    EXPECT_EQ(k.right_key_sign, "-\x10");
    EXPECT_EQ(k.enter_key_sign, "\x11\xD9");

    EXPECT_EQ(run.display.margin80, 20);
    EXPECT_EQ(run.display.margin40, 1);
    EXPECT_EQ(run.display.margin, 20);
}

TEST_F(FrameStart, BoxTextsAndGrid) {
    const auto& b = run.boxes;
    const std::string run18(18, '\xCD');
    EXPECT_EQ(b.wide_top,
              " \xC9" + run18 + "\xCB" + run18 + "\xCB" + run18 + "\xCB" + run18 + "\xBB");
    EXPECT_EQ(b.wide_middle,
              " \xCC" + run18 + "\xCE" + run18 + "\xCE" + run18 + "\xCE" + run18 + "\xB9");
    EXPECT_EQ(b.wide_bottom,
              " \xC8" + run18 + "\xCA" + run18 + "\xCA" + run18 + "\xCA" + run18 + "\xBC");
    const std::string gap(18, ' ');
    EXPECT_EQ(b.wide_side, " \xBA" + gap + "\xBA" + gap + "\xBA" + gap + "\xBA" + gap + "\xBA");
    EXPECT_EQ(b.narrow_top, " " + gap + "\xC9" + run18 + "\xCB" + run18 + "\xBB");
    EXPECT_EQ(b.narrow_side, " " + gap + "\xBA" + gap + "\xBA" + gap + "\xBA");
    EXPECT_EQ(b.narrow_bottom, " " + gap + "\xC8" + run18 + "\xCA" + run18 + "\xBC");
    // One leading space, five frame signs and four runs of 18 make 1 + 5 + 72 = 78, with the frame
    // signs in columns 2, 21, 40, 59 and 78.
    for (const std::string* t : {&b.wide_top, &b.wide_side, &b.wide_middle, &b.wide_bottom}) {
        EXPECT_EQ(t->size(), 78u);
    }
    // One space and a gap of 18 put the first frame sign in column 20; three signs and two runs of
    // 18 then end at column 58.
    for (const std::string* t : {&b.narrow_top, &b.narrow_side, &b.narrow_bottom}) {
        EXPECT_EQ(t->size(), 58u);  // the frame runs from column 20 to 58
    }
    // Slot 0 is a filler, cells count from 1. Columns are 19 apart, a run of 18 plus its frame
    // sign, and each lies 5 to the right of a sign in the wide frame: 2 gives 7, 21 gives 26.
    EXPECT_EQ(run.grid.cell_column, (std::array<int, 5>{0, 7, 26, 45, 64}));
    EXPECT_EQ(run.grid.cell_row, (std::array<int, 5>{0, 5, 9, 13, 17}));
}

TEST_F(FrameStart, BuiltInTextGroups) {
    struct Group {
        int group;
        std::size_t count;
        // Only the opening items, so this list may be shorter than `count` but must not be longer,
        // or the loop below would index past the items read.
        std::vector<std::string> first;
        std::string last;
    };
    const std::vector<Group> groups = {
        {1, 24, {"La cigale et la fourmi.", ""}, cp437("Eh bien, dansez maintenant ! »")},
        {2, 81, {"Le", "le", "L"}, "beaucoup"},
        {3,
         17,
         {cp437("        Affichage et filtrage des mots d'après leur lon-")},
         cp437("     ■  Repérage et explication du vocabulaire difficile")},
        {4, 28, {"Je", "je", "J", "j", "Me"}, "miennes"},
        {5, 24, {"Tu", "tu", "T", "t"}, "on"},
        {6, 29, {"Il", "il", "Elle", "elle"}, "on"},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.group);
        const auto items = read_group(run, g.group);
        // ASSERT, not EXPECT: a wrong count leaves the test before items[i] or back() can reach
        // outside the vector.
        ASSERT_EQ(items.size(), g.count);
        for (std::size_t i = 0; i < g.first.size(); ++i) EXPECT_EQ(items[i], g.first[i]);
        EXPECT_EQ(items.back(), g.last);
    }
    // Going back to group 3 after group 6 works because read_group restarts the position each
    // time; groups can be read in any order.
    const auto help = read_group(run, 3);
    EXPECT_EQ(help[2], cp437("masque ■■■ . La ponctuation et les paragraphes sont res-"));
    EXPECT_EQ(help[4], "=");
    const auto grammatical = read_group(run, 2);
    EXPECT_EQ(grammatical[58], "\x85");  // à
    EXPECT_EQ(read_group(run, 4)[22], cp437("nôtre"));
    EXPECT_EQ(read_group(run, 5)[16], "Votre");

    // Reading on past the last group keeps answering the end marker.
    run.texts.read_position = 100000;
    // Without this answer past the end, a loop that waits for "*", such as the one in read_group,
    // would not stop.
    EXPECT_EQ(lisorama::read_built_in_text(run), "*");
}

TEST_F(FrameStart, ReadingCursorMeetsTwentyFiveLines) {
    auto& r = run.cursor;
    std::vector<std::string> lines;
    lisorama::next_line(run);
    while (!r.end_of_document) {
        lines.push_back(r.line_text);
        EXPECT_EQ(r.empty_line, r.line_text.empty());
        EXPECT_EQ(r.line_length, static_cast<int>(r.line_text.size()));
        lisorama::next_line(run);
    }
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], "La cigale et la fourmi.");
    EXPECT_TRUE(lines[1].empty());
    EXPECT_TRUE(lines[24].empty());
    EXPECT_TRUE(r.end_of_document);
    EXPECT_EQ(r.line_text, "");  // the 25th line stays
    // The 26th call finds no line: it raises end_of_document and moves the index to last_line + 1,
    // but leaves line_text alone. Callers must test the flag before using the text.
    EXPECT_EQ(r.line_index, 26);

    // An empty line ends at once.
    r.line_index = 1;
    lisorama::next_line(run);
    lisorama::next_char(run);
    EXPECT_TRUE(r.end_of_line);
    EXPECT_EQ(r.current_char, "");
}

TEST_F(FrameStart, NextCharSkipsControlCharactersButCountsThem) {
    // Five bytes: a, two control characters, b, and a last control character. char_index therefore
    // goes from 1 to 4 when b is read.
    run.doc.doc_lines[1] = std::string("a\x01\tb") + '\x1f';
    run.cursor.line_index = 0;
    lisorama::next_line(run);
    auto& r = run.cursor;
    lisorama::next_char(run);
    EXPECT_EQ(r.current_char, "a");
    EXPECT_EQ(r.char_index, 1);
    lisorama::next_char(run);
    EXPECT_EQ(r.current_char, "b");
    EXPECT_EQ(r.char_index, 4);
    // After b a byte is still left, so the end is not yet known. It shows only when the next call
    // finds nothing to return, so end_of_line has to be tested after next_char.
    EXPECT_FALSE(r.end_of_line);
    lisorama::next_char(run);  // the last character is a control one
    EXPECT_TRUE(r.end_of_line);
    EXPECT_EQ(r.current_char, "");
}

// page_row counts the next_line calls made with print_enabled set and page_rows_frozen clear:
// still 0 after the first call, 2 after the next two, and 2 again once frozen.
TEST_F(FrameStart, NextLineOpensPageRowsOnlyWhenPrintingAndNotFrozen) {
    run.page.page_row = 0;
    lisorama::next_line(run);
    EXPECT_EQ(run.page.page_row, 0);
    run.page.print_enabled = true;
    lisorama::next_line(run);
    lisorama::next_line(run);
    EXPECT_EQ(run.page.page_row, 2);
    run.page.page_rows_frozen = true;
    lisorama::next_line(run);
    EXPECT_EQ(run.page.page_row, 2);
}

// The width notice: the rows it leaves, what a key chooses.
struct WidthCase {
    // Becomes the test's name once everything but letters is dropped, so two cases must differ in
    // their letters; case counts, as in "colour G" and "colour g".
    const char* name;
    HeadlessPlatform::Display display;
    int longest_line;
    const char* key;
    bool forty;
    int margin;
    std::string row25;  // after the key
};

class ChooseWidth : public LisoramaSessionTest, public ::testing::WithParamInterface<WidthCase> {
  protected:
    // GetParam is static and its value is set before the fixture is built, so it can already be
    // used here.
    ChooseWidth() : LisoramaSessionTest(GetParam().display) {}
};

TEST_P(ChooseWidth, NoticeOfferAndChoice) {
    const WidthCase& w = GetParam();
    const std::string offer = " Taper G  (40 colonnes) ou Valider";
    run.doc.longest_line = w.longest_line;
    // A mark on row 24 shows whether the notice's row alone is touched: the colour display ends
    // with row 24 blank, the monochrome one keeps it.
    console.move_cursor(24, 1);
    console.write_text("row 24");
    std::string shown;
    // The notice has to be caught while the key is awaited, since on a colour display row 25 is
    // blank afterwards. `shown` also serves as the flag that the one key has been given.
    platform.set_idle_hook([&](HeadlessPlatform& p) {
        if (!shown.empty()) return false;
        shown = row(25);
        p.type(w.key);
        return true;
    });
    lisorama::choose_width(run);
    // Knows only the lengths 39 and 60; a case with another longest_line needs its own text here.
    const std::string expected_notice = w.longest_line == 39
                                            ? "Ligne la plus longue 39 caractères."
                                            : "Ligne la plus longue 60 caractères.";
    // The offer and the effect of the key are separate: with a line of 60 no offer is shown, yet G
    // still gives 40 columns on a colour display. On a monochrome one G changes nothing.
    const bool offered = w.display == HeadlessPlatform::Display::Colour && w.longest_line <= 40;
    EXPECT_EQ(shown, screen_row(1, expected_notice + (offered ? offer : "")));
    EXPECT_EQ(row(25), w.row25);
    EXPECT_EQ(row(24), w.display == HeadlessPlatform::Display::Monochrome ? screen_row(1, "row 24")
                                                                          : blank());
    EXPECT_EQ(run.display.forty_columns, w.forty);
    EXPECT_EQ(run.display.margin, w.margin);
    EXPECT_EQ(run.display.screen_width, w.forty ? 40 : 80);
    EXPECT_EQ(run.display.column_divisor, w.forty ? 2 : 1);
    EXPECT_TRUE(run.display.width_chosen);
}

INSTANTIATE_TEST_SUITE_P(
    FrameStart, ChooseWidth,
    ::testing::Values(
        WidthCase{"colour G", HeadlessPlatform::Display::Colour, 39, "G", true, 1, blank()},
        WidthCase{"colour g", HeadlessPlatform::Display::Colour, 39, "g", true, 1, blank()},
        WidthCase{"colour Enter", HeadlessPlatform::Display::Colour, 39, "\r", false, 20, blank()},
        WidthCase{"monochrome G", HeadlessPlatform::Display::Monochrome, 39, "G", false, 20,
                  screen_row(1, "Ligne la plus longue 39 caractères.")},
        WidthCase{"colour, long line, G", HeadlessPlatform::Display::Colour, 60, "G", true, 1,
                  blank()}),
    [](const ::testing::TestParamInfo<WidthCase>& param_info) {
        std::string name;
        for (const char* c = param_info.param.name; *c; ++c) {
            if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z')) name += *c;
        }
        return name;
    });

TEST_F(FrameStart, ChooseWidthColours) {
    std::string notice_fg;
    // Look at the notice before the key is read.
    platform.set_idle_hook([&](HeadlessPlatform& p) {
        if (!notice_fg.empty()) return false;
        notice_fg = fg(25);
        p.type("x");
        return true;
    });
    lisorama::choose_width(run);
    // One sign per column: 20 for "Ligne la plus longue", 4 for the number with its spaces, 11 for
    // "caractères." and 34 for the offer, 69 in all. The other 11 columns keep colour 7.
    EXPECT_EQ(notice_fg, std::string(20, 'E') + std::string(4, 'B') + std::string(11 + 34, 'E') +
                             std::string(80 - 69, '7'));
}

TEST_F(FrameStart, ChooseWidthOncePerRunUntilCleared) {
    run.display.forty_columns = true;  // left from an earlier choice
    run.display.margin = 1;
    run.display.width_chosen = true;
    // No key is typed and no hook is set, so this call passes only if width_chosen makes it return
    // before waiting.
    lisorama::choose_width(run);  // no key needed: returns at once
    EXPECT_TRUE(run.display.forty_columns);
    EXPECT_EQ(run.display.margin, 1);

    run.display.width_chosen = false;  // what Y in the menu does
    platform.type("x");
    lisorama::choose_width(run);
    // A key other than G undoes the earlier choice: the 40-column flag and the margin of 1 are
    // both replaced, not just left as they were.
    EXPECT_FALSE(run.display.forty_columns);
    EXPECT_EQ(run.display.margin, 20);
    EXPECT_EQ(run.display.screen_width, 80);
}

}  // namespace
