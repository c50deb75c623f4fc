// The records of the analysis activities: description, notable words, masked
// lotto, recitation, word-length filter.
#pragma once

#include <array>
#include <string>

namespace lisorama {

// The description's results, computed once per run (the flag that says the
// scan has completed is MenuState::description_done).
struct DescriptionStats {
    int sentence_count = 0;
    int word_count = 0;
    int distinct_count = 0;
    int hapax_count = 0;
    int letters_total = 0;
    int letters_distinct = 0;
    int record_index = 0;
    int record_count = 0;
    int richness = 0;
    bool sentence_end_seen = false;
};

struct AnalysisState {
    DescriptionStats description;
};

}  // namespace lisorama
