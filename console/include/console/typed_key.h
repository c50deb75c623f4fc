// The keys a typed character gives, whatever the keyboard: its code page 437
// character, with the apostrophes, quotation marks and no-break spaces of
// today's keyboards (phones, French layouts) folded to the PC's. A Latin
// letter the PC lacks is typed the way a text file read by the console
// spells it, so that what a person types matches what the file holds: œ
// gives the two keys o and e, Œ gives O and E, À gives A, Ê gives E. No key
// for any other character the PC lacks (€), nor for the glyphs of the
// control codes (a pasted ♥ is not Ctrl-C).
#pragma once

#include <vector>

#include "console/platform.h"

namespace con {

std::vector<KeyEvent> typed_keys(char32_t ch);

}  // namespace con
