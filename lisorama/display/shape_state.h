// The records of the activities: shuffled words, block order, zigzag, silhouette.
#pragma once

#include <array>
#include <string>

namespace lisorama {

struct ShapeState {};

}  // namespace lisorama
