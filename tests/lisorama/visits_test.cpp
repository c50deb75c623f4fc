// The menu marks an item visited (its label in light magenta) once the reader
// has gone far enough in its activity, also when leaving right after that
// point; an activity left before it leaves the label in light cyan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lisorama/frame/frame.h"
#include "lisorama_test_support.h"

namespace {

using lisorama_test::Ended;

struct VisitCase {
    const char* name;
    std::vector<std::string> keys;  // from the first menu back to the menu
    int row;                        // the item's label on the menu
    int column;
    int length;
    bool visited;
};

void PrintTo(const VisitCase& c, std::ostream* os) {
    *os << c.name;
}

class Visits : public lisorama_test::LisoramaSessionTest,
               public ::testing::WithParamInterface<VisitCase> {};

TEST_P(Visits, TheMenuMarksTheItemFromHowFarTheReaderWent) {
    const VisitCase& c = GetParam();
    for (const std::string& key : c.keys) platform.bytes(key);
    EXPECT_EQ(play(lisorama::main_menu), Ended::WaitingForKey) << "the menu returned";
    // Back on the menu, nothing selected.
    ASSERT_EQ(lisorama_test::cells(row(1), 1, 17), "     « LISORAMA »");
    // The label's last letter (its hotkey letter stands over another one).
    EXPECT_EQ(fg(c.row, c.column + c.length - 1, 1), c.visited ? "D" : "B") << row(c.row);
}

const std::string kEnter = "\r";
const std::string kEscape = "\x1b";
const std::string kSpace = " ";

INSTANTIATE_TEST_SUITE_P(
    Items, Visits,
    ::testing::Values(
        // Masks: Escape on the option screen is no visit; a pass left at its
        // first footer is one.
        VisitCase{"masks_options_only", {"m", kEnter, kEscape}, 5, 26, 7, false},
        VisitCase{"masks_left_at_the_first_footer",
                  {"m", kEnter, "l", kEnter, kEscape, kEscape},
                  5,
                  26,
                  7,
                  true},
        // Cloze: the first hidden word left empty with Escape brings the
        // footer, whose Escape ends the pass.
        VisitCase{"cloze_options_only", {"u", kEnter, kEscape}, 5, 45, 8, false},
        VisitCase{"cloze_left_at_the_first_footer",
                  {"u", kEnter, "a", "x", kEnter, kEscape, kEscape, kEscape},
                  5,
                  45,
                  8,
                  true},
        // Compressions: a pass left at its first footer.
        VisitCase{"compressions_left_at_the_first_footer",
                  {"i", kEnter, "v", kEnter, kEscape, kEscape},
                  13,
                  24,
                  12,
                  true},
        // Recitation: a showing to its end.
        VisitCase{"recitation_options_only", {"r", kEnter, kEscape}, 17, 7, 8, false},
        VisitCase{"recitation_shown_to_its_end",
                  {"r", kEnter, "R", kEnter, kSpace, kEscape, kEscape},
                  17,
                  7,
                  8,
                  true},
        // Colouring: a pass abandoned at the first colour key is no visit.
        VisitCase{"colouring_abandoned_at_a_colour_key",
                  {"n", kEnter, "l", kEnter, kEscape, kEscape},
                  13,
                  64,
                  10,
                  false},
        // Zigzag: the walk ended early with Escape, then its footer left.
        VisitCase{"zigzag_ended_early", {"z", kEnter, kEnter, kEscape, kEscape}, 9, 45, 9, true},
        // Shuffled words: the first line's answer left with Escape, then
        // its footer.
        VisitCase{"shuffled_words_left_at_the_first_footer",
                  {"e", kEnter, kEnter, kEscape, kEscape},
                  13,
                  45,
                  11,
                  true},
        // Description: its footer reached and left.
        VisitCase{"description_left_at_its_footer", {"d", kEnter, kEscape}, 9, 7, 11, true},
        // Notable words: the first screen seen whole, left at the offer of
        // the second.
        VisitCase{"notable_words_left_at_the_first_screen",
                  {"d", kEnter, kEscape, "q", kEnter, kEscape},
                  9,
                  25,
                  12,
                  true}),
    [](const ::testing::TestParamInfo<VisitCase>& param_info) {
        return std::string(param_info.param.name);
    });

}  // namespace
