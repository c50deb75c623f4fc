/*
 * Runs a program on a pseudo-terminal and plays the terminal for it. What the program writes goes
 * through pump and feed into libvterm, whose screen the tests read; keys go into libvterm, which
 * encodes them and hands the bytes to SessionHooks::output for the program. Nothing runs in the
 * background: the screen and the exit state move on only inside calls that pump or reap, so a test
 * has to wait or settle before it looks. Rows and columns are 1-based here and 0-based in
 * libvterm.
 */
#include "tests/support/vterm_session.h"

#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The lead byte tells the length and each further byte carries six bits: U+2500 becomes E2 94 80.
void append_utf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-8 to code points (malformed bytes pass through as themselves).
std::vector<std::uint32_t> decode_utf8(std::string_view s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The number of continuation bytes the lead byte announces; a stray continuation byte (80
        // to BF) counts as a character of its own.
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        // A sequence cut off by the end of the text is taken byte by byte, which keeps the loop
        // below inside the string.
        if (i + static_cast<std::size_t>(extra) >= s.size() + (extra ? 0 : 1)) extra = 0;
        // The mask drops the length bits of the lead byte. For C3 A9 it leaves 3, and the loop
        // makes (3 << 6) | 29h = E9h.
        std::uint32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// ANSI colour order to PC order (the mapping is its own inverse).
constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Takes the results of pc_colour: -1, the terminal's default, shows as '-', and -2, a colour
// outside the sixteen, as '?'.
char code_char(int colour) {
    if (colour == -1) return '-';
    if (colour < 0 || colour > 15) return '?';
    return "0123456789ABCDEF"[colour];
}

}  // namespace

// The C callbacks of libvterm, with access to the session.
struct SessionHooks {
    // libvterm calls this with encoded keys and also with its answers to the program's queries, so
    // both reach the program by the same path and in the program's character set.
    static void output(const char* s, std::size_t len, void* user) {
        auto* self = static_cast<VtermSession*>(user);
        if (!self->to_program_) {
            self->write_master(s, len);
            return;
        }
        const std::string keys = convert(self->to_program_, s, len);
        self->write_master(keys.data(), keys.size());
    }
    // Bytes through an iconv conversion (a character it can't convert as '?').
    static std::string convert(void* cd, const char* s, std::size_t len) {
        std::string out;
        char* in = const_cast<char*>(s);
        std::size_t left = len;
        while (left > 0) {
            char buffer[1024];
            char* to = buffer;
            std::size_t room = sizeof buffer;
            // iconv moves `in` and `left` past what it has converted. When only the buffer is full
            // (E2BIG), the next round goes on from there with an empty one.
            const std::size_t r = iconv(static_cast<iconv_t>(cd), &in, &left, &to, &room);
            out.append(buffer, static_cast<std::size_t>(to - buffer));
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
                out += '?';
                // Past the character it can't convert (a UTF-8 sequence or a byte).
                do {
                    ++in;
                    --left;
                } while (left > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
            }
        }
        return out;
    }
    // Called when the program changes a terminal property; the two kept here are what
    // restore_problems looks at later. Returning 1 tells libvterm that the property was handled.
    static int settermprop(VTermProp prop, VTermValue* val, void* user) {
        auto* self = static_cast<VtermSession*>(user);
        if (prop == VTERM_PROP_ALTSCREEN) self->alt_screen_ = val->boolean != 0;
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = val->boolean != 0;
        return 1;
    }
    // Gives a PC colour 0 to 15, -1 for the terminal's default, or -2 when the colour is none of
    // the sixteen.
    static int pc_colour(const VtermSession& s, VTermColor c, bool foreground, bool bold) {
        // Tested first, because a default colour also carries a concrete value that could match a
        // palette entry.
        if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
        int index = -1;
        if (VTERM_COLOR_IS_INDEXED(&c)) {
            if (c.indexed.idx < 16) index = c.indexed.idx;
        } else {
            // A colour given as RGB counts as the first palette entry with exactly the same
            // components.
            for (int i = 0; i < 16 && index < 0; ++i) {
                VTermColor p;
                vterm_state_get_palette_color(s.state_, i, &p);
                if (p.rgb.red == c.rgb.red && p.rgb.green == c.rgb.green &&
                    p.rgb.blue == c.rgb.blue)
                    index = i;
            }
        }
        if (index < 0) return -2;
        // The low three bits are reordered and the bright bit is kept: ANSI 9, bright red, gives 4
        // + 8 = 12. Below, bold ANSI 3 becomes 6 and then 14, yellow.
        int pc = kAnsiToPc[index & 7] + (index & 8);
        // An 8-colour terminal shows the bright foregrounds as bold.
        if (foreground && bold && pc < 8) pc += 8;
        return pc;
    }
};

VtermSession::VtermSession(const SessionOptions& options)
    : rows_(options.rows), columns_(options.columns) {
    vt_ = vterm_new(rows_, columns_);
    // libvterm is always given UTF-8; for a program with another character set, feed converts the
    // bytes first.
    vterm_set_utf8(vt_, 1);
    if (!options.charset.empty()) {
        // iconv_open takes the target first: `from` turns the program's bytes into UTF-8, `to`
        // turns keys into the program's set.
        const iconv_t from = iconv_open("UTF-8", options.charset.c_str());
        const iconv_t to = iconv_open(options.charset.c_str(), "UTF-8");
        if (from == reinterpret_cast<iconv_t>(-1) || to == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("unknown character set " + options.charset);
        from_program_ = from;
        to_program_ = to;
    }
    vterm_output_set_callback(vt_, &SessionHooks::output, this);
    state_ = vterm_obtain_state(vt_);
    screen_ = vterm_obtain_screen(vt_);
    // Static because libvterm keeps the pointer and not a copy. The table is the same for every
    // session; the user pointer passed with it tells them apart.
    static const VTermScreenCallbacks callbacks = {
        nullptr, nullptr, nullptr, &SessionHooks::settermprop, nullptr, nullptr, nullptr, nullptr};
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // Without this libvterm's screen has no alternate buffer, and a program's switch to it would
    // go unnoticed.
    vterm_screen_enable_altscreen(screen_, 1);
    // Comes after the callbacks are set, so that the properties the reset establishes are reported
    // to this session.
    vterm_screen_reset(screen_, 1);

    struct termios tio {};
    cfmakeraw(&tio);
    // A freshly opened terminal: line mode, echo, signals, CR LF output.
    tio.c_iflag = ICRNL | IXON | (options.charset.empty() ? IUTF8 : 0);
    tio.c_oflag = OPOST | ONLCR;
    tio.c_cflag = CS8 | CREAD;
    tio.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN;
    // The usual control keys as ASCII codes: 3 is Ctrl-C, 28 Ctrl-\, 127 Delete, 21 Ctrl-U, 4
    // Ctrl-D and 26 Ctrl-Z.
    tio.c_cc[VINTR] = 3;
    tio.c_cc[VQUIT] = 28;
    tio.c_cc[VERASE] = 127;
    tio.c_cc[VKILL] = 21;
    tio.c_cc[VEOF] = 4;
    tio.c_cc[VSUSP] = 26;
    tio.c_cc[VMIN] = 1;
    cfsetispeed(&tio, B38400);
    cfsetospeed(&tio, B38400);
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows_);
    ws.ws_col = static_cast<unsigned short>(columns_);

    // Everything the child needs is prepared before the fork.
    std::vector<std::string> argv_store;
    argv_store.push_back(options.binary);
    for (const auto& a : options.args) argv_store.push_back(a);
    std::vector<char*> argv;
    // The pointers lead into the strings of argv_store, so it must be complete by now: a later
    // push_back could move them. execv needs the null at the end.
    for (auto& a : argv_store) argv.push_back(a.data());
    argv.push_back(nullptr);

    // In the child the new terminal is standard input, output and error, and the controlling
    // terminal, which is why it gets the signals for a hang-up or a new size.
    pid_ = forkpty(&master_, nullptr, &tio, &ws);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
        // _exit leaves without running the exit handlers or flushing the stdio buffers copied from
        // the test process. A test sees 126 for a bad folder and 127 for a program that could not
        // be started.
        if (!options.working_dir.empty() && chdir(options.working_dir.c_str()) != 0) _exit(126);
        setenv("TERM", options.term.c_str(), 1);
        unsetenv("TMUX");
        unsetenv("STY");
        // Applied after TERM and the removals above, so an entry here can override them; an empty
        // value removes the variable.
        for (const auto& [name, value] : options.env) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        // The signal mask survives execv, so the program starts with these signals already
        // blocked.
        sigset_t blocked;
        sigemptyset(&blocked);
        for (int sig : options.blocked_signals) sigaddset(&blocked, sig);
        sigprocmask(SIG_BLOCK, &blocked, nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // With a non-blocking master, a read or write that can't go on returns EAGAIN, which pump and
    // write_master handle, instead of stopping the test.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // These match the ECHO and ICANON flags set above; restore_problems compares the terminal with
    // them.
    initial_echo_ = true;
    initial_icanon_ = true;
}

VtermSession::~VtermSession() {
    // SIGKILL can't be caught, so the blocking wait ends and leaves no zombie behind. The state
    // and the screen belong to vt_ and go with it.
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        reap(true);
    }
    if (master_ >= 0) close(master_);
    if (vt_) vterm_free(vt_);
    if (from_program_) iconv_close(static_cast<iconv_t>(from_program_));
    if (to_program_) iconv_close(static_cast<iconv_t>(to_program_));
}

void VtermSession::write_master(const char* bytes, std::size_t n) {
    // A write may take only part of the bytes, hence the loop. After hang_up master_ is -1 and
    // keys are dropped.
    while (n > 0 && master_ >= 0) {
        const ssize_t w = write(master_, bytes, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            // The terminal's input buffer is full: wait up to 100 ms for room, then try again.
            if (errno == EAGAIN) {
                struct pollfd p {
                    master_, POLLOUT, 0
                };
                poll(&p, 1, 100);
                continue;
            }
            return;
        }
        bytes += w;
        n -= static_cast<std::size_t>(w);
    }
}

void VtermSession::feed(const char* bytes, std::size_t n) {
    // Kept as the program sent them, before any conversion; settle watches the size of this to
    // tell whether the program is still writing.
    output_.append(bytes, n);
    if (from_program_) {
        const std::string utf8 = SessionHooks::convert(from_program_, bytes, n);
        vterm_input_write(vt_, utf8.data(), utf8.size());
        return;
    }
    vterm_input_write(vt_, bytes, n);
}

// Collects the exit status once. After that the process number may be given to another process, so
// exited_ guards every later kill and wait.
void VtermSession::reap(bool block) {
    if (exited_ || pid_ <= 0) return;
    int status = 0;
    const pid_t r = waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (r == pid_) {
        exited_ = true;
        if (WIFEXITED(status)) exit_code_ = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) exit_signal_ = WTERMSIG(status);
    }
}

// Feeds the program's output to the screen for this many seconds, or until the program is found to
// have ended. With 0 it takes what is already waiting and returns.
void VtermSession::pump(double seconds) {
    const auto start = Clock::now();
    char buffer[8192];
    for (;;) {
        const double left = seconds - seconds_since(start);
        struct pollfd p {
            master_, POLLIN, 0
        };
        // Rounded up, since 0.4 ms cut to 0 would make poll return at once and the loop spin.
        const int ms = left > 0 ? static_cast<int>(left * 1000) + 1 : 0;
        const int r = poll(&p, 1, ms);
        if (r > 0) {
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n > 0) {
                feed(buffer, static_cast<std::size_t>(n));
                continue;  // more may be waiting: read it before returning
            }
            // EIO: the program's side of the terminal is closed.
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                // With the other side closed poll reports at once, so unless the program has ended
                // the loop sleeps 10 ms a round instead of spinning.
                reap(false);
                if (exited_ || left <= 0) return;
                struct timespec ts {
                    0, 10 * 1000 * 1000
                };
                nanosleep(&ts, nullptr);
            }
        }
        if (left <= 0) return;
        // A poll that timed out has used up the time left; one interrupted by a signal (r < 0)
        // goes round again with the rest.
        if (r == 0) return;
    }
}

// The condition is tested before any pumping, so one that already holds returns at once. The time
// is checked between pumps of 50 ms, so the wait can run slightly over the timeout.
bool VtermSession::wait_until(const std::function<bool()>& condition, double timeout) {
    const auto start = Clock::now();
    for (;;) {
        if (condition()) return true;
        if (seconds_since(start) > timeout) return false;
        pump(0.05);
        reap(false);
        if (exited_) {
            // Output written just before the exit may still be in the terminal, so it is read
            // before the final answer.
            pump(0);
            return condition();
        }
    }
}

bool VtermSession::wait_for_text(std::string_view text, double timeout) {
    return wait_until(
        [&] {
            // Each row is searched by itself: a text that wraps onto the next row is not found.
            for (int r = 1; r <= rows_; ++r)
                if (row(r).find(text) != std::string::npos) return true;
            return false;
        },
        timeout);
}

bool VtermSession::wait_for_row(int r, std::string_view text, double timeout) {
    return wait_until([&] { return row(r).find(text) != std::string::npos; }, timeout);
}

// Returns once a whole pump of `quiet` seconds has brought no byte, or when the program has ended
// or the timeout has passed.
void VtermSession::settle(double quiet, double timeout) {
    const auto start = Clock::now();
    for (;;) {
        const std::size_t before = output_.size();
        pump(quiet);
        reap(false);
        if (output_.size() == before || exited_ || seconds_since(start) > timeout) return;
    }
}

bool VtermSession::wait_exit(double timeout) {
    const auto start = Clock::now();
    while (!exited_) {
        // Output is read while waiting, because a program blocked on a full terminal would never
        // get to its exit.
        pump(0.05);
        reap(false);
        if (seconds_since(start) > timeout) return false;
    }
    pump(0);
    return true;
}

bool VtermSession::running() {
    reap(false);
    return !exited_;
}

void VtermSession::hang_up() {
    if (master_ < 0) return;
    // Closing the master side hangs up the terminal, and the kernel sends SIGHUP to the program.
    // With -1, poll ignores the descriptor, so pump just waits and wait_exit still works.
    close(master_);
    master_ = -1;
}

void VtermSession::send_signal(int sig) {
    if (pid_ > 0 && !exited_) kill(pid_, sig);
}

void VtermSession::resize(int new_rows, int new_columns) {
    // The screen readers and their bounds use these, so they change together with libvterm's size
    // and the kernel's.
    rows_ = new_rows;
    columns_ = new_columns;
    vterm_set_size(vt_, rows_, columns_);
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows_);
    ws.ws_col = static_cast<unsigned short>(columns_);
    ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH to the program
}

// ------------------------------------------------------------------ screen

CellView VtermSession::cell(int r, int c) const {
    CellView v;
    VTermScreenCell sc;
    std::memset(&sc, 0, sizeof sc);
    VTermPos pos{r - 1, c - 1};
    // A place outside the screen reads as a space, with the other fields at their defaults.
    if (r < 1 || r > rows_ || c < 1 || c > columns_ || !vterm_screen_get_cell(screen_, pos, &sc)) {
        v.text = " ";
        return v;
    }
    if (sc.chars[0] == 0) {
        v.text = " ";
    } else {
        // A cell holds a base character and its combining marks, ended by a 0 when there are fewer
        // than the maximum.
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && sc.chars[i]; ++i)
            append_utf8(v.text, sc.chars[i]);
    }
    v.width = sc.width;
    v.bold = sc.attrs.bold;
    v.blink = sc.attrs.blink;
    v.reverse = sc.attrs.reverse;
    v.double_width_line = sc.attrs.dwl;
    // Colours are given as the program set them: a reversed cell has `reverse` set and its two
    // colours are not swapped.
    v.fg = SessionHooks::pc_colour(*this, sc.fg, true, v.bold);
    v.bg = SessionHooks::pc_colour(*this, sc.bg, false, false);
    return v;
}

// A wide character appears once although it covers two columns, so positions in this text can
// differ from screen columns. The code strings below have one character for each column.
std::string VtermSession::row(int r) const {
    std::string out;
    for (int c = 1; c <= columns_; ++c) {
        VTermScreenCell sc;
        std::memset(&sc, 0, sizeof sc);
        if (!vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &sc)) continue;
        if (sc.chars[0] == 0xFFFFFFFFu) continue;  // second half of a wide character
        if (sc.chars[0] == 0) {
            // A wide character's right half is reported as empty: skip it.
            if (c > 1) {
                VTermScreenCell prev;
                std::memset(&prev, 0, sizeof prev);
                // c - 2 is the left neighbour, as the 1-based column c is c - 1 in libvterm.
                if (vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 2}, &prev) &&
                    prev.width == 2)
                    continue;
            }
            out += ' ';
            continue;
        }
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && sc.chars[i]; ++i)
            append_utf8(out, sc.chars[i]);
    }
    return out;
}

std::string VtermSession::dump() const {
    std::string out;
    for (int r = 1; r <= rows_; ++r) {
        out += row(r);
        out += '\n';
    }
    return out;
}

std::string VtermSession::fg_codes(int r) const {
    std::string out;
    for (int c = 1; c <= columns_; ++c) out += code_char(cell(r, c).fg);
    return out;
}

std::string VtermSession::bg_codes(int r) const {
    std::string out;
    for (int c = 1; c <= columns_; ++c) out += code_char(cell(r, c).bg);
    return out;
}

std::string VtermSession::blink_codes(int r) const {
    std::string out;
    for (int c = 1; c <= columns_; ++c) out += cell(r, c).blink ? '1' : '0';
    return out;
}

int VtermSession::cursor_row() const {
    VTermPos p;
    vterm_state_get_cursorpos(state_, &p);
    return p.row + 1;
}

int VtermSession::cursor_column() const {
    VTermPos p;
    vterm_state_get_cursorpos(state_, &p);
    return p.col + 1;
}

// -------------------------------------------------------------------- keys

VtermSession& VtermSession::type(std::string_view utf8) {
    // Going through libvterm gives the bytes a terminal would send in the mode the program has
    // chosen. A CR and an LF each count as Enter, so "\r\n" presses it twice.
    for (std::uint32_t c : decode_utf8(utf8)) {
        if (c == '\r' || c == '\n')
            vterm_keyboard_key(vt_, VTERM_KEY_ENTER, VTERM_MOD_NONE);
        else
            vterm_keyboard_unichar(vt_, c, VTERM_MOD_NONE);
    }
    return *this;
}

VtermSession& VtermSession::send_raw(std::string_view bytes) {
    // Goes around libvterm and the character set conversion: the program gets exactly these bytes.
    write_master(bytes.data(), bytes.size());
    return *this;
}

// Each key returns the session so that calls can be chained. libvterm picks the sequence: Up is
// ESC [ A, or ESC O A once the program has asked for application cursor keys.
#define SESSION_KEY(name, key)                        \
    VtermSession& VtermSession::name() {              \
        vterm_keyboard_key(vt_, key, VTERM_MOD_NONE); \
        return *this;                                 \
    }
SESSION_KEY(enter, VTERM_KEY_ENTER)
SESSION_KEY(escape, VTERM_KEY_ESCAPE)
SESSION_KEY(backspace, VTERM_KEY_BACKSPACE)
SESSION_KEY(tab, VTERM_KEY_TAB)
SESSION_KEY(left, VTERM_KEY_LEFT)
SESSION_KEY(right, VTERM_KEY_RIGHT)
SESSION_KEY(up, VTERM_KEY_UP)
SESSION_KEY(down, VTERM_KEY_DOWN)
SESSION_KEY(home, VTERM_KEY_HOME)
SESSION_KEY(end_key, VTERM_KEY_END)
SESSION_KEY(page_up, VTERM_KEY_PAGEUP)
SESSION_KEY(page_down, VTERM_KEY_PAGEDOWN)
SESSION_KEY(insert, VTERM_KEY_INS)
SESSION_KEY(del, VTERM_KEY_DEL)
#undef SESSION_KEY

VtermSession& VtermSession::function(int n) {
    vterm_keyboard_key(vt_, static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)), VTERM_MOD_NONE);
    return *this;
}

// ------------------------------------------------------------ restoration

std::string VtermSession::restore_problems() const {
    // Each finding adds a phrase, so an empty result means that none of these checks found
    // anything. The screen flags and the pen follow the output read so far, so call it after
    // wait_exit.
    std::string problems;
    if (alt_screen_) problems += "the alternate screen is still shown; ";
    if (!cursor_visible_) problems += "the cursor is hidden; ";
    VTermValue v;
    // The pen is what the next character would be drawn with, in effect what a shell would
    // inherit; cells already on the screen don't count.
    if (vterm_state_get_penattr(state_, VTERM_ATTR_BOLD, &v) && v.boolean)
        problems += "bold is still on; ";
    if (vterm_state_get_penattr(state_, VTERM_ATTR_BLINK, &v) && v.boolean)
        problems += "blink is still on; ";
    if (vterm_state_get_penattr(state_, VTERM_ATTR_REVERSE, &v) && v.boolean)
        problems += "reverse is still on; ";
    if (vterm_state_get_penattr(state_, VTERM_ATTR_FOREGROUND, &v) &&
        !VTERM_COLOR_IS_DEFAULT_FG(&v.color))
        problems += "the foreground colour is not the default; ";
    if (vterm_state_get_penattr(state_, VTERM_ATTR_BACKGROUND, &v) &&
        !VTERM_COLOR_IS_DEFAULT_BG(&v.color))
        problems += "the background colour is not the default; ";
    struct termios tio {};
    // On Linux the master side reports the settings of the program's side. After hang_up there is
    // nothing to ask, and this part is skipped.
    if (master_ >= 0 && tcgetattr(master_, &tio) == 0) {
        if (initial_echo_ && !(tio.c_lflag & ECHO)) problems += "echo is off; ";
        if (initial_icanon_ && !(tio.c_lflag & ICANON)) problems += "line mode is off; ";
    }
    return problems;
}

}  // namespace testsupport
