// Paged display: the footer that ends every page, printing the page,
// appending it to the excerpt file, the hint line, the storing of laid-out
// rows and the in-place entry of a masked word.
#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "console/colour.h"
#include "console/cp437.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

namespace {

// The program heading of printed pages and excerpt files: the demonstration
// says so; a reader's document is named by the activity heading.
std::string program_heading(const Run& run) {
    return run.doc.built_in ? "Extrait de LISORAMA (demo) MERU Kesi"
                            : "Extrait de LISORAMA MERU Kesi";
}

// The low tone that tells the reader the printer did not take the page.
constexpr const char* kPrinterFailedTone = "o1l8c";
// Under the file-name prompt when the file could not be written.
constexpr const char* kSaveFailed = "Écriture impossible : un autre nom ?";
// Over the footer when the printer did not take the page.
constexpr const char* kPrintFailed = "Impression impossible (I = réessayer)";

// A line of the footer's own in yellow on a row, from the margin (or further
// left, so that it fits the screen), the cursor left where it was.
void tell_on_row(Run& run, int row, const char* utf8) {
    con::Console& c = run.con;
    const std::string told = con::cp437(utf8);
    const int told_length = static_cast<int>(told.size());
    const int column =
        std::max(1, std::min(run.display.margin, c.screen().width - told_length + 1));
    con::keeping_cursor(c, [&] { con::write_at(c, row, column, colour::Yellow, told); });
}

// Steps 3 to 5 of the footer: its text on row 25.
void draw_footer(Run& run) {
    con::Console& c = run.con;
    PageBuffer& page = run.page;
    if (!page.graphics_footer) {
        c.set_colours(colour::LightGrey, colour::Black);
        blank_row(run, 25);
        c.move_cursor(25, run.display.margin);
        c.set_colours(colour::White, colour::Black);
    } else {
        c.move_cursor(25, 1);
    }
    if (run.cursor.end_of_document) {
        if (!page.graphics_footer) c.set_colours(colour::Yellow);
        c.write_text("FIN du FICHIER  ");
        if (!page.graphics_footer) c.set_colours(colour::White);
    } else {
        c.write_text("BARRE = SUITE ");
    }
    if (page.print_enabled) c.write_text(" I  F");
    c.write_text("  ESC = MENU");
}

// Prints the page; false when the printer did not take it all. The headings
// count as done only once they have gone through.
bool print_page(Run& run) {
    con::Console& c = run.con;
    PageBuffer& page = run.page;
    auto line = [&](const std::string& text) {
        return (text.empty() || c.print_text(text)) && c.print_end_line();
    };
    if (!page.printed_this_run) {
        if (!page.printer_heading_done) {
            if (!line("") || !line(program_heading(run))) return false;
            page.printer_heading_done = true;
        }
        const std::string heading = "Fichier  " + run.doc.document_name + " " + page.excerpt_title;
        if (!line("") || !line(heading) || !line("")) return false;
        page.printed_this_run = true;
    }
    for (int row = 1; row <= page.filled_rows(); ++row) {
        if (!line(page.row(row))) return false;
    }
    return line("");
}

// Appends the page to the named file; false when anything failed, in which
// case the file holds what it held before.
bool append_page(Run& run, const std::string& name) {
    con::Console& c = run.con;
    PageBuffer& page = run.page;
    if (!c.open_append(name)) return false;
    const bool program_heading_now = !page.file_heading_done;
    const bool activity_heading_now = !page.saved_this_run;
    bool ok = true;
    auto line = [&](const std::string& text) {
        if (ok && !text.empty()) ok = c.file_write_text(text);
        if (ok) ok = c.file_end_line();
    };
    if (activity_heading_now) {
        if (program_heading_now) {
            line("");
            line(program_heading(run));
        }
        line("");
        line("Fichier  " + run.doc.document_name + page.excerpt_title);
        line("");
    }
    for (int row = 1; row <= page.filled_rows(); ++row) line(page.row(row));
    const bool closed = c.close_all_files();
    if (!ok || !closed) return false;
    if (activity_heading_now) {
        if (program_heading_now) page.file_heading_done = true;
        page.saved_this_run = true;
    }
    return true;
}

// Puts a screen row back as it was, characters and colours, leaving the
// current colours as they were.
void restore_row(Run& run, int row, const std::array<con::Cell, con::kMaxColumns>& cells) {
    con::Console& c = run.con;
    const con::Screen& screen = c.screen();
    const con::Foreground fg = c.foreground();
    const con::Colour bg = c.background();
    for (int column = 1; column <= screen.width && column <= con::kMaxColumns; ++column) {
        const con::Cell& cell = cells[static_cast<std::size_t>(column - 1)];
        c.set_colours(con::foreground_of(cell), con::background_of(cell));
        c.move_cursor(row, column);
        c.write_text(std::string(1, static_cast<char>(cell.ch)));
    }
    c.set_colours(fg, bg);
}

// The file-name prompt and the save, until it succeeds or the name is empty.
// A name longer than the rest of the prompt row runs on into row 24, which is
// put back once the name has been read.
void save_page(Run& run) {
    con::Console& c = run.con;
    bool failed = false;
    for (;;) {
        blank_row(run, 25);
        blank_row(run, 23);
        // Said under the prompt that comes back, so that the reader knows why
        // (Enter on an empty name gives up).
        if (failed) tell_on_row(run, 25, kSaveFailed);
        const auto row_below = c.screen().cells[23];
        c.move_cursor(23, run.display.margin);
        c.write_text(con::cp437("Nom du fichier (cumul si même nom) : "));
        const std::string name = c.read_line();
        if (c.screen().cells[23] != row_below) restore_row(run, 24, row_below);
        if (name.empty()) return;
        if (append_page(run, name)) {
            blank_row(run, 23);
            return;
        }
        failed = true;
    }
}

}  // namespace

void page_footer(Run& run) {
    con::Console& c = run.con;
    PageBuffer& page = run.page;
    page.page_row = std::min(page.page_row, PageBuffer::kRows);
    page.back_to_menu = false;
    const bool asked = page.footer_asked;
    page.footer_asked = false;
    if (!asked && !run.cursor.end_of_document && !page.graphics_footer && c.cursor_row() < 24)
        return;

    draw_footer(run);
    // Row 24 as the page showed it, while the printer's failure is said over
    // it; put back at the next key.
    std::optional<std::array<con::Cell, con::kMaxColumns>> row_under_failure;
    for (;;) {
        const con::Key key = c.wait_key();
        if (key == con::Key::Enter) continue;
        const bool print = page.print_enabled && key.is_letter_ci('I');
        if (row_under_failure && (print || key == con::Key::Escape || key == con::Key::Space ||
                                  (page.print_enabled && key.is_letter_ci('F')))) {
            con::keeping_cursor(c, [&] { restore_row(run, 24, *row_under_failure); });
            row_under_failure.reset();
        }
        if (print) {
            if (!print_page(run)) {
                c.play_melody(kPrinterFailedTone);
                if (!page.graphics_footer) {
                    // Said on the row above the footer; the page is not lost
                    // (I again once the printer is ready, or F for a file).
                    row_under_failure = c.screen().cells[23];
                    tell_on_row(run, 24, kPrintFailed);
                }
            }
            draw_footer(run);
            continue;
        }
        if (page.print_enabled && key.is_letter_ci('F')) {
            save_page(run);
            draw_footer(run);
            continue;
        }
        if (key == con::Key::Escape) {
            if (page.print_enabled) page.next_page();
            page.back_to_menu = true;
            return;
        }
        if (key == con::Key::Space) {
            if (page.print_enabled) page.next_page();
            c.clear_screen();
            if (page.type_prompt_wanted) type_prompt_line(run);
            c.move_cursor(1, run.display.margin);
            if (!page.graphics_footer) c.set_colours(colour::LightGrey);
            if (run.cursor.end_of_document) page.back_to_menu = true;
            return;
        }
        // Any other key is ignored and changes nothing.
    }
}

bool page_footer_goes_on(Run& run) {
    page_footer(run);
    return !run.page.back_to_menu;
}

void type_prompt_line(Run& run) {
    con::Console& c = run.con;
    c.move_cursor(25, run.display.margin);
    c.set_colours(colour::Yellow);
    c.write_text("Taper le " + run.page.type_word + " ou valider directement !");
    c.set_colours(colour::LightGrey);
    c.move_cursor(1, run.display.margin);
}

void store_page_row(Run& run) {
    PageBuffer& page = run.page;
    ++page.page_row;
    if (!PageBuffer::has_row(page.page_row)) return;
    page.set_current_row(page.row_text);
    page.row_text.clear();
}

void guess_masked_word(Run& run) {
    con::Console& c = run.con;
    PageBuffer& page = run.page;
    const ReadingCursor& r = run.cursor;
    const int row = c.cursor_row();
    const int column = c.cursor_column();
    for (std::size_t i = 0; i < r.current_word.size(); ++i) page.mask_text += run.chars.plot;
    // The word's final look (the plots left empty, or the word found), then
    // the character after it in light grey.
    auto show_answer = [&](const std::string& word, con::Foreground colour) {
        c.move_cursor(row, column);
        c.set_colours(colour);
        c.write_text(word);
        c.set_colours(colour::LightGrey);
        c.write_text(r.current_char);
    };
    for (;;) {
        c.move_cursor(row, column);
        c.write_text(page.mask_text);
        c.write_text(r.current_char);
        c.move_cursor(row, column);
        const std::optional<std::string> typed = c.read_line_or_leave();
        // Escape on an empty entry: as an empty entry, and the page's footer
        // next, so that its own Escape leaves.
        if (!typed) page.footer_asked = true;
        const std::string entry = typed.value_or(std::string());
        if (entry.empty()) {
            show_answer(page.mask_text, colour::LightCyan);
            break;
        }
        if (entry.size() != page.mask_text.size()) {
            c.move_cursor(row, column);
            blank_typed_cells(run, entry.size());
        }
        if (entry == r.current_word) {
            show_answer(r.current_word, colour::Yellow);
            break;
        }
    }
    page.append_to_current_row(page.mask_text + r.current_char);
    page.mask_text.clear();
}

void blank_row(Run& run, int row) {
    run.con.move_cursor(row, 1);
    run.con.write_text(std::string(static_cast<std::size_t>(run.con.screen().width), ' '));
}

void blank_typed_cells(Run& run, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) run.con.write_text(" ");
}

}  // namespace lisorama
