// What the analysis activities offer the others.
#pragma once

#include <string_view>

namespace lisorama {

struct Run;

// True when the word is one of the grammatical words (the second group of
// the built-in texts), compared exactly.
bool is_grammatical_word(std::string_view word);
inline bool is_grammatical_word(const Run& /*run*/, std::string_view word) {
    return is_grammatical_word(word);
}

}  // namespace lisorama
