// The records of the activities: cloze (ChosenWords, ...), masks, speaker marks.
#pragma once

#include <array>
#include <string>

namespace lisorama {

struct HidingState {};

}  // namespace lisorama
