// The recitation through the scripted screen: the option screen, the
// line-by-line showing and the three showings by cues.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"
#include "lisorama_test_support.h"

namespace {

using lisorama_test::at_margin;
using lisorama_test::blank;
using lisorama_test::screen_row;

// The title row of the option screen.
const std::string kTitleRow = screen_row(20, "Récitation du document  ■■■■■■");

// The fixture adds nothing of its own; it gives these tests a suite name and a base that the
// parameterised suite below can extend. Keys are queued before play(), and the screen is then read
// as the activity left it when the script ran out.
class RecitationTest : public lisorama_test::LisoramaSessionTest {};

TEST_F(RecitationTest, OptionScreen) {
    platform.type("x");  // ignored
    play(lisorama::run_recitation);
    EXPECT_EQ(row(4), kTitleRow);
    EXPECT_EQ(
        row(8),
        screen_row(
            1, " ║    ligne à ligne ║début/fin de ligne║    premiers mots ║    derniers mots ║"));
    // Each option has one letter in colour 15, its key, the rest being in 11. The key is the
    // initial for "ligne", "début" and "premiers", but "derniers" has its r lit at column 66, two
    // columns after its d, since d already chooses "début/fin de ligne".
    const con::Screen& screen = this->screen();
    EXPECT_EQ(screen.at(8, 7).bg, 0);
    EXPECT_EQ(screen.at(8, 7).ch, 'l');
    EXPECT_EQ(screen.at(8, 7).fg, 15);
    EXPECT_EQ(screen.at(8, 8).fg, 11);
    EXPECT_EQ(screen.at(8, 22).ch, 'd');
    EXPECT_EQ(screen.at(8, 22).fg, 15);
    EXPECT_EQ(screen.at(8, 45).ch, 'p');
    EXPECT_EQ(screen.at(8, 45).fg, 15);
    EXPECT_EQ(screen.at(8, 64).ch, 'd');
    EXPECT_EQ(screen.at(8, 64).fg, 11);
    EXPECT_EQ(screen.at(8, 66).ch, 'r');
    EXPECT_EQ(screen.at(8, 66).fg, 15);
    EXPECT_FALSE(visit_counted());
}

// Enter after the mode letter keeps 80 columns, and Space brings the last page. Escape there must
// redraw the options rather than leave the activity.
TEST_F(RecitationTest, EscapeAtTheEndOfAShowingGoesBackToTheOptions) {
    platform.type("R").enter().space().escape();
    play(lisorama::run_recitation);
    EXPECT_EQ(row(4), kTitleRow);
}

TEST_F(RecitationTest, EscapeOnTheOptionScreenReturns) {
    platform.escape();
    lisorama::run_recitation(run);  // returns without waiting any more
    EXPECT_FALSE(visit_counted());
}

TEST_F(RecitationTest, LastWordsOfTheFable) {
    platform.type("R").enter().space();
    play(lisorama::run_recitation);
    // The first page held lines 1 to 23; Space showed the rest.
    EXPECT_EQ(row(1), at_margin("■■ ■■■■, ■■■■■■ maintenant ! »"));
    // The row is exactly 30 characters long, so the masks, the visible last word and the closing
    // signs are all checked to share one colour.
    EXPECT_EQ(fg(1, 20, 30), std::string(30, '7'));
    EXPECT_EQ(row(2), blank());
    EXPECT_EQ(row(25), at_margin("FIN du FICHIER    ESC = MENU"));
    EXPECT_FALSE(visit_counted());
}

struct CuesCase {
    const char* key;
    // Screen row and expected text; an empty text means a blank row. Only the rows listed are
    // compared.
    std::vector<std::pair<int, std::string>> rows;
};

// RecitationTest already brings the gtest Test base, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class RecitationCuesTest : public RecitationTest, public ::testing::WithParamInterface<CuesCase> {};

TEST_P(RecitationCuesTest, CuesOfEachModeOnTheFirstPage) {
    const CuesCase& c = GetParam();
    platform.type(c.key).enter();
    play(lisorama::run_recitation);
    for (const auto& [r, text] : c.rows)
        EXPECT_EQ(row(r), text.empty() ? blank() : at_margin(text)) << r;
    EXPECT_EQ(row(24), blank());
    EXPECT_EQ(row(25), at_margin("BARRE = SUITE   ESC = MENU"));
}

// A mask keeps the length of each word and leaves apostrophes, hyphens and closing punctuation in
// place: "l'été," becomes "■'■■■,". An opening « is masked with its word (row 14), but a lone dash
// stays and counts as the first word, so "Vous" is hidden in row 23 even in modes D and p. The
// keys are given in both cases.
INSTANTIATE_TEST_SUITE_P(
    Modes, RecitationCuesTest,
    ::testing::Values(CuesCase{"r",
                               {{1, "■■ ■■■■■■ ■■ ■■ fourmi."},
                                {2, ""},
                                {3, "■■ ■■■■■■ ■■■■■ chanté"},
                                {13, "■■■■■'■ ■■ ■■■■■■ nouvelle."},
                                {14, "■ ■■ ■■■■ ■■■■■■■, ■■■ dit-elle,"},
                                {19, "■ ■■■ ■■■■■■■-■■■■ ■■ ■■■■■ chaud ?"},
                                {23, "- ■■■■ ■■■■■■■■ ? ■'■■ ■■■■ ■■■■ aise :"}}},
                      CuesCase{"D",
                               {{1, "La ■■■■■■ ■■ ■■ fourmi."},
                                {4, "Tout l'été,"},
                                {16, "Intérêt ■■ principal. »"},
                                {23, "- ■■■■ ■■■■■■■■ ? ■'■■ ■■■■ ■■■■ aise :"}}},
                      CuesCase{"p",
                               {{1, "La ■■■■■■ ■■ ■■ ■■■■■■."},
                                {4, "Tout ■'■■■,"},
                                {20, "Dit-elle ■ ■■■■■ ■■■■■■■■■■■."},
                                {23, "- ■■■■ ■■■■■■■■ ? ■'■■ ■■■■ ■■■■ ■■■■ :"}}}));

TEST_F(RecitationTest, QuotesIndentsAndBlankLines) {
    use_document({"Il dit \"oui\" puis \"non\"", "   Il dit \"oui\" puis \"non\"", "    ",
                  "Chapitre 3.", "Seul"});
    // In this mode both end words stay visible. Straight quotes come out as guillemets when shown
    // and as part of the mask when hidden: "oui" with its quotes gives five blocks. An indent is
    // not a word, so "Il" is still the first one.
    platform.type("d").enter();
    play(lisorama::run_recitation);
    EXPECT_EQ(row(1), at_margin("Il ■■■ ■■■■■ ■■■■ «non»"));
    EXPECT_EQ(row(2), at_margin("   Il ■■■ ■■■■■ ■■■■ «non»"));
    EXPECT_EQ(row(3), blank());
    EXPECT_EQ(row(4), at_margin("Chapitre 3."));
    EXPECT_EQ(row(5), at_margin("Seul"));
    EXPECT_EQ(row(25), at_margin("FIN du FICHIER    ESC = MENU"));
}

TEST_F(RecitationTest, FirstWordsHideALineOfOneWord) {
    use_document({"Chapitre 3.", "Seul"});
    platform.type("p").enter();
    play(lisorama::run_recitation);
    EXPECT_EQ(row(1), at_margin("Chapitre ■."));
    // The last word is hidden even when it is also the first, unlike in mode d, where "Seul" stays
    // visible.
    EXPECT_EQ(row(2), at_margin("■■■■"));
}

TEST_F(RecitationTest, LineByLineThenBackToTheOptions) {
    platform.type("l").enter();
    // The hook runs when the activity waits with no key left: true means it has queued one, false
    // ends the script. It must be set before play().
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        // Check the first two lines, then leave the showing.
        if (row(12) == at_margin("La cigale et la fourmi.")) {
            EXPECT_EQ(fg(12, 20, 2), "BB");
            EXPECT_EQ(row(24), blank());
            EXPECT_EQ(row(25), at_margin("BARRE = SUITE   ESC = MENU"));
            p.space();
            return true;
        }
        if (row(12) == at_margin("La cigale ayant chanté")) {
            p.escape();
            return true;
        }
        // Reached on the option screen after Escape. A wait with anything else in row 12 would
        // also stop here, and the title check below would then fail.
        return false;
    });
    play(lisorama::run_recitation);
    EXPECT_EQ(row(4), kTitleRow);
}

TEST_F(RecitationTest, FortyColumns) {
    // Here g takes the place of Enter and chooses 40 columns, where text starts at column 1
    // instead of the 80-column margin.
    platform.type("r").type("g");
    play(lisorama::run_recitation);
    EXPECT_EQ(console.screen().width, 40);
    EXPECT_EQ(row(1), screen_row(1, "■■ ■■■■■■ ■■ ■■ fourmi.", 40));
    EXPECT_EQ(row(25), screen_row(1, "BARRE = SUITE   ESC = MENU", 40));
}

}  // namespace
