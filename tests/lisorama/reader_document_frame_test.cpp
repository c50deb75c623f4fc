// The frame around a reader's document: the description's heading gives its
// own number of lines, the menu keeps its name on row 2, and a document
// wider than 40 columns shown at 40 columns is wrapped at its spaces.
#include <fstream>
#include <string>
#include <vector>

#include "lisorama/activities.h"
#include "lisorama/frame/document_file.h"
#include "tests/lisorama/lisorama_test_support.h"

namespace {

using con::HeadlessPlatform;
using lisorama_test::LisoramaSessionTest;
using lisorama_test::screen_row;
using lisorama_test::Step;
using lisorama_test::TempDir;

// A teacher's poem of 11 lines: two stanzas and an empty line between.
const char* const kPoem =
    "Le vent\n"
    "\n"
    "Le vent passe sur la plaine,\n"
    "Il court, il chante, il se promène.\n"
    "Il soulève les feuilles mortes\n"
    "Et frappe doucement aux portes.\n"
    "\n"
    "Le soir venu, il se repose,\n"
    "Au creux d'une rose\n"
    "Et rêve de la mer lointaine,\n"
    "Le vent qui passe sur la plaine.\n";

// Prose whose first line runs to 76 characters; the 40th column falls inside
// "heures".
const char* const kWideText =
    "Le renard rusé guettait depuis des heures le poulailler de la ferme voisine.\n"
    "\n"
    "Fin.\n";

class ReaderDocumentFrame : public LisoramaSessionTest {
  protected:
    void open(const std::string& name, const std::string& bytes) {
        std::ofstream(dir.file(name), std::ios::binary) << bytes;
        const con::Outcome<lisorama::OpenedDocument> load =
            lisorama::load_document_file(dir.file(name), "");
        ASSERT_TRUE(load) << load.message();
        lisorama::open_document(run, *load);
    }
    TempDir dir;
};

TEST_F(ReaderDocumentFrame, TheDescriptionsHeadingGivesTheDocumentsOwnNumberOfLines) {
    std::string long_text;
    for (int n = 1; n <= 2000; ++n) long_text += "Ligne " + std::to_string(n) + " du texte.\n";
    struct Case {
        const char* name;
        std::string text;
        const char* heading;
    };
    const std::vector<Case> cases = {
        {"poeme.txt", kPoem, "VOICI LA DESCRIPTION DU DOCUMENT   poeme.txt  (de 11 lignes)"},
        {"long.txt", long_text, "VOICI LA DESCRIPTION DU DOCUMENT   long.txt  (de 2000 lignes)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LisoramaSession s;
        std::ofstream(dir.file(k.name), std::ios::binary) << k.text;
        const con::Outcome<lisorama::OpenedDocument> load =
            lisorama::load_document_file(dir.file(k.name), "");
        ASSERT_TRUE(load) << load.message();
        lisorama::open_document(s.run, *load);
        // The width notice, then I at the end footer: the page printed.
        std::string heading_row;
        s.on_each_wait({[](HeadlessPlatform& p) { p.enter(); },
                        [&](HeadlessPlatform& p) {
                            heading_row = s.row(3);
                            p.type("I").escape();
                        }});
        s.play(lisorama::run_description);
        EXPECT_EQ(heading_row, screen_row(1, k.heading));
        // On paper the figure keeps its leading space.
        std::string printed = con::cp437(k.heading);
        printed.insert(printed.find("(de ") + 4, " ");
        EXPECT_NE(s.platform.printed().find(printed), std::string::npos);
    }
}

TEST_F(ReaderDocumentFrame, TheMenuKeepsTheDocumentsNameOnRowTwo) {
    open("poeme.txt", kPoem);
    const std::string first = screen_row(
        {{1, "       un programme pour lire plus et plus loin..."}, {51, "  [ poeme.txt ]"}});
    const std::string later = screen_row(51, "  [ poeme.txt ]");
    std::vector<std::string> row_2;
    on_each_wait({
        [&](HeadlessPlatform& p) {
            row_2.push_back(row(2));
            p.type("w");  // the W question: the menu again, hotkeys in contrast
        },
        [&](HeadlessPlatform& p) {
            row_2.push_back(row(2));
            p.type("z").enter();  // the zigzag
        },
        [](HeadlessPlatform& p) { p.enter(); },   // the width notice
        [](HeadlessPlatform& p) { p.escape(); },  // the zigzag's footer
        [](HeadlessPlatform& p) { p.escape(); },  // the menu
        [&](HeadlessPlatform& p) {
            row_2.push_back(row(2));  // back from the activity
            p.escape();
        },
    });
    play(lisorama::main_menu);
    ASSERT_EQ(row_2.size(), 3u);
    EXPECT_EQ(row_2[0], first);
    EXPECT_EQ(row_2[1], later);
    EXPECT_EQ(row_2[2], later);
    EXPECT_EQ(fg(2, 51, 15), std::string(15, 'E'));
}

TEST_F(ReaderDocumentFrame, AWideDocumentAtFortyColumnsIsWrappedAtItsSpaces) {
    open("renard.txt", kWideText);
    // The zigzag at 40 columns (G at the notice) to its end footer: the
    // first line from the top, the last from row 23 up.
    std::vector<std::string> expected(26, screen_row(1, "", 40));  // rows 1 to 25
    expected[1] = screen_row(1, "Le renard rusé guettait depuis des", 40);
    expected[2] = screen_row(1, "heures le poulailler de la ferme", 40);
    expected[22] = screen_row(1, "voisine.", 40);
    expected[23] = screen_row(1, "Fin.", 40);
    expected[25] = screen_row(1, "FIN du FICHIER   I  F  ESC = MENU", 40);
    std::string printed_row_2;
    on_each_wait({[](HeadlessPlatform& p) { p.type("g"); }, [](HeadlessPlatform& p) { p.space(); },
                  [](HeadlessPlatform& p) { p.space(); },
                  [&](HeadlessPlatform& p) {
                      printed_row_2 = page_row_text(2);
                      p.space();
                  }});
    play(lisorama::run_zigzag);
    const lisorama_test::Shot& end = shots.back();
    ASSERT_EQ(end.width, 40);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(end.row(r), expected[static_cast<std::size_t>(r)]) << r;
    // The page printed or saved is the page as shown.
    EXPECT_EQ(printed_row_2, "heures le poulailler de la ferme");

    // Back at the menu the document is whole again; at 80 columns (Y, then
    // Enter at the notice) it shows as written.
    lisorama::reset_activity_state(run);
    EXPECT_EQ(run.doc.last_line, 4);
    EXPECT_EQ(run.doc.doc_lines[1], con::cp437("Le renard rusé guettait depuis des heures le "
                                               "poulailler de la ferme voisine."));
    console.set_width(80);  // as the menu leaves it
    run.display.width_chosen = false;
    shots.clear();
    on_each_wait({[](HeadlessPlatform& p) { p.enter(); }, [](HeadlessPlatform& p) { p.space(); },
                  [](HeadlessPlatform& p) { p.space(); }});
    play(lisorama::run_zigzag);
    const lisorama_test::Shot& wide = shots.back();
    EXPECT_EQ(wide.width, 80);
    EXPECT_EQ(wide.row(1),
              screen_row(2,
                         "Le renard rusé guettait depuis des heures le poulailler de la "
                         "ferme voisine."));
    EXPECT_EQ(wide.row(2), screen_row(1, ""));
}

}  // namespace
