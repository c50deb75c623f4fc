// The prompter: the document appears line by line, each word once the time
// needed to read it aloud has passed, with longer pauses after the
// punctuation. The reader brakes, accelerates, returns to the normal pace,
// pauses and stops with the keys of the key bar.
#include <string>

#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/display/pacing.h"
#include "lisorama/display/prompter_state.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

namespace {

constexpr double kNormalUnit = 0.01;
constexpr double kUnitStep = 0.003;
constexpr int kShortPause = 30;   // after ","
constexpr int kMediumPause = 60;  // after ";", ":", "(" and ")"
constexpr int kLongPause = 90;    // after ".", "?" and "!"

const std::string kStartPrompt = "Taper C pour lire les consignes, sinon valider.";
const std::string kInstructions[] = {
    con::cp437("Grâce  aux flèches  gauche/droite, on peut freiner, accélé-"),
    con::cp437("rer ou arrêter  le défilement  proposé page par page."),
    con::cp437("Retour à la vitesse normale en tapant le signe  = "),
    con::cp437("On peut  ainsi  s'entraîner à lire  n'importe quel document"),
    con::cp437("ponctué au rythme de l'élocution, comme au «télé-prompteur»,"),
    con::cp437("pour guider une prise de parole ou une déclamation."),
};
constexpr int kInstructionRows[] = {10, 11, 13, 15, 16, 17};
constexpr int kInstructionColumn = 6;

const std::string kPauseCap = "BARRE";
const std::string kResumeLabel = "REPRISE ";
const std::string kEndLabel = " FIN ";
const std::string kMenuLabel = "MENU";
const std::string kMicro = con::cp437("µ");

// How the scroll of the document ended.
enum class Scroll { finished, stopped };

// Waits `units` delay units from now, against the time of day and its tick.
// The keyboard is not read meanwhile: keys are held for the next letter.
void wait_units(Run& run, int units) {
    const double seconds = units * prompter_state(run).delay_unit;
    const double start = run.con.seconds_since_midnight();
    while (!reached(start, run.con.seconds_since_midnight(), seconds))
        run.con.idle_until_next_tick();
}

void slow_down(Run& run) {
    prompter_state(run).delay_unit += kUnitStep;
}

void speed_up(Run& run) {
    prompter_state(run).delay_unit -= kUnitStep;
    // Below a trillionth the unit is the rounding left over from the steps.
    if (prompter_state(run).delay_unit < 1e-12) prompter_state(run).delay_unit = 0;
}

// The pause: the scroll stops until Space (resume) or Enter (stop). Returns
// true when the reader stopped.
bool pause_scroll(Run& run) {
    const int row = run.con.cursor_row();
    const int column = run.con.cursor_column();
    blank_key_row(run);
    draw_key_cap(run, 22, kPauseCap, kResumeLabel);
    draw_key_cap(run, 50, run.chars.enter_key_sign, kEndLabel);
    for (;;) {
        const con::Key key = run.con.wait_key();
        if (key == con::Key::Enter) return true;
        if (key == con::Key::Space) break;
    }
    blank_key_row(run);
    draw_key_bar(run, false);
    run.con.move_cursor(row, column);
    return false;
}

// One look at the keyboard, between two letters; it does not wait, so that
// at a unit of 0 the words come without any wait. Returns true when the
// reader stopped the scroll.
bool poll_scroll_keys(Run& run) {
    const con::Key key = run.con.read_key_without_waiting();
    if (key == con::Key::Space) return pause_scroll(run);
    if (key == con::Key::Enter) return true;
    if (key.is_char('=')) prompter_state(run).delay_unit = kNormalUnit;
    if (key.is_extended(con::scan::kLeft)) slow_down(run);
    if (key.is_extended(con::scan::kRight)) speed_up(run);
    return false;
}

int pause_after(char mark) {
    switch (mark) {
        case ',':
            return kShortPause;
        case ';':
        case ':':
        case '(':
        case ')':
            return kMediumPause;
        case '.':
        case '?':
        case '!':
            return kLongPause;
        default:
            return 0;
    }
}

bool is_pause_mark(char c) {
    return pause_after(c) > 0;
}

// What row 23 shows again at the top of the next page: the line as it was
// printed ("µ" as "-"), words with the marks attached to them, and one space
// after the last word. A mark that stands alone between spaces (the French
// space before "?", "!", ":" or ";") is not a word: it stays behind, and its
// place stays blank.
std::string carried_words(const std::string& line) {
    std::string out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            out += ' ';
            ++i;
            continue;
        }
        std::size_t end = i;
        bool only_marks = true;
        while (end < line.size() && line[end] != ' ') {
            if (!is_pause_mark(line[end])) only_marks = false;
            ++end;
        }
        if (!only_marks) {
            for (std::size_t k = i; k < end; ++k) {
                const std::string c(1, line[k]);
                out += c == kMicro ? std::string("-") : c;
            }
        }
        i = end;
    }
    if (!line.empty() && !is_pause_mark(line.back()) && line.back() != ' ') out += ' ';
    return out;
}

void print_pending_word(Run& run) {
    run.con.write_text(run.cursor.current_word);
    run.cursor.current_word.clear();
}

// Shows the current line word by word. Returns Scroll::stopped when the
// reader stopped.
Scroll show_line(Run& run) {
    for (;;) {
        next_char(run);
        if (run.cursor.end_of_line) return Scroll::finished;
        std::string c = run.cursor.current_char;
        const int pause = pause_after(c[0]);
        if (pause > 0) {
            if (!run.cursor.current_word.empty()) print_pending_word(run);
            run.con.write_text(c);
            wait_units(run, pause);
            continue;
        }
        if (c == kMicro) c[0] = '-';  // one character either way
        const bool last = run.cursor.char_index >= run.cursor.line_length;
        if (c[0] != ' ') {
            run.cursor.current_word += c;
            if (!last) {
                if (poll_scroll_keys(run)) return Scroll::stopped;
                wait_units(run, 1);
                continue;
            }
        }
        // A space, or the last letter of the line: the word is complete.
        print_pending_word(run);
        if (!last) run.con.write_text(" ");
    }
}

// One pass over the document, from its first line to its end or to the
// reader's stop.
void scroll_document(Run& run) {
    PrompterState& s = prompter_state(run);
    for (;;) {
        ++s.text_row;
        if (s.text_row == 24) s.page_full = true;
        next_line(run);
        if (run.cursor.end_of_document) return;
        if (run.cursor.empty_line) continue;  // its row stays blank
        if (s.page_full) {
            draw_key_bar(run, true);
            if (!s.carry_line.empty()) {
                run.con.move_cursor(1, run.display.margin);
                run.con.write_text(s.carry_line);
                s.text_row = 2;
            } else {
                s.text_row = 1;
            }
            s.carry_line.clear();
            s.page_full = false;
        }
        run.con.move_cursor(s.text_row, run.display.margin);
        if (show_line(run) == Scroll::stopped) return;
        if (s.text_row == 23) s.carry_line = carried_words(run.cursor.line_text);
    }
}

void draw_end_row(Run& run) {
    run.con.set_colours(colour::LightGrey, colour::Black);
    blank_key_row(run);
    draw_key_cap(run, 22, kPauseCap, kResumeLabel);
    draw_key_cap(run, 48, run.chars.enter_key_sign, kMenuLabel);
}

void start_pass(Run& run) {
    run.cursor.line_index = 0;
    run.cursor.end_of_document = false;
    // The screen is at 80 columns unless the previous pass was shown in 40;
    // selecting them again would clear the instructions before the width
    // notice is shown under them.
    if (run.display.colour_display && run.con.screen().width != 80) run.con.set_width(80);
    run.con.move_cursor(24, 1);
    run.con.write_text(std::string(static_cast<std::size_t>(run.con.screen().width), ' '));
    run.con.move_cursor(25, 1);
    run.con.write_text(std::string(static_cast<std::size_t>(run.con.screen().width), ' '));
    open_text_screen(run);
    run.con.set_colours(colour::LightGrey);

    PrompterState& s = prompter_state(run);
    s.carry_line.clear();
    run.cursor.current_word.clear();
    s.text_row = 0;
    s.page_full = false;
    s.delay_unit = kNormalUnit;
    draw_key_bar(run, true);
}

}  // namespace

ActivityEnd run_prompter(Run& run) {
    run.con.clear_keyboard_buffer();
    run.con.move_cursor(25, 1);
    run.con.write_text(kStartPrompt);
    if (run.con.wait_key().is_letter_ci('C')) {
        run.con.clear_screen();
        for (std::size_t i = 0; i < std::size(kInstructions); ++i) {
            run.con.move_cursor(kInstructionRows[i], kInstructionColumn);
            run.con.write_text(kInstructions[i]);
        }
        // The width notice, when it comes, takes the key that ends the
        // reading of the instructions.
        if (run.display.width_chosen) run.con.wait_key();
    }
    for (;;) {
        start_pass(run);
        scroll_document(run);
        // The keys held during the last waits were typed for the scroll (a
        // pause or a stop that came too late): they do not answer the end
        // screen, which would otherwise replay the text or leave at once.
        run.con.clear_keyboard_buffer();
        draw_end_row(run);
        for (;;) {
            const con::Key key = run.con.wait_key();
            if (key == con::Key::Enter) {
                if (run.display.colour_display) run.con.set_width(80);
                return ActivityEnd::done;
            }
            if (key == con::Key::Space) break;
            draw_end_row(run);
        }
    }
}

}  // namespace lisorama
