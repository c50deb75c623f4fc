// The speaker marks: the words of a person list in colour, every other word
// as plots, spaces and signs kept.

#include <string>
#include <utility>
#include <vector>

#include "lisorama/display/chosen_words.h"
#include "lisorama_test_support.h"

namespace {

using namespace lisorama_test;

class SpeakerMarksTest : public LisoramaSessionTest {
  protected:
    // Runs the activity until it returns (true) or the script ends (false).
    Ended play() { return LisoramaSession::play(lisorama::run_speaker_marks); }
};

// The fable's line « Je vous paierai, lui dit-elle, (its 14th, on row 15:
// the first line is on row 2) with each list, and the typed list matched
// exactly. Marked words in light cyan, the rest in light grey.
struct MarkCase {
    std::string keys;
    std::string line14;
    std::string colours14;  // from the margin
    std::string line22;     // "Je chantais, ne vous déplaise." on row 23
    std::string title;
};

class EachListTest : public SpeakerMarksTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(EachListTest, MarksItsWords) {
    const MarkCase& k = GetParam();
    platform.type(k.keys).enter();  // the list, the width notice
    EXPECT_EQ(play(), Ended::WaitingForKey);
    EXPECT_EQ(row(15), at_margin(k.line14)) << k.keys;
    EXPECT_EQ(fg(15, 20, 32), k.colours14) << k.keys;
    EXPECT_EQ(row(23), at_margin(k.line22)) << k.keys;
    EXPECT_EQ(run.page.page_buffer[14], con::cp437(k.line14)) << k.keys;
    EXPECT_EQ(run.page.excerpt_title, con::cp437(k.title));
    EXPECT_EQ(row(1), blank());
    // The page ends after the 22nd line, on row 23: the footer waits.
    EXPECT_EQ(row(25), at_margin("BARRE = SUITE  I  F  ESC = MENU"));
}

INSTANTIATE_TEST_SUITE_P(
    SpeakerMarksTest, EachListTest,
    ::testing::Values(
        MarkCase{"j", "■ Je ■■■■ ■■■■■■■, ■■■ ■■■-■■■■,", "77BB" + std::string(28, '7'),
                 "Je ■■■■■■■■, ■■ ■■■■ ■■■■■■■■.", " ■ marques personnelles du locuteur."},
        MarkCase{"I", "■ ■■ ■■■■ ■■■■■■■, lui ■■■-elle,",
                 std::string(19, '7') + "BBB" + std::string(5, '7') + "BBBB7",
                 "■■ ■■■■■■■■, ■■ ■■■■ ■■■■■■■■.", " ■ marques du référent."},
        MarkCase{"t", "■ ■■ vous ■■■■■■■, ■■■ ■■■-■■■■,", "77777BBBB" + std::string(23, '7'),
                 "■■ ■■■■■■■■, ■■ vous ■■■■■■■■.", " ■ marques personnelles de l'interlocuteur."},
        MarkCase{"cVous\r\r", "■ ■■ ■■■■ ■■■■■■■, ■■■ ■■■-■■■■,", std::string(32, '7'),
                 "■■ ■■■■■■■■, ■■ ■■■■ ■■■■■■■■.", " ■ marques choisies."}));

// "On" is both a second- and a third-person mark; the lists are those of the
// built-in texts, read whole.
class ListLoadTest : public SpeakerMarksTest,
                     public ::testing::WithParamInterface<std::pair<std::string, int>> {};

TEST_P(ListLoadTest, FromTheBuiltInTexts) {
    const auto& [key, count] = GetParam();
    run.doc.doc_lines[1] = "On dit : on vient.";
    platform.type(key).enter();
    EXPECT_EQ(play(), Ended::WaitingForKey);
    EXPECT_EQ(lisorama::chosen_words(run).count, count) << key;
    EXPECT_EQ(row(2), at_margin(key == "j" ? "■■ ■■■ : ■■ ■■■■■." : "On ■■■ : on ■■■■■.")) << key;
}

INSTANTIATE_TEST_SUITE_P(SpeakerMarksTest, ListLoadTest,
                         ::testing::Values(std::make_pair(std::string("j"), 28),
                                           std::make_pair(std::string("t"), 24),
                                           std::make_pair(std::string("i"), 29)));

// Leaving the display (end of document, or Escape at a footer) clears the
// chosen words, counts as a visit and draws the options afresh; Escape
// there returns to the menu.
TEST_F(SpeakerMarksTest, LeavingTheDisplayEmptiesTheListAndShowsTheOptions) {
    platform.type("c").type("fourmi").enter().enter();  // one typed word
    platform.enter();                                   // width notice
    platform.space();                                   // page 2
    int stage = 0;
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        if (stage == 0) {
            EXPECT_EQ(row(1), at_margin("- ■■■■ ■■■■■■■■ ? ■'■■ ■■■■ ■■■■ ■■■■ :"));
            EXPECT_EQ(row(2), at_margin("■■ ■■■■, ■■■■■■ ■■■■■■■■■■ ! ■"));
            EXPECT_EQ(row(25), at_margin("FIN du FICHIER   I  F  ESC = MENU"));
            p.space();
        } else if (stage == 1) {
            EXPECT_EQ(lisorama::chosen_words(run).count, 0);
            EXPECT_EQ(lisorama::chosen_words(run).entries[1], "");
            EXPECT_EQ(row(4), screen_row(20, "Marques d'énonciation du document  ■■■■■■"));
            EXPECT_EQ(cells(row(8), 7, 11), "moi je nous");
            EXPECT_EQ(cells(row(8), 26, 11), "toi tu vous");
            EXPECT_EQ(cells(row(8), 45, 12), "il elle etc.");
            EXPECT_EQ(cells(row(8), 64, 10), "(au choix)");
            const std::string colours = fg(8);
            EXPECT_EQ(colours.substr(6, 11),
                      "BBBBFBBBBBB");  // the key letter in the hotkey colours
            EXPECT_EQ(colours.substr(25, 11), "BBBBFBBBBBB");
            EXPECT_EQ(colours.substr(44, 12), "FBBBBBBBBBBB");
            EXPECT_EQ(colours.substr(63, 10), "BBBBFBBBBB");
            p.type("i");
        } else if (stage == 2) {
            // The second pass fills its page from row 1 again.
            EXPECT_EQ(run.page.page_buffer[1], con::cp437("■■ ■■■■■■ ■■ ■■ ■■■■■■."));
            EXPECT_EQ(run.page.page_buffer[3], con::cp437("■■ ■■■■■■ ■■■■■ ■■■■■■"));
            p.escape();  // leave at the first footer
        } else if (stage == 3) {
            EXPECT_EQ(row(4), screen_row(20, "Marques d'énonciation du document  ■■■■■■"));
            EXPECT_EQ(lisorama::chosen_words(run).count, 0);
            p.escape();
        } else {
            return false;
        }
        ++stage;
        return true;
    });
    EXPECT_EQ(play(), Ended::Returned);
    EXPECT_EQ(stage, 4);
    EXPECT_TRUE(visit_counted());
}

}  // namespace
