// The program the benchmark measures, on the terminal backend:
//   bench_screen poll   waits in a read_key_by_next_tick loop (the timed screens' way)
//   bench_screen wait   waits in wait_key
// Keys: F redraws every cell (a new pattern each time), r changes one cell,
// b shows one blinking cell, q ends.
#include <string>

#include "console/console.h"
#include "console/terminal.h"

int main(int argc, char** argv) {
    const bool poll = argc > 1 && std::string(argv[1]) == "poll";
    auto platform = con::make_terminal_platform();
    if (!platform) {
        con::say_problem(platform.message());
        return 1;
    }
    con::Console c(**platform);
    int round = 0;
    for (;;) {
        con::Key key;
        if (poll) {
            key = c.read_key_by_next_tick();
            c.seconds_since_midnight();
            if (key.none()) continue;
        } else {
            key = c.wait_key();
        }
        if (key.is_char('q')) break;
        if (key.is_char('F')) {
            ++round;
            for (int r = 1; r <= 25; ++r) {
                for (int col = 1; col <= 80; ++col) {
                    if (r == 25 && col == 80) break;  // no scroll
                    c.set_colours(con::colour_from((r + col + round) % 15 + 1),
                                  con::colour_from((r + round) % 8));
                    c.move_cursor(r, col);
                    const char ch = static_cast<char>(33 + (r * 7 + col + round) % 94);
                    c.write_text(std::string(1, ch));
                }
            }
        }
        if (key.is_char('b')) {
            c.set_colours(con::blinking(con::colour::Yellow), con::colour::Blue);
            c.move_cursor(5, 10);
            c.write_text("*");
        }
        if (key.is_char('r')) {
            ++round;
            c.set_colours(con::colour::LightGrey, con::colour::Black);
            c.move_cursor(12, 40);
            c.write_text(round % 2 ? "A" : "B");
        }
    }
    c.end_program();
    return 0;
}
