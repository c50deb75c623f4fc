// The records of the activities: colouring, compressions, skimming.
#pragma once

#include <array>
#include <string>

namespace lisorama {

struct SurfaceState {};

}  // namespace lisorama
