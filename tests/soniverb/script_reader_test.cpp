// The script reader on a small record store covering every kind of record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "soniverb_fixture.h"

namespace {

using con::HeadlessPlatform;
using soniverb_test::padded;
using soniverb_test::row_of;
using soniverb_test::ScriptedRun;

// Menu entries, then a three-page script, then a start record that asks for
// the menu, a notice and a one-word exercise.
soniverb::ScriptRecords small_store() {
    soniverb::ScriptRecords s;
    auto add = [&](std::initializer_list<const char*> texts) {
        for (const char* t : texts) s.records.push_back(con::cp437(t));
    };
    s.menu_entries = s.records.size();
    add({"0.  FIN", "1.  Information", "2.  Démonstration"});
    s.information_start = s.records.size();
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
    add({"program", "0", "1", "0", "0", "0"});
    s.notice_start = s.records.size();
    add({"Notice line", "=", "Last line", "*"});
    s.exercise_start = s.records.size();
    add({"XX", "Mot", "FIN"});
    return s;
}

TEST(ScriptReader, ActsOnEveryKindOfRecord) {
    ScriptedRun r;
    r.run.script = small_store();
    r.stages({
        [](HeadlessPlatform& p) { p.type("6").type("I").right().space(); },
        [](HeadlessPlatform& p) { p.right(); },
        [](HeadlessPlatform& p) { p.right(); },
    });
    r.p.type("1");
    EXPECT_FALSE(r.go());
    ASSERT_EQ(r.shots.size(), 4u);

    // Page 1 up to the pause: the section title is not shown on its first page.
    const con::Screen& paused = r.shots[0];
    EXPECT_EQ(paused.text(1), padded("Line one", 13, 80));
    EXPECT_EQ(paused.text(2), padded("Joined             tail", 13, 80));
    EXPECT_EQ(paused.text(3), std::string(80, ' '));
    EXPECT_EQ(paused.text(4), padded("Cyan line", 13, 80));
    EXPECT_EQ(paused.fg_codes(4).substr(12, 9), std::string(9, '3'));
    EXPECT_EQ(paused.text(5), padded("Back to grey", 13, 80));
    EXPECT_EQ(paused.fg_codes(5).substr(12, 12), std::string(12, '7'));
    EXPECT_EQ(paused.text(6), std::string(80, ' '));
    EXPECT_EQ(paused.text(25), row_of({{20, "◄─┘ POUR MENU"}, {45, " BARRE  POUR SUITE"}}, 80));
    EXPECT_EQ(paused.bg_codes(25).substr(44, 7), "2222222");

    // "6", "I" and the right arrow are not keys of the pause footer; space
    // clears the footer and reading goes on below the last line.
    const con::Screen& page1 = r.shots[1];
    EXPECT_EQ(page1.text(6), padded("After the pause", 13, 80));
    EXPECT_EQ(
        page1.text(25),
        row_of({{15, "◄─┘ POUR MENU"}, {30, " I  POUR IMPRIMANTE"}, {50, "--► POUR SUITE"}}, 80));

    // Page 2: the section title, then a margin of 4 and a new text colour.
    const con::Screen& page2 = r.shots[2];
    EXPECT_EQ(page2.text(1), padded("Section A  (suite)", 1, 80));
    EXPECT_EQ(page2.fg_codes(1).substr(0, 18), "EEEEEEEEE777777777");
    EXPECT_EQ(page2.text(2), std::string(80, ' '));
    EXPECT_EQ(page2.text(3), padded("Magenta at four", 5, 80));
    EXPECT_EQ(page2.fg_codes(3).substr(4, 15), std::string(15, 'D'));
    EXPECT_EQ(page2.text(4), padded("Light red once", 5, 80));
    EXPECT_EQ(page2.fg_codes(4).substr(4, 14), std::string(14, 'C'));

    // Page 3: no section title; "ab" is a text line; the start record's first
    // value 1 leads into the exercise's opening screen.
    EXPECT_EQ(r.row(23), padded("BARRE = SUITE  ESC = FIN", 10, 80));
    EXPECT_EQ(r.run.reader.page_line_count, 2);
    EXPECT_EQ(r.run.reader.page_lines[1], "No title now");
    EXPECT_EQ(r.run.reader.page_lines[2], "ab");
    EXPECT_EQ(r.run.script.records[r.run.script.read_position], con::cp437("never read"));
    EXPECT_EQ(r.run.colours.info_margin, 4);
    EXPECT_EQ(r.run.colours.text_colour, 13);
}

TEST(ScriptReader, PrintsThePageLinesAsKept) {
    ScriptedRun r;
    r.run.script = small_store();
    r.p.type("1").space().type("I").right().type("I").right();
    EXPECT_FALSE(r.go());
    const std::string header =
        con::cp437("Texte extrait de « SONIVERB »    \r\njanv. 1995\r\n\r\n");
    EXPECT_EQ(r.p.printed(), header + "Line one\r\nJoined \r\ntail\r\n" + std::string(67, ' ') +
                                 "\r\nCyan line\r\nBack to grey\r\nAfter the pause\r\n\r\n"
                                 "Magenta at four\r\nLight red once\r\n\r\n");
    EXPECT_EQ(r.row(23), padded("BARRE = SUITE  ESC = FIN", 10, 80));
}

TEST(ScriptReader, EnterOnThePauseFooterAndAStartRecordNotForTheExerciseShowTheMenu) {
    ScriptedRun menu;
    menu.run.script = small_store();
    menu.go();

    ScriptedRun by_pause;
    by_pause.run.script = small_store();
    by_pause.p.type("1").enter();
    EXPECT_FALSE(by_pause.go());
    EXPECT_EQ(by_pause.c.screen().dump(), menu.c.screen().dump());

    ScriptedRun by_start_record;
    by_start_record.run.script = small_store();
    by_start_record.p.type("2");
    EXPECT_FALSE(by_start_record.go());
    EXPECT_EQ(by_start_record.c.screen().dump(), menu.c.screen().dump());
}

TEST(ScriptReader, AScriptThatRunsOutEndsLikeTheLastPage) {
    ScriptedRun r;
    r.run.script.records = {con::cp437("0.  FIN"), con::cp437("1.  Information"),
                            con::cp437("2.  Démonstration"), con::cp437("Only line")};
    r.run.script.information_start = 3;
    r.run.script.start_record = r.run.script.notice_start = r.run.script.exercise_start = 4;
    r.stages({[](HeadlessPlatform& p) { p.right(); }});
    r.p.type("1");
    EXPECT_FALSE(r.go());
    EXPECT_EQ(r.shots[0].text(1), padded("Only line", 13, 80));
    EXPECT_EQ(r.row(10), padded("0.  FIN", 31, 80));
}

}  // namespace
