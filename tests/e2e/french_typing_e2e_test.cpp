// Typing as today's French keyboards type, in a real terminal: the
// typographic apostrophe (’) and the no-break spaces that such keyboards and
// pasted texts give count as the apostrophe and the space.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/soniverb_e2e_steps.h"
#include "tests/support/test_files.h"
#include "tests/support/vterm_session.h"

namespace {

using testsupport::rtrim;

TEST(FrenchTyping, SoniverbTakesTheTypographicApostropheAndNoBreakSpaces) {
    const testsupport::TempDir dir("french_typing");
    testsupport::VtermSession s(soniverb_e2e::silent_options(dir));
    ASSERT_TRUE(s.wait_for_text("2.  Démonstration")) << s.dump();
    ASSERT_NO_FATAL_FAILURE(soniverb_e2e::start_the_song(s));
    // The song's first lines, a no-break space (U+00A0) and a narrow one
    // (U+202F) between some words, and "n’ai" with the apostrophe of the
    // French keyboards.
    s.type("Au clair de\u00a0la lune, Mon ami\u202fPierrot, Prête-moi ta plume, ");
    s.type("Pour écrire un mot. Ma chandelle est morte, Je n’ai plus de\u00a0feu.");
    ASSERT_TRUE(s.wait_for_row(14, "Je n'ai plus  de feu.")) << s.dump();
    s.settle();
    EXPECT_EQ(rtrim(s.row(9)), "Au clair de la lune,");
    EXPECT_EQ(rtrim(s.row(10)), "Mon ami Pierrot,");
    // Every word identified at the first try.
    EXPECT_EQ(s.row(23).substr(34, 5), "100 %") << s.dump();
    s.escape();
    ASSERT_TRUE(s.wait_for_text("POUR FIN")) << s.dump();
}

}  // namespace
