// The information pages of the built-in script: layout, colour changes,
// footers, page turning, printing, and a printer that fails.
#include <gtest/gtest.h>

#include <string>

#include "soniverb_fixture.h"

namespace {

using con::HeadlessPlatform;
using soniverb_test::blank;
using soniverb_test::cells;
using soniverb_test::Ended;
using soniverb_test::screen_row;
using soniverb_test::Shot;
using soniverb_test::SoniverbSession;

// Record n (from 1) of the information script.
std::string info_record(const SoniverbSession& r, int n) {
    // The tests number records from 1 and the vector from 0, hence the - 1. n must be at least 1.
    return r.run.script.records[r.run.script.information_start + static_cast<std::size_t>(n) - 1];
}

// The screen row a record shows as: the margin of 12, then the record.
std::string shown_line(const SoniverbSession& r, int n) {
    // A record "=" stands for a line of 67 spaces. The others are in code page 437 and are turned
    // into UTF-8 to compare with the screen's text.
    const std::string record = info_record(r, n);
    const std::string line = record == "=" ? std::string(67, ' ') : record;
    return screen_row(13, con::utf8_from_cp437(line));
}

// Each key name is a piece of its own because its colours differ from its explanation's. "◄─┘"
// fills columns 15 to 17, so " POUR MENU" starts at 18.
const std::string kPageFooter = screen_row({{15, "◄─┘"},
                                            {18, " POUR MENU"},
                                            {30, " I "},
                                            {33, " POUR IMPRIMANTE"},
                                            {50, "--►"},
                                            {53, " POUR SUITE"}});

// "%" ends a page and "*" ends the last one. The other tests rely on the record numbers fixed
// here, so adding or removing a record in the script means changing them too.
TEST(InformationScript, HoldsFivePagesOfShortLinesWithTheirCommandsInPlace) {
    SoniverbSession r;
    int record = 1;
    int pages = 0;
    for (;; ++record) {
        const std::string text = info_record(r, record);
        // "*" counts as a page end as well, and must be counted before the loop stops on it.
        if (text == "%" || text == "*") ++pages;
        if (text == "*") break;
        // In code page 437 a character is one byte, so size() is the width in cells. With the
        // margin of 12, a line reaches column 68 at most.
        EXPECT_LE(text.size(), 56u) << "record " << record;
        // Going to UTF-8 and back must give the same bytes, so no character is lost on the way to
        // the screen.
        EXPECT_EQ(con::cp437(con::utf8_from_cp437(text)), text) << "record " << record;
        EXPECT_EQ(text.find('?'), std::string::npos) << "record " << record;
    }
    // The loop stops before its increment, so this is the number of the "*" itself.
    EXPECT_EQ(record, 101);
    EXPECT_EQ(pages, 5);
    for (int end_of_page : {20, 40, 55, 74}) EXPECT_EQ(info_record(r, end_of_page), "%");
    // "[" makes the next record the colour of all the text that follows: 14 is yellow, and 7, at
    // records 75 and 76, brings back light grey. A number alone, like the 11 at records 97 and 99,
    // colours just the line after it.
    EXPECT_EQ(info_record(r, 66), "[");
    EXPECT_EQ(info_record(r, 67), "14");
    EXPECT_EQ(info_record(r, 75), "[");
    EXPECT_EQ(info_record(r, 76), "7");
    EXPECT_EQ(info_record(r, 97), "11");
    EXPECT_EQ(info_record(r, 99), "11");
    EXPECT_EQ(info_record(r, 2), std::string(40, ' ') + "ValSon, janv. 95");
    EXPECT_EQ(info_record(r, 4), "    Le programme SONIVERB met en oeuvre l'ECHOTRACE, ");
    EXPECT_EQ(info_record(r, 81), "Lancement sous DOS :  taper  SONIVERB  puis valider.");
}

TEST(InformationPages, PageOneShowsItsLinesAtTheMarginAndThePageFooter) {
    SoniverbSession r;
    r.platform.type("1");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    // Page one has no colour records, so row and record numbers agree.
    for (int row = 1; row <= 19; ++row) EXPECT_EQ(r.row(row), shown_line(r, row)) << row;
    EXPECT_EQ(r.row(4), screen_row(13, "    Le programme SONIVERB met en oeuvre l'ECHOTRACE, "));
    EXPECT_EQ(r.row(25), kPageFooter);
    EXPECT_EQ(r.fg(25, 15, 13), "EEEEEEEEEEEEE");
    // Thirteen cells cover the key name, three cells on green, and its explanation, ten on blue.
    EXPECT_EQ(r.bg(25, 15, 13), "2221111111111");
    EXPECT_EQ(r.bg(25, 30, 3), "222");
    EXPECT_EQ(r.bg(25, 50, 3), "222");
    // Record 4 starts with four spaces, so its text begins in column 13 + 4 = 17.
    EXPECT_EQ(r.fg(4, 17, 20), std::string(20, '7'));
    EXPECT_EQ(r.bg(4), std::string(80, '1'));
}

TEST(InformationPages, EachOfTheFivePagesShowsItsTextRecordsRowByRow) {
    // First and last record of each page's text, and its text lines.
    struct Page {
        // The lines are fewer than the records when a page has colour records, because those take
        // no row on the screen.
        int first, last, lines;
    };
    // Page 4 has 18 records, less "[" and "14": 16 lines. Page 5 has 26, less "[", "7" and two
    // "11": 22 lines.
    const Page pages[] = {{1, 19, 19}, {21, 39, 19}, {41, 54, 14}, {56, 73, 16}, {75, 100, 22}};
    SoniverbSession r;
    // One page is turned at each wait, so shots[n] holds page n + 1.
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.right(); },
        [](HeadlessPlatform& p) { p.right(); },
        [](HeadlessPlatform& p) { p.right(); },
        [](HeadlessPlatform& p) { p.right(); },
    });
    r.platform.type("1");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.shots.size(), 5u);
    for (std::size_t n = 0; n < 5; ++n) {
        const Shot& page = r.shots[n];
        int row = 1;
        for (int record = pages[n].first; record <= pages[n].last; ++record) {
            const std::string text = info_record(r, record);
            // The colour number after "[" has to be skipped here along with it.
            if (text == "[") {
                ++record;  // a colour for the rest of the text
            } else if (text.size() <= 2 && text[0] >= '1' && text[0] <= '9') {
                // a colour for the next line only
            } else {
                // The row moves on only for a record that is shown, which keeps it in step with
                // the page across colour records.
                EXPECT_EQ(page.row(row++), shown_line(r, record)) << "record " << record;
            }
        }
        EXPECT_EQ(row - 1, pages[n].lines) << "page " << n + 1;
        // Below the text the page must be blank down to the footer, with nothing left over from a
        // longer page before it.
        for (; row <= 24; ++row) EXPECT_EQ(page.row(row), blank()) << row;
        EXPECT_EQ(page.row(25), kPageFooter) << "page " << n + 1;
    }
}

TEST(InformationPages, OnAMonochromeDisplayKeyNamesAreBlackOnGrey) {
    SoniverbSession r(HeadlessPlatform::Display::Monochrome);
    r.platform.type("1");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    EXPECT_EQ(r.row(25), kPageFooter);
    // With no colours to tell them apart, the key names are in reverse, 0 on 7, and the rest is 7
    // on 0.
    EXPECT_EQ(r.fg(25, 15, 13), "0007777777777");
    EXPECT_EQ(r.bg(25, 15, 13), "7770000000000");
}

TEST(InformationPages, OnlyTheRightArrowOrSixTurnsThePage) {
    SoniverbSession r;
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.space().type("x").left(); },
        [](HeadlessPlatform& p) { p.right(); },
        [](HeadlessPlatform& p) { p.type("6"); },
    });
    r.platform.type("1");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.shots.size(), 4u);
    EXPECT_EQ(r.shots[1].dump(), r.shots[0].dump());  // space, a letter, left: still page 1
    // Record 20 is the "%" that ends page 1, so record 21 is on row 1 and record 22 on row 2.
    EXPECT_EQ(r.shots[2].row(2), shown_line(r, 22));  // page 2 from record 21
    EXPECT_EQ(r.shots[3].row(2), shown_line(r, 42));  // page 3 from record 41
}

TEST(InformationPages, PageFourEndsInYellowAndPageFiveGoesBackToGreyWithCyanAddress) {
    SoniverbSession r;
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.right(); },
    });
    // The three turns are queued at once, so the first wait is already on page 4 and the step
    // above leads to page 5.
    r.platform.type("1").right().right().right();
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    const Shot& page4 = r.shots[0];
    // Records 56 to 65 on rows 1 to 10, then six yellow lines.
    EXPECT_EQ(page4.row(2), shown_line(r, 57));
    EXPECT_EQ(page4.fg(2, 17, 10), std::string(10, '7'));
    // Records 66 and 67 set the colour and take no row: record 65 is on row 10, 68 on row 11 and
    // 69 on row 12.
    EXPECT_EQ(page4.row(12), shown_line(r, 69));
    EXPECT_EQ(page4.fg(12, 17, 10), std::string(10, 'E'));
    EXPECT_EQ(page4.fg(16, 13, 30), std::string(30, 'E'));
    EXPECT_EQ(page4.row(17), blank());

    // Page 5: 20 lines in grey, the address and the telephone line in cyan.
    EXPECT_EQ(r.row(5), shown_line(r, 81));
    EXPECT_EQ(r.fg(5, 13, 20), std::string(20, '7'));
    // Record 97 colours record 98, and 99 colours 100. These two follow directly on rows 21 and
    // 22.
    EXPECT_EQ(r.row(21), shown_line(r, 98));
    EXPECT_EQ(r.fg(21, 13, 20), std::string(20, 'B'));
    EXPECT_EQ(r.row(22), shown_line(r, 100));
    EXPECT_EQ(r.fg(22, 13, 20), std::string(20, 'B'));
    EXPECT_EQ(r.row(23), blank());
    EXPECT_EQ(r.row(25), kPageFooter);
}

// The change back to grey stands at the start of page 5, which Enter on page 4 never reaches. The
// colour belongs to the run and not to the page, so page 1 comes back in yellow.
TEST(InformationPages, LeavingPageFourWithEnterKeepsTheYellowText) {
    SoniverbSession r;
    r.platform.type("1").right().right().right().enter().type("1");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    EXPECT_EQ(r.row(4), shown_line(r, 4));
    EXPECT_EQ(r.fg(4, 17, 20), std::string(20, 'E'));
    EXPECT_EQ(r.run.colours.text_colour, con::colour::Yellow);
}

TEST(InformationPages, EnterAndTheEndOfTheLastPageBringBackTheMenu) {
    SoniverbSession menu;
    menu.play();

    SoniverbSession by_enter;
    by_enter.platform.type("1").right().enter();
    EXPECT_EQ(by_enter.play(), Ended::WaitingForKey);
    // The whole screen is compared with a menu just opened, so anything left of the page would
    // show.
    EXPECT_EQ(by_enter.console.screen().dump(), menu.console.screen().dump());

    SoniverbSession by_end;
    // Four turns lead to page 5 and the fifth leaves it for the menu.
    by_end.platform.type("1").right().right().right().right().right();
    EXPECT_EQ(by_end.play(), Ended::WaitingForKey);
    EXPECT_EQ(by_end.console.screen().dump(), menu.console.screen().dump());
    // Going through page 5 has set the text back to grey.
    EXPECT_EQ(by_end.run.colours.text_colour, con::colour::LightGrey);
}

TEST(InformationPages, PrintingPageOneTwicePrintsTheHeaderOnce) {
    SoniverbSession r;
    // Both cases of the letter print. The third print is of another page, to show that the header
    // isn't repeated there either.
    r.platform.type("1").type("I").type("i").right().type("i");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);

    std::string page1;
    for (int n = 1; n <= 19; ++n) {
        const std::string record = info_record(r, n);
        // On paper too, "=" is a line of 67 spaces. Pages 1 and 2 have no colour records, so their
        // records can be joined as they stand.
        page1 += (record == "=" ? std::string(67, ' ') : record) + "\r\n";
    }
    // An empty line closes each page printed.
    page1 += "\r\n";
    std::string page2;
    for (int n = 21; n <= 39; ++n) {
        const std::string record = info_record(r, n);
        page2 += (record == "=" ? std::string(67, ' ') : record) + "\r\n";
    }
    page2 += "\r\n";
    const std::string header =
        con::cp437("Texte extrait de « SONIVERB »    \r\njanv. 1995\r\n\r\n");
    // The printer gets code page 437 bytes, so the records are compared unconverted and only the
    // header, written here in UTF-8, needs cp437().
    EXPECT_EQ(r.platform.printed(), header + page1 + page1 + page2);
    // Makes sure page 1 has a "=" line at all; otherwise the comparison above wouldn't cover that
    // case.
    EXPECT_NE(page1.find(std::string(67, ' ') + "\r\n"), std::string::npos);
    // Printing leaves the page as it was.
    EXPECT_EQ(r.row(25), kPageFooter);
    EXPECT_EQ(r.row(2), shown_line(r, 22));
}

TEST(InformationPages, AFailingPrinterBringsBackTheTitleScreenInGreyOnBlack) {
    SoniverbSession r;
    r.platform.set_printer_ready(false);
    // This "1" is typed only once the title screen is back, to open the pages again after the
    // failure.
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("1"); },
    });
    r.platform.type("1").type("I");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    const Shot& title = r.shots[0];
    EXPECT_EQ(title.row(3), screen_row(33, "« SONIVERB »  "));
    EXPECT_EQ(title.fg(3, 33, 14), std::string(14, '7'));
    EXPECT_EQ(title.bg_codes(3), std::string(80, '0'));
    // The session began on a colour display; the failed print has put it in the monochrome
    // settings.
    EXPECT_FALSE(r.run.colour_display);
    // A print that failed doesn't count as having given the header.
    EXPECT_FALSE(r.run.reader.header_printed);

    // The pages come back in the monochrome settings, key names black on grey.
    EXPECT_EQ(r.row(4), shown_line(r, 4));
    EXPECT_EQ(r.bg(4), std::string(80, '0'));
    EXPECT_EQ(r.bg(25, 15, 3), "777");
}

TEST(InformationPages, TheDemonstrationEntryGoesStraightToTheOpeningScreen) {
    SoniverbSession r;
    r.platform.type("2");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    EXPECT_EQ(cells(r.row(8), 10, 6), "ValSon");
    EXPECT_EQ(r.row(23), screen_row(10, "BARRE = SUITE  ESC = FIN"));
    // Yellow for the name and white (F) for the 24 cells of the key line.
    EXPECT_EQ(r.fg(8, 10, 6), "EEEEEE");
    EXPECT_EQ(r.fg(23, 10, 24), std::string(24, 'F'));
    // The opening screen is black all over, unlike the blue of the information pages.
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(r.bg(row), std::string(80, '0')) << row;
    EXPECT_EQ(r.platform.printed(), "");
}

}  // namespace
