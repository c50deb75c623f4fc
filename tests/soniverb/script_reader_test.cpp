// The script reader on a small record store covering every kind of record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "soniverb_fixture.h"

namespace {

using con::HeadlessPlatform;
using soniverb_test::blank;
using soniverb_test::Ended;
using soniverb_test::screen_row;
using soniverb_test::Shot;
using soniverb_test::SoniverbSession;

// Menu entries, then a three-page script, then a start record that asks for
// the menu, a notice and a one-word exercise.
soniverb::ScriptRecords small_store() {
    // The records form one flat list and a section is known only by the index of its first record,
    // so each position has to be taken from size() just before its section is added. Here the menu
    // starts at 0, the three-page script at 3, the start record at 34, the notice at 40 and the
    // exercise at 44.
    soniverb::ScriptRecords s;
    auto add = [&](std::initializer_list<const char*> texts) {
        for (const char* t : texts) s.records.push_back(con::cp437(t));
    };
    s.menu_entries = s.records.size();
    add({"0.  FIN", "1.  Information", "2.  Démonstration"});
    s.information_start = s.records.size();
    // "µ" makes the next record the section title and "µµ" drops it; "+" puts the next two records
    // on one row; "$" pauses within a page and "%" ends it. "]" sets the margin and "[" the text
    // colour from there on, while a number standing alone colours just the line after it.
    add({"µ",
         "Section A",
         "Line one",
         "+",
         "Joined ",
         "tail",
         "",
         "3",
         "Cyan line",
         "Back to grey",
         "$",
         "After the pause",
         "%",
         "]",
         "4",
         "[",
         "13",
         "Magenta at four",
         "12",
         "Light red once",
         "µµ",
         "%",
         "No title now",
         "ab",
         "PROGRAM",
         "1",
         "7",
         "0",
         "0",
         "0",
         "never read"});
    s.start_record = s.records.size();
    // Menu entry 2 starts reading here. The first value, 0, leads back to the menu, where the 1
    // after "PROGRAM" in the script leads on to the exercise.
    add({"program", "0", "1", "0", "0", "0"});
    s.notice_start = s.records.size();
    add({"Notice line", "=", "Last line", "*"});
    s.exercise_start = s.records.size();
    add({"XX", "Mot", "FIN"});
    return s;
}

TEST(ScriptReader, ActsOnEveryKindOfRecord) {
    SoniverbSession r;
    r.run.script = small_store();
    // One step for each wait: the pause, the end of page 1 and the end of page 2. Page 3 has no
    // "%", so reading runs into "PROGRAM" without a wait and the fourth shot is already the
    // exercise's screen.
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("6").type("I").right().space(); },
        [](HeadlessPlatform& p) { p.right(); },
        [](HeadlessPlatform& p) { p.right(); },
    });
    r.platform.type("1");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.shots.size(), 4u);

    // Page 1 up to the pause: the section title is not shown on its first page.
    const Shot& paused = r.shots[0];
    EXPECT_EQ(paused.row(1), screen_row(13, "Line one"));
    // "Joined " fills columns 13 to 19 and "tail" starts in column 32: the margin of 12 is applied
    // again to the second record, even on a shared row.
    EXPECT_EQ(paused.row(2), screen_row(13, "Joined             tail"));
    EXPECT_EQ(paused.row(3), blank());
    EXPECT_EQ(paused.row(4), screen_row(13, "Cyan line"));
    EXPECT_EQ(paused.fg(4, 13, 9), std::string(9, '3'));
    EXPECT_EQ(paused.row(5), screen_row(13, "Back to grey"));
    EXPECT_EQ(paused.fg(5, 13, 12), std::string(12, '7'));
    EXPECT_EQ(paused.row(6), blank());
    EXPECT_EQ(paused.row(25), screen_row({{20, "◄─┘ POUR MENU"}, {45, " BARRE  POUR SUITE"}}));
    EXPECT_EQ(paused.bg(25, 45, 7), "2222222");

    // "6", "I" and the right arrow are not keys of the pause footer; space
    // clears the footer and reading goes on below the last line.
    const Shot& page1 = r.shots[1];
    EXPECT_EQ(page1.row(6), screen_row(13, "After the pause"));
    EXPECT_EQ(
        page1.row(25),
        screen_row({{15, "◄─┘ POUR MENU"}, {30, " I  POUR IMPRIMANTE"}, {50, "--► POUR SUITE"}}));

    // Page 2: the section title, then a margin of 4 and a new text colour.
    const Shot& page2 = r.shots[2];
    EXPECT_EQ(page2.row(1), screen_row(1, "Section A  (suite)"));
    // Two colours in one row: nine cells of yellow for "Section A", then nine of grey for "
    // (suite)".
    EXPECT_EQ(page2.fg(1, 1, 18), "EEEEEEEEE777777777");
    EXPECT_EQ(page2.row(2), blank());
    EXPECT_EQ(page2.row(3), screen_row(5, "Magenta at four"));
    EXPECT_EQ(page2.fg(3, 5, 15), std::string(15, 'D'));
    EXPECT_EQ(page2.row(4), screen_row(5, "Light red once"));
    EXPECT_EQ(page2.fg(4, 5, 14), std::string(14, 'C'));

    // Page 3: no section title; "ab" is a text line; the start record's first
    // value 1 leads into the exercise's opening screen.
    EXPECT_EQ(r.row(23), screen_row(10, "BARRE = SUITE  ESC = FIN"));
    // No shot shows page 3, so its text is checked in the reader's own list of page lines, whose
    // first line has index 1.
    EXPECT_EQ(r.run.reader.page_line_count, 2);
    EXPECT_EQ(r.run.reader.page_lines[1], "No title now");
    EXPECT_EQ(r.run.reader.page_lines[2], "ab");
    // "PROGRAM" is record 27 and its five values are 28 to 32, so reading must stop at 33, one
    // record before the start record.
    EXPECT_EQ(r.run.script.records[r.run.script.read_position], con::cp437("never read"));
    EXPECT_EQ(r.run.colours.info_margin, 4);
    // The 12 used for "Light red once" has not replaced the 13 set by "[", and both settings
    // outlive the page that made them.
    EXPECT_EQ(r.run.colours.text_colour, con::colour::LightMagenta);
}

TEST(ScriptReader, PrintsThePageLinesAsKept) {
    SoniverbSession r;
    r.run.script = small_store();
    // Space comes first because "I" does nothing on the pause footer; then each page is printed
    // before the right arrow leaves it.
    r.platform.type("1").space().type("I").right().type("I").right();
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    const std::string header =
        con::cp437("Texte extrait de « SONIVERB »    \r\njanv. 1995\r\n\r\n");
    // The header is printed once, before the first page. The printer gets the kept lines, not the
    // screen: joined records on separate lines, no margin, no "(suite)" title, and an empty record
    // as 67 spaces (79 less the margin of 12). A blank line closes each page.
    EXPECT_EQ(r.platform.printed(), header + "Line one\r\nJoined \r\ntail\r\n" +
                                        std::string(67, ' ') +
                                        "\r\nCyan line\r\nBack to grey\r\nAfter the pause\r\n\r\n"
                                        "Magenta at four\r\nLight red once\r\n\r\n");
    EXPECT_EQ(r.row(23), screen_row(10, "BARRE = SUITE  ESC = FIN"));
}

TEST(ScriptReader, EnterOnThePauseFooterAndAStartRecordNotForTheExerciseShowTheMenu) {
    // A session without keys stops at the menu, and its screen is the reference for the two ways
    // back to it.
    SoniverbSession menu;
    menu.run.script = small_store();
    menu.play();

    SoniverbSession by_pause;
    by_pause.run.script = small_store();
    by_pause.platform.type("1").enter();
    EXPECT_EQ(by_pause.play(), Ended::WaitingForKey);
    EXPECT_EQ(by_pause.console.screen().dump(), menu.console.screen().dump());

    SoniverbSession by_start_record;
    by_start_record.run.script = small_store();
    by_start_record.platform.type("2");
    EXPECT_EQ(by_start_record.play(), Ended::WaitingForKey);
    EXPECT_EQ(by_start_record.console.screen().dump(), menu.console.screen().dump());
}

TEST(ScriptReader, AScriptThatRunsOutEndsLikeTheLastPage) {
    SoniverbSession r;
    r.run.script.records = {con::cp437("0.  FIN"), con::cp437("1.  Information"),
                            con::cp437("2.  Démonstration"), con::cp437("Only line")};
    r.run.script.information_start = 3;
    // These positions equal the number of records, one past the last, so the reader has to stop at
    // the end of the list before using them.
    r.run.script.start_record = r.run.script.notice_start = r.run.script.exercise_start = 4;
    // The end of the list brings up a wait although there is no "%", and the right arrow then
    // returns to the menu, as there is no start record to follow.
    r.on_each_wait({[](HeadlessPlatform& p) { p.right(); }});
    r.platform.type("1");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    EXPECT_EQ(r.shots[0].row(1), screen_row(13, "Only line"));
    EXPECT_EQ(r.row(10), screen_row(31, "0.  FIN"));
}

}  // namespace
