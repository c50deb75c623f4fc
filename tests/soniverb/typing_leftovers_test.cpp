// Letters typed beyond the model word never stay on the word row once the
// word is done: the next word starts on a clean row, whichever way the word
// was finished (Enter, a right or a wrong validation).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "soniverb_fixture.h"

namespace {

using con::HeadlessPlatform;
using soniverb_test::cells;
using soniverb_test::Ended;
using soniverb_test::SoniverbSession;

struct LeftoverCase {
    const char* name;
    std::function<void(HeadlessPlatform&)> keys;  // typed on the word "clair"
    const char* colours;                          // foreground of "clair"
    double failures;
};

void PrintTo(const LeftoverCase& c, std::ostream* os) {
    *os << c.name;
}

std::string case_name(const ::testing::TestParamInfo<LeftoverCase>& param) {
    return param.param.name;
}

class TypingLeftovers : public ::testing::TestWithParam<LeftoverCase> {};

TEST_P(TypingLeftovers, TheNextWordStartsOnAClearRow) {
    SoniverbSession r;
    r.platform.type("2").space().type("Au ");
    GetParam().keys(r.platform);
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    // "clair" done, its space written, the marker under the "d" of "de".
    EXPECT_EQ(cells(r.row(9), 1, 20), "Au clair            ");
    EXPECT_EQ(r.fg(9, 4, 5), GetParam().colours);
    EXPECT_EQ(cells(r.row(10), 1, 20), "         ↑          ");
    EXPECT_EQ(r.console.cursor_column(), 10);
    EXPECT_EQ(r.run.session.words_done, 2);
    EXPECT_EQ(r.run.session.failures, GetParam().failures);
}

INSTANTIATE_TEST_SUITE_P(
    Soniverb, TypingLeftovers,
    ::testing::Values(
        // A wrong try keeps "cl", the retry runs past the end, then Enter.
        LeftoverCase{"EnterAfterARetryPastTheEnd",
                     [](HeadlessPlatform& p) { p.type("clxxx ").type("airxyz").enter(); }, "EEEEE",
                     1.0},
        // Left then Backspace leave a gap before the last extra letter; the
        // word up to the cursor is right.
        LeftoverCase{
            "RightWordWithALetterLeftBeyondAGap",
            [](HeadlessPlatform& p) { p.type("clairxyz").left().backspace().backspace().space(); },
            "AAAAA", 0.0},
        // The same gap, validated with one extra letter: the program writes
        // the word.
        LeftoverCase{"ExtraLettersWithALetterLeftBeyondAGap",
                     [](HeadlessPlatform& p) { p.type("clairxyz").left().backspace().space(); },
                     "EEEEE", 0.5},
        // A wrong try on a word typed far too long blanks all of it.
        LeftoverCase{
            "WrongTryOnALongWordThenEnter",
            [](HeadlessPlatform& p) { p.type("xlairxyz").left().backspace().space().enter(); },
            "EEEEE", 1.0}),
    case_name);

}  // namespace
