// Skimming: a thinned-out view of the document for a quick first reading —
// the ends and beginnings of paragraphs, one sentence in N, one line in N,
// or the long words of the word table.
#include <string>

#include "console/colour.h"
#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/analysis/description_stats.h"
#include "lisorama/analysis/sentence_ends.h"
#include "lisorama/display/surface.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/page_walk.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

namespace {

using con::write_at;

// The first non-empty line, the sampling step, and the sentence view's state.
struct SkimmingState {
    int first_text_line = 0;
    int skim_step = 5;
    bool sentence_hidden = false;
    int sentences_skipped = 0;
};

SkimmingState& skimming_state(Run& run) {
    return run.records.of<SkimmingState>();
}
constexpr int kLongWord = 6;

const std::string kActivityTitle = "Survol";
const std::string kParagraphLabel1 = con::cp437("débuts et fins");
const std::string kParagraphLabel2 = "de paragraphes";
const std::string kSentenceLabel = "une phrase sur...";
const std::string kLineLabel = "une ligne sur...";
const std::string kLongWordsLabel = "mots longs... ";
const std::string kAfterDescription = con::cp437("après description");
const std::string kSentencePrompt =
    "Valider pour lire une phrase sur 5 ou taper un autre nombre.  ";
const std::string kLinePrompt = "Valider pour lire une ligne sur 5 ou taper un autre nombre.  ";
const std::string kLongWordsHeading = "Mots de 6 lettres et plus :";
const std::string kTitleParagraphs = con::cp437(" Débuts et fins de paragraphes.");
const std::string kTitleSentences = "  : survol, une phrase sur ";
const std::string kTitleLines = " une ligne sur ";
const std::string kTitleLongWords = con::cp437(" ■ survol, mots de 6 lettres et plus.");
const std::string kNoText;

using con::number_text;

int clamp_to_int(long long n) {
    if (n > 1000000000LL) return 1000000000;
    if (n < -1000000000LL) return -1000000000;
    return static_cast<int>(n);
}

const std::string& doc_line(const Run& run, int n) {
    if (n < 0 || n >= static_cast<int>(run.doc.doc_lines.size())) return kNoText;
    return run.doc.doc_lines[static_cast<std::size_t>(n)];
}

void draw_option_screen(Run& run) {
    run.page.row_text.clear();
    skimming_state(run).first_text_line = 0;
    show_activity_frame(run, {kActivityTitle, PageSettings().printing()});
    draw_option(run, kParagraphLabel1, 5, "d", 5);
    write_at(run.con, 9, 5, colour::LightCyan, colour::Black, kParagraphLabel2);
    draw_option(run, kLineLabel, 42, "l", 46);
    // Sentences and long words read the description's figures: until it has
    // run, their keys are not marked and a note says so.
    if (description_stats(run).scanned) {
        draw_option(run, kSentenceLabel, 23, "p", 27);
        draw_option(run, kLongWordsLabel, 64, "m", 64);
    } else {
        write_at(run.con, 8, 23, colour::LightCyan, colour::Black, kSentenceLabel);
        write_at(run.con, 9, 23, colour::LightCyan, colour::Black, kAfterDescription);
        write_at(run.con, 8, 64, colour::LightCyan, colour::Black, kLongWordsLabel);
        write_at(run.con, 9, 61, colour::LightCyan, colour::Black, kAfterDescription);
        run.con.set_colours(colour::LightGrey, colour::Black);
    }
}

void start_display(Run& run) {
    open_text_screen(run);
}

void find_first_text_line(Run& run) {
    int n = 1;
    while (n < run.doc.last_line && doc_line(run, n).empty()) ++n;
    skimming_state(run).first_text_line = n;
}

// The page footer before a row the view stores itself; false when the
// reader leaves.
bool rows_footer(Run& run) {
    flowing_page_footer(run, 1);
    return !run.page.back_to_menu;
}

// Writes a document line after the margin spaces and keeps it as the next
// page buffer row.
void show_line(Run& run, const std::string& line) {
    run.con.write_spaces(run.display.margin);
    run.con.write_text(line);
    run.con.end_line();
    run.page.row_text = line;
    store_page_row(run);
}

const std::string& last_stored_row(const Run& run) {
    return run.page.current_row();
}

// The document's last line closes the paragraph and line views, unless it
// is the row shown last.
void show_last_line(Run& run) {
    const std::string& last = doc_line(run, run.doc.last_line);
    if (last_stored_row(run) == last) return;
    // A row written on row 25 would scroll the page: it goes to a new page.
    if (run.con.cursor_row() >= 25 && !rows_footer(run)) return;
    show_line(run, last);
}

void end_footer(Run& run) {
    run.cursor.end_of_document = true;
    page_footer(run);
}

void show_paragraph_ends(Run& run) {
    run.page.excerpt_title = kTitleParagraphs;
    start_display(run);
    find_first_text_line(run);
    for (int n = skimming_state(run).first_text_line; n <= run.doc.last_line; ++n) {
        if (!doc_line(run, n).empty()) continue;
        const std::string& before = doc_line(run, n - 1);
        if (last_stored_row(run) != before) {
            if (!rows_footer(run)) return;
            show_line(run, before);
        }
        run.con.end_line();
        run.page.row_text.clear();
        store_page_row(run);
        if (!rows_footer(run)) return;
        const std::string& after = doc_line(run, n + 1);
        if (!after.empty()) show_line(run, after);
    }
    show_last_line(run);
    if (run.page.back_to_menu) return;
    end_footer(run);
}

long long read_step(Run& run, const std::string& prompt) {
    run.con.move_cursor(23, 1);
    run.con.write_text(prompt);
    // Steps beyond a thousand million either way are taken as that bound.
    double typed = run.con.read_number();
    if (typed > 1e9) typed = 1e9;
    if (typed < -1e9) typed = -1e9;
    const auto n = static_cast<long long>(typed);
    return n == 0 ? 5 : n;
}

void show_one_line_in(Run& run) {
    long long step = read_step(run, kLinePrompt);
    if (run.doc.last_line < step) step = run.doc.last_line - 1;
    skimming_state(run).skim_step = clamp_to_int(step);
    start_display(run);
    run.page.excerpt_title = kTitleLines + number_text(step);
    find_first_text_line(run);
    if (step > 0) {
        for (long long n = skimming_state(run).first_text_line; n <= run.doc.last_line; n += step) {
            if (!rows_footer(run)) return;
            show_line(run, doc_line(run, static_cast<int>(n)));
        }
    }
    show_last_line(run);
    if (run.page.back_to_menu) return;
    end_footer(run);
}

// Appends a shown character to the page buffer row of the current line.
void keep_char(Run& run, const std::string& c) {
    run.page.append_to_current_row(c);
}

void show_one_sentence_in(Run& run) {
    long long step = read_step(run, kSentencePrompt);
    if (description_stats(run).sentence_count < step)
        step = description_stats(run).sentence_count - 1;
    skimming_state(run).skim_step = clamp_to_int(step);
    run.page.excerpt_title = kTitleSentences + number_text(step);
    start_display(run);
    run.con.move_cursor(1, run.display.margin);
    SkimmingState& s = skimming_state(run);
    s.sentence_hidden = false;
    s.sentences_skipped = 0;
    bool ended = false;  // from a sentence end to the next letter
    for (;;) {
        next_line(run);
        if (run.cursor.end_of_document) break;
        if (run.cursor.empty_line) {
            run.con.end_line();
            continue;
        }
        if (!page_footer_goes_on(run)) return;
        if (!s.sentence_hidden) run.con.move_cursor(run.con.cursor_row() + 1, run.display.margin);
        const std::string line = run.cursor.line_text;
        const std::vector<bool> ends = sentence_ends(line, ended);
        for (;;) {
            next_char(run);
            if (run.cursor.end_of_line) break;
            std::string c = run.cursor.current_char;
            if (ends[static_cast<std::size_t>(run.cursor.char_index - 1)]) {
                // The marks right after the end ("...", "?!") go with it.
                std::size_t after = static_cast<std::size_t>(run.cursor.char_index);
                while (after < line.size() && is_sentence_terminator(line[after])) ++after;
                const std::string marks =
                    line.substr(static_cast<std::size_t>(run.cursor.char_index - 1),
                                after - static_cast<std::size_t>(run.cursor.char_index - 1));
                run.cursor.char_index = static_cast<int>(after);
                if (!s.sentence_hidden) {
                    run.con.write_text(marks);
                    keep_char(run, marks);
                }
                s.sentence_hidden = true;
                if (s.sentences_skipped == step - 1) {
                    s.sentence_hidden = false;
                    s.sentences_skipped = 0;
                    c = " ";
                    if (!page_footer_goes_on(run)) return;
                    int column = run.display.margin + run.cursor.char_index + 1;
                    if (column > run.display.screen_width) column = run.display.margin;
                    run.con.move_cursor(run.con.cursor_row() + 1, column);
                } else {
                    ++s.sentences_skipped;
                }
            }
            if (!s.sentence_hidden) {
                run.con.write_text(c);
                keep_char(run, c);
            }
        }
    }
    s.sentence_hidden = false;
    s.sentences_skipped = 0;
    page_footer(run);
}

void show_long_words(Run& run) {
    run.page.excerpt_title = kTitleLongWords;
    start_display(run);
    run.con.write_spaces(run.display.margin);
    run.con.write_text(kLongWordsHeading);
    run.con.end_line();
    run.con.end_line();
    run.con.set_colours(colour::LightCyan);
    const int count = description_stats(run).distinct_count;
    for (int i = 1; i <= count && i < static_cast<int>(run.doc.word_list.size()); ++i) {
        const std::string& word = run.doc.word_list[static_cast<std::size_t>(i)];
        if (static_cast<int>(word.size()) < kLongWord) continue;
        if (!rows_footer(run)) return;
        make_room(run, word);
        run.con.write_text(word);
        run.con.write_text(" ");
        run.page.row_text += word + " ";
    }
    store_page_row(run);
    end_footer(run);
}

// The option screen until a view is chosen (its letter, upper case) or
// Escape.
con::Key choose_view(Run& run) {
    draw_option_screen(run);
    for (;;) {
        const con::Key key = run.con.wait_key().upper();
        run.con.set_colours(colour::LightGrey, colour::Black);
        if (key == con::Key::Escape || key.is_char('D') || key.is_char('P') || key.is_char('L') ||
            key.is_char('M'))
            return key;
    }
}

void show_view(Run& run, con::Key view) {
    // Each view starts afresh: the footer that ended the last one does not
    // end this one.
    run.page.back_to_menu = false;
    if (view.is_char('D')) {
        show_paragraph_ends(run);
    } else if (view.is_char('P')) {
        show_one_sentence_in(run);
    } else if (view.is_char('L')) {
        show_one_line_in(run);
    } else {
        show_long_words(run);
    }
    run.page.page_row = 0;
}

}  // namespace

ActivityEnd run_skimming(Run& run) {
    con::Key view;
    return walk_from_options(
        [&] {
            view = choose_view(run);
            return view != con::Key::Escape;
        },
        [&] { show_view(run, view); });
}

}  // namespace lisorama
