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
std::optional<KeyEvent> key_from_curses(bool is_key_code, std::uint32_t value);

// The key for a whole escape sequence (starting with ESC) that ncurses did
// not decode itself, such as "\x1b[1;5D" or "\x1b[15~". Nothing when unknown.
std::optional<KeyEvent> key_from_sequence(std::string_view sequence);

// Raw keys, no echo, Enter as 13, decoded key sequences, and a lone Escape
// told from a sequence within 25 ms.
void set_up_keyboard(WINDOW* window);

// Reads PC keys from a curses window.
class KeyReader {
  public:
    explicit KeyReader(WINDOW* window) : window_(window) {}

    struct Result {
        std::optional<KeyEvent> key;
        bool resized = false;  // the terminal changed size (no key)
    };
    // Wait at most timeout_ms (negative: without limit) for one key. Sleeps
    // in the terminal's input wait, never spins.
    Result read(int timeout_ms);

  private:
    std::optional<KeyEvent> after_escape();

    WINDOW* window_;
    std::deque<KeyEvent> pending_;
};

}  // namespace con::terminal
