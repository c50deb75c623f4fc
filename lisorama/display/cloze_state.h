// The cloze's choice: which words it hides, by numbers or by list.
#pragma once

#include <string_view>

#include "lisorama/display/chosen_words.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

// Typed numbers may have decimals: an interval no count can equal hides no
// word.
struct ClozeState {
    double cloze_interval = 0;    // eligible words shown between two hidden ones
    double cloze_min_length = 0;  // a word is eligible with more characters than this
    bool cloze_by_list = false;   // hide exactly the chosen words
    long long shown_since_hidden = 0;
};

inline ClozeState& cloze_state(Run& run) {
    return run.records.of<ClozeState>();
}

// Whether the cloze hides a word. By list: exactly the chosen words. By
// numbers: a word is eligible with more characters than cloze_min_length (any
// word when it is 0); an eligible word is hidden when cloze_interval is 0, or
// when shown_since_hidden eligible words have been shown since the last hidden
// one and that equals cloze_interval (a number with decimals hides none).
bool cloze_hides_word(const ClozeState& h, const ChosenWords& w, std::string_view word);

}  // namespace lisorama
