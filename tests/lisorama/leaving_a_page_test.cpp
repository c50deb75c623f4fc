// Ways out in the middle of a page: Escape on an empty entry (masked lotto,
// cloze, masks, shuffled words) and any Escape in the zigzag bring the page's
// footer at once, whose own Escape leaves; Escape on typed text only clears
// it. And a skimming view after an earlier one shows its own footer.
#include <string>

#include "lisorama/activities.h"
#include "tests/lisorama/lisorama_test_support.h"

namespace {

using lisorama_test::at_margin;
using lisorama_test::blank;
using lisorama_test::LisoramaSessionTest;

const std::string kPageFooter = at_margin("BARRE = SUITE  I  F  ESC = MENU");

class LeavingAPage : public LisoramaSessionTest {};

TEST_F(LeavingAPage, LottoEscapeOnAnEmptyEntryBringsTheFooter) {
    // Width notice; "La" of line 3: typed, cleared by Escape, then Escape on the
    // empty entry; the footer's Escape leaves.
    platform.enter().type("Lx").escape().escape();
    std::string footer_row, masked_row;
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        if (!footer_row.empty()) return false;
        footer_row = p.shown().text(25);
        masked_row = p.shown().text(3);
        p.escape();
        return true;
    });
    EXPECT_EQ(play(lisorama::run_lotto), lisorama_test::Ended::Returned);
    EXPECT_EQ(footer_row, kPageFooter);
    EXPECT_EQ(masked_row, at_margin("■■ "));  // the plots left, nothing shown after them
    EXPECT_TRUE(run.page.back_to_menu);
}

TEST_F(LeavingAPage, LottoSpaceAtThatFooterGoesOnWithTheText) {
    platform.enter().escape().space();  // "La" left empty; Space at the footer
    platform.set_idle_hook([&](con::HeadlessPlatform&) { return false; });
    EXPECT_EQ(play(lisorama::run_lotto), lisorama_test::Ended::WaitingForKey);
    // The next page starts with the rest of line 3; "cigale" is the next masked word.
    EXPECT_EQ(lisorama_test::cells(row(1), 20, 7), "■■■■■■ ");
}

TEST_F(LeavingAPage, ClozeEscapeOnAnEmptyEntryBringsTheFooter) {
    platform.type("a").type("x").enter();  // automatic mode, summary line, width notice
    platform.escape();                     // first hidden word: empty, Escape
    std::string footer_row;
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        if (!footer_row.empty()) return false;
        footer_row = p.shown().text(25);
        p.escape();  // the footer's Escape: back to the option screen
        return true;
    });
    play(lisorama::run_cloze);
    EXPECT_EQ(footer_row, kPageFooter);
    EXPECT_TRUE(run.menu.items[3].visited);
}

TEST_F(LeavingAPage, MasksEscapeOnAnEmptyEntryBringsTheFooter) {
    platform.type("p").enter();            // punctuation, width notice
    platform.type(",").escape().escape();  // typed then cleared; then Escape on the empty entry
    std::string footer_row;
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        if (!footer_row.empty()) return false;
        footer_row = p.shown().text(25);
        p.escape();
        return true;
    });
    play(lisorama::run_masks);
    EXPECT_EQ(footer_row, kPageFooter);
}

TEST_F(LeavingAPage, ShuffledWordsEscapeOnAnEmptyAnswerBringsTheFooter) {
    platform.enter();   // the width notice
    platform.escape();  // the title's answer: Escape on the empty entry
    std::string footer_row;
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        if (!footer_row.empty()) return false;
        footer_row = p.shown().text(25);
        p.escape();
        return true;
    });
    EXPECT_EQ(play(lisorama::run_shuffled_words), lisorama_test::Ended::Returned);
    EXPECT_EQ(footer_row, kPageFooter);
    EXPECT_TRUE(run.menu.items[11].visited);
}

TEST_F(LeavingAPage, SkimmingANegativeStepAfterAnEarlierViewShowsItsFooter) {
    // One line in 5, ended at its end footer by Space; then one line in -3.
    platform.type("l").enter().enter().space();
    platform.type("l").type("-3").enter();
    EXPECT_EQ(play(lisorama::run_skimming), lisorama_test::Ended::WaitingForKey);
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(row(r), blank()) << r;
    EXPECT_EQ(row(25), at_margin("FIN du FICHIER   I  F  ESC = MENU"));
}

}  // namespace
