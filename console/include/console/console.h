// The console services of the PC programs: screen, keyboard, speaker,
// printer, text files, clock and chance. One Console object is handed by
// reference to a program; it keeps the PC model (the screen and its rules)
// and reaches the machine through a Platform.
//
// Texts are code page 437 bytes; rows and columns are 1-based.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/colour.h"
#include "console/files.h"
#include "console/key.h"
#include "console/platform.h"
#include "console/screen.h"

namespace con {

// The PC clock: 1193180 / 65536 ticks a second (about 18.2).
constexpr double kTicksPerSecond = 1193180.0 / 65536.0;
constexpr double kTickSeconds = 65536.0 / 1193180.0;

// Parse a melody in the music-macro notation ("o" octave, "l" length, notes
// "a" to "g"; also "#"/"+"/"-" sharps and flats, "p" rests, "t" tempo, "."
// dots, which the programs do not use). The tempo is 120 quarter notes a
// minute, so "l4" is half a second; "o2l4a" is 440 Hz for 0.5 s.
std::vector<Note> parse_melody(std::string_view melody);

// A number as the PC's BASIC writes it inside a text: one leading space (or
// the minus sign), no trailing space; integral values without decimals,
// others with up to seven significant digits and no zero before the point
// (" 39", "-5", " .5").
std::string number_text(long long x);
std::string number_text(double x);
inline std::string number_text(int x) {
    return number_text(static_cast<long long>(x));
}

class Console {
  public:
    explicit Console(Platform& platform);

    // --- Screen ---
    void set_width(int columns);     // 80 or 40; clears the screen
    bool set_screen_mode(int mode);  // 0 text, 1 = 320x200x4 (40 cols), 2 = 640x200x2 (80 cols)
    void set_colours(Foreground foreground);  // the background unchanged
    // A background is one of the first eight colours: a light one (8 to 15)
    // gives its dark one, as on the PC.
    void set_colours(Foreground foreground, Colour background);
    // The colours the next text is written in.
    Foreground foreground() const;
    Colour background() const;
    void clear_screen();
    void move_cursor(int row, int column);
    int cursor_row() const { return screen_.cursor_row; }
    int cursor_column() const { return screen_.cursor_column; }
    void write_text(std::string_view text);
    void end_line();
    void write_spaces(int n);
    void tab_to(int column);
    void write_number(long long x);  // " 39 ", "-5 "
    void write_number(double x);     // integral values as integers; else like BASIC: " .5 "
    void write_number_field(long long n, int width);
    int char_at(int row, int column) const;
    void draw_line(int x1, int y1, int x2, int y2);
    void draw_line(int x1, int y1, int x2, int y2, int colour);
    void plot_point(int x, int y, int colour);

    // --- Keyboard ---
    // Keys come first from the keyboard buffer (keys held while the program
    // idled, see idle_until_next_tick), then from the keyboard. A character
    // key, an extended key, or no key. An assigned function key gives the
    // first character of its text, and the rest follows as typed ahead.
    //
    // The next key, or no key when none came by the next clock tick: the
    // call of a loop that looks at the keyboard and the clock in turn, which
    // so idles between two looks instead of spinning.
    Key read_key_by_next_tick();
    // A key already waiting, or no key at once: for a loop that looks at the
    // keyboard between two waits of its own (and must not add one).
    Key read_key_without_waiting();
    // One key, waiting as long as it takes. Not echoed.
    Key wait_key();
    // Idles until the next clock tick (or a key) without giving a key to the
    // program: a key typed meanwhile waits in the keyboard buffer for the
    // next read. The buffer holds 15 keys, as the PC's; beyond them the
    // oldest gives way, so that the last key typed is never the one lost.
    void idle_until_next_tick();
    // How many keys wait in the keyboard buffer.
    std::size_t keys_held() const { return held_keys_.size(); }
    // Empties the keyboard buffer (keys typed for a screen that is over).
    void clear_keyboard_buffer() { held_keys_.clear(); }
    // Shows the screen and drops every key typed so far: the keyboard
    // buffer, the rest of a function key's text and the keys waiting at the
    // keyboard. For a screen that must be seen before it is answered, so
    // that a key typed for the screen before never answers it.
    void drop_typed_keys();
    // A line typed at the cursor (echoed in the current colours; Backspace
    // erases, Escape erases the whole entry; Enter ends it and is not part of
    // the result). The cursor stays after the text. At most 255 characters,
    // and never past the last cell of the screen, so an entry never scrolls.
    std::string read_line();
    // Like read_line, but an Escape on an empty entry ends it without a line
    // (nothing is returned): the reader's way out of a screen of entries.
    // An Escape on typed text still erases it.
    std::optional<std::string> read_line_or_leave();
    // A number typed and ended by Enter (it may have decimals); text that is
    // not a number gives 0.
    double read_number();
    void assign_function_key(int n, std::string_view text);

    // --- Sound ---
    void play_melody(std::string_view melody);

    // --- Printer --- (false when the printer is missing or failed)
    bool print_text(std::string_view text);
    bool print_end_line();

    // --- Files ---
    // A text file opened for appending, by a name typed in the program (its
    // accented letters become UTF-8 on disk); what is written (code page
    // 437, CR LF) goes to disk in the file's layout (files.h) at close.
    bool open_append(const std::string& name);
    bool file_write_text(std::string_view text);
    bool file_end_line();
    bool close_all_files();  // false when the writes could not be completed

    // --- Clock and chance ---
    double seconds_since_midnight();
    void seed_random(double x);
    double random_unit();  // [0, 1)

    // --- End ---
    void end_program();
    bool ended() const { return ended_; }

    // --- For the programs' own use and for tests ---
    const Screen& screen() const { return screen_; }
    Platform& platform() { return platform_; }
    // Show the screen now (done by itself before every wait).
    void present();

  private:
    std::optional<std::string> read_entry(bool escape_leaves);
    void put_char(std::uint8_t ch);
    void next_row();
    void scroll_up();
    std::optional<KeyEvent> take_key(double timeout);
    Key deliver(const KeyEvent& key);
    Key keyboard_key(double timeout);  // past the keyboard buffer
    double until_next_tick();
    Key held_key();

    Platform& platform_;
    Screen screen_;
    std::array<std::string, 11> function_keys_{};
    std::deque<std::uint8_t> typed_ahead_;  // rest of an assigned function key's text
    std::deque<Key> held_keys_;             // the keyboard buffer
    int printer_column_ = 0;
    AppendFile file_;
    std::mt19937 random_{12345};
    bool ended_ = false;
};

// Does something elsewhere on the screen, then puts the cursor and the
// colours back.
template <class Action>
void keeping_cursor(Console& c, Action action) {
    const int row = c.cursor_row(), column = c.cursor_column();
    const Foreground fg = c.foreground();
    const Colour bg = c.background();
    action();
    c.set_colours(fg, bg);
    c.move_cursor(row, column);
}

}  // namespace con
