// A teacher's day with a folder of texts: the list in French order, a letter
// that reaches the names starting with any of its accented forms, names
// written by an older system (Latin-1 bytes) shown by their letters, and the
// list back after each document's closing screen.
#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "console/file_names.h"
#include "lisorama/frame/document_file.h"
#include "lisorama/frame/program.h"
#include "tests/lisorama/lisorama_test_support.h"

namespace {

using con::HeadlessPlatform;
using lisorama_test::cells;
using lisorama_test::Ended;
using lisorama_test::LisoramaSessionTest;
using lisorama_test::screen_row;
using lisorama_test::Shot;
using lisorama_test::Step;
using lisorama_test::TempDir;

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The list's rows: names from row 6, column 22, in a box of 36 cells.
constexpr int kFirstRow = 6;
std::string name_at(const Shot& s, int n) {
    std::string cell = cells(s.row(kFirstRow + n), 22, 36);
    while (!cell.empty() && cell.back() == ' ') cell.pop_back();
    return cell;
}
// The row (0 for the first name) of the highlighted name, -1 when none.
int highlighted(const Shot& s) {
    for (int n = 0; n < 16; ++n)
        if (s.at(kFirstRow + n, 22).bg == 7) return n;
    return -1;
}

// A class's folder: names with accents and capitals, numbers, and one name
// written by an older system in Latin-1 ("bébé.txt" as the bytes 62 E9 62
// E9), each a short text.
class TeachersFolder : public LisoramaSessionTest {
  protected:
    void SetUp() override {
        LisoramaSessionTest::SetUp();
        for (const char* name :
             {"effet.txt", "Élodie.txt", "écran.txt", "zèbre.txt", "écureuil.txt", "Abricot.txt",
              "elodie.txt", "leçon 10.txt", "leçon 2.txt",
              "b\xe9"
              "b\xe9.txt"})
            write_file(dir.file(name), "Un texte de la classe.\n");
        write_file(dir.file("notes.md"), "pas dans la liste\n");
    }
    std::vector<std::string> listed() const {
        con::Outcome<std::vector<std::string>> names =
            lisorama::list_documents(dir.path().string());
        return names ? *names : std::vector<std::string>{};
    }
    TempDir dir{"classe"};
};

const std::vector<std::string> kFrenchOrder = {
    "Abricot.txt", "bébé.txt",   "écran.txt",   "écureuil.txt", "effet.txt",
    "elodie.txt",  "Élodie.txt", "leçon 2.txt", "leçon 10.txt", "zèbre.txt",
};

TEST_F(TeachersFolder, TheListIsInFrenchOrderAndALetterReachesItsAccentedForms) {
    // Each step: the key typed, and the name it must reach.
    struct Jump {
        std::string key;
        int reaches;
    };
    const std::vector<Jump> jumps = {
        {"e", 2},  // écran: the first name filed under e
        {"e", 3},  // écureuil
        {"E", 4},  // effet, whatever the case typed
        {"é", 5},  // elodie: an accented letter typed finds the plain one too
        {"e", 6},  // Élodie
        {"e", 2},  // round again to écran
        {"z", 9}, {"b", 1}, {"L", 7}, {"2", -1},  // no name starts with 2: stays
    };
    std::vector<Step> steps;
    for (const Jump& j : jumps) steps.push_back([k = j.key](HeadlessPlatform& p) { p.type(k); });
    on_each_wait(steps);
    const std::vector<std::string> names = listed();
    play([&] { lisorama::pick_document(console, dir.path().string(), names, ""); });
    ASSERT_EQ(shots.size(), jumps.size() + 1);
    for (std::size_t n = 0; n < kFrenchOrder.size(); ++n)
        EXPECT_EQ(name_at(shots[0], static_cast<int>(n)), kFrenchOrder[n]) << n;
    EXPECT_EQ(name_at(shots[0], 10), "");
    EXPECT_EQ(highlighted(shots[0]), 0);
    int expected = 0;
    for (std::size_t n = 0; n < jumps.size(); ++n) {
        if (jumps[n].reaches >= 0) expected = jumps[n].reaches;
        EXPECT_EQ(highlighted(shots[n + 1]), expected) << "after " << jumps[n].key;
    }
}

TEST_F(TeachersFolder, ALatin1NameIsShownByItsLettersInTheListTheMenuAndTheMessages) {
    write_file(dir.file("vid\xe9.txt"), "");
    const std::vector<std::string> names = listed();
    ASSERT_EQ(names.size(), 11u);
    ASSERT_EQ(names[1],
              "b\xe9"
              "b\xe9.txt");  // the system's own bytes, to open it
    on_each_wait({
        [](HeadlessPlatform& p) { p.type("v").enter(); },
        [](HeadlessPlatform& p) { p.type("b").enter(); },
    });
    std::optional<lisorama::OpenedDocument> doc;
    play([&] { doc = lisorama::pick_document(console, dir.path().string(), names, ""); });
    ASSERT_EQ(shots.size(), 2u);
    // vidé.txt, before zèbre.txt, is empty: said by its name.
    EXPECT_EQ(name_at(shots[1], 9), "vidé.txt");
    EXPECT_EQ(name_at(shots[1], 10), "zèbre.txt");
    EXPECT_EQ(shots[1].row(24), screen_row(1, "« vidé.txt » : le fichier est vide."));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->name, con::cp437("bébé.txt"));
    EXPECT_EQ(doc->lines[0], con::cp437("Un texte de la classe."));

    // The menu's row 2 and the closing screen name it the same way.
    lisorama::open_document(run, *doc);
    platform.escape();  // the W question's key taken as Escape: the closing screen
    std::vector<std::string> closing;
    platform.set_idle_hook([&](HeadlessPlatform& p) {
        for (int r = 1; r <= 25; ++r) closing.push_back(p.shown().text(r));
        return false;
    });
    play(lisorama::main_menu);
    EXPECT_NE(std::find(closing.begin(), closing.end(), screen_row(9, "Document lu : bébé.txt")),
              closing.end());

    // A message written before the screen starts names it in UTF-8.
    const con::Outcome<lisorama::OpenedDocument> missing =
        lisorama::load_document_file(dir.file("absent\xe9.txt"), "", "absent\xe9.txt");
    EXPECT_EQ(missing.message(), "« absenté.txt » : fichier introuvable.");
}

TEST_F(TeachersFolder, AfterTheClosingScreenTheListComesBackOnTheTextJustRead) {
    const auto down = con::KeyEvent::ext(con::scan::kDown);
    std::vector<std::string> menu_row_2, menu_row_22;
    auto at_menu = [&] {
        menu_row_2.push_back(row(2));
        menu_row_22.push_back(row(22));
    };
    on_each_wait({
        // The list: the second name, bébé.txt.
        [&](HeadlessPlatform& p) { p.key(down).enter(); },
        // Its first menu asks the W question: W.
        [&](HeadlessPlatform& p) {
            at_menu();
            p.type("w");
        },
        // Escape: the closing screen.
        [&](HeadlessPlatform& p) {
            at_menu();
            p.escape();
        },
        // Meanwhile a new text lands in the folder; a key leaves the closing screen.
        [&](HeadlessPlatform& p) {
            write_file(dir.file("Aaron.txt"), "Aaron lit.\n");
            p.type("x");
        },
        // The list again, with the new text, on bébé.txt: open it again.
        [&](HeadlessPlatform& p) { p.enter(); },
        // Its menu: the W answer is kept, the question not asked again.
        [&](HeadlessPlatform& p) {
            at_menu();
            p.escape();
        },
        [&](HeadlessPlatform& p) { p.type("x"); },
        // The list: Escape ends the program.
        [&](HeadlessPlatform& p) { p.escape(); },
    });
    EXPECT_EQ(play([&] { lisorama::run_folder(console, dir.path().string(), listed(), ""); }),
              Ended::Returned);
    ASSERT_EQ(shots.size(), 8u);
    EXPECT_EQ(highlighted(shots[0]), 0);
    EXPECT_EQ(name_at(shots[0], 0), "Abricot.txt");
    // The list back: Aaron.txt first, the highlight still on bébé.txt.
    EXPECT_EQ(cells(shots[4].row(3), 20, 19), "Choix du document  ");
    EXPECT_EQ(name_at(shots[4], 0), "Aaron.txt");
    EXPECT_EQ(name_at(shots[4], 2), "bébé.txt");
    EXPECT_EQ(highlighted(shots[4]), 2);
    EXPECT_EQ(highlighted(shots[7]), 2);
    ASSERT_EQ(menu_row_22.size(), 3u);
    EXPECT_EQ(menu_row_22[0],
              screen_row(5, "            Si la différence ne se voit pas sur l'écran,  taper W"));
    EXPECT_EQ(menu_row_22[2], screen_row(1, ""));
    // The second document's menu: hotkeys in black on light grey (the W
    // answer), its name on row 2.
    EXPECT_EQ(shots[5].at(5, 7).bg, 7);
    EXPECT_EQ(shots[5].at(5, 7).fg, 0);
    EXPECT_EQ(menu_row_2[2], screen_row({{1, "       un programme pour lire plus et plus loin..."},
                                         {51, "  [ bébé.txt ]"}}));
}

}  // namespace
