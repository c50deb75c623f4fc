// The character set the terminal is written in: the locale's (LC_CTYPE).
// A UTF-8 locale gets UTF-8; another one (a Latin-9 locale under luit, an
// old console) gets its own bytes through iconv, the box lines the set lacks
// from the terminal's line-drawing set (terminfo's acsc, smacs, rmacs), and
// any other character it lacks as the nearest plain ASCII character, one
// cell for one.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace con::terminal {

// The locale's character set for the terminal, once LC_CTYPE is set: ""
// for UTF-8. The C locale counts as UTF-8: it says nothing of the terminal,
// and today's terminals are UTF-8.
std::string terminal_codeset();

class TerminalCharset {
  public:
    // "" (or any name of UTF-8): UTF-8.
    explicit TerminalCharset(const std::string& codeset = "");
    ~TerminalCharset();
    TerminalCharset(const TerminalCharset&) = delete;
    TerminalCharset& operator=(const TerminalCharset&) = delete;

    bool utf8() const { return cd_ == reinterpret_cast<iconv_t>(-1); }
    // The bytes of one character in the set; empty when it lacks it.
    const std::string& exact(char32_t c) const;
    // One character in the set, or its one-cell plain ASCII stand-in.
    std::string one_cell(char32_t c) const;
    // A UTF-8 text in the set, each character it lacks as its stand-in.
    std::string text(std::string_view utf8) const;

  private:
    iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
    mutable std::unordered_map<char32_t, std::string> cache_;
};

// The VT100 line-drawing letter for a box line, a shade or a sign of the
// VT100's set (the double lines as the single ones), or 0. Only the VT100's
// own: the letters that some terminfo entries add (the block, the arrows)
// show as letters on xterm and its kin.
char line_drawing_letter(char32_t c);
// The plain ASCII character nearest to c ('?' when there is none).
char ascii_stand_in(char32_t c);

}  // namespace con::terminal
