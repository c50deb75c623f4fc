// The folder's exercises listed as a French reader expects: accents and case
// don't move a name, a letter reaches the names that start with any of its
// accented forms, and a name written in Latin-1 shows by its letters.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "soniverb_fixture.h"
#include "tests/support/test_files.h"

namespace {

using con::HeadlessPlatform;
using soniverb_test::cells;
using soniverb_test::SoniverbSession;

TEST(ExerciseList, FrenchOrderAndLettersThatReachTheirAccentedForms) {
    SoniverbSession r;
    testsupport::TempDir dir{"exercices"};
    for (const char* name :
         {"effet.txt", "Élodie.lrc", "écran.txt", "zèbre.txt", "écureuil.lrc", "Abricot.txt",
          "dict\xe9"
          "e.txt"})
        std::ofstream(dir.file(name)) << "Il part.\n";
    r.run.lesson.folder = dir.path().string();
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("2"); },  // the menu: the folder's exercises
        [](HeadlessPlatform& p) { p.type("e"); },
        [](HeadlessPlatform& p) { p.type("e"); },
        [](HeadlessPlatform& p) { p.type("É"); },
        [](HeadlessPlatform& p) { p.type("e"); },
    });
    r.play();
    ASSERT_EQ(r.shots.size(), 6u);
    const std::vector<std::string> order = {"Abricot.txt",  "dictée.txt", "écran.txt",
                                            "écureuil.lrc", "effet.txt",  "Élodie.lrc",
                                            "zèbre.txt"};
    for (std::size_t n = 0; n < order.size(); ++n) {
        const int row = 5 + static_cast<int>(n);
        EXPECT_EQ(cells(r.shots[1].text(row), 10, 14),
                  order[n] + std::string(14 - testsupport::glyphs(order[n]).size(), ' '))
            << n;
    }
    // The highlight after each letter: écran, écureuil, effet, Élodie.
    const std::vector<int> chosen = {7, 8, 9, 10};
    for (std::size_t n = 0; n < chosen.size(); ++n)
        EXPECT_EQ(r.shots[n + 2].at(chosen[n], 10).bg, 7) << n;
}

}  // namespace
