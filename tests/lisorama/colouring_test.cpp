// Colouring: the lines and words displays with the colour keys, the legend,
// the page change on the fable, and the ways back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "lisorama/activities.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"
#include "lisorama_test_support.h"

namespace {

using lisorama_test::blank;
using lisorama_test::cells;
using lisorama_test::Ended;
using lisorama_test::fable;
using lisorama_test::LisoramaSession;
using lisorama_test::screen_row;

class ColouringTest : public lisorama_test::LisoramaSessionTest {
  protected:
    void play() { outcome = LisoramaSession::play(lisorama::run_colouring); }
    std::string blink(int r, int column, int n) const {
        return console.screen().blink_codes(r).substr(static_cast<std::size_t>(column - 1),
                                                      static_cast<std::size_t>(n));
    }
    // Answers Enter to every colour key; at the first footer of a page
    // change keeps the screen rows and turns the page; ends the script at
    // the end footer.
    void answer_enter_throughout() {
        platform.set_idle_hook([this](con::HeadlessPlatform& p) {
            const std::string footer = row(25);
            if (!end_page.empty()) return false;
            if (footer.find("FIN du FICHIER") != std::string::npos) {
                for (int r = 1; r <= 25; ++r) {
                    end_page.push_back(row(r));
                    end_colours.push_back(fg(r) + bg(r));
                }
                p.space().escape();  // leave the end footer, then the option screen
                return true;
            }
            if (footer.find("BARRE = SUITE") != std::string::npos && first_page.empty()) {
                for (int r = 1; r <= 25; ++r) first_page.push_back(row(r));
                p.space();
                return true;
            }
            p.enter();
            return true;
        });
    }

    Ended outcome = Ended::WaitingForKey;
    std::vector<std::string> first_page;
    std::vector<std::string> end_page;
    std::vector<std::string> end_colours;  // foreground then background codes
};

const std::string kLegend = " S  D  F  G  H  J  K  L      VALID = NORMAL";

// L gives blinking magenta, K black on light grey; only the line's own
// characters take the colours, the margin stays 7 on 0. The headings, the
// line one column right of the margin, an empty line without a key, and the
// legend in the colours of its keys.
TEST_F(ColouringTest, LinesTakeTheColoursOfTheirKeys) {
    platform.type("l").enter();  // lines, then Enter at the width notice
    platform.type("l").type("k");
    play();
    EXPECT_EQ(row(1), screen_row(21, "Le texte apparaît  ligne par ligne,"));
    EXPECT_EQ(row(2), screen_row(21, "dans la couleur de la lettre tapée."));
    EXPECT_EQ(fg(1, 21, 5), "EEEEE");
    EXPECT_EQ(row(3), blank());
    EXPECT_EQ(row(4), screen_row(21, "La cigale et la fourmi."));
    EXPECT_EQ(fg(4, 1, 43), std::string(20, '7') + std::string(23, '5'));
    EXPECT_EQ(blink(4, 1, 44), std::string(20, '0') + std::string(23, '1') + "0");
    EXPECT_EQ(bg(4, 1, 44), std::string(44, '0'));
    EXPECT_EQ(row(5), blank());  // the empty line, no key asked
    EXPECT_EQ(row(6), screen_row(21, "La cigale ayant chanté"));
    EXPECT_EQ(fg(6, 20, 23), "7" + std::string(22, '0'));
    EXPECT_EQ(bg(6, 20, 24), "0" + std::string(22, '7') + "0");
    // The next line waits for its key in light grey.
    EXPECT_EQ(row(7), screen_row(21, "Tout l'été,"));
    EXPECT_EQ(fg(7, 21, 11), std::string(11, '7'));
    // The legend.
    EXPECT_EQ(row(25), screen_row(20, kLegend));
    EXPECT_EQ(fg(25, 20, 43), "777EEEAAA111BBBFFF000555" + std::string(19, '7'));
    EXPECT_EQ(bg(25, 20, 43), "000111666777222555777000" + std::string(19, '0'));
    EXPECT_EQ(blink(25, 20, 43), std::string(21, '0') + "111" + std::string(19, '0'));
}

// Enter after every line leaves the fable in light grey; the line that
// reaches row 24 opens the second page, under the headings again. Space at
// the end footer leads back to the option screen with the item marked.
TEST_F(ColouringTest, LinesOfTheFableOnTwoPages) {
    platform.type("l").enter();
    answer_enter_throughout();
    play();
    ASSERT_EQ(first_page.size(), 25u);
    EXPECT_EQ(first_page[22], screen_row(21, "Dit-elle à cette emprunteuse."));  // line 20, row 23
    EXPECT_EQ(first_page[23], blank());
    EXPECT_EQ(first_page[24], screen_row(20, "BARRE = SUITE   ESC = MENU"));
    ASSERT_EQ(end_page.size(), 25u);
    EXPECT_EQ(end_page[0], screen_row(21, "Le texte apparaît  ligne par ligne,"));
    EXPECT_EQ(end_page[3], screen_row(21, "- Nuit et jour à tout venant"));
    EXPECT_EQ(end_page[6], screen_row(21, "Eh bien, dansez maintenant ! »"));
    EXPECT_EQ(end_page[7], blank());
    // The written cells (margin and line) in 7 on 0.
    const int lengths[] = {28, 30, 39, 30};  // lines 21 to 24
    for (int r = 4; r <= 7; ++r) {
        const std::string& codes = end_colours[static_cast<std::size_t>(r - 1)];
        const auto n = static_cast<std::size_t>(20 + lengths[r - 4]);
        EXPECT_EQ(codes.substr(0, n), std::string(n, '7')) << r;
        EXPECT_EQ(codes.substr(80), std::string(80, '0')) << r;
    }
    EXPECT_EQ(end_page[24], screen_row(20, "FIN du FICHIER    ESC = MENU"));
    EXPECT_EQ(outcome, Ended::Returned);
    EXPECT_TRUE(visit_counted());
    EXPECT_FALSE(run.frame.narrow_frame);
}

// Words mode: each word in its key's colours, the separators between them
// (space, apostrophe, comma, full stop) in 7 on 0; lines start on the
// margin column.
TEST_F(ColouringTest, WordsTakeColoursAndSeparatorsStayNormal) {
    platform.type("m").enter();
    platform.type("ddddd");  // La cigale et la fourmi
    platform.type("hhhh");   // La cigale ayant chanté
    platform.type("jjj");    // Tout l été
    play();
    EXPECT_EQ(row(1), screen_row(21, "Le texte apparaît mot par mot"));
    EXPECT_EQ(row(2), screen_row(21, "dans la couleur choisie."));
    EXPECT_EQ(row(5), screen_row(20, "La cigale et la fourmi."));
    EXPECT_EQ(bg(5, 20, 23), "11011111101101101111110");
    EXPECT_EQ(fg(5, 20, 23), "EE7EEEEEE7EE7EE7EEEEEE7");
    EXPECT_EQ(row(6), blank());
    EXPECT_EQ(bg(7, 20, 22), "2202222220222220222222");
    EXPECT_EQ(row(8), screen_row(20, "Tout l'été,"));
    EXPECT_EQ(bg(8, 20, 11), "55550505550");
    EXPECT_EQ(fg(8, 20, 11), "FFFF7F7FFF7");
    // The next word waits in light grey.
    EXPECT_EQ(row(9), screen_row(20, "Se"));
    EXPECT_EQ(row(25), screen_row(20, kLegend));
}

// Words of the fable with Enter throughout: line 20 reaches row 24 and
// opens the second page at row 5.
TEST_F(ColouringTest, WordsOfTheFableOnTwoPages) {
    platform.type("m").enter();
    answer_enter_throughout();
    play();
    ASSERT_EQ(first_page.size(), 25u);
    EXPECT_EQ(first_page[22], screen_row(20, "« Que faisiez-vous au temps chaud ?"));
    EXPECT_EQ(first_page[23], blank());
    EXPECT_EQ(first_page[24], screen_row(20, "BARRE = SUITE   ESC = MENU"));
    ASSERT_EQ(end_page.size(), 25u);
    EXPECT_EQ(end_page[0], screen_row(21, "Le texte apparaît mot par mot"));
    EXPECT_EQ(end_page[4], screen_row(20, "Dit-elle à cette emprunteuse."));
    EXPECT_EQ(end_page[8], screen_row(20, "Eh bien, dansez maintenant ! »"));
    EXPECT_EQ(end_page[24], screen_row(20, "FIN du FICHIER    ESC = MENU"));
    EXPECT_TRUE(visit_counted());
}

// Escape at a colour key leaves the display at once for the option screen,
// without marking the item; Escape there returns.
TEST_F(ColouringTest, EscapeAtAColourKey) {
    platform.type("l").enter().escape();
    play();
    EXPECT_NE(row(4).find("Coloriage du document"), std::string::npos);
    EXPECT_EQ(console.screen().at(8, 22).ch, 'c');
    EXPECT_EQ(console.screen().at(8, 32).fg, 15);  // the l of "lignes"
    EXPECT_EQ(console.screen().at(8, 52).fg, 15);  // the m of "mots"
    EXPECT_EQ(console.screen().at(8, 43).fg, 11);
    EXPECT_FALSE(visit_counted());
    EXPECT_TRUE(run.frame.narrow_frame);
    platform.escape();
    play();
    EXPECT_EQ(outcome, Ended::Returned);
    EXPECT_FALSE(visit_counted());
    EXPECT_FALSE(run.frame.narrow_frame);
}

// In 40 columns the legend's last label loses four spaces to fit.
TEST_F(ColouringTest, FortyColumnsLegend) {
    platform.type("l").type("g");
    play();
    EXPECT_EQ(console.screen().width, 40);
    EXPECT_EQ(row(4), screen_row(2, "La cigale et la fourmi.", 40));
    EXPECT_EQ(row(25), screen_row(1, " S  D  F  G  H  J  K  L  VALID = NORMAL", 40));
}

}  // namespace
