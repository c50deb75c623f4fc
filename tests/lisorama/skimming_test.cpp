// Skimming: the paragraph, sentence, line and long-word views on the fable,
// with what the page buffer keeps for the printer and the excerpt file.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "lisorama/activities.h"
#include "lisorama/analysis/description_stats.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"
#include "lisorama_test_support.h"

namespace {

using lisorama_test::blank;
using lisorama_test::Ended;
using lisorama_test::fable;
using lisorama_test::LisoramaSession;
using lisorama_test::LisoramaSessionTest;
using lisorama_test::screen_row;

const std::string kBlank(80, ' ');
const std::string kEndFooter = screen_row(20, "FIN du FICHIER   I  F  ESC = MENU");
// Excerpt files are saved as UTF-8 with LF line ends.
const std::string kProgramHeading = "\nExtrait de LISORAMA (demo) MERU Kesi\n";

const std::vector<std::string>& kFable = lisorama_test::fable();

// Keeps the screen at every wait without keys; a test adds the keys of
// the waits through on_each_wait.
class SkimmingTest : public lisorama_test::LisoramaSessionTest {
  protected:
    void SetUp() override {
        LisoramaSessionTest::SetUp();
        on_each_wait({});
    }

    void play() { outcome = LisoramaSession::play(lisorama::run_skimming); }
    std::string excerpt() const { return dir.file("survol.txt"); }
    void save_page() { platform.type("f").type(excerpt()).enter(); }
    std::string excerpt_bytes() const { return lisorama_test::read_bytes(excerpt()); }
    // The program heading, the activity heading and the rows (UTF-8).
    static std::string excerpt_of(const std::string& title, const std::vector<std::string>& rows) {
        std::string s = kProgramHeading + "\nFichier  ■■■■■■" + title + "\n\n";
        for (const std::string& r : rows) s += r + "\n";
        return s;
    }
    // Rows 1 to 25 of the screen kept at the nth wait, from index 0.
    std::vector<std::string> screen_at(std::size_t n) const {
        std::vector<std::string> rows;
        for (int r = 1; r <= 25; ++r) rows.push_back(shots[n].row(r));
        return rows;
    }

    lisorama_test::TempDir dir;
    Ended outcome = Ended::WaitingForKey;
};

// The title, an empty row, the beginning of the second paragraph, the last
// verse and an empty row; printed with the activity heading (two spaces on
// paper before the title).
TEST_F(SkimmingTest, ParagraphEndsOfTheFable) {
    platform.type("d").enter();  // paragraph view, Enter at the width notice
    platform.type("i");
    play();
    EXPECT_EQ(row(1), screen_row(21, kFable[1]));
    EXPECT_EQ(row(2), kBlank);
    EXPECT_EQ(row(3), screen_row(21, kFable[3]));
    EXPECT_EQ(row(4), screen_row(21, kFable[24]));
    EXPECT_EQ(row(5), kBlank);
    EXPECT_EQ(row(6), kBlank);
    EXPECT_EQ(row(25), kEndFooter);
    // On paper the activity heading has two spaces before the title.
    const std::string printed = platform.printed();
    const std::string heading = con::cp437("Fichier  ■■■■■■  Débuts et fins de paragraphes.\r\n");
    const std::string rows =
        con::cp437(kFable[1] + "\r\n\r\n" + kFable[3] + "\r\n" + kFable[24] + "\r\n\r\n\r\n");
    const std::size_t at = printed.find(heading);
    ASSERT_NE(at, std::string::npos);
    ASSERT_GE(printed.size(), at + heading.size() + rows.size());
    EXPECT_EQ(printed.substr(printed.size() - rows.size()), rows);
}

// N = 5 (Enter alone): lines 1, 6, 11, 16 and 21, then the final empty line.
TEST_F(SkimmingTest, OneLineInFive) {
    platform.type("l").enter().enter();  // Enter at the number prompt, at the width notice
    save_page();
    on_each_wait({[](con::HeadlessPlatform& p) { p.space().escape(); }});
    play();
    ASSERT_GE(shots.size(), 1u);
    const std::vector<std::string> shown_page = screen_at(0);
    const int shown[] = {1, 6, 11, 16, 21};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(shown_page[static_cast<std::size_t>(i)], screen_row(21, kFable[shown[i]])) << i;
    EXPECT_EQ(shown_page[5], kBlank);
    EXPECT_EQ(shown_page[24], kEndFooter);
    EXPECT_EQ(excerpt_bytes(), excerpt_of(" une ligne sur  5", {kFable[1], kFable[6], kFable[11],
                                                                kFable[16], kFable[21], ""}));
    // Space at the end footer leads back to the option screen, Escape there
    // returns; the item is marked.
    EXPECT_EQ(outcome, Ended::Returned);
    EXPECT_TRUE(visit_counted());
    EXPECT_EQ(run.page.page_row, 0);
}

// N = 1 needs two pages: the first ends with line 23 on row 23, the second
// starts on row 1 at the margin like the first, and each page keeps its own
// rows from buffer row 1.
TEST_F(SkimmingTest, EveryLineOnTwoPages) {
    platform.type("l").type("1").enter().enter();
    on_each_wait({[this](con::HeadlessPlatform& p) {
        save_page();
        p.space();
        save_page();
    }});
    play();
    ASSERT_EQ(shots.size(), 2u);
    const std::vector<std::string> first_page = screen_at(0);
    EXPECT_EQ(first_page[22], screen_row(21, kFable[23]));
    EXPECT_EQ(first_page[23], kBlank);
    EXPECT_EQ(first_page[24], screen_row(20, "BARRE = SUITE  I  F  ESC = MENU"));
    EXPECT_EQ(row(1), screen_row(21, kFable[24]));
    EXPECT_EQ(row(2), kBlank);
    EXPECT_EQ(row(3), kBlank);
    EXPECT_EQ(row(25), kEndFooter);
    std::vector<std::string> rows(kFable.begin() + 1, kFable.begin() + 24);
    std::string expected = excerpt_of(" une ligne sur  1", rows);
    expected += kFable[24] + "\n\n";
    EXPECT_EQ(excerpt_bytes(), expected);
}

// A negative N samples no line: the end footer alone.
TEST_F(SkimmingTest, NegativeStepShowsNoLine) {
    platform.type("l").type("-3").enter().enter();
    play();
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(row(r), kBlank) << r;
    EXPECT_EQ(row(25), kEndFooter);
    EXPECT_EQ(run.page.excerpt_title, " une ligne sur -3");
}

// A step larger than the document (however large) samples the first line,
// then the final empty line closes the view.
TEST_F(SkimmingTest, HugeStepShowsTheFirstLine) {
    platform.type("l").type("1e300").enter().enter();
    play();
    EXPECT_EQ(row(1), screen_row(21, kFable[1]));
    for (int r = 2; r <= 24; ++r) EXPECT_EQ(row(r), kBlank) << r;
    EXPECT_EQ(row(25), kEndFooter);
    EXPECT_EQ(run.page.excerpt_title, " une ligne sur  24");
}

// N = 2: one sentence shown, the next passed over. A sentence that resumes
// inside a line starts a new row; every sentence end counts (":" and a "?"
// after a space too); empty lines give rows even while hiding; the page
// buffer keeps one row a document line.
TEST_F(SkimmingTest, OneSentenceInTwo) {
    lisorama::description_stats(run).scanned = true;
    lisorama::description_stats(run).sentence_count = 13;
    platform.type("p").type("2").enter().enter();
    play();
    const std::vector<std::pair<int, std::string>> shown = {
        {2, kFable[1]},
        {5, kFable[7]},
        {6, kFable[8]},
        {8, kFable[14]},
        {9, kFable[15]},
        {10, "Intérêt et principal."},
        {12, kFable[18]},
        {14, kFable[20]},
        {16, "- Vous chantiez ?"},
        {18, "Eh bien, dansez maintenant !"},
    };
    std::vector<std::string> expected(25, kBlank);
    for (const auto& [r, text] : shown)
        expected[static_cast<std::size_t>(r - 1)] = screen_row(20, text);
    expected[24] = kEndFooter;
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r), expected[static_cast<std::size_t>(r - 1)]) << r;
    EXPECT_EQ(run.page.page_row, 25);
    EXPECT_EQ(page_row_text(1), kFable[1]);
    EXPECT_EQ(page_row_text(3), "");
    EXPECT_EQ(page_row_text(6), " ");
    EXPECT_EQ(page_row_text(7), kFable[7]);
    EXPECT_EQ(page_row_text(23), "- Vous chantiez ? ");
    EXPECT_EQ(run.page.excerpt_title, "  : survol, une phrase sur  2");
}

// The step of the sentence view against the 13 sentence ends of the fable,
// one display after the other: Enter alone gives 5; a step above the count
// becomes the count less one (14 gives 12, like 12 itself); 13 stays 13 and
// shows only what follows the last end; a negative step shows the first
// sentence alone. Each shown sentence comes after N - 1 passed over.
TEST_F(SkimmingTest, SentenceStepAgainstTheSentenceCount) {
    lisorama::description_stats(run).scanned = true;
    lisorama::description_stats(run).sentence_count = 13;
    struct Case {
        std::string typed;
        std::string title;
        std::vector<std::pair<int, std::string>> rows;  // the rows not blank
    };
    const std::string title = screen_row(20, kFable[1]);
    const std::vector<Case> cases = {
        {"",
         "  : survol, une phrase sur  5",
         {{2, title},
          {4, screen_row(44, "»")},
          {5, screen_row(20, kFable[17])},
          {7, screen_row(20, "- Vous chantiez ?")}}},
        {"14",
         "  : survol, une phrase sur  12",
         {{2, title}, {5, screen_row(20, "Eh bien, dansez maintenant !")}}},
        {"12",
         "  : survol, une phrase sur  12",
         {{2, title}, {5, screen_row(20, "Eh bien, dansez maintenant !")}}},
        {"13", "  : survol, une phrase sur  13", {{2, title}, {4, screen_row(51, "»")}}},
        {"-3", "  : survol, une phrase sur -3", {{2, title}}},
    };
    std::vector<std::string> titles;
    platform.type("p").type(cases[0].typed).enter().enter();  // and the width notice
    std::vector<std::function<void(con::HeadlessPlatform&)>> steps;
    for (std::size_t i = 1; i <= cases.size(); ++i) {
        steps.push_back([&, i](con::HeadlessPlatform& p) {
            titles.push_back(con::utf8_from_cp437(run.page.excerpt_title));
            p.space();  // back to the option screen
            if (i < cases.size()) p.type("p").type(cases[i].typed).enter();
        });
    }
    on_each_wait(steps);
    play();
    ASSERT_EQ(titles.size(), cases.size());
    ASSERT_GE(shots.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::vector<std::string> expected(25, kBlank);
        for (const auto& [r, text] : cases[i].rows)
            expected[static_cast<std::size_t>(r - 1)] = text;
        expected[24] = kEndFooter;
        const std::vector<std::string> shown = screen_at(i);
        for (int r = 1; r <= 25; ++r)
            EXPECT_EQ(shown[static_cast<std::size_t>(r - 1)],
                      expected[static_cast<std::size_t>(r - 1)])
                << "step " << cases[i].typed << ", row " << r;
        EXPECT_EQ(titles[i], cases[i].title) << cases[i].typed;
    }
}

// A sentence view left with Escape at a footer while a sentence is passed
// over starts afresh on the next visit: the first sentence is shown again.
TEST_F(SkimmingTest, SentenceViewLeftWhileHidingStartsAfresh) {
    std::vector<std::string> lines(22, "mot");
    lines.push_back("fin. suite");
    lines.push_back("autre.");
    lines.push_back("encore.");
    use_document(lines);
    lisorama::description_stats(run).scanned = true;
    lisorama::description_stats(run).sentence_count = 3;
    platform.type("p").type("2").enter().enter();
    on_each_wait({[](con::HeadlessPlatform& p) { p.escape().type("p").type("2").enter(); },
                  [](con::HeadlessPlatform& p) { p.escape(); }});
    play();
    ASSERT_GE(shots.size(), 2u);
    for (std::size_t visit = 0; visit < 2; ++visit) {
        const std::vector<std::string> shown = screen_at(visit);
        EXPECT_EQ(shown[0], kBlank) << visit;
        for (int r = 2; r <= 23; ++r)
            EXPECT_EQ(shown[static_cast<std::size_t>(r - 1)], screen_row(20, "mot"))
                << visit << " " << r;
        EXPECT_EQ(shown[23], screen_row(20, "fin.")) << visit;
        EXPECT_EQ(shown[24], screen_row(20, "BARRE = SUITE  I  F  ESC = MENU")) << visit;
    }
}

// Before the description: the option screen says so, the sentence view
// (N becomes -1) shows only the first sentence and the long-word view only
// its heading.
TEST_F(SkimmingTest, BeforeTheDescription) {
    platform.type("p").enter().enter();  // N = 5, then the width notice
    on_each_wait({[](con::HeadlessPlatform& p) { p.escape(); }});
    play();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].row(2), screen_row(20, kFable[1]));
    for (int r = 3; r <= 24; ++r) EXPECT_EQ(shots[0].row(r), kBlank) << r;
    EXPECT_EQ(shots[0].row(25), kEndFooter);
    EXPECT_EQ(run.page.excerpt_title, "  : survol, une phrase sur -1");
    // Back on the option screen.
    EXPECT_EQ(console.screen().at(9, 23).ch, 'a');
    EXPECT_EQ(console.screen().at(9, 61).ch, 'a');
    EXPECT_EQ(console.screen().at(8, 27).fg, 11);  // "p" like its label
    EXPECT_EQ(console.screen().at(8, 64).fg, 11);  // "m" too
    EXPECT_EQ(console.screen().at(8, 5).fg, 15);   // "d"
    EXPECT_EQ(console.screen().at(8, 46).fg, 15);  // "l"

    platform.type("m");
    play();
    EXPECT_EQ(row(1), screen_row(21, "Mots de 6 lettres et plus :"));
    for (int r = 2; r <= 24; ++r) EXPECT_EQ(row(r), kBlank) << r;
    EXPECT_EQ(row(25), kEndFooter);
}

// After a description run from the menu, the long words of the word table
// in table order, in light cyan, flowing from row 3.
TEST_F(SkimmingTest, LongWordsAfterTheDescription) {
    platform.type("d").enter();  // the description from the menu
    platform.escape();           // its end footer
    platform.type("v").enter();  // skimming
    platform.type("m").enter();  // long words, Enter at the width notice
    LisoramaSession::play(lisorama::main_menu);
    ASSERT_EQ(shots.size(), 1u);
    const std::vector<std::string> screen = screen_at(0);
    ASSERT_TRUE(lisorama::description_stats(run).scanned);
    std::string words;
    const int count = lisorama::description_stats(run).distinct_count;
    ASSERT_GT(count, 50);
    for (int i = 1; i <= count; ++i) {
        const std::string w = con::utf8_from_cp437(run.doc.word_list[static_cast<std::size_t>(i)]);
        if (run.doc.word_list[static_cast<std::size_t>(i)].size() >= 6) words += w + " ";
    }
    EXPECT_EQ(words.rfind("cigale fourmi chanté ", 0), 0u);
    EXPECT_EQ(screen[0], screen_row(21, "Mots de 6 lettres et plus :"));
    EXPECT_EQ(screen[1], kBlank);
    std::string flowed;
    int r = 3;
    for (; r <= 24 && screen[static_cast<std::size_t>(r - 1)] != kBlank; ++r) {
        std::string text = screen[static_cast<std::size_t>(r - 1)];
        while (!text.empty() && text.back() == ' ') text.pop_back();
        flowed += text + " ";
    }
    EXPECT_EQ(flowed, words);
    EXPECT_GT(r, 4);  // more than one row of words
    EXPECT_EQ(console.screen().at(3, 1).fg, 11);
    EXPECT_EQ(screen[24], kEndFooter);
}

}  // namespace
