// End-to-end test harness: a program run in a real pseudo-terminal whose
// output feeds a terminal emulator (libvterm), so that a test can read the
// screen the way a user sees it and type keys the way a user types them.
//
//   testsupport::SessionOptions opt;
//   opt.binary = LISORAMA_BINARY;            // path of the program
//   opt.env = {{"CONSOLE_SOUND", "off"}};    // environment overrides
//   opt.working_dir = dir;                   // default: the current folder
//   testsupport::VtermSession s(opt);        // starts it (80x25, xterm-256color)
//   ASSERT_TRUE(s.wait_for_text("MENU"));    // any row; or wait_for_row(3, "...")
//   EXPECT_EQ(s.row(1), "...");              // UTF-8, one glyph per terminal column
//   EXPECT_EQ(s.fg_codes(1), "7777...");     // PC colours, like con::Screen::fg_codes
//   s.type("é").enter().escape().left().function(2);
//   ASSERT_TRUE(s.wait_exit());              // the program ended
//   EXPECT_EQ(s.exit_code(), 0);
//   EXPECT_EQ(s.restore_problems(), "");     // the terminal was left as found
//
// Rows and columns are 1-based terminal cells. The waits (wait_for_*,
// wait_exit, settle) read the program's output until their condition holds or
// a generous deadline passes; they return whether the condition held. They
// are the only waits with a deadline in the tests, and no test asserts a time.
//
// Colours: the PC colour number (0 black .. 6 brown .. 15 white) of a cell is
// recovered from the terminal's indexed colours (ANSI order, bright = +8) or
// from the terminal's palette RGB values (a bold foreground 0..7 counts as
// bright, as an 8-colour terminal shows it); -1 means the terminal's default colour
// (codes() shows it as '-'), -2 another colour ('?').
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;
struct VTermState;

namespace testsupport {

// A row without its trailing spaces.
inline std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

struct SessionOptions {
    std::string binary;
    std::vector<std::string> args;
    // Set in the child's environment; an empty value unsets the variable.
    std::vector<std::pair<std::string, std::string>> env;
    std::string working_dir;  // empty: the test's current folder
    // Signals blocked in the program from its start, as some launchers leave them.
    std::vector<int> blocked_signals;
    std::string term = "xterm-256color";
    // The terminal's character set, as luit gives one to a UTF-8 terminal:
    // the program's output is read in it and the keys are typed in it
    // (empty: UTF-8; for instance "ISO-8859-15").
    std::string charset;
    int rows = 25;
    int columns = 80;
};

struct CellView {
    std::string text;  // UTF-8 of the glyph (" " for an empty cell)
    int width = 1;     // 2 for a wide character's first cell
    int fg = -1;       // PC colour number, -1 default, -2 not a PC colour
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool double_width_line = false;  // on a DEC double-width line
};

class VtermSession {
  public:
    explicit VtermSession(const SessionOptions& options);
    ~VtermSession();  // kills the program if it still runs
    VtermSession(const VtermSession&) = delete;
    VtermSession& operator=(const VtermSession&) = delete;

    // --- The screen ---
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    std::string row(int r) const;  // whole row, UTF-8 (trailing spaces kept)
    std::string dump() const;      // every row, newline-separated (failure messages)
    CellView cell(int r, int c) const;
    // One character a cell: "0".."9","A".."F" for PC colours, '-' for the
    // terminal's default, '?' for any other colour; blink "1"/"0".
    std::string fg_codes(int r) const;
    std::string bg_codes(int r) const;
    std::string blink_codes(int r) const;
    int cursor_row() const;     // 1-based
    int cursor_column() const;  // 1-based
    bool cursor_visible() const { return cursor_visible_; }
    bool alternate_screen() const { return alt_screen_; }
    const std::string& output() const { return output_; }  // every byte the program wrote (as sent)
    std::size_t output_size() const { return output_.size(); }

    // --- Keys (sent at once; chainable) ---
    VtermSession& type(std::string_view utf8);  // each character as typed
    VtermSession& enter();
    VtermSession& escape();
    VtermSession& backspace();
    VtermSession& tab();
    VtermSession& left();
    VtermSession& right();
    VtermSession& up();
    VtermSession& down();
    VtermSession& home();
    VtermSession& end_key();
    VtermSession& page_up();
    VtermSession& page_down();
    VtermSession& insert();
    VtermSession& del();
    VtermSession& function(int n);                   // F1..F12
    VtermSession& send_raw(std::string_view bytes);  // bytes straight to the program

    // --- Waiting (true when the condition held before the deadline) ---
    bool wait_for_text(std::string_view text, double timeout = 15);  // on any row
    bool wait_for_row(int r, std::string_view text, double timeout = 15);
    bool wait_until(const std::function<bool()>& condition, double timeout = 15);
    // Read output until the program has been quiet for `quiet` seconds (or
    // the timeout passed).
    void settle(double quiet = 0.3, double timeout = 10);
    bool wait_exit(double timeout = 15);

    // --- The process ---
    bool running();
    pid_t pid() const { return pid_; }
    int exit_code() const { return exit_code_; }      // -1 until it exited normally
    int exit_signal() const { return exit_signal_; }  // signal that ended it, 0 if none
    void send_signal(int sig);
    // Change the terminal's size (the program gets SIGWINCH).
    void resize(int new_rows, int new_columns);
    // The terminal goes away, as when its window is closed: the program's
    // side hangs up. Nothing more is read or typed.
    void hang_up();

    // --- After the end ---
    // "" when the program left the terminal as it found it: main screen,
    // cursor shown, attributes reset, line mode and echo back on. Otherwise
    // what is wrong, for the failure message.
    std::string restore_problems() const;

  private:
    void pump(double seconds);  // read and feed output for at most this long
    void feed(const char* bytes, std::size_t n);
    void reap(bool block);
    void write_master(const char* bytes, std::size_t n);
    friend struct SessionHooks;

    int rows_ = 25, columns_ = 80;
    int master_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    int exit_code_ = -1;
    int exit_signal_ = 0;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    VTermState* state_ = nullptr;
    bool alt_screen_ = false;
    bool cursor_visible_ = true;
    std::string output_;
    void* from_program_ = nullptr;  // iconv: the charset to UTF-8, or none
    void* to_program_ = nullptr;    // iconv: UTF-8 to the charset, or none
    bool initial_echo_ = true, initial_icanon_ = true;
};

}  // namespace testsupport
