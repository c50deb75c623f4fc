// The key a typed character gives, whatever the keyboard: its code page 437
// character, with the apostrophes, quotation marks and no-break spaces of
// today's keyboards (phones, French layouts) folded to the PC's. Nothing for
// a character the PC can't type, nor for the glyphs of the control codes
// (a pasted ♥ is not Ctrl-C).
#pragma once

#include <optional>

#include "console/platform.h"

namespace con {

std::optional<KeyEvent> typed_key(char32_t ch);

}  // namespace con
