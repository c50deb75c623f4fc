// The main menu as the reader sees it: its first and later displays, the W
// question, choosing and confirming, Y, the dispatch to the activities, the
// closing screen; and the option-screen frame.
#include <string>
#include <vector>

#include "lisorama/frame/program.h"
#include "tests/lisorama/lisorama_test_support.h"

namespace {

using con::cp437;
using con::HeadlessPlatform;
using lisorama_test::blank;
using lisorama_test::Ended;
using lisorama_test::LisoramaSessionTest;
using lisorama_test::screen_row;
using lisorama_test::Shot;
using lisorama_test::Step;

std::string pad(const std::string& utf8) {
    return screen_row(1, utf8);
}

// A leading space, five borders and four columns of 18 make 78 cells, which is why the colour
// checks expect 78 cells in the frame's colour and two in light grey.
const std::string kTop =
    " ╔══════════════════╦══════════════════╦══════════════════╦══════════════════╗";
const std::string kSide =
    " ║                  ║                  ║                  ║                  ║";
const std::string kMiddle =
    " ╠══════════════════╬══════════════════╬══════════════════╬══════════════════╣";
const std::string kBottom =
    " ╚══════════════════╩══════════════════╩══════════════════╩══════════════════╝";
// The items are numbered from left to right and from the top down: 1 to 4 on this row, 5 to 8 on
// row 9, 9 to 12 on row 13 and 13 to 16 on row 17. The activity table uses the same numbers.
const std::string kRow5 =
    " ║    silhouette ≡  ║    masques ≡     ║    closures      ║    filtrage ≡    ║";
const std::string kRow9 =
    " ║    description ≡ ║   remarquables   ║    en zigzag     ║    survol        ║";
const std::string kRow13 =
    " ║    loto masqué   ║  compressions ≡  ║    en désordre   ║    en couleur    ║";
const std::string kRow17 =
    " ║    réciteur      ║    courseur      ║    prompteur     ║    locuteur ≡    ║";
const std::string kHeader =
    "     « LISORAMA »   MERU Kesi  -  4, passage des Glycines  -  75099 PARIS";
// On row 2 of the first display only; once the menu is redrawn, that row is blank.
const std::string kSubtitle =
    "       un programme pour lire plus et plus loin...   [ DÉMONSTRATION ]";
// Row 20 of the first display. Later displays have the legend below in its place.
const std::string kIllustration =
    "      Une illustration de quelques fonctions de l'écrit sans papier. ";
const std::string kLegend =
    "   ≡  itinéraire sans voir les mots. Pour changer les ■■■ passer par masques.";
const std::string kHelp = "      Pour choisir, TAPER la lettre signalée puis VALIDER   Esc = Fin";
// What choosing a letter leaves of the help row (columns 58 to 75 blanked).
const std::string kHelpKept = "      Pour choisir, TAPER la lettre signalée puis VALIDER";
// Asked on row 22 at the first display and not again, whichever key answers it.
const std::string kWQuestion =
    "                Si la différence ne se voit pas sur l'écran,  taper W";

// Which fake activities ran, in order.
std::vector<std::string>* g_log = nullptr;

lisorama::ActivityEnd logged(const char* name) {
    g_log->push_back(name);
    return lisorama::ActivityEnd::left_early;
}

// A menu run whose activities are fakes that log their name and do what the
// test asks of them.
class FrameMenu : public LisoramaSessionTest {
  protected:
    // The kind of display must be known when the session is built, so a derived fixture passes it
    // here instead of changing it in SetUp.
    explicit FrameMenu(HeadlessPlatform::Display display = HeadlessPlatform::Display::Colour)
        : LisoramaSessionTest(display) {}
    void SetUp() override {
        LisoramaSessionTest::SetUp();
        g_log = &log;
        for (auto& entry : run.menu.activities) entry = nullptr;
        // Each stand-in is left early, so that no item turns visited, but the
        // description's, done (the notable words are offered after it).
        run.menu.activities[1] = [](lisorama::Run&) { return logged("silhouette"); };
        run.menu.activities[5] = [](lisorama::Run&) {
            logged("description");
            return lisorama::ActivityEnd::done;
        };
        run.menu.activities[6] = [](lisorama::Run&) { return logged("notable"); };
        run.menu.activities[11] = [](lisorama::Run&) { return logged("shuffled"); };
        run.menu.variant_activity = [](lisorama::Run&) { return logged("block order"); };
        run.menu.activities[12] = [](lisorama::Run& r) {
            // An activity that leaves its state behind.
            r.cursor.line_index = 12;
            r.cursor.end_of_document = true;
            r.page.page_row = 9;
            r.page.page_buffer[3] = "reste";
            r.page.print_enabled = true;
            r.page.page_rows_frozen = true;
            r.page.back_to_menu = true;
            r.page.type_prompt_wanted = true;
            r.page.printed_this_run = true;
            r.page.saved_this_run = true;
            // These two flags must still be set after the return to the menu, unlike the fields
            // around them, which go back to their starting values.
            r.page.printer_heading_done = true;
            r.page.file_heading_done = true;
            r.page.excerpt_title = " titre";
            r.page.type_word = "verbe";
            r.con.set_width(40);
            r.con.set_colours(con::colour::Red, con::colour::Green);
            return logged("colouring");
        };
    }
    // The list belongs to the fixture, so the pointer is cleared before the fixture is destroyed.
    void TearDown() override { g_log = nullptr; }

    // Runs the menu; each time it waits with no key left, keeps the whole
    // screen (colours and blinking too), then types the next keys. False when
    // the keys ran out.
    Ended go(const std::vector<std::string>& keys) {
        std::vector<Step> steps;
        for (const std::string& k : keys) {
            // k is copied into the step because the steps run later, inside play, when this loop
            // is over.
            steps.push_back([k](HeadlessPlatform& p) {
                // "ESC" is a marker of this helper, not text to type. Any other string is typed as
                // it stands, "\r" being Enter.
                if (k == "ESC") {
                    p.escape();
                } else {
                    p.type(k);
                }
            });
        }
        on_each_wait(std::move(steps));
        // The result tells the two endings apart: WaitingForKey when the menu still wanted a key
        // after the last one, Returned when the menu itself came to an end.
        return play(lisorama::main_menu);
    }
    // at() throws when the run had fewer waits than the test expects, so the test fails there
    // instead of reading past the end.
    const Shot& shot(std::size_t n) const { return shots.at(n); }

    std::vector<std::string> log;
};

class FrameMenuMonochrome : public FrameMenu {
  protected:
    FrameMenuMonochrome() : FrameMenu(HeadlessPlatform::Display::Monochrome) {}
};

// The grid rows 3 to 19 with their labels and hotkey letters, as long as the
// description has not run and no item is visited or chosen.
void expect_grid(const con::Screen& s) {
    // The wide top, then bands of three sides and a middle.
    std::vector<std::string> grid = {kTop};
    const std::vector<std::string> item_rows = {kRow5, kRow9, kRow13, kRow17};
    // The top and four bands of four rows make 17 rows, 3 to 19. The items are the second row of
    // each band: kRow9 is grid[6], compared with row 6 + 3 = 9. The last band closes with the
    // bottom instead of a middle.
    for (int band = 0; band < 4; ++band) {
        grid.push_back(kSide);
        grid.push_back(item_rows[static_cast<std::size_t>(band)]);
        grid.push_back(kSide);
        grid.push_back(band < 3 ? kMiddle : kBottom);
    }
    for (int r = 3; r <= 19; ++r) EXPECT_EQ(s.text(r), pad(grid[r - 3])) << r;
    for (int r : {3, 4, 6, 7, 10, 19}) EXPECT_EQ(s.fg_codes(r), std::string(78, 'A') + "77") << r;
    // A is the frame, B a label and F the letter to type. The sign after a label has the label's
    // colour.
    EXPECT_EQ(s.fg_codes(5),
              "AAAAAAFBBBBBBBBBBBAAAAAAAFBBBBBBBBAAAAAAAAAABBBBFBBBAAAAAAAAAAAFBBBBBBBBBAAAAA77");
    // Item 6 keeps its letter in the label's colour until the description ran.
    EXPECT_EQ(s.fg_codes(9),
              "AAAAAAFBBBBBBBBBBBBAAAAABBBBBBBBBBBBAAAAAAAABBBFBBBBBAAAAAAAAAABBBFBBAAAAAAAAA77");
    // The letter to type is not always the first: it is the o of "loto", l being the letter of
    // "locuteur", and the i of "compressions".
    EXPECT_EQ(s.fg_codes(13),
              "AAAAAABFBBBBBBBBBAAAAAABBBBBBBBFBBBBBAAAAAAAFBBBBBBBBBBAAAAAAAABFBBBBBBBBAAAAA77");
    EXPECT_EQ(s.fg_codes(17),
              "AAAAAAFBBBBBBBAAAAAAAAAAAFBBBBBBBAAAAAAAAAAAFBBBBBBBBAAAAAAAAAAFBBBBBBBBBAAAAA77");
}

TEST_F(FrameMenu, FirstDisplayRowByRow) {
    // With no keys given, the script ends at the menu's first wait, so shot(0) is the only
    // picture.
    EXPECT_EQ(go({}), Ended::WaitingForKey);
    const con::Screen& s = shot(0);
    EXPECT_EQ(s.text(1), pad(kHeader));
    EXPECT_EQ(s.text(2), pad(kSubtitle));
    expect_grid(s);
    EXPECT_EQ(s.text(20), pad(kIllustration));
    EXPECT_EQ(s.text(21), pad(kHelp));
    EXPECT_EQ(s.text(22), pad(kWQuestion));
    EXPECT_EQ(s.text(23), blank());
    EXPECT_EQ(s.text(24), blank());
    EXPECT_EQ(s.text(25), blank());

    EXPECT_EQ(s.fg_codes(1), std::string(73, 'B') + std::string(7, '7'));
    // The subtitle takes 50 cells with its leading spaces, the demonstration mark 20 with the
    // three spaces before it. The last 10 are never written and stay light grey.
    EXPECT_EQ(s.fg_codes(2), std::string(50, 'F') + std::string(20, 'E') + std::string(10, '7'));
    EXPECT_EQ(s.fg_codes(20), std::string(4, '7') + std::string(65, 'B') + std::string(11, '7'));
    EXPECT_EQ(s.fg_codes(21), std::string(4, '7') + std::string(65, 'E') + std::string(11, '7'));
    EXPECT_EQ(s.fg_codes(22).substr(4, 65), std::string(65, 'E'));
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.bg_codes(r), std::string(80, '0')) << r;
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.blink_codes(r), std::string(80, '0')) << r;
}

TEST_F(FrameMenu, WAtTheFirstPromptRedrawsWithBlackOnGreyLetters) {
    EXPECT_EQ(go({"w"}), Ended::WaitingForKey);
    ASSERT_EQ(shots.size(), 2u);
    const con::Screen& s = shot(1);
    EXPECT_EQ(s.text(1), pad(kHeader));
    EXPECT_EQ(s.text(2), blank());
    EXPECT_EQ(s.text(20), pad(kLegend));
    // The three cells in B are the plots of the legend, in columns 55 to 57; the words around them
    // are in F.
    EXPECT_EQ(s.fg_codes(20),
              "77" + std::string(52, 'F') + "BBB" + std::string(20, 'F') + std::string(3, '7'));
    EXPECT_EQ(s.text(21), pad(kHelp));
    EXPECT_EQ(s.text(22), blank());  // not asked again
    // Every hotkey letter is black on light grey, the labels are unchanged.
    for (int r : {5, 13, 17}) {
        // A black cell is taken for a letter to type and must stand on light grey; any other cell
        // must have a black background. The loop alone would also pass with no black cell at all,
        // hence the check of column 7 after it.
        for (int c = 1; c <= 80; ++c) {
            const con::Cell& cell = s.at(r, c);
            const bool key = cell.fg == 0;
            EXPECT_EQ(cell.bg, key ? 7 : 0) << r << "," << c;
        }
    }
    EXPECT_EQ(s.at(5, 7).fg, 0);
    EXPECT_EQ(s.at(5, 7).bg, 7);
    EXPECT_EQ(s.at(13, 32).bg, 7);  // the i of compressions
    EXPECT_EQ(s.at(9, 30).bg, 0);   // q waits for the description
    // The colours are kept in the run's display state, not just drawn on this screen.
    EXPECT_EQ(run.display.hotkey_fg, con::colour::Black);
    EXPECT_EQ(run.display.hotkey_bg, con::colour::LightGrey);
}

// No W is typed here: the very first picture already has the letters that a colour display gets
// only after that answer.
TEST_F(FrameMenuMonochrome, MonochromeDisplayShowsBlackOnGreyLettersFromTheStart) {
    EXPECT_EQ(go({}), Ended::WaitingForKey);
    EXPECT_EQ(shot(0).at(5, 7).fg, 0);
    EXPECT_EQ(shot(0).at(5, 7).bg, 7);
    EXPECT_EQ(shot(0).text(5), pad(kRow5));
}

// The key d does two things at once: it answers the W question, which disappears, and it chooses
// the description, which then waits for Enter.
TEST_F(FrameMenu, AnotherKeyAtTheWPromptIsTheChoice) {
    EXPECT_EQ(go({"d"}), Ended::WaitingForKey);
    ASSERT_EQ(shots.size(), 2u);
    const con::Screen& s = shot(1);
    EXPECT_EQ(s.text(22), blank());
    EXPECT_EQ(s.text(24),
              pad("Décompte des mots et des phrases (attente si le texte est long !).   ◄┘"));
    EXPECT_EQ(s.fg_codes(24).substr(0, 69), std::string(69, 'B'));
    // The description fills 69 cells, so the Enter sign is at indexes 69 and 70. It alone blinks
    // on this row, in light grey.
    EXPECT_EQ(s.blink_codes(24).substr(69, 2), "11");
    EXPECT_EQ(s.fg_codes(24).substr(69, 2), "77");
    // Item 5 blinks in light grey; the letters stay as they were.
    EXPECT_EQ(s.blink_codes(9).substr(6, 13), "0" + std::string(12, '1'));
    EXPECT_EQ(s.fg_codes(9).substr(7, 12), std::string(12, '7'));
    EXPECT_EQ(s.fg_codes(9)[6], 'F');
    // Choosing a letter blanks the end of the help row.
    EXPECT_EQ(s.text(21), pad(kHelpKept));
    EXPECT_TRUE(run.menu.w_question_asked);
}

TEST_F(FrameMenu, DescriptionsOnRow24) {
    struct Case {
        const char* key;
        std::string row24;
        // Covers the text up to the Enter sign, so its length also gives the place where the
        // blinking starts: 55 for the first case.
        std::string fg;
    };
    const std::vector<Case> cases = {
        {"S", "L'image du texte apparaît à la façon d'une maquette.   ◄┘", std::string(55, 'B')},
        {"m", "Le texte apparaît masqué par des plots ■■■   ◄┘", std::string(45, 'B')},
        {"i", "Que devient un texte sans la ponctuation, sans espaces etc. ? ◄┘",
         std::string(62, 'B')},
        {"e", "Les mots de chaque ligne sont en désordre ou    A  pour Mixophra  ◄┘",
         std::string(48, 'B') + "FFF" + std::string(15, 'E')},
        {"L", "Voir des marques d'énonciation : moi je, toi, il etc.    ◄┘", std::string(57, 'B')},
    };
    // Each letter, then a key that cancels it, in one run of the menu.
    std::vector<std::string> keys = {"x"};
    // z is no choice, so it cancels the letter before it and the next case starts from a menu with
    // nothing chosen.
    for (const Case& k : cases) {
        keys.push_back(k.key);
        keys.push_back("z");
    }
    EXPECT_EQ(go(keys), Ended::WaitingForKey);
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& k = cases[n];
        SCOPED_TRACE(k.key);
        // Shot 0 is the first display and shot 1 follows x. Each case then takes two shots, its
        // letter and its z: case 0 is in shot 2, case 4 in shot 10.
        const con::Screen& s = shot(2 + 2 * n);
        EXPECT_EQ(s.text(24), pad(k.row24));
        EXPECT_EQ(s.fg_codes(24).substr(0, k.fg.size()), k.fg);
        EXPECT_EQ(s.blink_codes(24).substr(k.fg.size(), 2), "11");
    }
}

TEST_F(FrameMenu, NotableWordsOnlyAfterTheDescription) {
    // q is refused; d Enter runs the description; then q Enter runs item 6.
    EXPECT_EQ(go({"x", "q", "d", "\r", "Q", "\r"}), Ended::WaitingForKey);
    EXPECT_EQ(log, (std::vector<std::string>{"description", "notable"}));
    // The second key was q: no description on row 24 and nothing blinking on row 9 show that it
    // was not taken as a choice.
    const con::Screen& refused = shot(2);
    EXPECT_EQ(refused.text(24), blank());
    EXPECT_EQ(refused.blink_codes(9), std::string(80, '0'));
    // After the description its letter is highlighted and the item visited.
    const con::Screen& after = shot(4);
    EXPECT_EQ(after.text(2), blank());
    EXPECT_EQ(after.at(9, 30).fg, 15);
    EXPECT_EQ(after.fg_codes(9).substr(7, 12), std::string(12, 'D'));
    EXPECT_EQ(after.text(24), blank());
}

TEST_F(FrameMenu, ALetterThenAnotherKeyCancelsTheChoice) {
    // m, then z: cancelled; z was not a choice, Enter is ignored; s Enter runs.
    EXPECT_EQ(go({"x", "m", "z", "\r", "s", "\r"}), Ended::WaitingForKey);
    const con::Screen& cancelled = shot(3);
    EXPECT_EQ(cancelled.text(24), blank());
    EXPECT_EQ(cancelled.blink_codes(5), std::string(80, '0'));
    // Column 27 is the a of "masques". It blinked in light grey while chosen and is back in the
    // label's colour.
    EXPECT_EQ(cancelled.at(5, 27).fg, 11);
    EXPECT_EQ(cancelled.text(21), pad(kHelp));  // the help rows are rewritten
    EXPECT_EQ(shot(4).text(24), blank());
    EXPECT_EQ(log, (std::vector<std::string>{"silhouette"}));
}

// At item 11, Enter starts the usual activity and A the other, with no further confirmation. The
// last pair shows that A has this meaning only there: after s it cancels, and nothing is added to
// the log.
TEST_F(FrameMenu, ItemElevenStartsEitherVariant) {
    EXPECT_EQ(go({"x", "e", "\r", "E", "a", "s", "a"}), Ended::WaitingForKey);
    EXPECT_EQ(log, (std::vector<std::string>{"shuffled", "block order"}));
    EXPECT_EQ(shots.back().row(24), blank());  // A on another item only cancels
}

TEST_F(FrameMenu, YLeavesTheEightyRemnant) {
    // The state a reader leaves after choosing forty columns; it makes the help row offer the
    // return to 80.
    run.display.forty_columns = true;
    run.display.width_chosen = true;
    EXPECT_EQ(go({"x", "y", "m"}), Ended::WaitingForKey);
    EXPECT_EQ(shot(0).text(21), pad(kHelp + "  Y = 80"));
    EXPECT_FALSE(run.display.width_chosen);
    EXPECT_EQ(shot(2).text(21), pad(kHelp + "  Y = 80"));  // Y itself changes nothing shown
    // The offer takes columns 70 to 77, with "80" in the last two. Choosing m blanks columns 58 to
    // 75, which removes "Y =" and leaves the figure: 57 cells of help, 18 spaces, then "80".
    EXPECT_EQ(shot(3).text(21), pad(kHelpKept + std::string(18, ' ') + "80"));
}

// The first Escape only cancels the choice of m, the second leaves the menu for the closing
// screen, and z leaves that. The menu then returns by itself, and no activity has run.
TEST_F(FrameMenu, EscapeTwiceDuringAConfirmationCloses) {
    EXPECT_EQ(go({"x", "m", "ESC", "ESC", "z"}), Ended::Returned);
    EXPECT_TRUE(log.empty());
    const con::Screen& closing = shot(4);
    EXPECT_EQ(closing.text(5), blank());
    EXPECT_EQ(closing.text(6).substr(0, 14), "        Cette ");
    for (int r = 6; r <= 20; ++r) {
        const std::string text = closing.text(r);
        if (text == blank()) continue;
        EXPECT_EQ(text.substr(0, 8), std::string(8, ' ')) << r;
        // A written row starts exactly in column 9. Strings count from 0 and at() from 1, so
        // text[8] and at(r, 9) are the same cell.
        EXPECT_NE(text[8], ' ') << r;
        EXPECT_EQ(closing.at(r, 9).fg, 14) << r;
    }
    EXPECT_NE(closing.text(20).find("Téléphone : 01 99"), std::string::npos);
    EXPECT_NE(closing.text(20).find("Télécopie : 01 99"), std::string::npos);
    // After the last key: a clear screen in light grey.
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r), blank()) << r;
    EXPECT_EQ(console.screen().fg, 7);
}

TEST_F(FrameMenu, ReturningFromAnActivityRedrawsAndResetsItsState) {
    EXPECT_EQ(go({"x", "n", "\r"}), Ended::WaitingForKey);
    EXPECT_EQ(log, (std::vector<std::string>{"colouring"}));
    const con::Screen& s = shot(3);
    EXPECT_EQ(console.screen().width, 80);
    // The second display, row by row: no subtitle, the legend, no W question.
    EXPECT_EQ(s.text(1), pad(kHeader));
    EXPECT_EQ(s.fg_codes(1), std::string(73, 'B') + std::string(7, '7'));
    EXPECT_EQ(s.text(2), blank());
    expect_grid(s);
    EXPECT_EQ(s.text(20), pad(kLegend));
    EXPECT_EQ(s.fg_codes(20),
              "77" + std::string(52, 'F') + "BBB" + std::string(20, 'F') + std::string(3, '7'));
    EXPECT_EQ(s.text(21), pad(kHelp));
    EXPECT_EQ(s.fg_codes(21), std::string(4, '7') + std::string(65, 'E') + std::string(11, '7'));
    for (int r = 22; r <= 25; ++r) EXPECT_EQ(s.text(r), blank()) << r;
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.bg_codes(r), std::string(80, '0')) << r;
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.blink_codes(r), std::string(80, '0')) << r;
    const auto& p = run.page;
    EXPECT_EQ(run.cursor.line_index, 0);
    EXPECT_FALSE(run.cursor.end_of_document);
    EXPECT_EQ(p.page_row, 0);
    EXPECT_EQ(p.page_buffer[3], "");
    EXPECT_FALSE(p.print_enabled || p.page_rows_frozen || p.back_to_menu || p.type_prompt_wanted ||
                 p.printed_this_run || p.saved_this_run);
    EXPECT_TRUE(p.printer_heading_done && p.file_heading_done);  // once per program run
    EXPECT_EQ(p.excerpt_title, "");
    EXPECT_EQ(p.type_word, "mot");
}

TEST_F(FrameMenu, VisitedItemsAreMagenta) {
    run.menu.items[16].visited = true;
    EXPECT_EQ(go({}), Ended::WaitingForKey);
    // The letter keeps its own colour when an item is visited; only the 9 cells after it change to
    // D.
    EXPECT_EQ(shot(0).fg_codes(17).substr(63, 10), "F" + std::string(9, 'D'));
}

TEST_F(FrameMenu, ItemsStartTheirOwnActivities) {
    lisorama::set_activity_table(run);  // the program's own entries, not the fakes
    using lisorama::ActivityEntry;
    const std::vector<ActivityEntry> expected = {
        nullptr,
        lisorama::run_silhouette,
        lisorama::run_masks,
        lisorama::run_cloze,
        lisorama::run_filter,
        lisorama::run_description,
        lisorama::run_notable_words,
        lisorama::run_zigzag,
        lisorama::run_skimming,
        lisorama::run_lotto,
        lisorama::run_compressions,
        lisorama::run_shuffled_words,
        lisorama::run_colouring,
        lisorama::run_recitation,
        lisorama::run_cursor_reading,
        lisorama::run_prompter,
        lisorama::run_speaker_marks,
    };
    // Starts at 1 because the items are numbered from 1; entry 0 only keeps the indexes in step.
    for (int n = 1; n <= 16; ++n) {
        EXPECT_EQ(run.menu.activities[static_cast<std::size_t>(n)],
                  expected[static_cast<std::size_t>(n)])
            << n;
    }
    // The two variants have no number in the menu, so they are kept in fields outside the table.
    EXPECT_EQ(run.menu.variant_activity, lisorama::run_block_order);
    EXPECT_EQ(run.menu.random_variant_activity, lisorama::run_shuffled_words_at_random);
}

TEST_F(FrameMenu, ActivityFrameWideAndNarrow) {
    for (bool narrow : {false, true}) {
        SCOPED_TRACE(narrow);
        run.frame.activity_title = cp437("Marques d'énonciation");
        run.frame.narrow_frame = narrow;
        // The position and the width are set to other values first, so the checks below show that
        // the frame itself goes back to 80 columns and to the start of the document.
        run.cursor.line_index = 7;
        run.cursor.end_of_document = true;
        console.set_width(40);
        lisorama::show_activity_frame(run);
        const con::Screen& s = console.screen();
        EXPECT_EQ(s.width, 80);
        EXPECT_EQ(run.cursor.line_index, 0);
        EXPECT_FALSE(run.cursor.end_of_document);
        EXPECT_EQ(s.text(4),
                  pad(std::string(19, ' ') + "Marques d'énonciation du document  ■■■■■■"));
        // The title and the words after it take 35 cells in D, the document's name 6 in B.
        EXPECT_EQ(s.fg_codes(4).substr(19, 41), std::string(35, 'D') + std::string(6, 'B'));
        const std::string narrow_top =
            std::string(19, ' ') + "╔══════════════════╦══════════════════╗";
        const std::string narrow_side =
            std::string(19, ' ') + "║                  ║                  ║";
        const std::string narrow_bottom =
            std::string(19, ' ') + "╚══════════════════╩══════════════════╝";
        EXPECT_EQ(s.text(6), pad(narrow ? narrow_top : kTop));
        for (int r = 7; r <= 9; ++r) EXPECT_EQ(s.text(r), pad(narrow ? narrow_side : kSide));
        EXPECT_EQ(s.text(10), pad(narrow ? narrow_bottom : kBottom));
        // The corner is at index 1 for the wide frame and at index 19 for the narrow one, which
        // has two columns instead of four.
        EXPECT_EQ(s.fg_codes(6)[narrow ? 19 : 1], 'A');
        EXPECT_EQ(s.text(11), blank());
        EXPECT_EQ(s.text(14),
                  pad(std::string(14, ' ') + "Taper la lettre signalée    ESCape = Menu général"));
        EXPECT_EQ(s.fg_codes(14).substr(14, 49), std::string(49, 'E'));
        EXPECT_EQ(s.fg, 7);
    }
}

TEST_F(FrameMenu, TheProgramEndsAfterTheClosingScreen) {
    platform.type("x").escape().type("z");
    lisorama::run_program(console);
    EXPECT_TRUE(console.ended());
    EXPECT_TRUE(platform.was_shut_down());
}

}  // namespace
