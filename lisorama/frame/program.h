#pragma once

#include "console/console.h"

namespace lisorama {

// Runs lisorama from its start-up to the closing screen; returns when the
// program ends.
void run_program(con::Console& console);

}  // namespace lisorama
