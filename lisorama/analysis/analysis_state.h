// The records of the analysis activities: description, notable words, masked
// lotto, recitation, word-length filter.
#pragma once

#include <array>
#include <string>
#include <vector>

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

// The notable words' two screens, computed once per run and shown again
// from these stored lines on later visits. Line n of a list is element n - 1.
struct NotableState {
    bool notable_done = false;
    bool frequency_done = false;
    int top_frequency = 3;
    std::vector<std::string> notable_lines;
    std::vector<std::string> frequency_lines;
};

// The masked lotto: the number of entries of DocumentModel::seen_words in use.
struct LottoState {
    int seen_count = 0;
};

enum class RecitationMode { line_by_line, line_ends, first_words, last_words };

struct RecitationState {
    RecitationMode recitation_mode = RecitationMode::line_by_line;
    int first_space = 0;
    int last_word_start = 1;
    std::string detached_marks;
};

enum class FilterMode { up_to, at_least };

struct FilterState {
    FilterMode filter_mode = FilterMode::up_to;
    int filter_length = 0;
};

struct AnalysisState {
    DescriptionStats description;
    NotableState notable;
    LottoState lotto;
    RecitationState recitation;
    FilterState filter;
};

}  // namespace lisorama
