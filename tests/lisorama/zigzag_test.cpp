// Zigzag: lines from both ends of the document written from the top and the
// bottom of the screen until they meet, the page kept for printing, and
// documents too short or too sparse for the screen.

#include <string>
#include <vector>

#include "lisorama/display/zigzag_state.h"
#include "lisorama_test_support.h"

namespace {

using namespace lisorama_test;

const std::string kBlank = blank();

// The 23 non-empty lines of the fable, in document order.
const std::vector<std::string> kFableLines = lisorama_test::fable_text_lines();

class ZigzagTest : public LisoramaSessionTest {
  protected:
    Ended play() { return LisoramaSession::play(lisorama::run_zigzag); }
    void keys(int n) {
        for (int i = 0; i < n; ++i) platform.space();
    }
};

TEST_F(ZigzagTest, EachKeyAddsALineAtTheTopAndOneAtTheBottom) {
    platform.enter();  // the width notice: stay at 80 columns
    keys(1);
    EXPECT_EQ(play(), Ended::WaitingForKey);  // waits after the second pair
    EXPECT_EQ(row(1), screen_row(20, kFableLines[0]));
    EXPECT_EQ(row(2), screen_row(20, kFableLines[1]));  // the empty line is skipped
    for (int r = 3; r <= 21; ++r) EXPECT_EQ(row(r), kBlank) << "row " << r;
    EXPECT_EQ(row(22), screen_row(20, kFableLines[21]));
    EXPECT_EQ(row(23), screen_row(20, kFableLines[22]));
    EXPECT_EQ(row(24), kBlank);
    EXPECT_EQ(row(25), screen_row(20, "BARRE pour AVANCER VERS LE CENTRE"));
    EXPECT_EQ(fg(25, 20, 33), std::string(33, 'E'));
    EXPECT_EQ(fg(1, 20, 23), std::string(23, 'B'));
    EXPECT_FALSE(visit_counted());
}

TEST_F(ZigzagTest, TheFableFillsRowsOneToTwentyThreeInDocumentOrder) {
    platform.enter();
    keys(11);  // eleven waits; the twelfth top line brings the footer
    platform.type("i");
    EXPECT_EQ(play(), Ended::WaitingForKey);  // waits at the footer
    for (int r = 1; r <= 23; ++r) {
        EXPECT_EQ(row(r), screen_row(20, kFableLines[r - 1])) << "row " << r;
        EXPECT_EQ(con::utf8_from_cp437(run.page.page_buffer[static_cast<std::size_t>(r)]),
                  kFableLines[r - 1])
            << "page row " << r;
    }
    EXPECT_EQ(row(24), kBlank);
    EXPECT_EQ(row(25), screen_row(20, "FIN du FICHIER   I  F  ESC = MENU"));
    EXPECT_EQ(run.page.page_buffer[24], "");
    EXPECT_EQ(run.page.page_buffer[25], "");

    // The printed page covers the whole screen: 23 lines and two empty rows.
    std::string expected = "\r\nExtrait de LISORAMA (demo) MERU Kesi\r\n\r\n";
    expected += con::cp437("Fichier  ■■■■■■ ") + "\r\n\r\n";
    for (const std::string& line : kFableLines) expected += con::cp437(line) + "\r\n";
    expected += "\r\n\r\n\r\n";
    EXPECT_EQ(platform.printed(), expected);
}

TEST_F(ZigzagTest, AnyKeyGoesOnEscapeGoesToTheFooterWhoseEscapeLeaves) {
    platform.enter();   // the width notice
    platform.escape();  // Escape after the first pair: the walk ends, the footer comes
    platform.escape();  // at the footer: back to the menu
    EXPECT_EQ(play(), Ended::Returned);
    EXPECT_EQ(row(1), screen_row(20, kFableLines[0]));
    EXPECT_EQ(row(2), kBlank);
    EXPECT_EQ(row(23), screen_row(20, kFableLines[22]));
    EXPECT_EQ(row(12), kBlank);
    EXPECT_EQ(row(25), screen_row(20, "FIN du FICHIER   I  F  ESC = MENU"));
    EXPECT_TRUE(visit_counted());
}

TEST_F(ZigzagTest, AtFortyColumnsTheLinesStartAtColumnOne) {
    platform.type("g");
    keys(11);
    EXPECT_EQ(play(), Ended::WaitingForKey);
    EXPECT_EQ(console.screen().width, 40);
    EXPECT_EQ(cells(row(1), 1, 23), kFableLines[0]);
    EXPECT_EQ(row(22), screen_row(1, kFableLines[21], 40));
    EXPECT_EQ(row(25), screen_row(1, "FIN du FICHIER   I  F  ESC = MENU", 40));
}

// Short or sparse documents: the two walks stop where they meet, each line is
// shown at most once, and nothing outside the document is read.
TEST_F(ZigzagTest, ShortAndSparseDocumentsStopWhereTheWalksMeet) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<int> top;     // document lines expected on rows 1, 2, ...
        std::vector<int> bottom;  // document lines expected on rows 23, 22, ...
    };
    const std::vector<Case> cases = {
        {"five lines", {"un", "deux", "trois", "quatre", "cinq"}, {1, 2, 3}, {5, 4}},
        {"four lines", {"un", "deux", "trois", "quatre"}, {1, 2}, {4, 3}},
        {"one line", {"seul"}, {1}, {}},
        {"no line", {}, {}, {}},
        {"sparse", {"", "", "a", "", "", "", "b", "", ""}, {3}, {7}},
        {"only empty lines", {"", "", ""}, {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LisoramaSession session;
        for (std::string& slot : session.run.doc.doc_lines) slot.clear();
        for (std::size_t i = 0; i < k.lines.size(); ++i)
            session.run.doc.doc_lines[i + 1] = k.lines[i];
        session.run.doc.last_line = static_cast<int>(k.lines.size()) + 1;
        // Enter goes on between pairs and is ignored by the footer, so the
        // run stops at the footer however many pairs there were.
        for (int i = 0; i < 12; ++i) session.platform.enter();
        ASSERT_EQ(session.play(lisorama::run_zigzag), Ended::WaitingForKey)
            << "returned before the footer";
        std::vector<std::string> expected(24, kBlank);
        for (std::size_t i = 0; i < k.top.size(); ++i) {
            expected[i + 1] = screen_row(20, k.lines[static_cast<std::size_t>(k.top[i] - 1)]);
        }
        for (std::size_t i = 0; i < k.bottom.size(); ++i) {
            expected[23 - i] = screen_row(20, k.lines[static_cast<std::size_t>(k.bottom[i] - 1)]);
        }
        for (int row = 1; row <= 23; ++row) {
            EXPECT_EQ(session.row(row), expected[static_cast<std::size_t>(row)]) << "row " << row;
        }
        EXPECT_EQ(session.row(25), screen_row(20, "FIN du FICHIER   I  F  ESC = MENU"));
    }
}

TEST_F(ZigzagTest, ALongerDocumentShowsOnlyItsTwoEnds) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 29; ++n) lines.push_back("ligne " + std::to_string(n));
    use_document(lines);  // last_line 30: still one line a key (30 / 23)
    platform.enter();
    keys(11);
    EXPECT_EQ(play(), Ended::WaitingForKey);
    EXPECT_EQ(lisorama::zigzag_state(run).line_step, 1);
    EXPECT_EQ(row(1), screen_row(20, "ligne 1"));
    EXPECT_EQ(row(12), screen_row(20, "ligne 12"));
    EXPECT_EQ(row(13), screen_row(20, "ligne 19"));
    EXPECT_EQ(row(23), screen_row(20, "ligne 29"));
}

}  // namespace
