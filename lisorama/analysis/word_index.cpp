/*
 * Finds where an ordered scan of the word table would stop, and the record it would have met,
 * without walking the table. A map from each word to its ascending entry numbers gives the stop; a
 * binary tree stored in an array gives the highest count. The result of find goes through
 * compared_before to become the bound for best. A changed count must reach both counts_ and the
 * tree, because a rebuild reads counts_ alone.
 */
#include "lisorama/analysis/word_index.h"

#include <algorithm>

namespace lisorama {

namespace {

// The better of two (count, entry) pairs: the higher count, the earlier
// entry on a tie; entry 0 is no entry.
std::pair<int, int> better(const std::pair<int, int>& a, const std::pair<int, int>& b) {
    // Unfilled leaves hold {0, 0}, so they lose to a real entry whatever its count.
    if (a.second == 0) return b;
    if (b.second == 0) return a;
    if (a.first != b.first) return a.first > b.first ? a : b;
    return a.second < b.second ? a : b;
}

}  // namespace

int WordIndex::first_entry(const std::string& word, int from) const {
    const auto it = entries_.find(word);
    if (it == entries_.end()) return 0;
    const auto at = std::lower_bound(it->second.begin(), it->second.end(), from);
    return at == it->second.end() ? 0 : *at;
}

WordIndex::Match WordIndex::find(const std::string& word) const {
    Match m;
    auto consider = [&](Kind kind, int entry) {
        // The lowest entry wins whatever its kind: with the word at entry 5 and its plural at 3,
        // the match is longer_entry at 3.
        if (entry != 0 && (m.entry == 0 || entry < m.entry)) m = Match{kind, entry};
    };
    consider(Kind::exact, first_entry(word, 1));
    if (word.size() >= 3) {
        consider(Kind::longer_entry, first_entry(word + 's', 2));
        consider(Kind::longer_entry, first_entry(word + 'e', 2));
        const char last = word.back();
        if (last == 's' || last == 'e')
            consider(Kind::shorter_entry, first_entry(word.substr(0, word.size() - 1), 2));
    }
    return m;
}

int WordIndex::compared_before(const Match& match) const {
    switch (match.kind) {
        case Kind::none:
            return entry_count();
        case Kind::exact:
            return match.entry - 1;
        case Kind::longer_entry:
        case Kind::shorter_entry:
            return match.entry;
    }
    return 0;
}

std::pair<int, int> WordIndex::best(int last) const {
    std::pair<int, int> result{0, 0};
    if (last <= 0) return result;
    // The leaves 1 to last, climbed as a range [lo, hi).
    std::size_t lo = leaves_, hi = leaves_ + static_cast<std::size_t>(last);
    while (lo < hi) {
        // A node at an odd edge is taken alone, as its parent also covers a leaf outside the
        // range. With 64 leaves and last = 3, the range [64, 67) takes node 66, then node 32 for
        // entries 1 and 2.
        if (lo & 1) result = better(result, tree_[lo++]);
        if (hi & 1) result = better(result, tree_[--hi]);
        lo >>= 1;
        hi >>= 1;
    }
    return {result.second, result.first};
}

void WordIndex::raise(std::size_t node) {
    // Starts at the parent, the leaf being already written, and ends once the root, node 1, shifts
    // to 0.
    for (node >>= 1; node >= 1; node >>= 1)
        tree_[node] = better(tree_[2 * node], tree_[2 * node + 1]);
}

void WordIndex::add(const std::string& word, int count) {
    counts_.push_back(count);
    const int entry = entry_count();
    entries_[word].push_back(entry);  // the newest entry is the highest
    if (static_cast<std::size_t>(entry) > leaves_) {
        // Twice the room, the tree built again from the counts.
        leaves_ = std::max<std::size_t>(64, leaves_ * 2);
        tree_.assign(2 * leaves_, {0, 0});
        for (std::size_t n = 0; n < counts_.size(); ++n)
            tree_[leaves_ + n] = {counts_[n], static_cast<int>(n) + 1};
        for (std::size_t k = leaves_ - 1; k >= 1; --k)
            tree_[k] = better(tree_[2 * k], tree_[2 * k + 1]);
        // The rebuild already included the new count, pushed before it.
        return;
    }
    const std::size_t leaf = leaves_ + static_cast<std::size_t>(entry) - 1;
    tree_[leaf] = {count, entry};
    raise(leaf);
}

void WordIndex::rename(int entry, const std::string& from, const std::string& to) {
    auto it = entries_.find(from);
    if (it != entries_.end()) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), entry), list.end());
        if (list.empty()) entries_.erase(it);
    }
    auto& list = entries_[to];
    // The entry may be older than others holding this word, and first_entry needs the list
    // ascending.
    list.insert(std::lower_bound(list.begin(), list.end(), entry), entry);
}

void WordIndex::set_count(int entry, int count) {
    counts_[static_cast<std::size_t>(entry) - 1] = count;
    const std::size_t leaf = leaves_ + static_cast<std::size_t>(entry) - 1;
    tree_[leaf] = {count, entry};
    raise(leaf);
}

}  // namespace lisorama
