// The description's figures, computed once a run and read again by the
// notable words and the skimming (scanned says the scan has completed). A
// record of the run: description_stats(run).
#pragma once

#include "lisorama/frame/run_state.h"

namespace lisorama {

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
    bool scanned = false;
};

inline DescriptionStats& description_stats(Run& run) {
    return run.records.of<DescriptionStats>();
}
inline const DescriptionStats& description_stats(const Run& run) {
    return run.records.of<DescriptionStats>();
}

}  // namespace lisorama
