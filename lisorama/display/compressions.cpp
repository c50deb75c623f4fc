// Compressions: the text without its punctuation, without its spaces,
// without its vowels, or reduced to its content words like a telegram with
// "STOP" at the ends of sentences. Capitals A to Z are shown in lower case
// in every mode.
#include <string>

#include "console/colour.h"
#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/analysis/analysis.h"
#include "lisorama/display/surface.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/page_walk.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

namespace {

const std::string kActivityTitle = "Compression";

// The mode flags, the telegram's sentence end, and the sounds (music-macro
// texts; empty is silence).
struct CompressionsState {
    bool no_punctuation = false;
    bool no_spaces = false;
    bool no_vowels = false;
    bool telex = false;
    bool sentence_end = false;  // the character read last is one of ".;:!?"
    std::string letter_sound;
    std::string stop_sound;
    std::string row_sound;  // played by make_room when a row is full
};

CompressionsState& compressions_state(Run& run) {
    return run.records.of<CompressionsState>();
}
const std::string kSoundQuestion = "Taper S pour des signaux sonores, sinon valider.";
const std::string kLetterSound = "o0l64c";
const std::string kStopSound = "o2l4a";
const std::string kRowSound = "o2l16b";
const std::string kStopMark = "  STOP  ";
const std::string kQuestionStopMark = " ?  STOP  ";
const std::string kFinalMarkShown = "  STOP ***";
const std::string kFinalMarkKept = "  STOP **";
const std::string kSentenceEnds = ".;:!?";

struct ModeOption {
    const char* label;  // UTF-8
    int label_column;
    const char* key_letter;
    int key_column;
};

const ModeOption kModeOptions[] = {
    {"sans ponctuation", 4, "p", 9},
    {"sans espaces", 26, "e", 31},
    {"sans voyelles ≡", 43, "v", 48},
    {"simili telex", 64, "x", 75},
};

const std::string kTitleNoPunctuation = con::cp437(" ■ sans signes de ponctuation.");
const std::string kTitleNoSpaces = con::cp437(" ■ suite des caractères alphabétiques.");
const std::string kTitleNoVowels = con::cp437(" ■ sans les voyelles.");
const std::string kTitleTelex = con::cp437(" ■ à la façon d'un télégramme.");

int text_length(const std::string& text) {
    return static_cast<int>(text.size());
}

bool contains(const std::string& set, const std::string& c) {
    return c.size() == 1 && set.find(c[0]) != std::string::npos;
}

void draw_option_screen(Run& r) {
    compressions_state(r).no_punctuation = false;
    compressions_state(r).no_spaces = false;
    compressions_state(r).no_vowels = false;
    compressions_state(r).telex = false;
    show_activity_frame(r, {kActivityTitle, PageSettings().printing()});
    for (const ModeOption& option : kModeOptions)
        draw_option(r, con::cp437(option.label), option.label_column, option.key_letter,
                    option.key_column);
}

// Reads keys until a mode is chosen (true) or Escape (false).
bool choose_mode(Run& run) {
    for (;;) {
        const con::Key key = run.con.wait_key().upper();
        run.con.set_colours(colour::LightGrey, colour::Black);
        if (key == con::Key::Escape) return false;
        if (!key.is_char()) continue;
        switch (key.code()) {
            case 'P':
                compressions_state(run).no_punctuation = true;
                run.page.excerpt_title = kTitleNoPunctuation;
                return true;
            case 'E':
                compressions_state(run).no_spaces = true;
                run.page.excerpt_title = kTitleNoSpaces;
                return true;
            case 'V':
                compressions_state(run).no_punctuation = true;
                compressions_state(run).no_vowels = true;
                run.page.excerpt_title = kTitleNoVowels;
                return true;
            case 'X':
                compressions_state(run).telex = true;
                run.page.excerpt_title = kTitleTelex;
                return true;
            default:
                break;
        }
    }
}

void ask_for_sounds(Run& run) {
    run.con.move_cursor(25, 1);
    run.con.set_colours(colour::Yellow);
    run.con.write_text(kSoundQuestion);
    const bool sounds = run.con.wait_key().is_letter_ci('S');
    compressions_state(run).letter_sound = sounds ? kLetterSound : "";
    compressions_state(run).stop_sound = sounds ? kStopSound : "";
    compressions_state(run).row_sound = sounds ? kRowSound : "";
}

// The column where the text of the flowing modes starts its rows.
int flow_column(Run& run) {
    if (compressions_state(run).no_punctuation || compressions_state(run).telex) return 1;
    return run.display.margin;
}

// The page footer before a piece of text; false when the reader leaves.
bool footer_passed(Run& run) {
    // Without vowels each document line starts its own row at the margin,
    // after the footer: the cursor is placed there for each line.
    flowing_page_footer(run, compressions_state(run).no_vowels ? 0 : flow_column(run));
    return !run.page.back_to_menu;
}

bool passes_telegram_filter(const std::string& word) {
    if (word != "pas" && word.size() < 5) return false;
    return !is_grammatical_word(word);
}

// Moves to the next row when a row of the page buffer is complete; the
// cursor stays when the text already filled its row and wrapped by itself.
void end_row(Run& run) {
    const bool wrapped = text_length(run.page.row_text) >= run.display.screen_width;
    store_page_row(run);
    if (wrapped) return;
    run.con.end_line();
    run.con.play_melody(compressions_state(run).row_sound);
}

// Writes a completed word according to the mode; false when the reader
// leaves at a page footer. ended_by is the separator read after the word
// ("" at the end of a line).
bool write_word(Run& run, const std::string& word, const std::string& ended_by) {
    CompressionsState& s = compressions_state(run);
    if (s.no_spaces) {
        if (!footer_passed(run)) return false;
        for (char c : word) {
            if (run.con.cursor_column() > run.display.screen_width - run.display.margin) {
                store_page_row(run);
                run.con.move_cursor(run.con.cursor_row() + 1, run.display.margin);
            }
            run.con.write_text(std::string(1, c));
            run.page.row_text += c;
        }
        return true;
    }
    if (s.no_punctuation) {
        if (!footer_passed(run)) return false;
        make_room(run, word);
        run.con.write_text(word);
        run.con.write_text(" ");
        run.page.row_text += word + " ";
        return true;
    }
    // The telegram.
    if (!passes_telegram_filter(word)) return true;
    if (!footer_passed(run)) return false;
    make_room(run, word);
    for (char c : word) {
        run.con.play_melody(s.letter_sound);
        run.con.write_text(std::string(1, c));
    }
    run.con.write_text(" ");
    run.page.row_text += word + " ";
    if (!s.sentence_end) return true;
    const std::string& mark = ended_by == "?" ? kQuestionStopMark : kStopMark;
    if (!footer_passed(run)) return false;
    run.con.set_colours(colour::LightCyan);
    run.con.play_melody(s.stop_sound);
    if (text_length(run.page.row_text) + text_length(mark) > run.display.screen_width) end_row(run);
    run.con.write_text(mark);
    run.con.set_colours(colour::LightGrey);
    run.page.row_text += mark;
    return true;
}

// One character of the line; false when the reader leaves.
bool take_char(Run& run, std::string c) {
    CompressionsState& s = compressions_state(run);
    if (s.telex) s.sentence_end = contains(kSentenceEnds, c);
    if (s.no_vowels && contains(run.chars.vowel_chars, c)) return true;
    if (c.size() == 1 && c[0] >= 'A' && c[0] <= 'Z') c[0] = static_cast<char>(c[0] + 32);
    std::string& word = run.cursor.current_word;
    if (contains(run.chars.punctuation_chars, c)) {
        if (word.empty()) return true;
        if (s.no_punctuation && (c == "'" || c == "-")) {
            word += c;
            return true;
        }
        const std::string completed = word;
        word.clear();
        return write_word(run, completed, c);
    }
    word += c;
    return true;
}

// Shows the document in the chosen mode; false when the reader left at a
// page footer.
bool show_document(Run& run) {
    CompressionsState& s = compressions_state(run);
    for (;;) {
        next_line(run);
        if (run.cursor.end_of_document) break;
        if (!footer_passed(run)) return false;
        if (s.no_vowels) {
            store_page_row(run);
            run.con.move_cursor(run.con.cursor_row() + 1, run.display.margin);
        }
        for (;;) {
            next_char(run);
            if (run.cursor.end_of_line) break;
            if (!take_char(run, run.cursor.current_char)) return false;
        }
        if (!run.cursor.current_word.empty()) {
            const std::string completed = run.cursor.current_word;
            run.cursor.current_word.clear();
            if (!write_word(run, completed, "")) return false;
        }
    }
    if (s.telex) {
        // A final mark that does not fit in the rest of the row starts the
        // next row by itself; the row it leaves is complete.
        if (text_length(run.page.row_text) + text_length(kFinalMarkShown) >
            run.display.screen_width)
            store_page_row(run);
        run.con.set_colours(colour::LightCyan);
        run.con.write_text(kFinalMarkShown);
        run.con.end_line();
        run.con.set_colours(colour::LightGrey);
        run.page.row_text += kFinalMarkKept;
    }
    store_page_row(run);
    page_footer(run);
    return true;
}

}  // namespace

bool page_is_full(const Run& run) {
    return run.cursor.end_of_document || run.page.graphics_footer || run.con.cursor_row() >= 24;
}

void flowing_page_footer(Run& run, int resume_column) {
    const bool full = page_is_full(run);
    if (full && !run.page.row_text.empty()) store_page_row(run);
    if (!page_footer_goes_on(run) || !full) return;
    run.page.page_row = 0;
    run.page.row_text.clear();
    if (resume_column > 0) run.con.move_cursor(1, resume_column);
}

void make_room(Run& run, const std::string& word) {
    const int width = run.display.screen_width;
    if (text_length(run.page.row_text) >= width) store_page_row(run);
    const int needed = text_length(run.page.row_text) + 1 + text_length(word);
    if (needed > width) {
        store_page_row(run);
        run.con.end_line();
        run.con.play_melody(compressions_state(run).row_sound);
    }
}

namespace {

// The document shown in the chosen mode, from a clear screen.
void show_compressed(Run& run) {
    run.page.page_rows_frozen = true;
    if (compressions_state(run).telex) ask_for_sounds(run);

    use_chosen_width(run);
    run.con.set_colours(colour::LightGrey, colour::Black);
    run.con.clear_screen();
    run.cursor.current_word.clear();
    compressions_state(run).sentence_end = false;
    run.con.move_cursor(1, flow_column(run));

    show_document(run);

    compressions_state(run).row_sound.clear();
    if (run.page.back_to_menu) store_page_row(run);
    run.page.row_text.clear();
    run.page.page_row = 0;
}

}  // namespace

ActivityEnd run_compressions(Run& run) {
    return walk_from_options(
        [&] {
            draw_option_screen(run);
            return choose_mode(run);
        },
        [&] { show_compressed(run); });
}

}  // namespace lisorama
