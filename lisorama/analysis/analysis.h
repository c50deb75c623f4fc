// What the analysis activities offer the others.
#pragma once

#include <string_view>

namespace lisorama {

// True when the word is one of the grammatical words (the second group of
// the built-in texts), compared exactly.
bool is_grammatical_word(std::string_view word);

}  // namespace lisorama
