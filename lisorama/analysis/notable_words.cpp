// The notable words: on a first screen the frequent long words that are not
// grammatical, each in the colour of its frequency, the hapax of at least
// the average length and the record word; on a second screen every word from
// the highest frequency down to 3 with its count. Each screen is computed
// once per run and shown again from its stored lines on later visits.
#include <string>
#include <string_view>
#include <vector>

#include "console/colour.h"
#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/analysis/analysis.h"
#include "lisorama/analysis/description_stats.h"
#include "lisorama/analysis/figures.h"
#include "lisorama/analysis/notable_words_state.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

namespace {

// The grammatical words, the second group of the built-in texts, read once.
const std::vector<std::string>& grammatical_words() {
    static const std::vector<std::string> kWords = built_in_text_group(2);
    return kWords;
}

}  // namespace

bool is_grammatical_word(std::string_view word) {
    for (const std::string& item : grammatical_words()) {
        if (item == word) return true;
    }
    return false;
}

namespace {

using con::number_text;
using figures::whole_ratio;

constexpr int kMinFrequency = 3;

struct Texts {
    std::string heading_start = con::cp437("VOICI LES MOTS REMARQUABLES (d'au moins ");
    std::string heading_end = con::cp437(" lettres, non grammaticaux),");
    std::string from_frequency = con::cp437("à partir de la fréquence");
    std::string colon = con::cp437(" :");
    std::string legend_3 = con::cp437("          3 fOIS ");
    std::string legend_4 = con::cp437(" 4 fois ");
    std::string legend_5 = con::cp437(" 5 fois ");
    std::string legend_6 = con::cp437(" 6 fois ");
    std::string legend_7 = con::cp437(" 7 fois  etc.");
    std::string wait = con::cp437("Attente !");
    std::string hapax_start = con::cp437("Voici les hapax (mots employés une seule fois) [ ");
    std::string hapax_end = con::cp437(" lettres ] :");
    std::string most_frequent = con::cp437("LES MOTS LES PLUS FREQUENTS :");
    std::string record = con::cp437("Record toutes carégories :  ");
    std::string more_high = con::cp437("SUITE pour voir les hautes fréquences.   ");
    std::string more = con::cp437("SUITE pour voir les fréquences.");
    std::string frequency_heading =
        con::cp437("LISTES DES MOTS LES PLUS FRÉQUENTS (jusqu'à 3 occurrences) :");
};

const Texts& texts() {
    static const Texts kTexts;
    return kTexts;
}

const std::string& table_word(const Run& run, int i) {
    return run.doc.word_list[static_cast<std::size_t>(i)];
}

int table_count(const Run& run, int i) {
    return run.doc.word_counts[static_cast<std::size_t>(i)];
}

// The integer part of the average length of the different words.
int average_length(const Run& run) {
    const DescriptionStats& st = description_stats(run);
    return whole_ratio(st.letters_distinct, st.distinct_count);
}

// The highest count of the table, but at least 3.
int top_frequency(const Run& run) {
    int top = kMinFrequency;
    for (int i = 1; i <= description_stats(run).distinct_count; ++i) {
        if (table_count(run, i) > top) top = table_count(run, i);
    }
    return top;
}

// Stored line n (from 1), growing the list as needed.
std::string& stored_line(std::vector<std::string>& lines, int n) {
    if (lines.size() < static_cast<std::size_t>(n)) lines.resize(static_cast<std::size_t>(n));
    return lines[static_cast<std::size_t>(n) - 1];
}

void print_line(Run& run, const std::string& text) {
    run.con.write_text(text);
    run.con.end_line();
}

// The rows of the word lists: the page buffer row and the stored line being
// filled with the words written along the screen lines.
struct ListRows {
    int stored = 0;          // stored line number
    bool first_page = true;  // "Attente !" is still on the screen
};

// The last screen row a block of the first screen may fill; the footer
// takes the bottom row.
constexpr int kLastListRow = 23;

// Adds a listed word to the page buffer row and the stored line, starting a
// new row when the word would pass the 80th character (a trailing space that
// would be the 81st is left out).
void add_listed_word(Run& run, ListRows& rows, const std::string& word) {
    PageBuffer& page = run.page;
    if (page.page_row < 1) page.page_row = 1;
    if (page.current_row().size() + word.size() > 80) {
        ++page.page_row;
        ++rows.stored;
    }
    std::string& line = stored_line(notable_state(run).notable_lines, rows.stored);
    if (PageBuffer::has_row(page.page_row)) {
        page.append_to_current_row(word);
        if (page.current_row().size() < 80) page.append_to_current_row(" ");
        line = page.current_row();
    } else {
        line += word;
        if (line.size() < 80) line += ' ';
    }
}

// Runs the page footer before a listed word; when the reader has turned the
// page, the words that follow go on a new stored line, so that the stored
// copy keeps every word. True when the reader has left.
bool footer_before_word(Run& run, ListRows& rows) {
    const bool page_full = run.con.cursor_row() >= 24;
    if (!page_footer_goes_on(run)) return true;
    if (page_full) {
        // The lists go on from the first column of the new page.
        run.con.move_cursor(1, 1);
        rows.first_page = false;
        if (!stored_line(notable_state(run).notable_lines, rows.stored).empty()) ++rows.stored;
    }
    return false;
}

// Turns the page when a block of `height` rows (its empty rows before it
// included) would not end by row 23, so that the screen never scrolls: the
// block then starts at the top of the next page, without its empty rows.
// Returns 1 when the page was turned, 0 when the block fits, -1 when the
// reader left.
int turn_page_before(Run& run, ListRows& rows, int height) {
    if (run.con.cursor_row() + height - 1 <= kLastListRow) return 0;
    run.page.footer_asked = true;
    if (!page_footer_goes_on(run)) return -1;
    run.con.move_cursor(1, 1);
    rows.first_page = false;
    return 1;
}

// The first screen's heading rows, the colour legend and the waiting
// notice on row 6.
void draw_notable_heading(Run& run, int avg_len) {
    const Texts& t = texts();
    NotableState& nb = notable_state(run);
    con::Console& c = run.con;
    c.clear_screen();
    c.set_colours(colour::Yellow);
    run.page.page_row = 1;
    const std::string heading = t.heading_start + number_text(avg_len + 1) + t.heading_end;
    const std::string from = t.from_frequency + number_text(kMinFrequency) + t.colon;
    run.page.set_row(1, heading);
    run.page.set_row(2, from);
    stored_line(nb.notable_lines, 1) = heading;
    stored_line(nb.notable_lines, 2) = from;
    stored_line(nb.notable_lines, 3).clear();
    print_line(run, heading);
    print_line(run, from);

    c.set_colours(colour::Cyan);
    c.write_text(t.legend_3);
    c.set_colours(colour::Red);
    c.write_text(t.legend_4);
    c.set_colours(colour::Magenta);
    c.write_text(t.legend_5);
    c.set_colours(colour::Brown);
    c.write_text(t.legend_6);
    c.set_colours(colour::LightGrey);
    c.write_text(t.legend_7);
    c.end_line();

    c.move_cursor(6, 30);
    c.set_colours(con::blinking(colour::LightGrey));
    c.write_text(t.wait);
    c.end_line();
    c.end_line();
}

// The frequent long words that are not grammatical, each in the colour of
// its frequency; notes the top frequency on the way. False when the reader
// has left.
bool list_notable_words(Run& run, ListRows& rows, int avg_len) {
    NotableState& nb = notable_state(run);
    nb.top_frequency = kMinFrequency;
    for (int i = 1; i <= description_stats(run).distinct_count; ++i) {
        const std::string& word = table_word(run, i);
        const int count = table_count(run, i);
        if (count > nb.top_frequency) nb.top_frequency = count;
        const bool notable = count >= kMinFrequency &&
                             static_cast<int>(word.size()) >= avg_len + 1 &&
                             !is_grammatical_word(word);
        if (!notable) continue;
        if (footer_before_word(run, rows)) return false;
        run.con.set_colours(con::pc_foreground(count > 23 ? 23 : count));
        run.con.write_text(word + " ");
        add_listed_word(run, rows, word);
    }
    return true;
}

// The hapax heading and the hapax of at least the average length. False
// when the reader has left.
bool list_hapax(Run& run, ListRows& rows, int avg_len) {
    const Texts& t = texts();
    NotableState& nb = notable_state(run);
    PageBuffer& page = run.page;
    con::Console& c = run.con;
    // Two empty rows, the heading, an empty row and a first row of hapax.
    const int turned = turn_page_before(run, rows, 5);
    if (turned < 0) return false;
    if (turned == 0) {
        c.end_line();
        c.end_line();
        page.page_row += 2;
    }
    rows.stored += 2;
    c.set_colours(colour::Yellow);
    const std::string hapax_heading = t.hapax_start + number_text(avg_len) + t.hapax_end;
    page.set_current_row(hapax_heading);
    stored_line(nb.notable_lines, rows.stored) = hapax_heading;
    c.write_text(hapax_heading);
    c.end_line();
    c.end_line();
    page.page_row += 1;
    rows.stored += 2;
    stored_line(nb.notable_lines, rows.stored - 1).clear();

    c.set_colours(colour::LightGrey);
    for (int i = 1; i <= description_stats(run).distinct_count; ++i) {
        const std::string& word = table_word(run, i);
        if (table_count(run, i) > 1 || static_cast<int>(word.size()) < avg_len) continue;
        if (footer_before_word(run, rows)) return false;
        c.write_text(word + " ");
        add_listed_word(run, rows, word);
    }
    // The stored copy ends with the last line that holds something.
    while (!nb.notable_lines.empty() && nb.notable_lines.back().empty()) {
        nb.notable_lines.pop_back();
    }
    return true;
}

// The most frequent word overall, with its count, and after it the offer of
// the second screen (row 23 at the latest). False when the reader has left.
bool draw_record_word(Run& run, ListRows& rows) {
    const Texts& t = texts();
    PageBuffer& page = run.page;
    con::Console& c = run.con;
    const int turned = turn_page_before(run, rows, 8);
    if (turned < 0) return false;
    if (turned == 0) {
        c.end_line();
        c.end_line();
        page.page_row += 2;
    }
    c.set_colours(colour::Yellow);
    page.set_current_row(t.most_frequent);
    c.write_text(t.most_frequent);
    c.end_line();
    c.end_line();
    page.page_row += 2;
    const DescriptionStats& st = description_stats(run);
    const std::string record =
        t.record + table_word(run, st.record_index) + "   " + number_text(st.record_count);
    page.set_current_row(record);
    c.write_text(record);
    c.end_line();
    c.end_line();
    c.end_line();
    return true;
}

// The waiting notice is wiped and the offer of the second screen shown.
void draw_more_offer(Run& run, const ListRows& rows) {
    con::Console& c = run.con;
    c.set_colours(colour::LightCyan);
    const int row = c.cursor_row();
    if (rows.first_page) {
        c.move_cursor(6, 30);
        c.write_spaces(20);
    }
    c.move_cursor(row, 1);
    c.write_spaces(18);
    c.write_text(texts().more_high);
    c.end_line();
}

// How the computed first screen ended: left while its lists were being
// shown, left at the offer of the second screen, or going on to it.
enum class FirstScreen { left_in_lists, left_at_offer, going_on };

// The first screen, computed.
FirstScreen compute_notable_screen(Run& run) {
    NotableState& nb = notable_state(run);
    nb.notable_done = true;
    nb.notable_lines.clear();
    run.page.clear();
    const int avg_len = average_length(run);

    draw_notable_heading(run, avg_len);
    ListRows rows;
    run.page.page_row = 4;
    rows.stored = 4;
    if (!list_notable_words(run, rows, avg_len)) return FirstScreen::left_in_lists;
    if (!list_hapax(run, rows, avg_len)) return FirstScreen::left_in_lists;
    if (!draw_record_word(run, rows)) return FirstScreen::left_in_lists;
    draw_more_offer(run, rows);
    // The first screen stays until the reader asks for the second, however
    // little of it the lists fill.
    run.page.footer_asked = true;
    page_footer(run);
    return run.page.back_to_menu ? FirstScreen::left_at_offer : FirstScreen::going_on;
}

// Prints a stored line where the cursor stands, after the page footer, and
// keeps it in the next page buffer row. False when the reader has left at
// the footer.
bool show_stored_line(Run& run, const std::string& line) {
    if (!page_footer_goes_on(run)) return false;
    // Stored lines were laid out from the first column (after a page break
    // the footer leaves the cursor at the margin).
    run.con.move_cursor(run.con.cursor_row(), 1);
    ++run.page.page_row;
    run.page.set_current_row(line);
    print_line(run, line);
    return true;
}

// The first screen, shown again from its stored lines. False when the reader
// has left.
bool redisplay_notable_screen(Run& run) {
    const Texts& t = texts();
    run.con.clear_screen();
    run.page.clear();
    run.page.page_row = 1;
    for (const std::string& line : notable_state(run).notable_lines) {
        if (!show_stored_line(run, line)) return false;
    }
    run.con.move_cursor(24, 1);
    print_line(run, t.more);
    page_footer(run);
    return !run.page.back_to_menu;
}

// The frequency line of a word: five spaces, the word in a field of 30
// characters (a longer word keeps all its letters), and the count.
std::string frequency_line(const std::string& word, int count) {
    std::string line = "     " + word;
    if (word.size() < 30) line += std::string(30 - word.size(), ' ');
    return line + number_text(count);
}

void compute_frequency_screen(Run& run) {
    const Texts& t = texts();
    NotableState& nb = notable_state(run);
    PageBuffer& page = run.page;
    con::Console& c = run.con;
    c.clear_screen();
    nb.frequency_done = true;
    nb.frequency_lines.clear();
    run.page.clear();
    c.set_colours(colour::Yellow);
    page.page_row = 1;
    run.page.set_row(1, t.frequency_heading);
    stored_line(nb.frequency_lines, 1) = t.frequency_heading;
    stored_line(nb.frequency_lines, 2).clear();
    print_line(run, t.frequency_heading);
    c.end_line();
    c.set_colours(colour::LightCyan);
    // The highest frequency is taken from the whole table, also when the
    // first screen was left before the end of its list.
    nb.top_frequency = top_frequency(run);
    for (int f = nb.top_frequency; f >= kMinFrequency; --f) {
        for (int i = 1; i <= description_stats(run).distinct_count; ++i) {
            if (table_count(run, i) != f) continue;
            if (!page_footer_goes_on(run)) return;
            const std::string& word = table_word(run, i);
            // Each line starts in the first column, also after a page break.
            c.move_cursor(c.cursor_row(), 1);
            ++page.page_row;
            const std::string line = frequency_line(word, f);
            page.set_current_row(line);
            nb.frequency_lines.push_back(line);
            c.write_spaces(10);
            c.write_text(word);
            c.tab_to(30);
            c.write_number(static_cast<long long>(f));
            c.end_line();
        }
    }
}

void redisplay_frequency_screen(Run& run) {
    run.con.clear_screen();
    run.page.clear();
    run.page.page_row = 2;
    for (const std::string& line : notable_state(run).frequency_lines) {
        if (!show_stored_line(run, line)) return;
    }
}

}  // namespace

// The visit counts once the computed first screen has been shown whole (the
// offer of the second reached); showing it again does not count.
ActivityEnd run_notable_words(Run& run) {
    // The main menu offers this entry only once the description has run;
    // the word table is empty before.
    if (!description_stats(run).scanned) return ActivityEnd::left_early;
    use_page_settings(run, PageSettings().printing());
    run.page.back_to_menu = false;
    run.cursor.end_of_document = false;
    ActivityEnd end = ActivityEnd::left_early;
    bool stay = false;
    if (notable_state(run).notable_done) {
        stay = redisplay_notable_screen(run);
    } else {
        const FirstScreen first = compute_notable_screen(run);
        if (first != FirstScreen::left_in_lists) end = ActivityEnd::done;
        stay = first == FirstScreen::going_on;
    }
    if (!stay) return end;
    if (notable_state(run).frequency_done) {
        redisplay_frequency_screen(run);
    } else {
        compute_frequency_screen(run);
    }
    run.cursor.end_of_document = true;
    page_footer(run);
    return end;
}

}  // namespace lisorama
