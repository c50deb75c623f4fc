// Shuffled words: each line of the document is shown with its words sorted by
// length, and the reader retypes it in its own order (or validates directly).
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

namespace {

const std::string kSplitSigns = "',-.";

// The words of the current line in reading order (a space never belongs to a
// word; "'", ",", "-" and "." after a word are words of their own) and the
// reader's typed answer; the words of each line are shuffled at random
// instead of sorted by length when the reader chose it on the menu (with a
// document of the reader's).
struct ShuffledWordsState {
    std::vector<std::string> line_words;
    int line_word_count = 0;
    std::string answer;
    bool random_disorder = false;
};

ShuffledWordsState& shuffled_state(Run& run) {
    return run.records.of<ShuffledWordsState>();
}

void store_word(ShuffledWordsState& shape, std::string& word) {
    shape.line_words.push_back(word);
    ++shape.line_word_count;
    word.clear();
}

// Splits the current line into line_words, reading it through next_char.
void split_line(Run& run) {
    ShuffledWordsState& shape = shuffled_state(run);
    std::string word;
    for (;;) {
        next_char(run);
        if (run.cursor.end_of_line) break;
        const std::string& c = run.cursor.current_char;
        if (kSplitSigns.find(c) != std::string::npos && !word.empty()) {
            store_word(shape, word);
            word = c;
            store_word(shape, word);
        } else if (c == " ") {
            if (!word.empty()) store_word(shape, word);
        } else {
            word += c;
        }
    }
    if (!word.empty()) store_word(shape, word);
}

// The words by length, equal lengths in reading order; or, when the reader
// chose it, in an order drawn at random (another than the line's own when
// there is one).
std::vector<std::string> display_order(Run& run, const std::vector<std::string>& words) {
    std::vector<std::string> order = words;
    if (shuffled_state(run).random_disorder) {
        for (int tries = 0; tries < 20 && order == words; ++tries) {
            for (std::size_t i = order.size(); i > 1; --i) {
                const auto j = std::min(i - 1, static_cast<std::size_t>(run.con.random_unit() *
                                                                        static_cast<double>(i)));
                std::swap(order[i - 1], order[j]);
            }
        }
        return order;
    }
    std::stable_sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) {
        return a.size() < b.size();
    });
    return order;
}

// Each word, in reading order, must occur in what remains of the answer;
// after each one the remainder loses as many leading characters as the word
// has.
bool answer_accepted(const std::vector<std::string>& words, const std::string& answer) {
    std::string rest = answer;
    for (const std::string& word : words) {
        if (rest.find(word) == std::string::npos) return false;
        rest.erase(0, std::min(word.size(), rest.size()));
    }
    return true;
}

void shuffle_lines(Run& run, bool at_random) {
    static const std::string kTitle = con::cp437(" ■  mots en désordre dans chaque ligne.");
    static const std::string kHint = con::cp437("Rectifier ou valider directement.");
    con::Console& c = run.con;
    ShuffledWordsState& shape = shuffled_state(run);
    shape.random_disorder = at_random;

    run.cursor.line_index = 0;
    run.cursor.end_of_document = false;
    use_page_settings(run, PageSettings().printing().excerpt(kTitle));
    if (shape.random_disorder) c.seed_random(c.seconds_since_midnight());
    open_text_screen(run);
    c.set_colours(colour::Yellow);
    c.move_cursor(25, run.display.margin);
    c.write_text(kHint);
    c.move_cursor(1, 1);

    for (;;) {
        shape.line_words.clear();
        shape.line_word_count = 0;
        next_line(run);
        if (run.cursor.end_of_document) break;
        c.end_line();
        if (run.cursor.empty_line) continue;
        c.move_cursor(c.cursor_row(), run.display.margin);
        split_line(run);

        if (c.cursor_row() > 21) {
            c.end_line();
            c.end_line();
        }
        if (!page_footer_goes_on(run)) return;
        c.set_colours(colour::LightCyan);
        const int disorder_row = c.cursor_row();
        for (const std::string& word : display_order(run, shape.line_words)) {
            c.write_text(word + " ");
            run.page.append_to_current_row(word + " ");
        }
        const int answer_row = c.cursor_row() + 1;

        for (;;) {
            c.move_cursor(answer_row, run.display.margin);
            c.set_colours(con::blinking(colour::LightGrey));
            c.write_text("_");
            c.end_line();
            c.move_cursor(answer_row, run.display.margin);
            c.set_colours(colour::LightGrey);
            const std::optional<std::string> typed = c.read_line_or_leave();
            // Escape on an empty answer: the page's footer next.
            if (!typed) run.page.footer_asked = true;
            shape.answer = typed.value_or(std::string());
            if (shape.answer.empty()) break;
            if (answer_accepted(shape.line_words, shape.answer)) {
                // The line in its own order replaces its disorder, which may
                // have taken two rows at 40 columns.
                for (int r = disorder_row; r < answer_row; ++r) blank_row(run, r);
                c.move_cursor(disorder_row, run.display.margin);
                c.set_colours(colour::Yellow);
                c.write_text(run.cursor.line_text);
                c.end_line();
                break;
            }
        }

        blank_row(run, answer_row);
        c.move_cursor(answer_row - 1, 1);
    }

    page_footer(run);
}

}  // namespace

ActivityEnd run_shuffled_words(Run& run) {
    shuffle_lines(run, false);
    return ActivityEnd::done;
}

ActivityEnd run_shuffled_words_at_random(Run& run) {
    shuffle_lines(run, true);
    return ActivityEnd::done;
}

}  // namespace lisorama
