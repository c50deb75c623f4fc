// The description's word table looked up without scanning it.
//
// The table is scanned in order of first occurrence: the scan stops at the
// first entry that holds the new word, or (from entry 2 on, for a word of 3
// letters or more) at the first entry that is the word with one letter "s"
// or "e" more or less; every entry passed on the way may become the record
// (the highest count met, the earliest entry keeping a tie). WordIndex gives
// the same stop and the same record from a hash map of the entries' words
// and a tree of their counts, so a document of thousands of words is
// described at once.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lisorama {

class WordIndex {
  public:
    enum class Kind {
        none,           // no entry: the word is a new one
        exact,          // the entry holds the word
        longer_entry,   // the entry is the word and one "s" or "e": it becomes the word
        shorter_entry,  // the word is the entry and one "s" or "e"
    };
    struct Match {
        Kind kind = Kind::none;
        int entry = 0;
    };

    // Where the ordered scan of the entries would stop for this word.
    Match find(const std::string& word) const;
    // The entries the ordered scan compares for the record before it stops
    // at this match: up to entry_count for none, the entries before the
    // match for exact, up to the match for a variant.
    int compared_before(const Match& match) const;

    // The first entry among 1 to last with the highest count, and that count
    // ({0, 0} when last is 0).
    std::pair<int, int> best(int last) const;

    // The table changes: a new entry (numbered entry_count() + 1), an entry
    // that took another word, an entry counted once more.
    void add(const std::string& word, int count);
    void rename(int entry, const std::string& from, const std::string& to);
    void set_count(int entry, int count);

    int entry_count() const { return static_cast<int>(counts_.size()); }

  private:
    // The first entry holding the word, from entry `from` on; 0 for none.
    int first_entry(const std::string& word, int from) const;
    void raise(std::size_t leaf);

    std::unordered_map<std::string, std::vector<int>> entries_;  // word -> its entries, ascending
    std::vector<int> counts_;                                    // entry n at n - 1
    // A tree of maxima over the counts: node k covers its two children
    // 2k and 2k + 1; the leaves start at leaves_. Each node keeps the best
    // (count, entry) of its range.
    std::size_t leaves_ = 0;
    std::vector<std::pair<int, int>> tree_;
};

}  // namespace lisorama
