// Compressions: the four modes on a small document and on the fable, what
// the page buffer keeps (through the excerpt file), the telegram's marks and
// its sounds.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "lisorama/activities.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"
#include "lisorama_test_support.h"

namespace {

using lisorama_test::blank;
using lisorama_test::cells;
using lisorama_test::Ended;
using lisorama_test::fable;
using lisorama_test::LisoramaSession;
using lisorama_test::LisoramaSessionTest;
using lisorama_test::screen_row;

std::string trim_right(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

const std::string kEndFooter = screen_row(20, "FIN du FICHIER   I  F  ESC = MENU");
// Excerpt files are saved as UTF-8 with LF line ends.
const std::string kHeading = "\nExtrait de LISORAMA (demo) MERU Kesi\n";

class CompressionsTest : public lisorama_test::LisoramaSessionTest {
  protected:
    // Replaces the document by these lines (UTF-8).
    void use_document(std::initializer_list<const char*> lines) {
        LisoramaSessionTest::use_document(std::vector<std::string>(lines.begin(), lines.end()));
    }

    // Runs the activity until the key script ends.
    void play() { outcome = LisoramaSession::play(lisorama::run_compressions); }

    std::string excerpt() const { return dir.file("extrait.txt"); }
    // Saves the page shown through F.
    void save_page() { platform.type("f").type(excerpt()).enter(); }
    std::string excerpt_bytes() const { return lisorama_test::read_bytes(excerpt()); }
    // The heading of the activity in the excerpt file, then the rows.
    std::string excerpt_of(const std::string& title_utf8, const std::vector<std::string>& rows,
                           bool program_heading = true) const {
        std::string s = program_heading ? kHeading : "";
        s += "\nFichier  ■■■■■■" + title_utf8 + "\n\n";
        for (const std::string& r : rows) s += r + "\n";
        return s;
    }

    lisorama_test::TempDir dir;
    Ended outcome = Ended::WaitingForKey;
};

struct ModeCase {
    const char* name;
    const char* keys;                 // mode key, then the answers before the width notice
    std::vector<std::string> screen;  // rows 1 on, as shown
    const char* title;
    std::vector<std::string> kept;  // the page rows in the excerpt file
};

class CompressionModes : public CompressionsTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CompressionModes, ShowAndKeepTheSmallDocument) {
    const ModeCase& c = GetParam();
    use_document({"La cigale et la fourmi.", "", "Tout l'été, dit-elle, pas maintenant?",
                  "Venez ici. Cette Fourmi chante, Écoutez-y !"});
    platform.type(c.keys).enter();  // the mode, then Enter at the width notice
    save_page();
    play();
    for (std::size_t i = 0; i < c.screen.size(); ++i)
        EXPECT_EQ(row(static_cast<int>(i) + 1), c.screen[i]) << "row " << i + 1;
    EXPECT_EQ(row(static_cast<int>(c.screen.size()) + 1), blank());
    EXPECT_EQ(row(25), kEndFooter);
    EXPECT_EQ(excerpt_bytes(), excerpt_of(c.title, c.kept));
}

INSTANTIATE_TEST_SUITE_P(
    , CompressionModes,
    ::testing::Values(
        // Signs dropped but the apostrophe and the hyphen kept inside their
        // words; capitals A to Z lowered, É kept; the text flows from column
        // 1 and wraps before a word that would not fit.
        ModeCase{"NoPunctuation",
                 "p",
                 {screen_row(1,
                             "la cigale et la fourmi tout l'été dit-elle pas maintenant venez "
                             "ici cette "),
                  screen_row(1, "fourmi chante Écoutez-y ")},
                 " ■ sans signes de ponctuation.",
                 {"la cigale et la fourmi tout l'été dit-elle pas maintenant venez ici cette ",
                  "fourmi chante Écoutez-y "}},
        // Letters only, from the margin to the same distance from the right.
        ModeCase{"NoSpaces",
                 "e",
                 {screen_row(20, "lacigaleetlafourmitoutlétéditellepasmaint"),
                  screen_row(20, "enantvenezicicettefourmichanteÉcoutezy")},
                 " ■ suite des caractères alphabétiques.",
                 {"lacigaleetlafourmitoutlétéditellepasmaint",
                  "enantvenezicicettefourmichanteÉcoutezy"}},
        // The vowels of the class dropped before lowering (y too, É kept);
        // each line on its own row, from row 2.
        ModeCase{
            "NoVowels",
            "v",
            {blank(), screen_row(20, "l cgl t l frm "), blank(),
             screen_row(20, "tt l't dt-ll ps mntnnt "),
             screen_row(20, "vnz c ctt frm chnt Éctz- ")},
            " ■ sans les voyelles.",
            {"", "l cgl t l frm ", "", "tt l't dt-ll ps mntnnt ", "vnz c ctt frm chnt Éctz- ", ""}},
        // Words of five letters or more, and "pas", unless grammatical; the
        // stop marks; the final mark on a new row when it does not fit, and
        // its shorter form in the excerpt.
        ModeCase{"Telegram",
                 "x\r",
                 {screen_row(1,
                             "cigale fourmi   STOP  pas maintenant  ?  STOP  venez fourmi chante "
                             "Écoutez "),
                  screen_row(1, "  STOP ***")},
                 " ■ à la façon d'un télégramme.",
                 {"cigale fourmi   STOP  pas maintenant  ?  STOP  venez fourmi chante Écoutez ",
                  "  STOP **"}}),
    [](const ::testing::TestParamInfo<ModeCase>& mode) { return std::string(mode.param.name); });

// The telegram on the fable: the title line gives cigale, fourmi and the stop
// mark; the final mark differs on screen and in the excerpt.
TEST_F(CompressionsTest, TelegramOnTheFable) {
    platform.type("x").enter().enter();
    save_page();
    play();
    EXPECT_EQ(cells(row(1), 1, 22), "cigale fourmi   STOP  ");
    const std::string bytes = excerpt_bytes();
    EXPECT_EQ(bytes.rfind(kHeading + "\nFichier  ■■■■■■ ■ à la façon d'un "
                                     "télégramme.\n\ncigale fourmi   STOP  ",
                          0),
              0u);
    EXPECT_NE(bytes.find("  STOP **\n"), std::string::npos);
    EXPECT_EQ(bytes.find("STOP ***"), std::string::npos);
    int final_marks = 0;
    for (int r = 1; r <= 24; ++r)
        if (row(r).find("  STOP ***") != std::string::npos) ++final_marks;
    EXPECT_EQ(final_marks, 1);
    // The grammatical "cette" of line 20 is dropped, "emprunteuse" kept.
    std::string all;
    for (int r = 1; r <= 24; ++r) all += row(r);
    EXPECT_EQ(all.find("cette"), std::string::npos);
    EXPECT_NE(all.find("emprunteuse"), std::string::npos);
    EXPECT_NE(all.find("pas "), std::string::npos);
    EXPECT_EQ(row(25), kEndFooter);
}

// S at the sound question: a tick before each letter written, a tone per
// stop mark, a tone per new row. The next display of another mode is silent
// even where it wraps.
TEST_F(CompressionsTest, TelegramSoundsAndSilenceAfterwards) {
    use_document({"La cigale et la fourmi.", "", "Tout l'été, dit-elle, pas maintenant?",
                  "Venez ici. Cette Fourmi chante, Écoutez-y !"});
    platform.type("x").type("s").enter();  // telegram, sounds, width notice
    platform.escape();                     // leave at the end footer
    platform.type("p");                    // then the text without punctuation
    play();
    EXPECT_EQ(row(25), kEndFooter);
    EXPECT_EQ(row(2), screen_row(1, "fourmi chante Écoutez-y "));  // it wrapped
    std::vector<std::string> expected;
    auto letters = [&](int n) {
        for (int i = 0; i < n; ++i) expected.push_back("o0l64c");
    };
    letters(6);  // cigale
    letters(6);  // fourmi
    expected.push_back("o2l4a");
    letters(3);   // pas
    letters(10);  // maintenant
    expected.push_back("o2l4a");
    letters(5);  // venez
    letters(6);  // fourmi
    letters(6);  // chante
    letters(7);  // Écoutez (the final mark's new row is silent)
    EXPECT_EQ(platform.melodies(), expected);
}

// Any other key than S is silence.
TEST_F(CompressionsTest, TelegramWithoutSounds) {
    platform.type("x").enter().enter();
    play();
    EXPECT_EQ(row(25), kEndFooter);
    EXPECT_TRUE(platform.melodies().empty());
}

// Without vowels the fable needs two pages. Each page's excerpt holds
// exactly the rows shown on it (the row on screen row 24 goes with the
// first page; the second page starts at buffer row 1 like the screen).
TEST_F(CompressionsTest, PagesKeepTheirOwnRows) {
    std::vector<std::string> first_page;
    platform.type("v").enter();
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        if (!first_page.empty()) return false;
        for (int r = 1; r <= 24; ++r) first_page.push_back(trim_right(row(r)));
        save_page();
        p.space();
        save_page();
        return true;
    });
    play();
    ASSERT_EQ(first_page.size(), 24u);
    EXPECT_EQ(first_page[0], "");
    EXPECT_EQ(first_page[1], std::string(19, ' ') + "l cgl t l frm");
    EXPECT_EQ(first_page[22], std::string(19, ' ') + "j chnts n vs dpls");
    // Line 23 moved to row 24: the footer came before its first word.
    EXPECT_EQ(first_page[23], "");
    EXPECT_EQ(row(1), screen_row(20, "vs chntz j'n ss frt s "));
    EXPECT_EQ(row(2), screen_row(20, "h bn dnsz mntnnt » "));
    EXPECT_EQ(row(3), blank());
    EXPECT_EQ(row(25), kEndFooter);

    std::vector<std::string> kept;
    for (std::size_t r = 0; r < 23; ++r)
        kept.push_back(first_page[r].empty() ? "" : first_page[r].substr(19) + " ");
    kept.push_back("vs chntz j'n ss frt s ");
    kept.push_back("h bn dnsz mntnnt » ");
    kept.push_back("");
    EXPECT_EQ(excerpt_bytes(), excerpt_of(" ■ sans les voyelles.", kept));
}

// Words that fill a row exactly: the cursor wraps by itself, the next word
// or stop mark starts the next row at column 1, and the excerpt keeps the
// rows as shown.
TEST_F(CompressionsTest, RowFilledExactly) {
    std::string words;
    for (int i = 0; i < 8; ++i) words += "lentement ";  // 80 characters
    const std::string line = words.substr(0, 79);
    for (const char* mode : {"p", "x\r"}) {
        SCOPED_TRACE(mode);
        const bool telegram = mode[0] == 'x';
        const std::string document_line = telegram ? line + "." : line + " fin.";
        run.doc.doc_lines.assign(run.doc.doc_lines.size(), "");
        run.doc.doc_lines[1] = document_line;
        run.doc.last_line = 2;
        std::filesystem::remove(excerpt());
        run.page.saved_this_run = false;
        platform.type(mode).enter();
        save_page();
        play();
        const std::string second = telegram ? "  STOP    STOP ***" : "fin ";
        EXPECT_EQ(row(1), words);
        EXPECT_EQ(row(2), screen_row(1, second));
        EXPECT_EQ(row(3), blank());
        const std::string kept_second = telegram ? "  STOP    STOP **" : "fin ";
        const std::string bytes = excerpt_bytes();
        EXPECT_EQ(bytes.substr(bytes.size() - 82 - kept_second.size()),
                  words + "\n" + kept_second + "\n");
    }
}

// Escape at a page footer ends the display: back to the option screen, the
// item is marked; Escape there leaves the activity.
TEST_F(CompressionsTest, EscapeAtTheFooterAndOnTheOptionScreen) {
    platform.type("v").enter();
    platform.escape();  // at the first page's footer
    platform.escape();  // on the option screen
    play();
    EXPECT_EQ(outcome, Ended::Returned);
    EXPECT_TRUE(visit_counted());
    EXPECT_EQ(run.page.page_row, 0);
    EXPECT_TRUE(run.page.row_text.empty());
}

// The option screen: four labels with their key letters; other keys ignored.
TEST_F(CompressionsTest, OptionScreen) {
    platform.type("z1");
    play();
    EXPECT_EQ(outcome, Ended::WaitingForKey);
    EXPECT_EQ(cells(row(8), 4, 16), "sans ponctuation");
    EXPECT_EQ(cells(row(8), 26, 12), "sans espaces");
    EXPECT_EQ(cells(row(8), 43, 15), "sans voyelles ≡");
    EXPECT_EQ(cells(row(8), 64, 12), "simili telex");
    EXPECT_EQ(console.screen().at(8, 9).fg, 15);
    EXPECT_EQ(console.screen().at(8, 75).ch, 'x');
    EXPECT_EQ(console.screen().at(8, 75).fg, 15);
    EXPECT_EQ(console.screen().at(8, 4).fg, 11);
    EXPECT_NE(row(4).find("Compression du document"), std::string::npos);
}

}  // namespace
