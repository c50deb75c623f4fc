// The cloze's choice of hidden words, rule by rule.
#include <gtest/gtest.h>

#include <string>

#include "lisorama/display/chosen_words.h"
#include "lisorama/display/cloze_state.h"

namespace {

// The interval and minimum are doubles so that rows can try fractions such as 2.5 and 4.5.
struct Case {
    const char* name;
    double interval;
    double min_length;
    long long shown_since_hidden;
    std::string word;
    bool hidden;
};

TEST(ClozeHidesWord, ByNumbers) {
    // Rows sit on both sides of each limit: at interval 5 a count of 5 hides, 4 and 6 do not; at
    // minimum 5 the five letters of "chant" stay and the six of "cigale" go. Interval 0 disregards
    // the count, so 9 still hides.
    const Case cases[] = {
        {"long enough, count reached", 5, 5, 5, "cigale", true},
        {"long enough, count not reached", 5, 5, 4, "cigale", false},
        {"count passed is not reached", 5, 5, 6, "cigale", false},
        {"exactly the minimum is too short", 5, 5, 5, "chant", false},
        {"no minimum: any word", 2, 0, 2, "a", true},
        {"interval 0 hides every eligible word", 0, 3, 0, "fourmi", true},
        {"interval 0 keeps the short ones", 0, 3, 0, "dit", false},
        {"interval 0, no minimum: every word", 0, 0, 9, "a", true},
        {"a decimal interval hides nothing", 2.5, 0, 2, "cigale", false},
        {"a decimal minimum compares as a number", 1, 4.5, 1, "aise", false},
        {"a decimal minimum lets a longer word in", 1, 4.5, 1, "aises", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh state for each row, with cloze_by_list left at its default and an empty word
        // list.
        lisorama::ClozeState h;
        h.cloze_interval = k.interval;
        h.cloze_min_length = k.min_length;
        h.shown_since_hidden = k.shown_since_hidden;
        EXPECT_EQ(lisorama::cloze_hides_word(h, {}, k.word), k.hidden);
    }
}

// By list: exactly the chosen words, whatever the numbers say; case and
// accents count.
TEST(ClozeHidesWord, ByListExactlyTheChosenWords) {
    lisorama::ClozeState h;
    lisorama::ChosenWords w;
    h.cloze_by_list = true;
    // A minimum of 10 would keep both "la" and "fourmi" by numbers, so only the list can hide
    // them.
    h.cloze_interval = 3;
    h.cloze_min_length = 10;
    // Entries are filled from index 1, so a count of 2 covers slots 1 and 2.
    w.entries[1] = "la";
    w.entries[2] = "fourmi";
    w.entries[3] = "cigale";  // beyond the count: not chosen
    w.count = 2;
    EXPECT_TRUE(lisorama::cloze_hides_word(h, w, "la"));
    EXPECT_TRUE(lisorama::cloze_hides_word(h, w, "fourmi"));
    EXPECT_FALSE(lisorama::cloze_hides_word(h, w, "La"));
    // Begins with a chosen word: a prefix match would fail here.
    EXPECT_FALSE(lisorama::cloze_hides_word(h, w, "fourmis"));
    EXPECT_FALSE(lisorama::cloze_hides_word(h, w, "cigale"));
    EXPECT_FALSE(lisorama::cloze_hides_word(h, w, ""));
}

}  // namespace
