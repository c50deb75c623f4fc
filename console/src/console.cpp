/*
 * Keeps a text screen, queued keys, a printer column, one output file and a random generator, and
 * reaches the outside through the platform object. Text passes through write_text to put_char,
 * which changes cells and the cursor in memory; present hands the result to the platform, and key
 * reading calls it before polling. Keys are taken from the held ones first, then from the rest of
 * a function key's text, then from the platform. A pending wrap, set after the last cell of the
 * screen is filled, is shared by the writing, tabbing and line entry code.
 */
#include "console/console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace con {

Console::Console(Platform& platform) : platform_(platform) {}

// ---------------------------------------------------------------- screen

void Console::set_width(int columns) {
    // A request ends up as one of two widths: 40 stays 40, while 41 becomes 80. The clearing that
    // follows also homes the cursor, so it cannot stand outside a narrower row.
    screen_.width = columns <= 40 ? 40 : 80;
    clear_screen();
}

bool Console::set_screen_mode(int mode) {
    if (mode != 0 && mode != 1 && mode != 2) return false;
    // Both refusals come before anything changes, so a false result leaves mode, width and
    // contents untouched. Mode 0 is accepted without asking the platform.
    if (mode != 0 && !platform_.accepts_mode(mode)) return false;
    screen_.mode = mode;
    // Mode 0 keeps the current width, so going from mode 1 to mode 0 stays at 40 columns.
    if (mode == 1) screen_.width = 40;
    if (mode == 2) screen_.width = 80;
    clear_screen();
    return true;
}

void Console::set_colours(Foreground foreground) {
    screen_.blink = foreground.blinks();
    screen_.fg = static_cast<std::uint8_t>(number(foreground.colour()));
}

void Console::set_colours(Foreground foreground, Colour background) {
    set_colours(foreground);
    // The background has three bits: 9 is stored as 1.
    screen_.bg = static_cast<std::uint8_t>(number(background) & 7);
}

Foreground Console::foreground() const {
    const Colour colour = static_cast<Colour>(screen_.fg & 15);
    return screen_.blink ? blinking(colour) : Foreground(colour);
}

Colour Console::background() const {
    return static_cast<Colour>(screen_.bg & 7);
}

void Console::clear_screen() {
    Cell blank;
    blank.ch = ' ';
    blank.fg = screen_.fg;
    blank.bg = screen_.bg;
    // Blanks take the current colours but not the current blinking.
    blank.blink = false;
    for (auto& row : screen_.cells) row.fill(blank);
    screen_.pixels.clear();
    screen_.cursor_row = 1;
    screen_.cursor_column = 1;
    screen_.wrap_pending = false;
}

void Console::move_cursor(int row, int column) {
    screen_.cursor_row = std::clamp(row, 1, kRows);
    screen_.cursor_column = std::clamp(column, 1, screen_.width);
    // Dropping the pending wrap makes the next character land at this position instead of starting
    // a new row.
    screen_.wrap_pending = false;
}

void Console::scroll_up() {
    // Rows are copied from the top down, so each one is read before it is overwritten.
    for (std::size_t r = 0; r + 1 < screen_.cells.size(); ++r)
        screen_.cells[r] = screen_.cells[r + 1];
    Cell blank;
    blank.fg = screen_.fg;
    blank.bg = screen_.bg;
    screen_.cells[kRows - 1].fill(blank);
}

void Console::next_row() {
    screen_.wrap_pending = false;
    screen_.cursor_column = 1;
    // On the bottom row the cursor stays where it is and the contents move up instead.
    if (screen_.cursor_row < kRows) {
        ++screen_.cursor_row;
    } else {
        scroll_up();
    }
}

void Console::put_char(std::uint8_t ch) {
    // The scroll put off when the last cell was filled happens now, because another character has
    // come.
    if (screen_.wrap_pending) next_row();
    if (screen_.cursor_column > screen_.width) screen_.cursor_column = screen_.width;
    Cell& cell = screen_.at(screen_.cursor_row, screen_.cursor_column);
    cell.ch = ch;
    cell.fg = screen_.fg;
    cell.bg = screen_.bg;
    cell.blink = screen_.blink;
    if (screen_.cursor_column < screen_.width) {
        ++screen_.cursor_column;
    } else if (screen_.cursor_row < kRows) {
        // On the rows above the last, filling the right-hand cell moves the cursor at once to
        // column 1 of the next row.
        screen_.cursor_column = 1;
        ++screen_.cursor_row;
    } else {
        // The last cell of the screen: no scroll unless more follows.
        screen_.wrap_pending = true;
    }
}

void Console::write_text(std::string_view text) {
    if (text.empty()) return;
    const int len = static_cast<int>(text.size());
    // A pending wrap counts as one column past the edge, so the test below sees no room left.
    const int column = screen_.wrap_pending ? screen_.width + 1 : screen_.cursor_column;
    // A text that fits on a row but not in the rest of this one moves down whole. At column 75 of
    // 80, six characters end at 80 and stay, while seven would end at 81 and move. Longer texts
    // start here and are split by put_char.
    if (len <= screen_.width && column > 1 && column + len - 1 > screen_.width) next_row();
    for (char c : text) put_char(static_cast<std::uint8_t>(c));
}

void Console::end_line() {
    // After a row above the last has just been filled, the cursor is already on the next one, so
    // this leaves that row empty.
    next_row();
}

void Console::write_spaces(int n) {
    if (n <= 0) return;
    // Whole widths drop out: on 80 columns, 85 writes 5 spaces and 80 writes none.
    n %= screen_.width;
    if (n > 0) write_text(std::string(static_cast<std::size_t>(n), ' '));
}

void Console::tab_to(int column) {
    column = std::clamp(column, 1, screen_.width);
    int current = screen_.wrap_pending ? screen_.width + 1 : screen_.cursor_column;
    // A column already passed is reached on the next row: from 30, a tab to 10 ends the line
    // first. A tab to the current column writes nothing.
    if (current > column) {
        end_line();
        current = 1;
    }
    // The spaces end just before the target, inside the row, so write_text does not move them
    // down.
    if (column > current) write_text(std::string(static_cast<std::size_t>(column - current), ' '));
}

std::string number_text(long long x) {
    std::string s = std::to_string(x);
    // The space stands in the sign's place: 5 gives " 5" and -5 gives "-5".
    if (x >= 0) s.insert(s.begin(), ' ');
    return s;
}

std::string number_text(double x) {
    // Whole values print as integers. The limit of 1e15 also keeps the cast within the range of
    // long long.
    if (std::isfinite(x) && x == std::floor(x) && std::fabs(x) < 1e15)
        return number_text(static_cast<long long>(x));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7G", x);
    std::string s = buf;
    // The zero before the point is dropped: 0.5 becomes " .5" and -0.25 becomes "-.25".
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    if (s[0] != '-') s.insert(s.begin(), ' ');
    return s;
}

void Console::write_number(long long x) {
    write_text(number_text(x) + " ");
}

void Console::write_number(double x) {
    write_text(number_text(x) + " ");
}

void Console::write_number_field(long long n, int width) {
    std::string s = std::to_string(n);
    // A number wider than the field is written in full. Comparing as int first keeps the unsigned
    // subtraction from wrapping, even for a negative width.
    if (static_cast<int>(s.size()) < width)
        s.insert(s.begin(), static_cast<std::size_t>(width) - s.size(), ' ');
    write_text(s);
}

int Console::char_at(int row, int column) const {
    if (row < 1 || row > kRows || column < 1 || column > screen_.width) return ' ';
    return screen_.at(row, column).ch;
}

void Console::draw_line(int x1, int y1, int x2, int y2) {
    draw_line(x1, y1, x2, y2, screen_.mode == 1 ? 3 : 1);
}

void Console::draw_line(int x1, int y1, int x2, int y2, int colour) {
    if (screen_.mode == 0) return;
    // Bresenham's method: err weighs the two axes against each other, with dy kept negative. From
    // (0,0) to (3,1), dx is 3, dy is -1 and err starts at 2, which plots (0,0), (1,0), (2,1) and
    // (3,1).
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        plot_point(x1, y1, colour);
        if (x1 == x2 && y1 == y2) break;
        // Both tests need the error as it was before this step; when both pass, the move is
        // diagonal.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void Console::plot_point(int x, int y, int colour) {
    if (screen_.mode == 0) return;
    // Points outside are dropped one by one, so a line partly off the screen still shows its
    // visible part.
    if (x < 0 || y < 0 || x >= screen_.pixel_width() || y >= kPixelHeight) return;
    const int mask = screen_.mode == 1 ? 3 : 1;
    screen_.pixels.set(x, y, static_cast<std::uint8_t>(colour & mask));
}

// -------------------------------------------------------------- keyboard

void Console::present() {
    platform_.present(screen_);
}

Key Console::deliver(const KeyEvent& key) {
    switch (key.kind) {
        case KeyEvent::Kind::Char:
            return Key::chr(key.code);
        case KeyEvent::Kind::Extended:
            return Key::extended(key.code);
        case KeyEvent::Kind::Function: {
            const int n = key.code;
            // A key with a text returns its first character and queues the rest: "LIST" gives L
            // now, then I, S and T. With an empty text it is an ordinary extended key.
            if (n >= 1 && n <= 10 && !function_keys_[static_cast<std::size_t>(n)].empty()) {
                const std::string& text = function_keys_[static_cast<std::size_t>(n)];
                for (std::size_t i = 1; i < text.size(); ++i)
                    typed_ahead_.push_back(static_cast<std::uint8_t>(text[i]));
                return Key::chr(static_cast<std::uint8_t>(text[0]));
            }
            return Key::extended(static_cast<std::uint8_t>(scan::kF1 + n - 1));
        }
    }
    return {};
}

std::optional<KeyEvent> Console::take_key(double timeout) {
    // Queued characters come back as plain characters, without presenting the screen or waiting.
    if (!typed_ahead_.empty()) {
        KeyEvent k = KeyEvent::chr(typed_ahead_.front());
        typed_ahead_.pop_front();
        return k;
    }
    present();
    // A key already there is taken without waiting. After a wait the second poll may still find
    // none, so callers must accept an empty result.
    if (auto key = platform_.poll_key()) return key;
    if (timeout == 0) return std::nullopt;
    platform_.wait_for_key(timeout);
    return platform_.poll_key();
}

Key Console::keyboard_key(double timeout) {
    auto key = take_key(timeout);
    return key ? deliver(*key) : Key();
}

double Console::until_next_tick() {
    // The rest of a function key's text is there at once.
    if (!typed_ahead_.empty()) return 0;
    const double t = platform_.now();
    const double next_tick = (std::floor(t * kTicksPerSecond) + 1) * kTickSeconds;
    // The floor of one millisecond keeps rounding from giving 0, which take_key treats as no wait,
    // or a negative time.
    return std::max(0.001, next_tick - t);
}

Key Console::held_key() {
    // The queue must not be empty; the callers check this first.
    const Key key = held_keys_.front();
    held_keys_.pop_front();
    return key;
}

void Console::drop_typed_keys() {
    held_keys_.clear();
    typed_ahead_.clear();
    present();
    // These keys bypass deliver, so a dropped function key does not queue its text.
    while (platform_.poll_key()) {
    }
}

Key Console::read_key_by_next_tick() {
    if (!held_keys_.empty()) return held_key();
    // With no key waiting, idle until the next clock tick: a polling loop
    // then costs nothing, and the clock has moved on when it looks again.
    return keyboard_key(until_next_tick());
}

Key Console::read_key_without_waiting() {
    if (!held_keys_.empty()) return held_key();
    return keyboard_key(0);
}

Key Console::wait_key() {
    if (!held_keys_.empty()) return held_key();
    // A wait can end without a key, so it is repeated until there is one.
    for (;;) {
        if (const Key key = keyboard_key(-1)) return key;
    }
}

void Console::idle_until_next_tick() {
    const Key key = keyboard_key(until_next_tick());
    if (!key) return;
    constexpr std::size_t kBufferSize = 15;
    // When 15 keys are held, the oldest makes room for the new one.
    if (held_keys_.size() >= kBufferSize) held_keys_.pop_front();
    held_keys_.push_back(key);
}

std::string Console::read_line() {
    // The dereference holds because read_entry gives an empty result only when Escape may leave.
    return *read_entry(false);
}

std::optional<std::string> Console::read_line_or_leave() {
    return read_entry(true);
}

std::optional<std::string> Console::read_entry(bool escape_leaves) {
    std::string text;
    screen_.cursor_visible = true;
    // The destructor hides the cursor on every way out of the function.
    struct HideCursor {
        Screen& screen;
        ~HideCursor() { screen.cursor_visible = false; }
    } hide{screen_};
    auto erase_last = [&] {
        text.pop_back();
        int row = screen_.cursor_row, column = screen_.cursor_column;
        // With a wrap pending, the last character sits in the final cell, so stepping back from
        // one past the edge lands on it.
        if (screen_.wrap_pending) column = screen_.width + 1;
        if (column > 1) {
            --column;
        } else if (row > 1) {
            // An entry may span rows: from column 1 the erased character is at the end of the row
            // above.
            --row;
            column = screen_.width;
        }
        move_cursor(row, column);
        Cell& cell = screen_.at(row, column);
        cell.ch = ' ';
        cell.fg = screen_.fg;
        cell.bg = screen_.bg;
        cell.blink = false;
    };
    for (;;) {
        const Key key = wait_key();
        if (!key.is_char() || key.code() == 0) continue;  // extended keys have no place in a line
        if (key == Key::Enter) return text;
        if (key == Key::Backspace) {
            if (!text.empty()) erase_last();
            continue;
        }
        if (key == Key::Escape) {  // Escape erases the whole entry, as on the PC
            // With text present, the first Escape only erases; a second one then leaves.
            if (escape_leaves && text.empty()) return std::nullopt;
            while (!text.empty()) erase_last();
            continue;
        }
        if (key.code() < 32) continue;
        // An entry never scrolls the screen: it stops at the last cell.
        if (text.size() >= 255 || screen_.wrap_pending) continue;
        text += key.text();
        write_text(key.text());
    }
}

double Console::read_number() {
    const std::string line = read_line();
    std::size_t i = 0;
    while (i < line.size() && line[i] == ' ') ++i;
    // Only a plain decimal number is read (sign, digits, point, exponent),
    // up to the first character that cannot continue it: "0x10" is 0, not
    // sixteen, and "inf" or "nan" are not numbers.
    std::string number;
    auto digits = [&] {
        while (i < line.size() && line[i] >= '0' && line[i] <= '9') number += line[i++];
    };
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) number += line[i++];
    // Marks where the mantissa starts, after the sign, so that "-" or "." alone is found to have
    // no digits and gives 0.
    const std::size_t before_mantissa = number.size();
    digits();
    if (i < line.size() && line[i] == '.') {
        number += line[i++];
        digits();
    }
    if (number.find_first_of("0123456789", before_mantissa) == std::string::npos) return 0;
    if (i < line.size() && (line[i] == 'e' || line[i] == 'E' || line[i] == 'd' || line[i] == 'D')) {
        // A "d" exponent is rewritten with "e", which strtod understands: "1D3" reads as 1000.
        std::string exponent = "e";
        std::size_t j = i + 1;
        if (j < line.size() && (line[j] == '+' || line[j] == '-')) exponent += line[j++];
        const std::size_t before_digits = exponent.size();
        while (j < line.size() && line[j] >= '0' && line[j] <= '9') exponent += line[j++];
        // An exponent without digits is ignored: "5E+" reads as 5.
        if (exponent.size() > before_digits) number += exponent;
    }
    const double value = std::strtod(number.c_str(), nullptr);
    // A value too large for a double, such as 1e999, reads as 0.
    if (!std::isfinite(value)) return 0;
    return value;
}

void Console::assign_function_key(int n, std::string_view text) {
    if (n < 1 || n > 10) return;
    function_keys_[static_cast<std::size_t>(n)] = std::string(text);
}

// ----------------------------------------------------------------- sound

void Console::play_melody(std::string_view melody) {
    if (melody.empty()) return;
    platform_.play(parse_melody(melody), melody);
}

// --------------------------------------------------------------- printer

bool Console::print_text(std::string_view text) {
    // Nothing goes out when the printer fails: its line stays where it was.
    const int column_before = printer_column_;
    std::string out;
    std::size_t i = 0;
    // A text of up to 80 characters is kept whole: at column 70, 15 characters go to a new line
    // and leave the column at 15.
    if (printer_column_ > 0 && text.size() <= 80 &&
        printer_column_ + static_cast<int>(text.size()) > 80) {
        out += "\r\n";
        printer_column_ = 0;
    }
    while (i < text.size()) {
        const std::size_t room = static_cast<std::size_t>(80 - printer_column_);
        const std::size_t n = std::min(room, text.size() - i);
        out.append(text.substr(i, n));
        printer_column_ += static_cast<int>(n);
        i += n;
        // A break is added only when more follows, so a full line leaves the column at 80 and the
        // next text starts with the break.
        if (i < text.size()) {
            out += "\r\n";
            printer_column_ = 0;
        }
    }
    if (platform_.print(out)) return true;
    printer_column_ = column_before;
    return false;
}

bool Console::print_end_line() {
    if (!platform_.print("\r\n")) return false;
    printer_column_ = 0;
    return true;
}

// ----------------------------------------------------------------- files

bool Console::open_append(const std::string& name) {
    // One file is open at a time; opening another closes the first.
    if (file_.is_open()) file_.close();
    return file_.open(file_name_on_disk(name), platform_.text_files());
}

bool Console::file_write_text(std::string_view text) {
    return file_.write(text);
}

bool Console::file_end_line() {
    return file_.write("\r\n");
}

bool Console::close_all_files() {
    if (!file_.is_open()) return true;
    return file_.close();
}

// ------------------------------------------------------ clock and chance

double Console::seconds_since_midnight() {
    const double t = platform_.now();
    // Time moves in whole ticks, rounded down, on the same grid as until_next_tick.
    return std::floor(t * kTicksPerSecond) * kTickSeconds;
}

void Console::seed_random(double x) {
    // The sign is dropped and thousandths are kept, so 1.5 and -1.5 both start from 1500.
    const auto bits = static_cast<unsigned long long>(std::llround(std::fabs(x) * 1000.0));
    random_.seed(static_cast<std::uint32_t>(bits ^ (bits >> 32) ^ 0x9E3779B9u));
}

double Console::random_unit() {
    // With 32-bit draws, 27 and 26 bits join into a 53-bit fraction that is at least 0 and below
    // 1. Separate statements fix the order of the two draws.
    const double a = static_cast<double>(random_() >> 5);
    const double b = static_cast<double>(random_() >> 6);
    return (a * 67108864.0 + b) / 9007199254740992.0;
}

// ------------------------------------------------------------------- end

void Console::end_program() {
    // A second call does nothing. The last screen must be presented before the platform shuts
    // down.
    if (ended_) return;
    present();
    platform_.shutdown();
    ended_ = true;
}

}  // namespace con
