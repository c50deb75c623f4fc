// The records of the activities: prompter (delay_unit, pause_key_hidden, ...), cursor-paced reading.
#pragma once

#include <array>
#include <string>

namespace lisorama {

struct PacingState {};

}  // namespace lisorama
