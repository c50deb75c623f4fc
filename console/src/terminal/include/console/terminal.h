// The real platform: the terminal the program was started in (ncursesw),
// the sound device (SDL2 audio, silent without one) and the printer
// destination, configured from the environment (see the README).
#pragma once

#include <memory>

#include "console/platform.h"

namespace con {

// Takes over the terminal (restored by shutdown(), at exit, on a signal or a
// crash).
std::unique_ptr<Platform> make_terminal_platform();

}  // namespace con
