// The description's word lookup on long documents: the table, the counts and
// the record it leaves are exactly those of the ordered scan of the entries
// (written out here as the reference), whatever mix of words and variants.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lisorama/activities.h"
#include "lisorama/analysis/description_stats.h"
#include "lisorama/analysis/word_index.h"
#include "lisorama/frame/document_file.h"
#include "lisorama/frame/frame.h"
#include "lisorama_test_support.h"

namespace {

// The ordered scan: every entry in turn, the record tracked on the way.
struct ReferenceTable {
    // Slot 0 is a placeholder, so entries count from 1 as in the run's word list and a
    // record_index of 0 means no record yet.
    std::vector<std::string> words{""};
    std::vector<int> counts{0};
    int record_index = 0, record_count = 0;

    // The scan stops at the first entry that takes the word, even if an exact match stands further
    // on. After "chats", "chate", "chat", the second "chate" counts under the shortened "chat",
    // not under its own entry.
    void look_up(const std::string& word) {
        const std::size_t length = word.size();
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (words[i] == word) {
                ++counts[i];
                return;
            }
            // Only entries passed over are compared, so a count just raised becomes the record
            // only when a later scan passes it. The strict test leaves a tie with the present
            // holder.
            if (counts[i] > record_count) {
                record_count = counts[i];
                record_index = static_cast<int>(i);
            }
            // The limit is on the word looked up, not on the entry: "les" can join an entry "le",
            // but "le" never joins "les".
            if (i == 1 || length < 3) continue;
            const std::string& entry = words[i];
            if (entry.size() == length + 1 && (entry.back() == 's' || entry.back() == 'e') &&
                entry.compare(0, length, word) == 0) {
                // The entry takes the shorter form and keeps its place and count, so "chates" can
                // become "chate", then "chat".
                words[i] = word;
                ++counts[i];
                return;
            }
            if (entry.size() + 1 == length && (word.back() == 's' || word.back() == 'e') &&
                word.compare(0, entry.size(), entry) == 0) {
                ++counts[i];
                return;
            }
        }
        words.push_back(word);
        counts.push_back(1);
    }
};

// Words built to meet every case: short and long, with and without their
// "s" and "e" variants, a first word that variants must not join.
std::vector<std::string> word_stream(unsigned seed, int n) {
    static const std::vector<std::string> stems = {"le",   "la",     "de",    "un",   "mot",
                                                   "chat", "voisin", "grain", "dit",  "elle",
                                                   "ami",  "fourmi", "ses",   "bise", "car"};
    // A fixed seed gives the same words on every run, so a failure can be replayed from the seed
    // it prints.
    std::mt19937 chance(seed);
    // "la" takes entry 1, which accepts exact matches only: a later "las" gets an entry of its
    // own.
    std::vector<std::string> words = {"la"};
    for (int i = 1; i < n; ++i) {
        std::string w = stems[chance() % stems.size()];
        switch (chance() % 6) {
            case 0:
                w += 's';
                break;
            case 1:
                w += 'e';
                break;
            case 2:
                // Two letters more than the stem: "chates" cannot join "chat" directly, only
                // "chate" or "chates".
                w += "es";
                break;
            case 3:
                w += static_cast<char>('a' + chance() % 26);
                break;
            default:
                break;
        }
        if (chance() % 9 == 0) w += static_cast<char>('a' + chance() % 26) + std::string("x");
        words.push_back(w);
    }
    return words;
}

class LongDescription : public lisorama_test::LisoramaSessionTest {};

TEST_F(LongDescription, SameTableAndRecordAsTheOrderedScan) {
    for (unsigned seed : {1u, 2u, 3u}) {
        lisorama::description_stats(run).scanned = false;  // a new scan for each seed
        const std::vector<std::string> words = word_stream(seed, 12000);
        lisorama::OpenedDocument doc;
        doc.name = "long.txt";
        std::string line;
        for (const std::string& w : words) {
            // The 1 is the space after each word, so a line holds at most 78 characters and no
            // word is cut.
            if (line.size() + w.size() + 1 > 78) {
                doc.lines.push_back(line);
                line.clear();
            }
            line += w + ' ';
        }
        // The last line is still unflushed here; without it the count would fall short of 12000.
        doc.lines.push_back(line);
        lisorama::open_document(run, doc);
        play(lisorama::run_description);

        ReferenceTable ref;
        for (const std::string& w : words) ref.look_up(w);
        const lisorama::DescriptionStats& st = lisorama::description_stats(run);
        // Less one for the placeholder. The test must stop on a mismatch, since the loop below
        // indexes the reference table up to this count.
        ASSERT_EQ(st.distinct_count, static_cast<int>(ref.words.size()) - 1) << seed;
        EXPECT_EQ(st.word_count, 12000);
        for (int i = 1; i <= st.distinct_count; ++i) {
            ASSERT_EQ(run.doc.word_list[static_cast<std::size_t>(i)],
                      ref.words[static_cast<std::size_t>(i)])
                << seed << " entry " << i;
            ASSERT_EQ(run.doc.word_counts[static_cast<std::size_t>(i)],
                      ref.counts[static_cast<std::size_t>(i)])
                << seed << " entry " << i;
        }
        EXPECT_EQ(st.record_index, ref.record_index) << seed;
        EXPECT_EQ(st.record_count, ref.record_count) << seed;
        EXPECT_GT(st.distinct_count, 210);  // beyond the demonstration's table
    }
}

TEST(WordIndex, BestIsTheEarliestHighestCount) {
    lisorama::WordIndex index;
    // The counts run 1 to 6, then 0, and repeat, so 6 stands at entries 6, 13, 20 and so on, and
    // the earliest must win.
    for (int i = 1; i <= 100; ++i) index.add("w" + std::to_string(i), i % 7);
    EXPECT_EQ(index.best(0), std::make_pair(0, 0));
    EXPECT_EQ(index.best(5), std::make_pair(5, 5));
    EXPECT_EQ(index.best(100), std::make_pair(6, 6));
    index.set_count(50, 9);
    // The argument is the last entry considered: 49 leaves out the raised entry 50, 100 takes it
    // in.
    EXPECT_EQ(index.best(49), std::make_pair(6, 6));
    EXPECT_EQ(index.best(100), std::make_pair(50, 9));
}

}  // namespace
