// The words the cloze and the speaker marks hide: the words the reader typed
// (at most 20) or a built-in list of person marks (up to 29), numbered from 1.
// A record of the run: chosen_words(run).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "lisorama/frame/run_state.h"

namespace lisorama {

struct ChosenWords {
    static constexpr int kCapacity = 29;  // the longest built-in list
    static constexpr int kTypedLimit = 20;
    std::array<std::string, kCapacity + 1> entries{};  // slot 0 unused
    int count = 0;
    // A chosen word also matches with the other case of its first letter
    // ("garde" hides "Garde"): on a reader's document; the demonstration's
    // list matches exactly, case and accents included.
    bool initial_either_case = false;
};

inline ChosenWords& chosen_words(Run& run) {
    return run.records.of<ChosenWords>();
}

// Whether the word is one of entries 1 to count.
bool is_chosen_word(const ChosenWords& w, std::string_view word);

}  // namespace lisorama
