// The word-length filter through the scripted screen: the help, the mode and
// length prompts, the masked passes, the page-full prompt and the widening
// passes up to their ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/analysis/filter_state.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"
#include "lisorama_test_support.h"

namespace {

using lisorama_test::at_margin;
using lisorama_test::blank;
using lisorama_test::screen_row;

// Sends scripted keys through the word-length filter and compares the rows it leaves on the
// screen. The keys follow the order of the prompts: the help offer (c shows it, Enter skips it),
// the mode a or b, the length, then Enter, or g for forty columns. Tests of one moment use play,
// which stops where the keys run out. Tests of how the activity ends call run_filter directly and
// keep its result in activity_end before asking visit_counted, so their keys or hook must carry it
// to its end.
class FilterTest : public lisorama_test::LisoramaSessionTest {};

TEST_F(FilterTest, HelpTextThenModeChoice) {
    platform.type("c");
    play(lisorama::run_filter);
    // One help item a row from row 5, an item "=" giving an empty row.
    EXPECT_EQ(row(5), screen_row(8, "        Affichage et filtrage des mots d'après leur lon-"));
    EXPECT_EQ(row(8), screen_row(8, "pectés. Les codes de transcription n'apparaissent pas."));
    EXPECT_EQ(row(9), blank());
    EXPECT_EQ(row(10), screen_row(8, "     Il est possible  de relire  plusieurs fois  le même"));
    EXPECT_EQ(row(13), screen_row(8, "«MOTS DE PLUS» et « 9 » , seuls les mots de 9 lettres et"));
    EXPECT_EQ(row(15), screen_row(8, "mots de 8 lettres viendront s'ajouter aux précédents etc."));
    EXPECT_EQ(row(16), blank());
    EXPECT_EQ(row(17), screen_row(8, "     ■  Observation de la différence mot court/mot long"));
    EXPECT_EQ(row(21), screen_row(8, "     ■  Repérage et explication du vocabulaire difficile"));
    EXPECT_EQ(row(22), blank());
    // The item starts with spaces, so these five cells are blank. They carry a colour all the
    // same, and B is the hex digit for 11.
    EXPECT_EQ(fg(5, 8, 5), "BBBBB");
}

TEST_F(FilterTest, ModeChoiceWithoutTheHelp) {
    platform.enter();
    play(lisorama::run_filter);
    EXPECT_EQ(row(24),
              screen_row(1, "Taper A pour voir les mots de 2 3 4 5 6 7 8 9  lettres et moins."));
    // One digit a cell: "Taper " is 6, the letter A 1, the words up to the figures 23, the figures
    // with their spaces 15 and the end 19, which makes 64. Only the keys the reader may type are
    // in B.
    EXPECT_EQ(fg(24, 1, 64), std::string(6, 'E') + "B" + std::string(23, 'E') +
                                 std::string(15, 'B') + std::string(19, 'E'));
    EXPECT_EQ(row(25),
              screen_row(1, "Taper B pour voir les mots de  1 2 3 4 5 6 7 8 9 lettres et plus."));
    EXPECT_EQ(fg(25, 1, 65), std::string(6, 'E') + "B" + std::string(23, 'E') +
                                 std::string(18, 'B') + std::string(17, 'E'));
}

// z is no choice here and is passed over, so Escape still answers the same prompt.
TEST_F(FilterTest, EscapeAtTheModeChoiceReturnsWithoutVisit) {
    platform.enter().type("z").escape();
    activity_end = lisorama::run_filter(run);
    EXPECT_FALSE(visit_counted());
}

// This mode starts at 2, so a 1 leaves the place of the number empty and the prompt waiting. Row
// 25, which held the other mode, is already cleared.
TEST_F(FilterTest, UpToTwoRefusesShorterLengths) {
    platform.enter().type("a").type("1");
    play(lisorama::run_filter);
    EXPECT_EQ(row(24),
              screen_row(1, "Taper le nombre :     mots de 2 3 4 5 6 7 8 9  lettres et moins."));
    EXPECT_EQ(row(25), blank());
}

// A capital letter chooses the mode too; 1 and x are ignored, and 2 is the first key taken as a
// length.
TEST_F(FilterTest, UpToTwoAfterRefusedKeys) {
    platform.enter().type("A").type("1").type("x").type("2").enter();
    play(lisorama::run_filter);
    EXPECT_EQ(lisorama::filter_state(run).filter_length, 2);
    EXPECT_EQ(row(1), at_margin("La ■■■■■■ et la ■■■■■■."));
    EXPECT_EQ(fg(1, 20, 5), "77777");
    // The apostrophe divides words: in "l'■■■," the l counts as one letter and is shown, while the
    // three letters after it are masked. A mask has as many plots as the word has letters, and the
    // comma stays.
    EXPECT_EQ(row(4), at_margin("■■■■ l'■■■,"));
    EXPECT_EQ(row(22), at_margin("Je ■■■■■■■■, ne ■■■■ ■■■■■■■■."));
    EXPECT_EQ(row(23), blank());
    EXPECT_EQ(row(24), at_margin("R pour retour au début ou autre touche"));
    EXPECT_EQ(fg(24, 20, 38), std::string(38, 'E'));
}

TEST_F(FilterTest, AtLeastNineThenRBackToTheStart) {
    // The r answers the page-full prompt and cuts the first pass short. The queue is then empty,
    // so the hook first runs at the offer of the next pass.
    platform.enter().type("b").type("9").enter().type("r");
    std::vector<std::string> first_pass, second_pass;
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        // Chosen before anything is added: the first call finds first_pass empty and fills it, the
        // second fills second_pass. A third call would mean that Escape did not end the activity,
        // and it stops the script.
        std::vector<std::string>& rows = first_pass.empty() ? first_pass : second_pass;
        if (!second_pass.empty()) return false;
        for (int r = 1; r <= 25; ++r) rows.push_back(row(r));
        // A new pass, its page-full prompt passed with Space, then Escape
        // at the end of it.
        if (&rows == &first_pass) {
            // The first Space accepts the offer, the second passes the page-full prompt, so the
            // next wait comes at the end of the second pass.
            p.space().space();
        } else {
            p.escape();
        }
        return true;
    });
    activity_end = lisorama::run_filter(run);
    ASSERT_EQ(first_pass.size(), 25u);
    ASSERT_EQ(second_pass.size(), 25u);
    // The pass was cut short: the next pass is offered at 8 and more.
    EXPECT_EQ(first_pass[23], at_margin("ESCape = FIN   autre touche pour voir"));
    EXPECT_EQ(first_pass[24], at_margin("les mots de 8 caractère(s) et plus"));
    EXPECT_EQ(first_pass[4], at_margin("■■ ■■■■■■ ■■■■ dépourvue"));
    EXPECT_EQ(first_pass[7], at_margin("■■ ■■■■■■ ■■ ■■ vermisseau."));
    // A guillemet standing alone is masked like a word of one letter, and the hyphen divides a
    // word as the apostrophe does. The index is the row less one.
    EXPECT_EQ(first_pass[13], at_margin("■ ■■ ■■■■ ■■■■■■■, ■■■ ■■■-■■■■,"));
    EXPECT_EQ(first_pass[15], at_margin("■■■■■■■ ■■ principal. ■"));
    EXPECT_EQ(first_pass[19], at_margin("■■■-■■■■ ■ ■■■■■ emprunteuse."));
    EXPECT_EQ(first_pass[22], blank());

    // The second pass, words of 8 and more, on its second page.
    EXPECT_EQ(second_pass[0], at_margin("- ■■■■ chantiez ? ■'■■ ■■■■ ■■■■ ■■■■ :"));
    EXPECT_EQ(second_pass[1], at_margin("■■ ■■■■, ■■■■■■ maintenant ! ■"));
    EXPECT_EQ(second_pass[2], blank());
    EXPECT_EQ(second_pass[23], at_margin("ESCape = FIN   autre touche pour voir"));
    EXPECT_EQ(second_pass[24], at_margin("les mots de 7 caractère(s) et plus"));
    EXPECT_TRUE(visit_counted());
}

// From 1 letter up nothing is masked and the length cannot go lower, so no further pass is
// offered. The Space turns the page, which leaves the fable's last two lines on rows 1 and 2.
TEST_F(FilterTest, AtLeastOneShowsEverythingAndEnds) {
    platform.enter().type("b").type("1").enter().space().type("x");
    activity_end = lisorama::run_filter(run);  // the key after the last pass ends it
    EXPECT_TRUE(visit_counted());
    EXPECT_EQ(row(1), at_margin("- Vous chantiez ? J'en suis fort aise :"));
    EXPECT_EQ(row(2), at_margin("Eh bien, dansez maintenant ! »"));
    EXPECT_EQ(row(24), blank());
}

TEST_F(FilterTest, UpToPassesGoOnToLengthTwentyFive) {
    platform.enter().type("a").type("9").enter();
    std::vector<std::string> offers;
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        // Two prompts can be waiting here and row 24 tells them apart. An offer is noted and
        // accepted; at the page-full prompt r cuts the pass short, which leads straight to the
        // next offer.
        if (row(24).find("ESCape = FIN") != std::string::npos) {
            offers.push_back(row(25));
            p.space();
        } else {
            p.type("r");
        }
        // A limit well above the 16 offers expected, so that passes which did not stop would end
        // the script instead of running on.
        return offers.size() < 40;
    });
    activity_end = lisorama::run_filter(run);
    // The first pass is at 9, so the offers run from 10 to 25: 25 - 10 + 1 = 16.
    ASSERT_EQ(offers.size(), 16u);
    EXPECT_EQ(offers.front(), at_margin("les mots de 10 caractère(s) et moins"));
    EXPECT_EQ(offers.back(), at_margin("les mots de 25 caractère(s) et moins"));
    EXPECT_TRUE(visit_counted());
}

// g takes the place of Enter after the length and changes the width. The fable's longest line has
// 39 characters, so in 40 columns the text starts in column 1.
TEST_F(FilterTest, FortyColumnsAfterTheWidthOffer) {
    platform.enter().type("b").type("5").type("g");
    play(lisorama::run_filter);
    EXPECT_EQ(console.screen().width, 40);
    EXPECT_EQ(row(1), screen_row(1, "■■ cigale ■■ ■■ fourmi.", 40));
    EXPECT_EQ(row(24), screen_row(1, "R pour retour au début ou autre touche", 40));
}

}  // namespace
