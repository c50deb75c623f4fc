// File names as a French reader sees them: shown whatever encoding the disk
// gave them, and listed in the order of a French dictionary.
//
// A name that is valid UTF-8 is shown as it is; any other name comes from an
// older system (a USB key written by Windows, an archive unpacked without
// conversion) and is shown with its bytes read as Windows-1252, the Latin-1
// superset such systems used.
//
// The order (on code page 437 texts, as the lists show them):
//   1. the letters without their accents and their case, "oe" and "ae" for
//      the joined letters, "ss" for the German sharp s; numbers in a name
//      are read whole ("texte 2" before "texte 10"); other signs (spaces,
//      dashes, dots) come before numbers, and numbers before letters;
//   2. then the accents, read left to right: a letter without one first,
//      then acute, grave, circumflex, diaeresis, ring, tilde, cedilla
//      ("cote", "coté", "côte", "côté");
//   3. then the case, left to right: lower case first; then fewer leading
//      zeros in a number first;
//   4. last, the bytes, so that two different names never tie.
#pragma once

#include <string>
#include <string_view>

namespace con {

// A file name as UTF-8 text (control characters kept: what writes it to a
// terminal escapes them, see escape_controls).
std::string file_name_utf8(std::string_view name);

// A file name as code page 437 text for the screen (folded as the text
// reader folds a line; a character without any equivalent, and a control
// character, becomes "?").
std::string file_name_cp437(std::string_view name);

// The French order of two code page 437 texts: negative, zero (the same
// bytes) or positive.
int french_compare(std::string_view a, std::string_view b);

// The French order of two file names as the system spells them (each read
// as file_name_cp437 shows it).
bool file_name_less(std::string_view a, std::string_view b);

// The letter a code page 437 character is filed under: 'a' to 'z' for a
// letter in any case with any accent ('e' for "é", "È", "Ê"...), the digit
// itself for a digit, 0 for anything else.
char filing_letter(unsigned char ch);

}  // namespace con
