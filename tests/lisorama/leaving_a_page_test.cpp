// Ways out in the middle of a page: Escape on an empty entry (masked lotto,
// cloze, masks, shuffled words) and any Escape in the zigzag bring the page's
// footer at once, whose own Escape leaves; Escape on typed text only clears
// it. And a skimming view after an earlier one shows its own footer.
#include <array>
#include <cstddef>
#include <string>

#include "lisorama/activities.h"
#include "tests/lisorama/lisorama_test_support.h"

namespace {

using lisorama_test::at_margin;
using lisorama_test::blank;
using lisorama_test::LisoramaSessionTest;

const std::string kPageFooter = at_margin("BARRE = SUITE  I  F  ESC = MENU");

class LeavingAPage : public LisoramaSessionTest {
  protected:
    // At the first wait once the scripted keys are used up, keeps the rows
    // shown (rows 1 to 25; the footer, when it came, on row 25) and answers
    // Escape; the next wait ends the play.
    void escape_at_the_first_wait() {
        platform.set_idle_hook([this](con::HeadlessPlatform& p) {
            if (!at_first_wait[25].empty()) return false;
            for (int r = 1; r <= 25; ++r)
                at_first_wait[static_cast<std::size_t>(r)] = p.shown().text(r);
            p.escape();
            return true;
        });
    }

    std::array<std::string, 26> at_first_wait{};
};

TEST_F(LeavingAPage, LottoEscapeOnAnEmptyEntryBringsTheFooter) {
    // Width notice; "La" of line 3: typed, cleared by Escape, then Escape on the
    // empty entry; the footer's Escape leaves.
    platform.enter().type("Lx").escape().escape();
    escape_at_the_first_wait();
    EXPECT_EQ(play(lisorama::run_lotto), lisorama_test::Ended::Returned);
    EXPECT_EQ(at_first_wait[25], kPageFooter);
    EXPECT_EQ(at_first_wait[3], at_margin("■■ "));  // the plots left, nothing shown after them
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
    escape_at_the_first_wait();            // the footer's Escape: back to the option screen
    play(lisorama::run_cloze);
    EXPECT_EQ(at_first_wait[25], kPageFooter);
}

TEST_F(LeavingAPage, MasksEscapeOnAnEmptyEntryBringsTheFooter) {
    platform.type("p").enter();            // punctuation, width notice
    platform.type(",").escape().escape();  // typed then cleared; then Escape on the empty entry
    escape_at_the_first_wait();
    play(lisorama::run_masks);
    EXPECT_EQ(at_first_wait[25], kPageFooter);
}

TEST_F(LeavingAPage, ShuffledWordsEscapeOnAnEmptyAnswerBringsTheFooter) {
    platform.enter();   // the width notice
    platform.escape();  // the title's answer: Escape on the empty entry
    escape_at_the_first_wait();
    EXPECT_EQ(play(lisorama::run_shuffled_words), lisorama_test::Ended::Returned);
    EXPECT_EQ(at_first_wait[25], kPageFooter);
    EXPECT_TRUE(visit_counted());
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
