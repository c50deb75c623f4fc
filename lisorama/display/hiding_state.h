// The records of the activities that hide words or characters: the cloze,
// the masks and the speaker marks.
#pragma once

#include <array>
#include <string>

namespace lisorama {

// The words the reader typed (at most 20) or a built-in list of person marks
// (up to 29), numbered from 1; compared exactly, case and accents included.
struct ChosenWords {
    static constexpr int kCapacity = 29;  // the longest built-in list
    static constexpr int kTypedLimit = 20;
    std::array<std::string, kCapacity + 1> entries{};  // slot 0 unused
};

// Which class of characters the masks hide.
enum class MaskMode { unset, letters, consonants, vowels, punctuation };

struct HidingState {
    // Cloze.
    // Typed numbers may have decimals: an interval no count can equal hides
    // no word.
    double cloze_interval = 0;    // eligible words shown between two hidden ones
    double cloze_min_length = 0;  // a word is eligible with more characters than this
    bool cloze_by_list = false;   // hide exactly the chosen words
    long long shown_since_hidden = 0;

    // The chosen words (cloze word list, speaker marks).
    ChosenWords chosen_words;
    int chosen_count = 0;
    // A chosen word also matches with the other case of its first letter
    // ("garde" hides "Garde"): on a reader's document; the demonstration's
    // list matches exactly.
    bool initial_either_case = false;

    // Masks.
    MaskMode mask_mode = MaskMode::unset;
};

}  // namespace lisorama
