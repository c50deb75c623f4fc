// File names as a French reader sees them: names that are not UTF-8 read as
// Windows-1252, control characters never passed on, and the French order of
// the lists (accents and case after the letters, numbers read whole).
#include "console/file_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "console/cp437.h"

namespace {

TEST(FileNames, ShownAsUtf8WhateverTheDiskGaveThem) {
    struct Case {
        const char* bytes;
        const char* utf8;
    };
    const std::vector<Case> cases = {
        {"bébé.txt", "bébé.txt"},  // UTF-8 stays as it is
        {"b\xe9"
         "b\xe9.txt",
         "bébé.txt"},                                            // Latin-1
        {"\x9cuvre \x96 \xe9t\xe9.txt", "œuvre – été.txt"},      // Windows-1252's own signs
        {"caf\xc3\xa9 \xe9.txt", "cafÃ© é.txt"},                 // not UTF-8 as a whole: every byte
        {"a\x81z.txt", "a\xef\xbf\xbdz.txt"},                    // a byte Windows-1252 lacks
        {"ligne\nsuite\x1b[2J.txt", "ligne\nsuite\x1b[2J.txt"},  // controls kept for the escaping
        {"\xed\xa0\x80.txt",
         "\xc3\xad\xc2\xa0\xe2\x82\xac.txt"},  // a UTF-16 surrogate is not UTF-8
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bytes);
        EXPECT_EQ(con::file_name_utf8(k.bytes), k.utf8);
    }
    EXPECT_EQ(con::file_name_cp437("b\xe9"
                                   "b\xe9.txt"),
              con::cp437("bébé.txt"));
    EXPECT_EQ(con::file_name_cp437("\x9cuvre.txt"), "oeuvre.txt");
    // On the screen a control character is shown, never obeyed.
    EXPECT_EQ(con::file_name_cp437("ligne\nsuite\x1b[2J.txt"), "ligne?suite?[2J.txt");
}

// Names in the order a French reader expects them.
const std::vector<std::string> kInOrder = {
    "_brouillon.txt",  // signs before numbers
    "2 - poème.txt",   // numbers before letters, read whole
    "10 - conte.txt", "a.txt",
    "A.txt",  // the same letters: lower case first
    "abeille.txt",
    "Cœur.txt",  // œ read as o, e
    "cote.txt",
    "coté.txt",  // the same letters: no accent, then acute, grave, circumflex
    "côte.txt",       "côté.txt",   "écran.txt",
    "écureuil.txt",  // with the e's, not after the z's
    "effet.txt",      "elodie.txt", "Élodie.txt", "Émile.txt", "leçon 2.txt",
    "leçon 02.txt",  // the same number: fewer leading zeros first
    "leçon 10.txt",   "zèbre.txt",
};

std::vector<std::string> cp437_of(const std::vector<std::string>& utf8) {
    std::vector<std::string> out;
    for (const std::string& s : utf8) out.push_back(con::file_name_cp437(s));
    return out;
}

TEST(FrenchOrder, SortsNamesAsAFrenchReaderExpects) {
    const std::vector<std::string> expected = cp437_of(kInOrder);
    for (std::size_t n = 0; n + 1 < expected.size(); ++n) {
        SCOPED_TRACE(kInOrder[n] + " before " + kInOrder[n + 1]);
        EXPECT_LT(con::french_compare(expected[n], expected[n + 1]), 0);
        EXPECT_GT(con::french_compare(expected[n + 1], expected[n]), 0);
    }
    // Any starting order gives the same list.
    std::mt19937 shuffle(7);
    for (int round = 0; round < 5; ++round) {
        std::vector<std::string> names = expected;
        std::shuffle(names.begin(), names.end(), shuffle);
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return con::french_compare(a, b) < 0;
        });
        EXPECT_EQ(names, expected);
    }
    EXPECT_EQ(con::french_compare(con::cp437("été"), con::cp437("été")), 0);
}

TEST(FrenchOrder, FileNamesInAnyEncodingTakeTheirPlace) {
    // A Latin-1 "bébé.txt" among UTF-8 names, and the same letters in both.
    std::vector<std::string> names = {"bel.txt",
                                      "b\xe9"
                                      "b\xe9.txt",
                                      "bateau.txt", "Bébé.txt"};
    std::sort(names.begin(), names.end(), con::file_name_less);
    EXPECT_EQ(names, (std::vector<std::string>{"bateau.txt",
                                               "b\xe9"
                                               "b\xe9.txt",
                                               "Bébé.txt", "bel.txt"}));
}

TEST(FrenchOrder, EachLetterIsFiledUnderItsPlainLetter) {
    EXPECT_EQ(con::filing_letter('e'), 'e');
    EXPECT_EQ(con::filing_letter('E'), 'e');
    for (const char* accented : {"é", "è", "ê", "ë", "É"})
        EXPECT_EQ(con::filing_letter(static_cast<unsigned char>(con::cp437(accented)[0])), 'e')
            << accented;
    EXPECT_EQ(con::filing_letter(static_cast<unsigned char>(con::cp437("Ç")[0])), 'c');
    EXPECT_EQ(con::filing_letter(static_cast<unsigned char>(con::cp437("æ")[0])), 'a');
    EXPECT_EQ(con::filing_letter('7'), '7');
    EXPECT_EQ(con::filing_letter('-'), '\0');
    EXPECT_EQ(con::filing_letter(static_cast<unsigned char>(con::cp437("«")[0])), '\0');
}

}  // namespace
