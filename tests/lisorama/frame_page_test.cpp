// The page footer, printing the page, the excerpt file, the hint line, the
// storing of laid-out rows and the in-place entry of a masked word.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/lisorama/lisorama_test_support.h"

namespace {

using con::cp437;
using con::HeadlessPlatform;
using lisorama_test::at_margin;
using lisorama_test::blank;
using lisorama_test::Ended;
using lisorama_test::LisoramaSessionTest;
using lisorama_test::read_bytes;
using lisorama_test::screen_row;
using lisorama_test::TempDir;

const std::string kProgramHeading = "Extrait de LISORAMA (demo) MERU Kesi";
const std::string kName(6, '\xFE');

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A run with a page of two rows on the screen and in the buffer, the cursor
// on row 24 (the page is full) and printing offered.
class FramePage : public LisoramaSessionTest {
  protected:
    void SetUp() override {
        LisoramaSessionTest::SetUp();
        fresh_page();
    }
    // The page every test starts from, in a new activity run.
    void fresh_page() {
        lisorama::reset_activity_state(run);
        fill_page({"La cigale", cp437("ayant chanté")});
        run.page.print_enabled = true;
        run.page.excerpt_title = cp437(" ■ Essai.");
    }
    void fill_page(const std::vector<std::string>& rows) {
        console.clear_screen();
        run.page.page_row = 0;
        for (const std::string& r : rows) {
            ++run.page.page_row;
            run.page.page_buffer[static_cast<std::size_t>(run.page.page_row)] = r;
            console.move_cursor(run.page.page_row, run.display.margin);
            console.write_text(r);
        }
        console.move_cursor(24, 1);
    }
    // Runs the footer; false when the key script ran out before it returned.
    Ended footer() { return play(lisorama::page_footer); }
    // Calls check() each time the program waits with no key left, then types
    // the next keys; the run ends when the steps are used up.
    void steps(std::vector<std::function<void()>> checks, std::vector<std::string> keys) {
        std::vector<std::function<void(HeadlessPlatform&)>> each;
        for (std::size_t n = 0; n < keys.size(); ++n) {
            std::function<void()> check = n < checks.size() ? checks[n] : nullptr;
            each.push_back([check, key = keys[n]](HeadlessPlatform& p) {
                if (check) check();
                p.type(key);
            });
        }
        on_each_wait(std::move(each));
    }
};

// Excerpt files are saved as UTF-8 with LF line ends (the title in UTF-8).
std::string file_heading(const std::string& title) {
    return "\nFichier  " + con::utf8_from_cp437(kName) + title + "\n\n";
}
const std::string kSavedRows = "La cigale\nayant chanté\n";
const std::string kSavedProgramHeading = "\n" + kProgramHeading + "\n";
std::string printer_heading(const std::string& title) {
    return "\r\nFichier  " + kName + " " + title + "\r\n\r\n";
}
const std::string kPageRows = "La cigale\r\n" + cp437("ayant chanté") + "\r\n";

TEST_F(FramePage, FooterTextsPositionsAndColours) {
    struct Case {
        bool end;
        bool print;
        std::string text;
        std::string fg;
    };
    const std::vector<Case> cases = {
        {false, true, "BARRE = SUITE  I  F  ESC = MENU", std::string(31, 'F')},
        {false, false, "BARRE = SUITE   ESC = MENU", std::string(26, 'F')},
        {true, true, "FIN du FICHIER   I  F  ESC = MENU",
         std::string(16, 'E') + std::string(17, 'F')},
        {true, false, "FIN du FICHIER    ESC = MENU", std::string(16, 'E') + std::string(12, 'F')},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        fresh_page();
        run.cursor.end_of_document = k.end;
        run.page.print_enabled = k.print;
        EXPECT_EQ(footer(), Ended::WaitingForKey);
        EXPECT_EQ(row(25), at_margin(k.text));
        EXPECT_EQ(fg(25, 20, k.fg.size()), k.fg);
    }

    // In 40 columns the footer starts at the margin of 40 columns.
    fresh_page();
    console.set_width(40);
    run.display.screen_width = 40;
    run.display.margin = 1;
    console.move_cursor(24, 1);
    EXPECT_EQ(footer(), Ended::WaitingForKey);
    EXPECT_EQ(row(25), screen_row(1, "BARRE = SUITE  I  F  ESC = MENU", 40));
}

TEST_F(FramePage, FooterWaitsOnlyWhenThePageIsFull) {
    console.move_cursor(23, 5);
    run.page.page_row = 30;
    run.page.back_to_menu = true;
    EXPECT_EQ(footer(), Ended::Returned);  // no key needed
    EXPECT_EQ(run.page.page_row, 25);
    EXPECT_FALSE(run.page.back_to_menu);
    EXPECT_EQ(row(25), blank());

    // A graphics screen always shows it, from column 1, in the colours set.
    fresh_page();
    console.move_cursor(3, 1);
    run.page.graphics_footer = true;
    console.set_colours(con::colour::Cyan, con::colour::Black);
    EXPECT_EQ(footer(), Ended::WaitingForKey);
    EXPECT_EQ(row(25), screen_row(1, "BARRE = SUITE  I  F  ESC = MENU"));
    EXPECT_EQ(fg(25, 1, 31), std::string(31, '3'));
}

TEST_F(FramePage, SpaceTurnsThePageAndEscapeLeaves) {
    {
        fresh_page();
        run.page.type_prompt_wanted = true;
        run.page.type_word = "verbe";
        platform.key(con::KeyEvent::chr(13)).space();  // Enter does nothing
        EXPECT_EQ(footer(), Ended::Returned);
        EXPECT_FALSE(run.page.back_to_menu);
        for (int r = 1; r <= 24; ++r) EXPECT_EQ(row(r), blank()) << r;
        EXPECT_EQ(row(25), at_margin("Taper le verbe ou valider directement !"));
        EXPECT_EQ(fg(25, 20, 39), std::string(39, 'E'));
        EXPECT_EQ(console.cursor_row(), 1);
        EXPECT_EQ(console.cursor_column(), 20);
        EXPECT_EQ(console.screen().fg, 7);
        EXPECT_EQ(run.page.page_row, 1);
        EXPECT_EQ(run.page.page_buffer[1], "");
        EXPECT_EQ(run.page.page_buffer[2], "");
    }
    {
        fresh_page();
        run.cursor.end_of_document = true;
        platform.space();
        EXPECT_EQ(footer(), Ended::Returned);
        EXPECT_TRUE(run.page.back_to_menu);
    }
    {
        fresh_page();
        platform.escape();
        EXPECT_EQ(footer(), Ended::Returned);
        EXPECT_TRUE(run.page.back_to_menu);
        EXPECT_EQ(run.page.page_row, 1);
        EXPECT_EQ(run.page.page_buffer[1], "");
    }
}

TEST_F(FramePage, IgnoredKeysKeepThePageForPrinting) {
    platform.key(con::KeyEvent::chr(13)).type("x").right().type("I").escape();
    EXPECT_EQ(footer(), Ended::Returned);
    EXPECT_EQ(platform.printed(), "\r\n" + kProgramHeading + "\r\n" +
                                      printer_heading(cp437(" ■ Essai.")) + kPageRows + "\r\n");
}

TEST_F(FramePage, PrintingTwiceGivesOneHeadingAndTwoPages) {
    platform.type("iI").escape();
    EXPECT_EQ(footer(), Ended::Returned);
    const std::string page = kPageRows + "\r\n";
    EXPECT_EQ(platform.printed(), "\r\n" + kProgramHeading + "\r\n" +
                                      printer_heading(cp437(" ■ Essai.")) + page + page);
    EXPECT_EQ(row(25), at_margin("BARRE = SUITE  I  F  ESC = MENU"));

    // The next activity run prints its own heading, not the program's.
    lisorama::reset_activity_state(run);
    fill_page({"Tout"});
    run.page.print_enabled = true;
    run.page.excerpt_title = " autre";
    const std::size_t before = platform.printed().size();
    platform.type("I").escape();
    EXPECT_EQ(footer(), Ended::Returned);
    EXPECT_EQ(platform.printed().substr(before), printer_heading(" autre") + "Tout\r\n\r\n");
}

TEST_F(FramePage, PrintKeysNeedPrintingOffered) {
    run.page.print_enabled = false;
    platform.type("IF").escape();
    EXPECT_EQ(footer(), Ended::Returned);
    EXPECT_EQ(platform.printed(), "");
    EXPECT_EQ(row(23), blank());
    EXPECT_EQ(run.page.page_buffer[1], "La cigale");  // not a printing page: left alone
}

TEST_F(FramePage, MissingPrinterGivesALowToneAndLosesNothing) {
    platform.set_printer_ready(false);
    steps({nullptr,
           [&] {
               EXPECT_EQ(platform.melodies().size(), 1u);
               EXPECT_EQ(row(25), at_margin("BARRE = SUITE  I  F  ESC = MENU"));
               EXPECT_EQ(row(1), at_margin("La cigale"));
               platform.set_printer_ready(true);
           }},
          {"I", "I"});
    EXPECT_EQ(footer(), Ended::WaitingForKey);
    // Once the printer is back the page goes out whole, headings included.
    EXPECT_EQ(platform.printed(), "\r\n" + kProgramHeading + "\r\n" +
                                      printer_heading(cp437(" ■ Essai.")) + kPageRows + "\r\n");
    EXPECT_EQ(platform.melodies().size(), 1u);
    EXPECT_EQ(run.page.page_row, 2);
}

// A printer that does not take the page (a folder where LPT1.TXT can't be
// written, a device gone): said in yellow on the row above the footer, which
// comes back as the page showed it at the next key; nothing is lost.
TEST_F(FramePage, AFailedPrintIsSaidAboveTheFooterAndTheRowComesBack) {
    struct Case {
        int width;
        int margin;
        std::string key_after;  // the key that takes the line away
    };
    const std::vector<Case> cases = {{80, 20, "I"}, {40, 1, "I"}, {80, 20, "F"}, {80, 20, " "}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + " columns, then " + k.key_after);
        platform.set_printer_ready(false);
        fresh_page();
        console.set_width(k.width);
        run.display.screen_width = k.width;
        run.display.margin = k.margin;
        fill_page({"La cigale", cp437("ayant chanté")});
        console.move_cursor(24, k.margin);
        console.set_colours(con::colour::LightCyan);
        console.write_text(cp437("la dernière ligne"));
        console.set_colours(con::colour::LightGrey);
        const std::string page_row_24 = row(24);
        const std::string page_colours_24 = fg(24);
        const std::size_t printed_before = platform.printed().size();
        std::string said, said_colours, footer_then, row_after, colours_after, first_row_kept;
        int rows_kept = 0;
        steps({nullptr,
               [&] {
                   said = row(24);
                   said_colours = fg(24);
                   footer_then = row(25);
                   platform.set_printer_ready(true);
               },
               [&] {
                   row_after = row(24);
                   colours_after = fg(24);
                   rows_kept = run.page.page_row;
                   first_row_kept = page_row_text(1);
               }},
              {"I", k.key_after, "\x1b"});
        footer();
        const std::string told = "Impression impossible (I = réessayer)";
        EXPECT_EQ(said, screen_row(k.margin, told, k.width));
        EXPECT_EQ(said_colours.substr(static_cast<std::size_t>(k.margin - 1), 37),
                  std::string(37, 'E'));
        EXPECT_EQ(footer_then, screen_row(k.margin, "BARRE = SUITE  I  F  ESC = MENU", k.width));
        if (k.key_after == "I") {
            EXPECT_EQ(row_after, page_row_24);
            EXPECT_EQ(colours_after, page_colours_24);
            // The page went out whole on the second I, headings included.
            EXPECT_NE(platform.printed().find(kPageRows, printed_before), std::string::npos);
        } else if (k.key_after == "F") {
            // The file-name prompt over a page whose row 24 is its own again.
            EXPECT_EQ(row_after, page_row_24);
        }
        if (k.key_after != " ") {
            EXPECT_EQ(rows_kept, 2);  // the page still there for I or F
            EXPECT_EQ(first_row_kept, "La cigale");
        }
    }
}

TEST_F(FramePage, SaveAppendsHeadingsOncePerRunAndPerActivity) {
    TempDir dir;
    const std::string first = dir.file("extrait.txt");
    const std::string second = dir.file("second.txt");
    std::string prompt;
    steps({nullptr, [&] { prompt = row(23); }, nullptr, nullptr},
          {"F", first + "\r", "f", first + "\r\x1b"});
    EXPECT_EQ(footer(), Ended::Returned);
    EXPECT_EQ(prompt, at_margin("Nom du fichier (cumul si même nom) : "));
    const std::string once = kSavedProgramHeading + file_heading(" ■ Essai.");
    EXPECT_EQ(read_bytes(first), once + kSavedRows + kSavedRows);
    EXPECT_TRUE(run.page.back_to_menu);
    EXPECT_EQ(row(23), blank());

    // A later activity run: its heading, but not the program's.
    lisorama::reset_activity_state(run);
    fill_page({"Tout", "", cp437("l'été,")});
    run.page.print_enabled = true;
    run.page.excerpt_title = cp437(" ■ Loto masqué (mots déjà cités).");
    platform.set_idle_hook(nullptr);
    platform.type("F").type(second).enter().escape();
    EXPECT_EQ(footer(), Ended::Returned);
    EXPECT_EQ(read_bytes(second),
              file_heading(" ■ Loto masqué (mots déjà cités).") + "Tout\n\nl'été,\n");
}

TEST_F(FramePage, LongFileNameRunningIntoRowBelowLeavesThatRowAsItWas) {
    TempDir dir;
    // A row under the prompt that holds text of its own, in its own colour.
    console.move_cursor(24, 1);
    console.set_colours(con::colour::LightMagenta);
    console.write_text("SUITE pour voir les fr\x82quences.");
    console.end_line();
    const std::string below = row(24);
    const std::string below_colours = fg(24);
    const std::string name = dir.file("un-nom-de-fichier-assez-long-pour-deborder.txt");
    ASSERT_GT(name.size(), 80u - 57u);  // more than the rest of the prompt row
    std::string typed_below;
    steps({nullptr, nullptr, [&] { typed_below = row(24); }}, {"F", name, "\r\x1b"});
    EXPECT_EQ(footer(), Ended::Returned);
    EXPECT_NE(typed_below, below);  // the name did run on into row 24
    EXPECT_EQ(row(23), blank());
    EXPECT_EQ(row(24), below);
    EXPECT_EQ(fg(24), below_colours);
    EXPECT_EQ(row(25), at_margin("BARRE = SUITE  I  F  ESC = MENU"));
    EXPECT_EQ(fg(25, 20, 31), std::string(31, 'F'));
    EXPECT_EQ(read_bytes(name), kSavedProgramHeading + file_heading(" ■ Essai.") + kSavedRows);
}

TEST_F(FramePage, EmptyFileNameSavesNothing) {
    TempDir dir;
    platform.type("F").enter().escape();
    EXPECT_EQ(footer(), Ended::Returned);
    EXPECT_EQ(row(25), at_margin("BARRE = SUITE  I  F  ESC = MENU"));
    EXPECT_FALSE(run.page.saved_this_run);
    EXPECT_FALSE(run.page.file_heading_done);
}

// A save that cannot be written: to a folder, into a missing folder, over a
// read-only file, onto a full disk.
enum class BadName { Folder, MissingFolder, ReadOnlyFile, FullDisk };

class FramePageFailedSave : public FramePage, public ::testing::WithParamInterface<BadName> {};

TEST_P(FramePageFailedSave, AsksAgainAndLeavesFilesAsTheyWere) {
    TempDir dir;
    const std::string folder = dir.file("dossier");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string read_only = dir.file("lecture.txt");
    write_file(read_only, "ancien\r\n");
    ASSERT_EQ(chmod(read_only.c_str(), 0444), 0);
    const std::string good = dir.file("bon.txt");
    const std::string name = GetParam() == BadName::Folder          ? folder
                             : GetParam() == BadName::MissingFolder ? dir.file("absent/f.txt")
                             : GetParam() == BadName::ReadOnlyFile  ? read_only
                                                                    : "/dev/full";
    int prompts = 0;
    std::vector<std::string> under_prompt, under_colours, prompt_colours;
    auto at_prompt = [&] {
        if (row(23) == at_margin("Nom du fichier (cumul si même nom) : ")) ++prompts;
        under_prompt.push_back(row(25));
        under_colours.push_back(fg(25, run.display.margin, 36));
        prompt_colours.push_back(fg(23));
    };
    steps({nullptr, at_prompt, at_prompt, nullptr}, {"F", name + "\r", good + "\r", "\x1b"});
    EXPECT_EQ(footer(), Ended::Returned);
    EXPECT_EQ(prompts, 2);  // the prompt came back after the failure
    // The first prompt stands alone; the second says why it came back, in
    // yellow, and the prompt keeps its colours.
    ASSERT_EQ(under_prompt.size(), 2u);
    EXPECT_EQ(under_prompt[0], blank());
    EXPECT_EQ(under_prompt[1], at_margin("Écriture impossible : un autre nom ?"));
    EXPECT_EQ(under_colours[1], std::string(36, 'E'));
    EXPECT_EQ(prompt_colours[1], prompt_colours[0]);
    EXPECT_EQ(row(25), at_margin("BARRE = SUITE  I  F  ESC = MENU"));
    EXPECT_EQ(read_bytes(read_only), "ancien\r\n");
    // The failed save did not count: the good file gets both headings.
    EXPECT_EQ(read_bytes(good), kSavedProgramHeading + file_heading(" ■ Essai.") + kSavedRows);
}

std::string bad_name_label(const ::testing::TestParamInfo<BadName>& param_info) {
    const char* const labels[] = {"Folder", "MissingFolder", "ReadOnlyFile", "FullDisk"};
    return labels[static_cast<int>(param_info.param)];
}

INSTANTIATE_TEST_SUITE_P(FramePage, FramePageFailedSave,
                         ::testing::Values(BadName::Folder, BadName::MissingFolder,
                                           BadName::ReadOnlyFile, BadName::FullDisk),
                         bad_name_label);

TEST_F(FramePage, SaveThatFailsPartWayKeepsTheOldContents) {
    TempDir dir;
    const std::string path = dir.file("plein.txt");
    const std::string old = "ancien extrait\r\n";
    write_file(path, old);

    // Let the file grow by a few bytes only, as on a disk that fills up.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    struct rlimit small = saved;
    small.rlim_cur = old.size() + 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    platform.type("F").type(path).enter();
    EXPECT_EQ(footer(), Ended::WaitingForKey);  // waits at the prompt shown again
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(read_bytes(path), old);
    EXPECT_EQ(row(23), at_margin("Nom du fichier (cumul si même nom) : "));
    EXPECT_FALSE(run.page.file_heading_done);
}

TEST_F(FramePage, StorePageRow) {
    run.page.page_row = 24;
    run.page.row_text = "avant-dernier";
    lisorama::store_page_row(run);
    EXPECT_EQ(run.page.page_buffer[25], "avant-dernier");
    EXPECT_EQ(run.page.row_text, "");
    run.page.row_text = "de trop";
    lisorama::store_page_row(run);
    EXPECT_EQ(run.page.page_row, 26);
    EXPECT_EQ(run.page.row_text, "de trop");  // nothing stored past 25
    EXPECT_EQ(run.page.page_buffer[25], "avant-dernier");
}

// guess_masked_word: "cigale" then a space, at row 3, column 23, after "La ".
class FramePageMasked : public FramePage {
  protected:
    void SetUp() override {
        FramePage::SetUp();
        console.clear_screen();
        console.move_cursor(3, 20);
        console.set_colours(con::colour::LightGrey);
        console.write_text("La ");
        run.page.page_row = 3;
        run.page.page_buffer[3] = "La ";
        run.cursor.current_word = "cigale";
        run.cursor.current_char = " ";
    }
    Ended guess() { return play(lisorama::guess_masked_word); }
};

TEST_F(FramePageMasked, MaskedWordFoundAfterWrongTries) {
    std::vector<std::string> seen;
    auto look = [&] { seen.push_back(row(3)); };
    steps({look, look, look}, {"cigalx\r", "cigalesxyz\r", "cigale\r"});
    EXPECT_EQ(guess(), Ended::Returned);
    ASSERT_EQ(seen.size(), 3u);
    const std::string masked = at_margin("La ■■■■■■ ");
    EXPECT_EQ(seen[0], masked);  // the plots, waiting for the entry
    EXPECT_EQ(seen[1], masked);  // a wrong word of the right length: plots again
    EXPECT_EQ(seen[2], masked);  // a longer wrong word is erased, then plots again
    EXPECT_EQ(row(3), at_margin("La cigale "));
    EXPECT_EQ(fg(3, 23, 7), "EEEEEE7");
    EXPECT_EQ(run.page.page_buffer[3], cp437("La ■■■■■■ "));  // an exercise sheet
    EXPECT_EQ(run.page.mask_text, "");
}

TEST_F(FramePageMasked, LongWrongEntryIsErasedOverTheEndOfTheRow) {
    // 70 characters from column 23: 58 on row 3, the last 12 on row 4.
    const std::string wrong(70, 'x');
    std::vector<std::string> seen;
    auto look = [&] { seen.push_back(row(3) + "|" + row(4)); };
    steps({nullptr, nullptr, look}, {wrong, "\r", "cigale\r"});
    EXPECT_EQ(guess(), Ended::Returned);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], at_margin("La ■■■■■■ ") + "|" + blank());
    EXPECT_EQ(row(3), at_margin("La cigale "));
    EXPECT_EQ(row(4), blank());
}

TEST_F(FramePageMasked, MaskedWordLeftEmptyShowsThePlots) {
    run.chars.plot = "*";
    run.cursor.current_char = ",";
    platform.enter();
    EXPECT_EQ(guess(), Ended::Returned);
    EXPECT_EQ(row(3), at_margin("La ******,"));
    EXPECT_EQ(fg(3, 23, 7), "BBBBBB7");
    EXPECT_EQ(run.page.page_buffer[3], "La ******,");
    EXPECT_EQ(run.page.mask_text, "");
}

TEST_F(FramePageMasked, MaskedWordIsMatchedExactly) {
    platform.type("Cigale").enter().type("cigalé").enter();
    EXPECT_EQ(guess(), Ended::WaitingForKey);  // neither case nor accents are forgiven
    EXPECT_EQ(row(3), at_margin("La ■■■■■■ "));
    EXPECT_EQ(run.page.page_buffer[3], "La ");
}

}  // namespace
