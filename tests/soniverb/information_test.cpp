// The information pages of the built-in script: layout, colour changes,
// footers, page turning, printing, and a printer that fails.
#include <gtest/gtest.h>

#include <string>

#include "soniverb_fixture.h"

namespace {

using con::HeadlessPlatform;
using soniverb_test::padded;
using soniverb_test::row_of;
using soniverb_test::ScriptedRun;

// Record n (from 1) of the information script.
std::string info_record(const ScriptedRun& r, int n) {
    return r.run.script.records[r.run.script.information_start + static_cast<std::size_t>(n) - 1];
}

// The screen row a record shows as: the margin of 12, then the record.
std::string shown_line(const ScriptedRun& r, int n) {
    const std::string record = info_record(r, n);
    const std::string line = record == "=" ? std::string(67, ' ') : record;
    return padded(con::utf8_from_cp437(line), 13, 80);
}

const std::string kPageFooter = row_of({{15, "◄─┘"},
                                        {18, " POUR MENU"},
                                        {30, " I "},
                                        {33, " POUR IMPRIMANTE"},
                                        {50, "--►"},
                                        {53, " POUR SUITE"}},
                                       80);

TEST(InformationScript, HoldsFivePagesOfShortLinesWithTheirCommandsInPlace) {
    ScriptedRun r;
    int record = 1;
    int pages = 0;
    for (;; ++record) {
        const std::string text = info_record(r, record);
        if (text == "%" || text == "*") ++pages;
        if (text == "*") break;
        EXPECT_LE(text.size(), 56u) << "record " << record;
        EXPECT_EQ(con::cp437(con::utf8_from_cp437(text)), text) << "record " << record;
        EXPECT_EQ(text.find('?'), std::string::npos) << "record " << record;
    }
    EXPECT_EQ(record, 101);
    EXPECT_EQ(pages, 5);
    for (int end_of_page : {20, 40, 55, 74}) EXPECT_EQ(info_record(r, end_of_page), "%");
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
    ScriptedRun r;
    r.p.type("1");
    EXPECT_FALSE(r.go());
    for (int row = 1; row <= 19; ++row) EXPECT_EQ(r.row(row), shown_line(r, row)) << row;
    EXPECT_EQ(r.row(4), padded("    Le programme SONIVERB met en oeuvre l'ECHOTRACE, ", 13, 80));
    EXPECT_EQ(r.row(25), kPageFooter);
    EXPECT_EQ(r.fg(25).substr(14, 13), "EEEEEEEEEEEEE");
    EXPECT_EQ(r.bg(25).substr(14, 13), "2221111111111");
    EXPECT_EQ(r.bg(25).substr(29, 3), "222");
    EXPECT_EQ(r.bg(25).substr(49, 3), "222");
    EXPECT_EQ(r.fg(4).substr(16, 20), std::string(20, '7'));
    EXPECT_EQ(r.bg(4), std::string(80, '1'));
}

TEST(InformationPages, EachOfTheFivePagesShowsItsTextRecordsRowByRow) {
    // First and last record of each page's text, and its text lines.
    struct Page {
        int first, last, lines;
    };
    const Page pages[] = {{1, 19, 19}, {21, 39, 19}, {41, 54, 14}, {56, 73, 16}, {75, 100, 22}};
    ScriptedRun r;
    r.stages({
        [](HeadlessPlatform& p) { p.right(); },
        [](HeadlessPlatform& p) { p.right(); },
        [](HeadlessPlatform& p) { p.right(); },
        [](HeadlessPlatform& p) { p.right(); },
    });
    r.p.type("1");
    EXPECT_FALSE(r.go());
    ASSERT_EQ(r.shots.size(), 5u);
    for (std::size_t n = 0; n < 5; ++n) {
        const con::Screen& page = r.shots[n];
        int row = 1;
        for (int record = pages[n].first; record <= pages[n].last; ++record) {
            const std::string text = info_record(r, record);
            if (text == "[") {
                ++record;  // a colour for the rest of the text
            } else if (text.size() <= 2 && text[0] >= '1' && text[0] <= '9') {
                // a colour for the next line only
            } else {
                EXPECT_EQ(page.text(row++), shown_line(r, record)) << "record " << record;
            }
        }
        EXPECT_EQ(row - 1, pages[n].lines) << "page " << n + 1;
        for (; row <= 24; ++row) EXPECT_EQ(page.text(row), std::string(80, ' ')) << row;
        EXPECT_EQ(page.text(25), kPageFooter) << "page " << n + 1;
    }
}

TEST(InformationPages, OnAMonochromeDisplayKeyNamesAreBlackOnGrey) {
    ScriptedRun r(HeadlessPlatform::Display::Monochrome);
    r.p.type("1");
    EXPECT_FALSE(r.go());
    EXPECT_EQ(r.row(25), kPageFooter);
    EXPECT_EQ(r.fg(25).substr(14, 13), "0007777777777");
    EXPECT_EQ(r.bg(25).substr(14, 13), "7770000000000");
}

TEST(InformationPages, OnlyTheRightArrowOrSixTurnsThePage) {
    ScriptedRun r;
    r.stages({
        [](HeadlessPlatform& p) { p.space().type("x").left(); },
        [](HeadlessPlatform& p) { p.right(); },
        [](HeadlessPlatform& p) { p.type("6"); },
    });
    r.p.type("1");
    EXPECT_FALSE(r.go());
    ASSERT_EQ(r.shots.size(), 4u);
    EXPECT_EQ(r.shots[1].dump(), r.shots[0].dump());   // space, a letter, left: still page 1
    EXPECT_EQ(r.shots[2].text(2), shown_line(r, 22));  // page 2 from record 21
    EXPECT_EQ(r.shots[3].text(2), shown_line(r, 42));  // page 3 from record 41
}

TEST(InformationPages, PageFourEndsInYellowAndPageFiveGoesBackToGreyWithCyanAddress) {
    ScriptedRun r;
    r.stages({
        [](HeadlessPlatform& p) { p.right(); },
    });
    r.p.type("1").right().right().right();
    EXPECT_FALSE(r.go());
    const con::Screen& page4 = r.shots[0];
    // Records 56 to 65 on rows 1 to 10, then six yellow lines.
    EXPECT_EQ(page4.text(2), shown_line(r, 57));
    EXPECT_EQ(page4.fg_codes(2).substr(16, 10), std::string(10, '7'));
    EXPECT_EQ(page4.text(12), shown_line(r, 69));
    EXPECT_EQ(page4.fg_codes(12).substr(16, 10), std::string(10, 'E'));
    EXPECT_EQ(page4.fg_codes(16).substr(12, 30), std::string(30, 'E'));
    EXPECT_EQ(page4.text(17), std::string(80, ' '));

    // Page 5: 20 lines in grey, the address and the telephone line in cyan.
    EXPECT_EQ(r.row(5), shown_line(r, 81));
    EXPECT_EQ(r.fg(5).substr(12, 20), std::string(20, '7'));
    EXPECT_EQ(r.row(21), shown_line(r, 98));
    EXPECT_EQ(r.fg(21).substr(12, 20), std::string(20, 'B'));
    EXPECT_EQ(r.row(22), shown_line(r, 100));
    EXPECT_EQ(r.fg(22).substr(12, 20), std::string(20, 'B'));
    EXPECT_EQ(r.row(23), std::string(80, ' '));
    EXPECT_EQ(r.row(25), kPageFooter);
}

TEST(InformationPages, LeavingPageFourWithEnterKeepsTheYellowText) {
    ScriptedRun r;
    r.p.type("1").right().right().right().enter().type("1");
    EXPECT_FALSE(r.go());
    EXPECT_EQ(r.row(4), shown_line(r, 4));
    EXPECT_EQ(r.fg(4).substr(16, 20), std::string(20, 'E'));
    EXPECT_EQ(r.run.colours.text_colour, 14);
}

TEST(InformationPages, EnterAndTheEndOfTheLastPageBringBackTheMenu) {
    ScriptedRun menu;
    menu.go();

    ScriptedRun by_enter;
    by_enter.p.type("1").right().enter();
    EXPECT_FALSE(by_enter.go());
    EXPECT_EQ(by_enter.c.screen().dump(), menu.c.screen().dump());

    ScriptedRun by_end;
    by_end.p.type("1").right().right().right().right().right();
    EXPECT_FALSE(by_end.go());
    EXPECT_EQ(by_end.c.screen().dump(), menu.c.screen().dump());
    EXPECT_EQ(by_end.run.colours.text_colour, 7);
}

TEST(InformationPages, PrintingPageOneTwicePrintsTheHeaderOnce) {
    ScriptedRun r;
    r.p.type("1").type("I").type("i").right().type("i");
    EXPECT_FALSE(r.go());

    std::string page1;
    for (int n = 1; n <= 19; ++n) {
        const std::string record = info_record(r, n);
        page1 += (record == "=" ? std::string(67, ' ') : record) + "\r\n";
    }
    page1 += "\r\n";
    std::string page2;
    for (int n = 21; n <= 39; ++n) {
        const std::string record = info_record(r, n);
        page2 += (record == "=" ? std::string(67, ' ') : record) + "\r\n";
    }
    page2 += "\r\n";
    const std::string header =
        con::cp437("Texte extrait de « SONIVERB »    \r\njanv. 1995\r\n\r\n");
    EXPECT_EQ(r.p.printed(), header + page1 + page1 + page2);
    EXPECT_NE(page1.find(std::string(67, ' ') + "\r\n"), std::string::npos);
    // Printing leaves the page as it was.
    EXPECT_EQ(r.row(25), kPageFooter);
    EXPECT_EQ(r.row(2), shown_line(r, 22));
}

TEST(InformationPages, AFailingPrinterBringsBackTheTitleScreenInGreyOnBlack) {
    ScriptedRun r;
    r.p.set_printer_ready(false);
    r.stages({
        [](HeadlessPlatform& p) { p.type("1"); },
    });
    r.p.type("1").type("I");
    EXPECT_FALSE(r.go());
    const con::Screen& title = r.shots[0];
    EXPECT_EQ(title.text(3), padded("« SONIVERB »  ", 33, 80));
    EXPECT_EQ(title.fg_codes(3).substr(32, 14), std::string(14, '7'));
    EXPECT_EQ(title.bg_codes(3), std::string(80, '0'));
    EXPECT_FALSE(r.run.colour_display);
    EXPECT_FALSE(r.run.reader.header_printed);

    // The pages come back in the monochrome settings, key names black on grey.
    EXPECT_EQ(r.row(4), shown_line(r, 4));
    EXPECT_EQ(r.bg(4), std::string(80, '0'));
    EXPECT_EQ(r.bg(25).substr(14, 3), "777");
}

TEST(InformationPages, TheDemonstrationEntryGoesStraightToTheOpeningScreen) {
    ScriptedRun r;
    r.p.type("2");
    EXPECT_FALSE(r.go());
    EXPECT_EQ(r.row(8).substr(9, 6), "ValSon");
    EXPECT_EQ(r.row(23), padded("BARRE = SUITE  ESC = FIN", 10, 80));
    EXPECT_EQ(r.fg(8).substr(9, 6), "EEEEEE");
    EXPECT_EQ(r.fg(23).substr(9, 24), std::string(24, 'F'));
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(r.bg(row), std::string(80, '0')) << row;
    EXPECT_EQ(r.p.printed(), "");
}

}  // namespace
