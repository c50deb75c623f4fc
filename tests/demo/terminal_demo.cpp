// A small program on the terminal backend for its end-to-end tests and the
// benchmark: it draws a few things through the console and shows the codes
// of the keys typed.
//
//   terminal_demo [screen|forty|graphics|idle]
//
// Keys: q ends the program, x aborts it (a crash), p prints a line, m plays
// a melody, r redraws one cell, w works for a minute without looking at the
// keyboard (a long computation, a stalled device); every key's codes appear
// on row 10.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/cp437.h"
#include "console/terminal.h"

namespace {

void draw_text_screen(con::Console& c, int width) {
    c.set_width(width);
    c.set_colours(con::colour::LightGrey, con::colour::Black);
    c.clear_screen();
    c.move_cursor(1, 1);
    c.write_text(con::cp437("Démo du terminal"));
    c.set_colours(con::colour::Yellow, con::colour::Blue);
    c.move_cursor(2, 3);
    c.write_text(con::cp437("╔══════╗"));
    c.set_colours(con::colour::LightRed, con::colour::Black);
    c.move_cursor(4, 3);
    c.write_text(con::cp437("Élève à l'école"));
    c.set_colours(con::blinking(con::colour::LightGrey), con::colour::Black);
    c.move_cursor(5, 3);
    c.write_text("clignote");
    c.set_colours(con::colour::Brown, con::colour::Black);
    c.move_cursor(6, 3);
    c.write_text(con::cp437("brun ◄ ► ░▒▓█"));
    c.set_colours(con::colour::LightGrey, con::colour::Black);
}

void draw_graphics_screen(con::Console& c) {
    if (!c.set_screen_mode(1)) {
        draw_text_screen(c, 80);
        c.move_cursor(8, 3);
        c.write_text(con::cp437("mode 1 refusé"));
        return;
    }
    c.set_colours(con::colour::Cyan, con::colour::Black);
    c.draw_line(0, 100, 319, 100, 3);
    c.draw_line(0, 0, 319, 199, 1);
    c.move_cursor(1, 1);
    c.write_text("Texte");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "screen";
    auto platform = con::make_terminal_platform();
    if (!platform) {
        con::say_problem(platform.message());
        return 1;
    }
    con::Console c(**platform);
    if (what == "graphics")
        draw_graphics_screen(c);
    else
        draw_text_screen(c, what == "forty" ? 40 : 80);
    int redraws = 0;
    for (;;) {
        const con::Key key = what == "idle" ? c.read_key_by_next_tick() : c.wait_key();
        if (key.none()) continue;
        // As the PC gives them: the character's code, or 0 and the scan code.
        std::string codes = key.is_extended() ? " 0" : "";
        codes += " " + std::to_string(key.code());
        c.move_cursor(10, 1);
        c.write_text("touche :" + codes + "          ");
        if (key.is_char('q')) break;
        if (key.is_char('x')) std::abort();
        if (key.is_char('p')) {
            const bool ok = c.print_text(con::cp437("Imprimé : é ╔═╗")) && c.print_end_line();
            c.move_cursor(11, 1);
            c.write_text(ok ? "imprime: oui" : "imprime: non");
        }
        if (key.is_char('m')) c.play_melody("o2l4a");
        if (key.is_char('r')) {
            c.move_cursor(12, 1);
            c.write_text(++redraws % 2 ? "A" : "B");
        }
        if (key.is_char('f')) draw_text_screen(c, 80);
        if (key.is_char('w')) {
            c.move_cursor(11, 1);
            c.write_text("travail...  ");
            c.present();
            std::this_thread::sleep_for(std::chrono::minutes(1));
        }
    }
    c.end_program();
    return 0;
}
