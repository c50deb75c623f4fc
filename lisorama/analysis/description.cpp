// The description: one scan of the document, word by word, that counts the
// sentences, the words, the different words and the hapax, fills the word
// table and shows its counters growing on the screen; later visits show the
// stored figures again without scanning.
#include <string>
#include <vector>

#include "console/colour.h"
#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/analysis/description_stats.h"
#include "lisorama/analysis/figures.h"
#include "lisorama/analysis/sentence_ends.h"
#include "lisorama/analysis/word_index.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

namespace {

using con::write_at;

using con::number_text;
using figures::whole_ratio;

struct Texts {
    std::string title = con::cp437("VOICI LA DESCRIPTION DU DOCUMENT   ");
    std::string of_lines = con::cp437("  (de");
    std::string lines_word = con::cp437("lignes)");
    std::string contains = con::cp437("CE DOCUMENT CONTIENT :");
    std::string sentences = con::cp437("PHRASES");
    std::string words_of_which = con::cp437("MOTS, DONT");
    std::string different_words = con::cp437("MOTS DIFFÉRENTS, ");
    std::string average_distinct = con::cp437("longueur moyenne des mots différents :");
    std::string average_all = con::cp437("longueur moyenne de tous les mots : ");
    std::string average_sentence = con::cp437("moyenne du nombre de mots par phrase : ");
    std::string and_word = con::cp437("ET");
    std::string hapax = con::cp437("  HAPAX (utilisés une seule fois)");
    std::string richness = con::cp437("RICHESSE du vocabulaire : ");
    std::string richness_max = con::cp437("  (maximum 20 !)");
    std::string row_richness_max = con::cp437("   (maximum  20 !)");
    std::string row_of_lines = con::cp437("  (de ");
    std::string row_lines_word = con::cp437(" lignes)");
    std::string row_sentences = con::cp437("  PHRASES");
    std::string row_words_of_which = con::cp437("  MOTS, DONT  ");
    std::string row_different_words = con::cp437("  MOTS DIFFÉRENTS,");
    std::string row_and = con::cp437("           ET ");
    std::string accented = con::cp437("éàçïëôâêèîûù");
};

const Texts& texts() {
    static const Texts kTexts;
    return kTexts;
}

// The counters that stand before a label: where the label starts.
constexpr int kSentencesLabelColumn = 15;
constexpr int kWordsLabelColumn = 15;
constexpr int kDifferentLabelColumn = 32;

// A counter written at its column, as a printed number (a sign position, the
// digits, a space); one that would run into the label after it starts further
// left instead, so that the largest document's figures (five digits) leave
// their labels whole.
void show_number_at(Run& run, int row, int column, con::Foreground foreground, long long value,
                    int label_column = 0) {
    if (label_column > 0) {
        const int width = static_cast<int>(con::number_text(value).size()) + 1;
        if (column + width > label_column) column = label_column - width;
    }
    run.con.move_cursor(row, column);
    run.con.set_colours(foreground);
    run.con.write_number(value);
}

void draw_frame(Run& run) {
    const Texts& t = texts();
    run.con.clear_screen();
    write_at(run.con, 3, 1, colour::Yellow, t.title);
    run.con.set_colours(colour::LightCyan);
    run.con.write_text(run.doc.document_name);
    run.con.set_colours(colour::White);
    run.con.write_text(t.of_lines);
    run.con.write_number(static_cast<long long>(shown_line_count(run.doc)));
    run.con.write_text(t.lines_word);
    write_at(run.con, 5, 5, colour::White, t.contains);
    write_at(run.con, 7, 15, colour::White, t.sentences);
    write_at(run.con, 9, 15, colour::White, t.words_of_which);
    write_at(run.con, 9, 32, colour::White, t.different_words);
    write_at(run.con, 13, 10, colour::LightCyan, t.average_distinct);
    write_at(run.con, 15, 10, colour::LightCyan, t.average_all);
    write_at(run.con, 17, 10, colour::LightGreen, t.average_sentence);
}

// Removes the trailing and then the leading spaces, then blanks the full
// stops inside words at the start of the line (as in "M.Dupont" or "3.5"):
// the search stops at the first full stop that ends the line or is followed
// by a space.
std::string prepare_line(std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    std::size_t first = 0;
    while (first < line.size() && line[first] == ' ') ++first;
    line.erase(0, first);
    for (;;) {
        const std::size_t stop = line.find('.');
        if (stop == std::string::npos || stop + 1 == line.size() || line[stop + 1] == ' ') break;
        line[stop] = ' ';
    }
    return line;
}

// Looks the word up in the word table, counting it in its entry, merging it
// with a one-letter-longer or shorter variant, or adding it, exactly as a scan
// of the entries in order would (the index finds where that scan stops).
void look_up_word(Run& run, WordIndex& index, const std::string& word) {
    DescriptionStats& st = description_stats(run);
    auto& list = run.doc.word_list;
    auto& counts = run.doc.word_counts;
    const WordIndex::Match match = index.find(word);
    const auto [best_entry, best_count] = index.best(index.compared_before(match));
    if (best_count > st.record_count) {
        st.record_count = best_count;
        st.record_index = best_entry;
    }
    if (match.kind != WordIndex::Kind::none) {
        const auto slot = static_cast<std::size_t>(match.entry);
        if (match.kind == WordIndex::Kind::longer_entry) {
            index.rename(match.entry, list[slot], word);
            list[slot] = word;
        }
        index.set_count(match.entry, ++counts[slot]);
        return;
    }
    // A reader's document has every different word in the table, which grows
    // as needed; the demonstration's table stops at its capacity (the fable
    // stays far below it): the word is still counted among all the words,
    // but no longer among the different ones.
    if (run.doc.built_in && st.distinct_count >= kWordsPerLine * run.doc.max_lines) return;
    if (static_cast<std::size_t>(st.distinct_count) + 1 >= list.size()) {
        const std::size_t slots = list.size() * 2;
        list.resize(slots);
        counts.resize(slots, 0);
    }
    ++st.distinct_count;
    list[static_cast<std::size_t>(st.distinct_count)] = word;
    counts[static_cast<std::size_t>(st.distinct_count)] = 1;
    index.add(word, 1);
    show_number_at(run, 9, 26, colour::LightMagenta, st.distinct_count, kDifferentLabelColumn);
    st.letters_distinct += static_cast<int>(word.size());
    show_number_at(run, 13, 48, colour::Yellow,
                   whole_ratio(st.letters_distinct, st.distinct_count));
}

void complete_word(Run& run, WordIndex& index) {
    DescriptionStats& st = description_stats(run);
    std::string& word = run.cursor.current_word;
    ++st.word_count;
    show_number_at(run, 9, 9, colour::LightCyan, st.word_count, kWordsLabelColumn);
    st.letters_total += static_cast<int>(word.size());
    show_number_at(run, 15, 48, colour::LightGreen, whole_ratio(st.letters_total, st.word_count));
    look_up_word(run, index, word);
    word.clear();
}

bool is_letter(unsigned char c) {
    if (texts().accented.find(static_cast<char>(c)) != std::string::npos) return true;
    return !(c < 65 || c > 122 || (c >= 91 && c <= 96));
}

void scan_document(Run& run) {
    DescriptionStats& st = description_stats(run);
    ReadingCursor& cur = run.cursor;
    std::string separators;  // the run of separators since the last letter
    WordIndex index;
    cur.line_index = 0;
    cur.end_of_document = false;
    cur.current_word.clear();
    for (;;) {
        next_line(run);
        if (cur.end_of_document) break;
        if (cur.empty_line) continue;
        cur.line_text = prepare_line(cur.line_text);
        cur.line_length = static_cast<int>(cur.line_text.size());
        cur.char_index = 0;
        const std::vector<bool> ends = sentence_ends(cur.line_text, st.sentence_end_seen);
        for (;;) {
            next_char(run);
            if (cur.end_of_line || cur.current_char.empty()) break;
            unsigned char c = static_cast<unsigned char>(cur.current_char[0]);
            if (ends[static_cast<std::size_t>(cur.char_index - 1)]) {
                ++st.sentence_count;
                show_number_at(run, 7, 9, colour::LightRed, st.sentence_count,
                               kSentencesLabelColumn);
                show_number_at(run, 17, 48, colour::LightRed,
                               whole_ratio(st.word_count, st.sentence_count));
            }
            if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
            if (is_letter(c)) {
                separators.clear();
                cur.current_word += static_cast<char>(c);
            } else {
                separators += static_cast<char>(c);
                if (separators.size() == 1 && !cur.current_word.empty()) complete_word(run, index);
            }
        }
        // Words never run on across a line end.
        if (!cur.current_word.empty()) complete_word(run, index);
    }
}

void show_closing_figures(Run& run) {
    const Texts& t = texts();
    DescriptionStats& st = description_stats(run);
    st.hapax_count = 0;
    for (int i = 1; i <= st.distinct_count; ++i) {
        if (run.doc.word_counts[static_cast<std::size_t>(i)] == 1) ++st.hapax_count;
    }
    // An average without a divisor (no sentence end, no word) shows 0.
    if (st.distinct_count == 0) show_number_at(run, 13, 48, colour::Yellow, 0);
    if (st.word_count == 0) show_number_at(run, 15, 48, colour::LightGreen, 0);
    if (st.sentence_count == 0) show_number_at(run, 17, 48, colour::LightRed, 0);
    write_at(run.con, 11, 10, colour::White, t.and_word);
    run.con.set_colours(colour::Yellow);
    run.con.write_number(static_cast<long long>(st.hapax_count));
    run.con.set_colours(colour::White);
    run.con.write_text(t.hapax);
    // distinct / (words / 20), in whole numbers; 0 for a document without words.
    st.richness = whole_ratio(20LL * st.distinct_count, st.word_count);
    write_at(run.con, 20, 10, colour::Yellow, t.richness);
    run.con.set_colours(colour::White);
    run.con.write_number(static_cast<long long>(st.richness));
    run.con.set_colours(colour::Yellow);
    run.con.write_text(t.richness_max);
}

// The result page: the rows that printing and saving write out.
void build_result_rows(Run& run) {
    const Texts& t = texts();
    const DescriptionStats& st = description_stats(run);
    auto& rows = run.page.page_buffer;
    for (auto& row : rows) row.clear();
    const std::string indent(11, ' ');
    rows[3] = t.title + run.doc.document_name + t.row_of_lines +
              number_text(shown_line_count(run.doc)) + t.row_lines_word;
    rows[5] = t.contains;
    rows[7] = std::string(10, ' ') + number_text(st.sentence_count) + t.row_sentences;
    rows[9] = std::string(10, ' ') + number_text(st.word_count) + t.row_words_of_which +
              number_text(st.distinct_count) + t.row_different_words;
    rows[11] = t.row_and + number_text(st.hapax_count) + t.hapax;
    rows[13] = indent + t.average_distinct +
               number_text(whole_ratio(st.letters_distinct, st.distinct_count));
    rows[15] = indent + t.average_all + number_text(whole_ratio(st.letters_total, st.word_count));
    rows[17] =
        indent + t.average_sentence + number_text(whole_ratio(st.word_count, st.sentence_count));
    rows[20] = indent + t.richness + number_text(st.richness) + t.row_richness_max;
    run.page.page_row = 23;
}

}  // namespace

ActivityEnd run_description(Run& run) {
    if (description_stats(run).scanned) {
        run.con.clear_screen();
        build_result_rows(run);
        for (int row = 1; row <= 23; ++row) {
            run.con.write_text(run.page.row(row));
            run.con.end_line();
        }
    } else {
        DescriptionStats& st = description_stats(run);
        st = DescriptionStats{};
        draw_frame(run);
        scan_document(run);
        show_closing_figures(run);
        build_result_rows(run);
        description_stats(run).scanned = true;
    }
    use_page_settings(run, PageSettings().printing());
    run.cursor.end_of_document = true;
    page_footer(run);
    return ActivityEnd::done;
}

}  // namespace lisorama
