// The masked lotto: the document word by word, each word that has already
// appeared being masked for the reader to type it back in place.
#include <string>

#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

namespace {

// The number of entries of DocumentModel::seen_words in use.
struct LottoState {
    int seen_count = 0;
};

LottoState& lotto_state(Run& run) {
    return run.records.of<LottoState>();
}

int seen_capacity(const Run& run) {
    const int wanted = 7 * run.doc.max_lines;
    const int slots = static_cast<int>(run.doc.seen_words.size()) - 1;
    return wanted < slots ? wanted : slots;
}

bool already_seen(Run& run, const std::string& word) {
    for (int i = 1; i <= lotto_state(run).seen_count; ++i) {
        if (run.doc.seen_words[static_cast<std::size_t>(i)] == word) return true;
    }
    return false;
}

// Shows text as it comes and keeps it in the current page row.
void show_text(Run& run, const std::string& text) {
    run.con.write_text(text);
    run.page.append_to_current_row(text);
}

// The word just completed, with its separator (current_char, empty at the
// end of a line). False when the reader has left at a page footer.
bool show_word(Run& run) {
    ReadingCursor& cur = run.cursor;
    if (already_seen(run, cur.current_word)) {
        run.page.mask_text.clear();
        guess_masked_word(run);
        if (run.page.footer_asked) {  // Escape on the empty entry
            if (!page_footer_goes_on(run)) return false;
        }
    } else {
        // A full table stops growing: later new words are shown, never masked.
        if (lotto_state(run).seen_count < seen_capacity(run)) {
            ++lotto_state(run).seen_count;
            run.doc.seen_words[static_cast<std::size_t>(lotto_state(run).seen_count)] =
                cur.current_word;
        }
        if (!page_footer_goes_on(run)) return false;
        show_text(run, cur.current_word + cur.current_char);
    }
    cur.current_word.clear();
    return true;
}

// One pass over the document. Returns when the document has ended or the
// reader has left.
void play(Run& run) {
    ReadingCursor& cur = run.cursor;
    for (;;) {
        if (!begin_next_line(run)) return;
        if (cur.empty_line) {
            run.con.end_line();
            continue;
        }
        for (;;) {
            next_char(run);
            if (cur.end_of_line) {
                if (!cur.current_word.empty() && !show_word(run)) return;
                run.con.end_line();
                break;
            }
            if (!run.chars.is_punctuation(cur.current_char)) {
                cur.current_word += cur.current_char;
            } else if (cur.current_word.empty()) {
                if (!page_footer_goes_on(run)) return;
                show_text(run, cur.current_char);
            } else if (!show_word(run)) {
                return;
            }
        }
    }
}

}  // namespace

ActivityEnd run_lotto(Run& run) {
    static const std::string kTitle = con::cp437(" ■ Loto masqué (mots déjà cités).");
    use_page_settings(run, PageSettings().printing().with_type_prompt().excerpt(kTitle));
    run.cursor.current_word.clear();
    run.cursor.line_index = 0;
    run.cursor.end_of_document = false;
    run.page.clear();
    run.page.page_row = 0;
    open_text_screen(run);
    type_prompt_line(run);
    lotto_state(run).seen_count = 0;
    play(run);
    run.cursor.current_word.clear();
    return ActivityEnd::done;
}

}  // namespace lisorama
