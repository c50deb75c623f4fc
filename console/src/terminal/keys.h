// The keyboard of the terminal backend: what ncurses delivers (characters and
// key codes) and the escape sequences it does not know, as PC keys.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "console/platform.h"
#include "curses_wide.h"

namespace con::terminal {

// The key for one result of get_wch: a Unicode character, or a curses key
// code when is_key_code. Nothing for keys the PC keyboard does not have.
// A typed or pasted glyph is a character, never a control key: the glyphs of
// the codes below 32 (♥ ◘ ○ ♪ ←...) give nothing. The typographic
// apostrophes (’ ʼ) are the apostrophe, the no-break spaces a space. For a
// character that gives two keys (œ), the first: KeyReader gives them all.
std::optional<KeyEvent> key_from_curses(bool is_key_code, std::uint32_t value);

// The PC's key for Alt and a character (what a terminal sends as Escape
// followed by it): the extended key of its Alt scan code, or nothing when the
// PC keyboard has no such Alt key.
std::optional<KeyEvent> alt_key(std::uint32_t character);

// The key for a whole escape sequence (starting with ESC) that ncurses did
// not decode itself, such as "\x1b[1;5D" or "\x1b[15~". Nothing when unknown.
std::optional<KeyEvent> key_from_sequence(std::string_view sequence);

// Raw keys, no echo, Enter as 13, decoded key sequences, and a lone Escape
// told from a sequence within 25 ms (or the ESCDELAY the user set). Ctrl-C
// stays the terminal's interrupt, so that it ends the program whatever the
// program is doing, unless the interrupt signal is blocked: the key reader
// then sees it as the key of code 3. input_fd is the terminal curses reads.
void set_up_keyboard(WINDOW* window, int input_fd);

// Reads PC keys from a curses window.
class KeyReader {
  public:
    KeyReader(WINDOW* window, int input_fd) : window_(window), input_fd_(input_fd) {}

    struct Result {
        std::optional<KeyEvent> key;
        bool resized = false;  // the terminal changed size (no key)
        bool ended = false;    // the terminal is gone: no key will ever come
    };
    // Wait at most timeout_ms (negative: without limit) for one key. Sleeps
    // in the terminal's input wait, never spins.
    Result read(int timeout_ms);

  private:
    std::optional<KeyEvent> after_escape();
    bool input_ended() const;

    WINDOW* window_;
    int input_fd_;
    std::deque<KeyEvent> pending_;
    bool resized_ = false;  // a resize came right after an Escape
};

}  // namespace con::terminal
