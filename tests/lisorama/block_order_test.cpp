// Block order: the eight blocks in their places and colours, the letters
// typed in the order of the text (capitals only), Escape, and the way out.

#include <string>

#include "lisorama_test_support.h"

namespace {

using namespace lisorama_test;

// A screen row: the left text from column 1, the right text from column 40.
std::string two_columns(const std::string& left, const std::string& right) {
    return screen_row({{1, left}, {40, right}});
}

class BlockOrderTest : public LisoramaSessionTest {
  protected:
    Ended play() { return LisoramaSession::play(lisorama::run_block_order); }
};

TEST_F(BlockOrderTest, TheBlocksStandInTwoColumnsUnderTheirLetters) {
    EXPECT_EQ(play(), Ended::WaitingForKey);  // waits for the first letter

    const char* const expected[] = {
        /* 1 */ "A",
        "E",
        /* 2 */ "",
        "",
        /* 3 */ "« Je vous paierai, lui dit-elle,",
        "- Vous chantiez ? J'en suis fort aise :",
        /* 4 */ "Avant l'oût, foi d'animal,",
        "Eh bien, dansez maintenant ! »",
        /* 5 */ "Intérêt et principal. »",
        "",
        /* 6 */ "",
        "F",
        /* 7 */ "B",
        "",
        /* 8 */ "",
        "Elle alla crier famine",
        /* 9 */ "- Nuit et jour à tout venant",
        "Chez la fourmi sa voisine,",
        /* 10 */ "Je chantais, ne vous déplaise.",
        "La priant de lui prêter",
        /* 11 */ "",
        "Quelque grain pour subsister",
        /* 12 */ "C",
        "Jusqu'à la saison nouvelle.",
        /* 13 */ "",
        "",
        /* 14 */ "La cigale ayant chanté",
        "G",
        /* 15 */ "Tout l'été,",
        "",
        /* 16 */ "Se trouva fort dépourvue",
        "La fourmi n'est pas prêteuse :",
        /* 17 */ "Quand la bise fut venue.",
        "C'est là son moindre défaut.",
        /* 18 */ "",
        "",
        /* 19 */ "D",
        "H",
        /* 20 */ "",
        "",
        /* 21 */ "« Que faisiez-vous au temps chaud ?",
        "Pas un seul petit morceau",
        /* 22 */ "Dit-elle à cette emprunteuse.",
        "De mouche ou de vermisseau.",
        /* 23 */ "",
        "",
    };
    for (int r = 1; r <= 23; ++r) {
        EXPECT_EQ(row(r), two_columns(expected[2 * (r - 1)], expected[2 * (r - 1) + 1]))
            << "row " << r;
    }
    EXPECT_EQ(row(24), screen_row(1, "TAPER les lettres dans l'ordre : "));
    EXPECT_EQ(fg(24, 1, 33), std::string(33, 'E'));

    // Each block in its colour: A white, B yellow, C light cyan, D light
    // green on the left; E light green, F white, G light cyan, H yellow.
    EXPECT_EQ(fg(1, 1, 1), "F");
    EXPECT_EQ(fg(3, 1, 32), std::string(32, 'F'));
    EXPECT_EQ(fg(7, 1, 1), "E");
    EXPECT_EQ(fg(10, 1, 30), std::string(30, 'E'));
    EXPECT_EQ(fg(12, 1, 1), "B");
    EXPECT_EQ(fg(17, 1, 24), std::string(24, 'B'));
    EXPECT_EQ(fg(19, 1, 1), "A");
    EXPECT_EQ(fg(22, 1, 29), std::string(29, 'A'));
    EXPECT_EQ(fg(1, 40, 1), "A");
    EXPECT_EQ(fg(3, 40, 39), std::string(39, 'A'));
    EXPECT_EQ(fg(6, 40, 1), "F");
    EXPECT_EQ(fg(12, 40, 27), std::string(27, 'F'));
    EXPECT_EQ(fg(14, 40, 1), "B");
    EXPECT_EQ(fg(17, 40, 28), std::string(28, 'B'));
    EXPECT_EQ(fg(19, 40, 1), "E");
    EXPECT_EQ(fg(22, 40, 27), std::string(27, 'E'));
}

TEST_F(BlockOrderTest, OnlyTheExpectedCapitalIsTakenAndTheRightOrderIsExact) {
    // Lower case, a wrong capital, an arrow and Enter are ignored silently.
    platform.type("cC").type("X").left().enter().type("HFAhGDBE");
    bool checked = false;
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        if (checked) return false;
        checked = true;
        EXPECT_EQ(row(24), screen_row(1, "TAPER les lettres dans l'ordre : CHFAGDBE     EXACT !"));
        EXPECT_EQ(fg(24, 34, 8), std::string(8, 'A'));
        EXPECT_EQ(fg(24, 42, 12), std::string(12, 'B'));
        EXPECT_EQ(row(25),
                  screen_row(1, "Dans le programme complet, désordre variable et accès à  I  F"));
        EXPECT_EQ(fg(25, 1, 56), std::string(56, 'B'));
        EXPECT_EQ(fg(25, 57, 5), std::string(5, 'F'));
        EXPECT_EQ(console.screen().cursor_row, 1);
        EXPECT_EQ(console.screen().cursor_column, 1);
        p.type("z");  // any key goes back to the menu
        return true;
    });
    EXPECT_EQ(play(), Ended::Returned);
    EXPECT_TRUE(checked);
    // A visit to its end, which the menu does not count for its item.
    EXPECT_TRUE(visit_counted());
}

TEST_F(BlockOrderTest, EscapeEndsTheTypingWithoutTheExactMark) {
    platform.type("CH").escape();
    EXPECT_EQ(play(), Ended::WaitingForKey);  // waits for the last key
    EXPECT_EQ(row(24), screen_row(1, "TAPER les lettres dans l'ordre : CH"));
    EXPECT_EQ(row(25),
              screen_row(1, "Dans le programme complet, désordre variable et accès à  I  F"));
}

TEST_F(BlockOrderTest, AnyKeyAfterTheClosingLineReturns) {
    platform.escape().escape();
    EXPECT_EQ(play(), Ended::Returned);
    EXPECT_TRUE(visit_counted());
}

// From the menu: the item "en désordre" confirmed with A opens the variant,
// which leaves the item unvisited when the reader goes back.
TEST_F(BlockOrderTest, TheMenuOpensItWithAAndTheItemStaysUnvisited) {
    platform.type("e").type("A");
    platform.type("CHFAGDBE").type("x");  // solved; any key back to the menu
    EXPECT_EQ(LisoramaSession::play(lisorama::main_menu), Ended::WaitingForKey)
        << "the menu returned";
    EXPECT_FALSE(run.menu.items[11].visited);
    std::string label;
    for (int col = 45; col < 56; ++col) label += static_cast<char>(console.screen().at(13, col).ch);
    EXPECT_EQ(label, con::cp437("en désordre"));
    EXPECT_EQ(fg(13, 46, 10), std::string(10, 'B'));  // not the visited colour
}

}  // namespace
