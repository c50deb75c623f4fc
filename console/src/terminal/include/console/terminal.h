// The real platform: the terminal the program was started in (ncursesw),
// the sound device (SDL2 audio, silent without one) and the printer
// destination, configured from the environment (see the README).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/outcome.h"
#include "console/platform.h"

namespace con {

// Takes over the terminal (restored by shutdown(), at exit, on a signal or a
// crash). Not a terminal, a type terminfo does not know or a terminal that
// can't place its cursor is a failure with its French sentence, for
// say_problem; the terminal is then left as it was.
Outcome<std::unique_ptr<Platform>> make_terminal_platform();

// A UTF-8 text for the terminal's standard output or error (help, version,
// messages), in the character set of the user's locale: UTF-8 unchanged,
// another set's own bytes, a character it lacks as the nearest ASCII one.
std::string for_terminal(std::string_view utf8);

// Writes "PROGRAM : MESSAGE" and a line end on standard error, in the
// locale's character set.
void say_problem(std::string_view message);

}  // namespace con
