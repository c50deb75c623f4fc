// The page footer, printing the page, the excerpt file, the hint line, the
// storing of laid-out rows and the in-place entry of a masked word.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/headless.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run.h"

namespace {

using con::cp437;
using con::HeadlessPlatform;

const std::string kProgramHeading = "Extrait de LISORAMA (demo) MERU Kesi";
const std::string kName(6, '\xFE');

std::string pad(const std::string& utf8, int width = 80) {
    std::size_t glyphs = 0;
    for (unsigned char ch : utf8) glyphs += (ch & 0xC0) != 0x80;
    return utf8 + std::string(static_cast<std::size_t>(width) - glyphs, ' ');
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

struct TempDir {
    TempDir() {
        char pattern[] = "/tmp/lisorama_page_XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() {
        // Leave no read-only file behind that a later clean-up could not remove.
        const std::string cmd = "chmod -R u+w '" + path + "' && rm -rf '" + path + "'";
        if (std::system(cmd.c_str()) != 0) {
        }
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

// A run with a page of two rows on the screen and in the buffer, the cursor
// on row 24 (the page is full) and printing offered.
struct Paged {
    Paged() : console(platform), run(console) {
        lisorama::start_up(run);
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
    bool footer() {
        try {
            lisorama::page_footer(run);
            return true;
        } catch (const con::ScriptEnded&) {
            return false;
        }
    }
    // Calls check() each time the program waits with no key left, then types
    // the next keys; the run ends when the steps are used up.
    void steps(std::vector<std::function<void()>> checks, std::vector<std::string> keys) {
        std::size_t step = 0;
        platform.set_idle_hook([this, checks, keys, step](HeadlessPlatform& p) mutable {
            if (step >= keys.size()) return false;
            if (step < checks.size() && checks[step]) checks[step]();
            p.type(keys[step]);
            ++step;
            return true;
        });
    }
    std::string row(int r) const { return console.screen().text(r); }
    std::string fg(int r) const { return console.screen().fg_codes(r); }

    HeadlessPlatform platform;
    con::Console console;
    lisorama::Run run;
};

std::string file_heading(const std::string& title) {
    return "\r\nFichier  " + kName + title + "\r\n\r\n";
}
std::string printer_heading(const std::string& title) {
    return "\r\nFichier  " + kName + " " + title + "\r\n\r\n";
}
const std::string kPageRows = "La cigale\r\n" + cp437("ayant chanté") + "\r\n";

TEST(FramePage, FooterTextsPositionsAndColours) {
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
        Paged t;
        t.run.cursor.end_of_document = k.end;
        t.run.page.print_enabled = k.print;
        EXPECT_FALSE(t.footer());
        EXPECT_EQ(t.row(25), pad(std::string(19, ' ') + k.text));
        EXPECT_EQ(t.fg(25).substr(19, k.fg.size()), k.fg);
    }

    // In 40 columns the footer starts at the margin of 40 columns.
    Paged t;
    t.console.set_width(40);
    t.run.display.screen_width = 40;
    t.run.display.margin = 1;
    t.console.move_cursor(24, 1);
    EXPECT_FALSE(t.footer());
    EXPECT_EQ(t.row(25), pad("BARRE = SUITE  I  F  ESC = MENU", 40));
}

TEST(FramePage, FooterWaitsOnlyWhenThePageIsFull) {
    Paged t;
    t.console.move_cursor(23, 5);
    t.run.page.page_row = 30;
    t.run.page.back_to_menu = true;
    EXPECT_TRUE(t.footer());  // no key needed
    EXPECT_EQ(t.run.page.page_row, 25);
    EXPECT_FALSE(t.run.page.back_to_menu);
    EXPECT_EQ(t.row(25), pad(""));

    // A graphics screen always shows it, from column 1, in the colours set.
    Paged g;
    g.console.move_cursor(3, 1);
    g.run.page.graphics_footer = true;
    g.console.set_colours(3, 0);
    EXPECT_FALSE(g.footer());
    EXPECT_EQ(g.row(25), pad("BARRE = SUITE  I  F  ESC = MENU"));
    EXPECT_EQ(g.fg(25).substr(0, 31), std::string(31, '3'));
}

TEST(FramePage, SpaceTurnsThePageAndEscapeLeaves) {
    {
        Paged t;
        t.run.page.type_prompt_wanted = true;
        t.run.page.type_word = "verbe";
        t.platform.key(con::KeyEvent::chr(13)).space();  // Enter does nothing
        EXPECT_TRUE(t.footer());
        EXPECT_FALSE(t.run.page.back_to_menu);
        for (int r = 1; r <= 24; ++r) EXPECT_EQ(t.row(r), pad("")) << r;
        EXPECT_EQ(t.row(25), pad(std::string(19, ' ') + "Taper le verbe ou valider directement !"));
        EXPECT_EQ(t.fg(25).substr(19, 39), std::string(39, 'E'));
        EXPECT_EQ(t.console.cursor_row(), 1);
        EXPECT_EQ(t.console.cursor_column(), 20);
        EXPECT_EQ(t.console.screen().fg, 7);
        EXPECT_EQ(t.run.page.page_row, 1);
        EXPECT_EQ(t.run.page.page_buffer[1], "");
        EXPECT_EQ(t.run.page.page_buffer[2], "");
    }
    {
        Paged t;  // Space at the end of the document leads back to the menu
        t.run.cursor.end_of_document = true;
        t.platform.space();
        EXPECT_TRUE(t.footer());
        EXPECT_TRUE(t.run.page.back_to_menu);
    }
    {
        Paged t;
        t.platform.escape();
        EXPECT_TRUE(t.footer());
        EXPECT_TRUE(t.run.page.back_to_menu);
        EXPECT_EQ(t.run.page.page_row, 1);
        EXPECT_EQ(t.run.page.page_buffer[1], "");
    }
}

TEST(FramePage, IgnoredKeysKeepThePageForPrinting) {
    Paged t;
    t.platform.key(con::KeyEvent::chr(13)).type("x").right().type("I").escape();
    EXPECT_TRUE(t.footer());
    EXPECT_EQ(t.platform.printed(), "\r\n" + kProgramHeading + "\r\n" +
                                        printer_heading(cp437(" ■ Essai.")) + kPageRows + "\r\n");
}

TEST(FramePage, PrintingTwiceGivesOneHeadingAndTwoPages) {
    Paged t;
    t.platform.type("iI").escape();
    EXPECT_TRUE(t.footer());
    const std::string page = kPageRows + "\r\n";
    EXPECT_EQ(t.platform.printed(), "\r\n" + kProgramHeading + "\r\n" +
                                        printer_heading(cp437(" ■ Essai.")) + page + page);
    EXPECT_EQ(t.row(25), pad(std::string(19, ' ') + "BARRE = SUITE  I  F  ESC = MENU"));

    // The next activity run prints its own heading, not the program's.
    lisorama::reset_activity_state(t.run);
    t.fill_page({"Tout"});
    t.run.page.print_enabled = true;
    t.run.page.excerpt_title = " autre";
    const std::size_t before = t.platform.printed().size();
    t.platform.type("I").escape();
    EXPECT_TRUE(t.footer());
    EXPECT_EQ(t.platform.printed().substr(before), printer_heading(" autre") + "Tout\r\n\r\n");
}

TEST(FramePage, PrintKeysNeedPrintingOffered) {
    Paged t;
    t.run.page.print_enabled = false;
    t.platform.type("IF").escape();
    EXPECT_TRUE(t.footer());
    EXPECT_EQ(t.platform.printed(), "");
    EXPECT_EQ(t.row(23), pad(""));
    EXPECT_EQ(t.run.page.page_buffer[1], "La cigale");  // not a printing page: left alone
}

TEST(FramePage, MissingPrinterGivesALowToneAndLosesNothing) {
    Paged t;
    t.platform.set_printer_ready(false);
    t.steps({nullptr,
             [&] {
                 EXPECT_EQ(t.platform.melodies().size(), 1u);
                 EXPECT_EQ(t.row(25),
                           pad(std::string(19, ' ') + "BARRE = SUITE  I  F  ESC = MENU"));
                 EXPECT_EQ(t.row(1), pad(std::string(19, ' ') + "La cigale"));
                 t.platform.set_printer_ready(true);
             }},
            {"I", "I"});
    EXPECT_FALSE(t.footer());
    // Once the printer is back the page goes out whole, headings included.
    EXPECT_EQ(t.platform.printed(), "\r\n" + kProgramHeading + "\r\n" +
                                        printer_heading(cp437(" ■ Essai.")) + kPageRows + "\r\n");
    EXPECT_EQ(t.platform.melodies().size(), 1u);
    EXPECT_EQ(t.run.page.page_row, 2);
}

TEST(FramePage, SaveAppendsHeadingsOncePerRunAndPerActivity) {
    TempDir dir;
    const std::string first = dir.file("extrait.txt");
    const std::string second = dir.file("second.txt");
    Paged t;
    std::string prompt;
    t.steps({nullptr, [&] { prompt = t.row(23); }, nullptr, nullptr},
            {"F", first + "\r", "f", first + "\r\x1b"});
    EXPECT_TRUE(t.footer());
    EXPECT_EQ(prompt, pad(std::string(19, ' ') + "Nom du fichier (cumul si même nom) : "));
    const std::string once = "\r\n" + kProgramHeading + "\r\n" + file_heading(cp437(" ■ Essai."));
    EXPECT_EQ(read_file(first), once + kPageRows + kPageRows);
    EXPECT_TRUE(t.run.page.back_to_menu);
    EXPECT_EQ(t.row(23), pad(""));

    // A later activity run: its heading, but not the program's.
    lisorama::reset_activity_state(t.run);
    t.fill_page({"Tout", "", cp437("l'été,")});
    t.run.page.print_enabled = true;
    t.run.page.excerpt_title = cp437(" ■ Loto masqué (mots déjà cités).");
    t.platform.set_idle_hook(nullptr);
    t.platform.type("F").type(second).enter().escape();
    EXPECT_TRUE(t.footer());
    EXPECT_EQ(read_file(second), file_heading(cp437(" ■ Loto masqué (mots déjà cités).")) +
                                     "Tout\r\n\r\n" + cp437("l'été,") + "\r\n");
}

TEST(FramePage, EmptyFileNameSavesNothing) {
    TempDir dir;
    Paged t;
    t.platform.type("F").enter().escape();
    EXPECT_TRUE(t.footer());
    EXPECT_EQ(t.row(25), pad(std::string(19, ' ') + "BARRE = SUITE  I  F  ESC = MENU"));
    EXPECT_FALSE(t.run.page.saved_this_run);
    EXPECT_FALSE(t.run.page.file_heading_done);
}

TEST(FramePage, FailedSavesAskAgainAndLeaveFilesAsTheyWere) {
    TempDir dir;
    const std::string folder = dir.file("dossier");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string read_only = dir.file("lecture.txt");
    write_file(read_only, "ancien\r\n");
    ASSERT_EQ(chmod(read_only.c_str(), 0444), 0);
    const std::string good = dir.file("bon.txt");

    struct Case {
        const char* what;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"a folder", folder},
        {"a missing folder", dir.file("absent/f.txt")},
        {"a read-only file", read_only},
        {"a full disk", "/dev/full"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Paged t;
        int prompts = 0;
        auto at_prompt = [&] {
            if (t.row(23) == pad(std::string(19, ' ') + "Nom du fichier (cumul si même nom) : ")) {
                ++prompts;
            }
        };
        t.steps({nullptr, at_prompt, at_prompt, nullptr},
                {"F", k.name + "\r", good + "\r", "\x1b"});
        EXPECT_TRUE(t.footer());
        EXPECT_EQ(prompts, 2);  // the prompt came back after the failure
        EXPECT_EQ(read_file(read_only), "ancien\r\n");
        // The failed save did not count: the good file gets both headings.
        EXPECT_EQ(read_file(good),
                  "\r\n" + kProgramHeading + "\r\n" + file_heading(cp437(" ■ Essai.")) + kPageRows);
        std::remove(good.c_str());
    }
}

TEST(FramePage, SaveThatFailsPartWayKeepsTheOldContents) {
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

    Paged t;
    t.platform.type("F").type(path).enter();
    EXPECT_FALSE(t.footer());  // waits at the prompt shown again
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(read_file(path), old);
    EXPECT_EQ(t.row(23), pad(std::string(19, ' ') + "Nom du fichier (cumul si même nom) : "));
    EXPECT_FALSE(t.run.page.file_heading_done);
}

TEST(FramePage, StorePageRow) {
    Paged t;
    t.run.page.page_row = 24;
    t.run.page.row_text = "avant-dernier";
    lisorama::store_page_row(t.run);
    EXPECT_EQ(t.run.page.page_buffer[25], "avant-dernier");
    EXPECT_EQ(t.run.page.row_text, "");
    t.run.page.row_text = "de trop";
    lisorama::store_page_row(t.run);
    EXPECT_EQ(t.run.page.page_row, 26);
    EXPECT_EQ(t.run.page.row_text, "de trop");  // nothing stored past 25
    EXPECT_EQ(t.run.page.page_buffer[25], "avant-dernier");
}

// guess_masked_word: "cigale" then a space, at row 3, column 23, after "La ".
struct Masked : Paged {
    Masked() {
        console.clear_screen();
        console.move_cursor(3, 20);
        console.set_colours(7);
        console.write_text("La ");
        run.page.page_row = 3;
        run.page.page_buffer[3] = "La ";
        run.cursor.current_word = "cigale";
        run.cursor.current_char = " ";
    }
    bool guess() {
        try {
            lisorama::guess_masked_word(run);
            return true;
        } catch (const con::ScriptEnded&) {
            return false;
        }
    }
    std::string cells(int from, int count) const { return row(3).substr(from - 1, count); }
};

TEST(FramePage, MaskedWordFoundAfterWrongTries) {
    Masked t;
    std::vector<std::string> seen;
    auto look = [&] { seen.push_back(t.row(3)); };
    t.steps({look, look, look}, {"cigalx\r", "cigalesxyz\r", "cigale\r"});
    EXPECT_TRUE(t.guess());
    ASSERT_EQ(seen.size(), 3u);
    const std::string masked = pad(std::string(19, ' ') + "La ■■■■■■ ");
    EXPECT_EQ(seen[0], masked);  // the plots, waiting for the entry
    EXPECT_EQ(seen[1], masked);  // a wrong word of the right length: plots again
    EXPECT_EQ(seen[2], masked);  // a longer wrong word is erased, then plots again
    EXPECT_EQ(t.row(3), pad(std::string(19, ' ') + "La cigale "));
    EXPECT_EQ(t.fg(3).substr(22, 7), "EEEEEE7");
    EXPECT_EQ(t.run.page.page_buffer[3], cp437("La ■■■■■■ "));  // an exercise sheet
    EXPECT_EQ(t.run.page.mask_text, "");
}

TEST(FramePage, MaskedWordLeftEmptyShowsThePlots) {
    Masked t;
    t.run.chars.plot = "*";
    t.run.cursor.current_char = ",";
    t.platform.enter();
    EXPECT_TRUE(t.guess());
    EXPECT_EQ(t.row(3), pad(std::string(19, ' ') + "La ******,"));
    EXPECT_EQ(t.fg(3).substr(22, 7), "BBBBBB7");
    EXPECT_EQ(t.run.page.page_buffer[3], "La ******,");
    EXPECT_EQ(t.run.page.mask_text, "");
}

TEST(FramePage, MaskedWordIsMatchedExactly) {
    Masked t;
    t.platform.type("Cigale").enter().type("cigalé").enter();
    EXPECT_FALSE(t.guess());  // neither case nor accents are forgiven
    EXPECT_EQ(t.row(3), pad(std::string(19, ' ') + "La ■■■■■■ "));
    EXPECT_EQ(t.run.page.page_buffer[3], "La ");
}

}  // namespace
