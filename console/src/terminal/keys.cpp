#include "keys.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/typed_key.h"

namespace con::terminal {

namespace {

std::optional<KeyEvent> key_from_name(const char* name) {
    if (!name) return std::nullopt;
    // Extended key names of modified keys, e.g. "kLFT5" (Ctrl+Left).
    static const struct {
        const char* prefix;
        std::uint8_t scan;
    } kNames[] = {{"kUP", scan::kUp},      {"kDN", scan::kDown},      {"kLFT", scan::kLeft},
                  {"kRIT", scan::kRight},  {"kHOM", scan::kHome},     {"kEND", scan::kEnd},
                  {"kPRV", scan::kPageUp}, {"kNXT", scan::kPageDown}, {"kIC", scan::kInsert},
                  {"kDC", scan::kDelete}};
    for (const auto& n : kNames) {
        const std::size_t len = std::strlen(n.prefix);
        if (std::strncmp(name, n.prefix, len) == 0 && name[len] >= '0' && name[len] <= '9')
            return KeyEvent::ext(n.scan);
    }
    return std::nullopt;
}

}  // namespace

std::optional<KeyEvent> key_from_curses(bool is_key_code, std::uint32_t value) {
    if (!is_key_code) {
        const std::vector<KeyEvent> keys = typed_keys(static_cast<char32_t>(value));
        if (keys.empty()) return std::nullopt;
        return keys.front();
    }
    const int code = static_cast<int>(value);
    if (code >= KEY_F(1) && code <= KEY_F(10))
        return KeyEvent::fn(static_cast<std::uint8_t>(code - KEY_F0));
    switch (code) {
        case KEY_UP:
            return KeyEvent::ext(scan::kUp);
        case KEY_DOWN:
            return KeyEvent::ext(scan::kDown);
        case KEY_LEFT:
            return KeyEvent::ext(scan::kLeft);
        case KEY_RIGHT:
            return KeyEvent::ext(scan::kRight);
        case KEY_HOME:
        case KEY_A1:
            return KeyEvent::ext(scan::kHome);
        case KEY_END:
        case KEY_C1:
            return KeyEvent::ext(scan::kEnd);
        case KEY_PPAGE:
        case KEY_A3:
            return KeyEvent::ext(scan::kPageUp);
        case KEY_NPAGE:
        case KEY_C3:
            return KeyEvent::ext(scan::kPageDown);
        case KEY_IC:
            return KeyEvent::ext(scan::kInsert);
        case KEY_DC:
            return KeyEvent::ext(scan::kDelete);
        case KEY_B2:
            return KeyEvent::ext(76);  // the keypad's centre key
        case KEY_BTAB:
            return KeyEvent::ext(15);  // Shift+Tab
        case KEY_ENTER:
            return KeyEvent::chr(13);
        case KEY_BACKSPACE:
            return KeyEvent::chr(8);
        default:
            break;
    }
    return key_from_name(keyname(code));
}

namespace {

// The key that the final letter of an SS3 or CSI sequence names: cursor
// keys, Home, End, and F1 to F4 (with or without modifiers).
std::optional<KeyEvent> key_from_final_letter(char final) {
    switch (final) {
        case 'A':
            return KeyEvent::ext(scan::kUp);
        case 'B':
            return KeyEvent::ext(scan::kDown);
        case 'C':
            return KeyEvent::ext(scan::kRight);
        case 'D':
            return KeyEvent::ext(scan::kLeft);
        case 'H':
            return KeyEvent::ext(scan::kHome);
        case 'F':
            return KeyEvent::ext(scan::kEnd);
        case 'P':
            return KeyEvent::fn(1);
        case 'Q':
            return KeyEvent::fn(2);
        case 'R':
            return KeyEvent::fn(3);
        case 'S':
            return KeyEvent::fn(4);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<KeyEvent> key_from_sequence(std::string_view seq) {
    if (seq.size() < 3 || seq[0] != '\x1b') return std::nullopt;
    const char final = seq.back();
    if (seq[1] == 'O') {  // SS3: application cursor keys, keypad Enter, F1 to F4
        if (final == 'M') return KeyEvent::chr(13);
        return key_from_final_letter(final);
    }
    if (seq[1] != '[') return std::nullopt;
    // The Linux console's F1 to F5: ESC [ [ A .. E.
    if (seq.size() == 4 && seq[2] == '[' && final >= 'A' && final <= 'E')
        return KeyEvent::fn(static_cast<std::uint8_t>(final - 'A' + 1));
    // CSI parameters ; ... final. The first parameter numbers "~" keys; the
    // others (modifiers) do not change the key.
    if (final != '~') return key_from_final_letter(final);
    const std::string_view params = seq.substr(2, seq.size() - 3);
    int first = 0;
    for (std::size_t i = 0; i < params.size() && params[i] >= '0' && params[i] <= '9'; ++i)
        first = first * 10 + (params[i] - '0');
    switch (first) {
        case 1:
        case 7:
            return KeyEvent::ext(scan::kHome);
        case 2:
            return KeyEvent::ext(scan::kInsert);
        case 3:
            return KeyEvent::ext(scan::kDelete);
        case 4:
        case 8:
            return KeyEvent::ext(scan::kEnd);
        case 5:
            return KeyEvent::ext(scan::kPageUp);
        case 6:
            return KeyEvent::ext(scan::kPageDown);
        case 11:
            return KeyEvent::fn(1);
        case 12:
            return KeyEvent::fn(2);
        case 13:
            return KeyEvent::fn(3);
        case 14:
            return KeyEvent::fn(4);
        case 15:
            return KeyEvent::fn(5);
        case 17:
            return KeyEvent::fn(6);
        case 18:
            return KeyEvent::fn(7);
        case 19:
            return KeyEvent::fn(8);
        case 20:
            return KeyEvent::fn(9);
        case 21:
            return KeyEvent::fn(10);
        default:
            return std::nullopt;
    }
}

std::optional<KeyEvent> alt_key(std::uint32_t character) {
    switch (character) {
        case 13:
            return KeyEvent::ext(28);  // Alt+Enter
        case 8:
        case 127:
            return KeyEvent::ext(14);  // Alt+Backspace
        case 9:
            return KeyEvent::ext(165);  // Alt+Tab
        case ' ':
            return KeyEvent::chr(' ');  // the PC gives Alt+Space as a space
        default:
            break;
    }
    if (character < 33 || character > 126) return std::nullopt;
    char c = static_cast<char>(character);
    // A shifted symbol is the key it is on (US layout), a capital its letter.
    constexpr std::string_view kShifted = "!@#$%^&*()_+{}:\"~|<>?";
    constexpr std::string_view kKeys = "1234567890-=[];'`\\,./";
    if (const std::size_t at = kShifted.find(c); at != std::string_view::npos) c = kKeys[at];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Each row of keys with the scan code of its first key.
    static const struct {
        std::string_view keys;
        std::uint8_t first;
    } kRows[] = {
        {"qwertyuiop[]", 16}, {"asdfghjkl;'`", 30}, {"\\zxcvbnm,./", 43}, {"1234567890-=", 120}};
    for (const auto& row : kRows)
        if (const std::size_t at = row.keys.find(c); at != std::string_view::npos)
            return KeyEvent::ext(static_cast<std::uint8_t>(row.first + at));
    return std::nullopt;
}

void set_up_keyboard(WINDOW* window, int input_fd) {
    raw();
    noecho();
    nonl();
    keypad(window, TRUE);
    // ncurses has taken the user's own delay (a slow link) from ESCDELAY.
    if (!std::getenv("ESCDELAY")) set_escdelay(25);
    // Ctrl-C as the terminal's interrupt: the signal comes while the program
    // computes, prints or plays as well as while it waits for a key. The
    // other signal keys (Ctrl-\, Ctrl-Z) stay keys, and nothing typed or
    // shown is thrown away by the interrupt.
    sigset_t blocked;
    sigemptyset(&blocked);
    if (sigprocmask(SIG_SETMASK, nullptr, &blocked) != 0 || sigismember(&blocked, SIGINT)) return;
    struct termios t {};
    if (tcgetattr(input_fd, &t) != 0) return;
    t.c_lflag |= ISIG | NOFLSH;
    t.c_cc[VINTR] = 3;
    t.c_cc[VQUIT] = _POSIX_VDISABLE;
    t.c_cc[VSUSP] = _POSIX_VDISABLE;
    if (tcsetattr(input_fd, TCSANOW, &t) == 0) def_prog_mode();  // kept by curses from now on
}

bool KeyReader::input_ended() const {
    // A terminal that hung up (its window closed, the link dropped) reads as
    // end of input at once, forever; a SIGHUP may never come if it is blocked.
    struct pollfd p {
        input_fd_, POLLIN, 0
    };
    if (poll(&p, 1, 0) <= 0) return false;
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

std::optional<KeyEvent> KeyReader::after_escape() {
    // ncurses has waited its escape delay and found no sequence it knows.
    // Whatever follows at once belongs to the same key press. A terminal
    // sends Alt and a key as Escape then the key: that is the PC's Alt key,
    // which the screens ignore, so that a slip of the thumb leaves no screen.
    wtimeout(window_, 0);
    int escapes = 1;  // Escapes in a row so far
    wint_t c = 0;
    int status = wget_wch(window_, &c);
    while (status == OK && c == 27 && escapes < 16) {
        ++escapes;
        status = wget_wch(window_, &c);
    }
    std::optional<KeyEvent> key;  // what follows the Escapes
    int used = 0;                 // Escapes that belong to it (its own, an Alt)
    if (status == ERR || (status == OK && c == 27)) {
        // Escapes alone (a paste of more than 16 goes on at the next read).
    } else if (status == KEY_CODE_YES) {
        if (c == KEY_RESIZE) {
            resized_ = true;
        } else {
            // Alt with a key curses decoded: the key, as with other modifiers.
            key = c == KEY_BACKSPACE ? alt_key(8) : key_from_curses(true, c);
            used = 1;
        }
    } else if (c == '[' || c == 'O') {
        std::string seq = "\x1b";
        seq += static_cast<char>(c);
        const bool csi = c == '[';
        while (seq.size() < 16) {
            status = wget_wch(window_, &c);
            if (status != OK || c > 0x7E) break;
            seq += static_cast<char>(c);
            if (!csi) break;  // SS3 carries one character
            if (c >= 0x40 && c <= 0x7E && !(seq.size() == 3 && c == '[')) break;
        }
        key = key_from_sequence(seq);  // unknown sequences are ignored
        used = std::min(escapes, 2);   // the sequence's own Escape and an Alt
    } else if (c < 32 && c != 8 && c != 9 && c != 13) {
        // Escape then a control key typed at once (Ctrl-C, Ctrl-D): both count.
        key = key_from_curses(false, c);
    } else {
        key = alt_key(c);
        used = 1;
    }
    for (int i = 0; i < escapes - used; ++i) pending_.push_back(KeyEvent::chr(27));
    if (key) pending_.push_back(*key);
    if (pending_.empty()) return std::nullopt;
    const KeyEvent first = pending_.front();
    pending_.pop_front();
    return first;
}

KeyReader::Result KeyReader::read(int timeout_ms) {
    Result result;
    if (resized_) {
        resized_ = false;
        result.resized = true;
        return result;
    }
    if (!pending_.empty()) {
        result.key = pending_.front();
        pending_.pop_front();
        return result;
    }
    wtimeout(window_, timeout_ms < 0 ? -1 : timeout_ms);
    wint_t c = 0;
    const int status = wget_wch(window_, &c);
    if (status == ERR) {
        result.ended = input_ended();
        return result;
    }
    if (status == KEY_CODE_YES && c == KEY_RESIZE) {
        result.resized = true;
        return result;
    }
    if (status == OK && c == 27) {
        result.key = after_escape();
        return result;
    }
    if (status == KEY_CODE_YES) {
        result.key = key_from_curses(true, static_cast<std::uint32_t>(c));
        return result;
    }
    // A character may give more than one key (œ is o then e).
    const std::vector<KeyEvent> keys = typed_keys(static_cast<char32_t>(c));
    if (keys.empty()) return result;
    result.key = keys.front();
    pending_.insert(pending_.end(), keys.begin() + 1, keys.end());
    return result;
}

}  // namespace con::terminal
