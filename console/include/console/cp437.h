// Code page 437: the character set of the PC text screen.
//
// Every text inside the programs is a std::string of code page 437 bytes, so
// that lengths and columns are character counts. Texts are written in the
// source as UTF-8 literals and converted once with cp437().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace con {

// The Unicode glyph shown for a code page 437 byte (all 256, including the
// glyphs of codes 1 to 31 such as ◄ ► ↑ and the box lines).
char32_t cp437_glyph(std::uint8_t code);

// The code page 437 byte for a Unicode character, or -1 when it has none.
int cp437_from_unicode(char32_t ch);

// UTF-8 text to code page 437 bytes. Characters without a code page 437 byte
// become '?'.
std::string cp437(std::string_view utf8);

// Code page 437 bytes to UTF-8 text (each byte as its glyph; 0 as a space).
std::string utf8_from_cp437(std::string_view bytes);

// One Unicode character as UTF-8.
std::string utf8_encode(char32_t ch);

// A UTF-8 message (a file name, a setting's value, a title inside it) made
// safe to write to a terminal: control characters (C0, DEL, C1) and bytes
// that are not UTF-8 are shown as "\xHH" (ESC as "\x1B"), so that a name
// holding an escape sequence never reaches the terminal raw. Tab and line
// ends are control characters too: the message is one line.
std::string escape_controls(std::string_view utf8);

// A letter's small letter in code page 437 (its capitals A to Z, Ç, É, Ä,
// Å, Æ, Ö, Ü, Ñ: the ones the set has both of); any other byte as it is.
std::uint8_t cp437_small_letter(std::uint8_t ch);

}  // namespace con
