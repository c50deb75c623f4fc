// Block order: the document cut into eight blocks of lines shown out of order
// under the letters A to H; the reader types the letters in the order of the
// text.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/text_file.h"
#include "lisorama/activities.h"
#include "lisorama/analysis/sentence_ends.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

namespace {

struct Block {
    char letter;
    con::Colour colour;
    int first_line;
    int last_line;
};

// The left column, written one block after the other from row 1.
constexpr Block kLeftBlocks[] = {
    {'A', colour::White, 14, 16},
    {'B', colour::Yellow, 21, 22},
    {'C', colour::LightCyan, 3, 6},
    {'D', colour::LightGreen, 19, 20},
};

// The right column, each block at its own row, column 40.
struct PlacedBlock {
    Block block;
    int letter_row;
};
constexpr PlacedBlock kRightBlocks[] = {
    {{'E', colour::LightGreen, 23, 24}, 1},
    {{'F', colour::White, 9, 13}, 6},
    {{'G', colour::LightCyan, 17, 18}, 14},
    {{'H', colour::Yellow, 7, 8}, 19},
};
constexpr int kRightColumn = 40;

const std::string kRightOrder = "CHFAGDBE";

// Row 24 of both puzzles: the prompt, then what is said once the order is
// found.
const std::string kPrompt = con::cp437("TAPER les lettres dans l'ordre : ");
const std::string kExact = con::cp437("     EXACT !");

// --- The puzzle of a reader's document -------------------------------------
//
// The text (or, for a long one, its first part that fits the two columns) is
// cut at sentence or paragraph ends into up to eight blocks, each wrapped to
// the width of a column; only a sentence too long for a block is cut inside.
// The blocks are shuffled with the run's random generator and stacked from
// row 1, the left column first, then the right one at column 40.

constexpr int kColumnWidth = 38;
constexpr int kLastBlockRow = 23;
constexpr int kMostBlocks = 8;
constexpr con::Colour kLetterColours[kMostBlocks] = {
    colour::White,      colour::Yellow, colour::LightCyan, colour::LightGreen,
    colour::LightGreen, colour::White,  colour::LightCyan, colour::Yellow};

struct TextBlock {
    std::vector<std::string> rows;  // the block's lines as shown
};

// A piece of the text that a block may start or end with: a sentence, or a
// part of one too long for a block, and whether it opens a paragraph.
struct Piece {
    std::string text;
    bool paragraph_start = false;
};

// A piece taller than this (in rows of a column) is cut at a row end.
constexpr int kMostPieceRows = 6;

constexpr char kClosingGuillemet = static_cast<char>(175);

// What closes a sentence after its end mark: more marks, closing brackets,
// quotes and guillemets, and the space French puts before "?", "!", ":",
// ";" and "»".
bool closes_sentence(const std::string& text, std::size_t i) {
    const char c = text[i];
    if (is_sentence_terminator(c) || c == ')' || c == '"' || c == kClosingGuillemet) return true;
    if (c != ' ' || i + 1 >= text.size()) return false;
    const char next = text[i + 1];
    return next == kClosingGuillemet || next == '?' || next == '!' || next == ':' || next == ';';
}

bool starts_with_small_letter(const std::string& text, std::size_t i) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) return false;
    const auto c = static_cast<unsigned char>(text[i]);
    return (c >= 'a' && c <= 'z') || (is_scan_letter(c) && !(c >= 'A' && c <= 'Z'));
}

// A paragraph (its lines joined) cut into its sentences: a sentence ends
// where the description counts a sentence end, with what closes it; one that
// goes on with a small letter ("? » demanda l'enfant.") is not cut there.
void add_sentences(const std::string& paragraph, std::vector<Piece>& pieces) {
    bool ended = false;
    const std::vector<bool> ends = sentence_ends(paragraph, ended);
    std::size_t start = 0;
    bool first = true;
    auto add = [&](std::size_t end) {
        std::string text = paragraph.substr(start, end - start);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        std::size_t lead = 0;
        while (lead < text.size() && text[lead] == ' ') ++lead;
        text.erase(0, lead);
        if (text.empty()) return;
        // A sentence too long for a block is cut at row ends.
        std::vector<std::string> rows = con::wrap_line(text, kColumnWidth);
        for (std::size_t r = 0; r < rows.size(); r += kMostPieceRows) {
            Piece piece{"", first};
            for (std::size_t k = r; k < rows.size() && k < r + kMostPieceRows; ++k)
                piece.text += (k > r ? " " : "") + rows[k];
            pieces.push_back(std::move(piece));
            first = false;
        }
    };
    for (std::size_t i = 0; i < paragraph.size(); ++i) {
        if (!ends[i]) continue;
        std::size_t end = i + 1;
        while (end < paragraph.size() && closes_sentence(paragraph, end)) ++end;
        if (starts_with_small_letter(paragraph, end)) continue;
        add(end);
        start = end;
        i = end - 1;
    }
    add(paragraph.size());
}

// The document's sentences in the order of the text, enough of them to fill
// the two columns.
std::vector<Piece> text_pieces(const Run& run) {
    std::vector<Piece> pieces;
    std::string paragraph;
    std::size_t rows = 0;
    const std::size_t enough = 2 * kLastBlockRow;
    auto close = [&] {
        if (!paragraph.empty()) add_sentences(paragraph, pieces);
        paragraph.clear();
    };
    for (int n = 1; n < run.doc.last_line && rows < enough; ++n) {
        const std::string& line = run.doc.doc_lines[static_cast<std::size_t>(n)];
        if (line.empty()) {
            close();
            rows = 0;
            for (const Piece& p : pieces) rows += con::wrap_line(p.text, kColumnWidth).size();
            continue;
        }
        if (!paragraph.empty()) paragraph += ' ';
        paragraph += line;
        rows += con::wrap_line(line, kColumnWidth).size();
    }
    close();
    return pieces;
}

// The rows of pieces shown together: the pieces of one paragraph flow on
// along the rows, each paragraph starts a row.
std::vector<std::string> block_rows(const std::vector<Piece>& pieces, std::size_t from,
                                    std::size_t to) {
    std::vector<std::string> rows;
    std::string paragraph;
    auto flush = [&] {
        if (paragraph.empty()) return;
        for (std::string& row : con::wrap_line(paragraph, kColumnWidth)) rows.push_back(row);
        paragraph.clear();
    };
    for (std::size_t i = from; i < to; ++i) {
        if (pieces[i].paragraph_start) flush();
        if (!paragraph.empty()) paragraph += ' ';
        paragraph += pieces[i].text;
    }
    flush();
    return rows;
}

// The pieces joined into `count` blocks of about the same height, in the
// order of the text.
std::vector<TextBlock> join_pieces(const std::vector<Piece>& pieces, int count) {
    std::size_t rows_left = block_rows(pieces, 0, pieces.size()).size();
    std::vector<TextBlock> blocks;
    std::size_t next = 0;
    for (int b = 0; b < count; ++b) {
        const std::size_t blocks_left = static_cast<std::size_t>(count - b);
        const std::size_t target = (rows_left + blocks_left - 1) / blocks_left;
        std::size_t end = next;
        // At least one piece, then more while the block stays within its
        // share and leaves a piece for each block after it.
        if (end < pieces.size()) ++end;
        while (end < pieces.size() && pieces.size() - end > blocks_left - 1 &&
               block_rows(pieces, next, end + 1).size() <= target)
            ++end;
        if (b == count - 1) end = pieces.size();  // what is left joins the last block
        TextBlock block{block_rows(pieces, next, end)};
        rows_left -= std::min(rows_left, block.rows.size());
        next = end;
        blocks.push_back(std::move(block));
    }
    return blocks;
}

struct Placement {
    int letter_row = 0;
    int column = 1;
};

// Where each block of the shown order goes; empty when they do not fit.
std::vector<Placement> lay_out(const std::vector<TextBlock>& blocks,
                               const std::vector<int>& shown) {
    std::vector<Placement> places;
    int column = 1, row = 1;
    for (int b : shown) {
        const int height = static_cast<int>(blocks[static_cast<std::size_t>(b)].rows.size());
        if (row + 1 + height > kLastBlockRow) {
            if (column != 1) return {};
            column = kRightColumn;
            row = 1;
            if (row + 1 + height > kLastBlockRow) return {};
        }
        places.push_back({row, column});
        row += height + 3;
    }
    return places;
}

struct Puzzle {
    std::vector<TextBlock> blocks;  // in the order of the text
    std::vector<int> shown;         // the blocks in the order shown, A first
    std::vector<Placement> places;  // of the shown blocks
};

// Blocks that fit the screen, shuffled into another order than the text's.
Puzzle make_puzzle(Run& run) {
    std::vector<Piece> pieces = text_pieces(run);
    for (;;) {
        const int count = std::min<int>(kMostBlocks, static_cast<int>(pieces.size()));
        Puzzle p;
        p.blocks = join_pieces(pieces, count);
        for (int tries = 0; tries < 200; ++tries) {
            p.shown.clear();
            for (int b = 0; b < count; ++b) p.shown.push_back(b);
            for (int i = count - 1; i > 0; --i) {
                const int j = std::min(i, static_cast<int>(run.con.random_unit() * (i + 1)));
                std::swap(p.shown[static_cast<std::size_t>(i)],
                          p.shown[static_cast<std::size_t>(j)]);
            }
            if (count > 1 && std::is_sorted(p.shown.begin(), p.shown.end())) continue;
            p.places = lay_out(p.blocks, p.shown);
            if (!p.places.empty()) return p;
        }
        if (pieces.empty()) return p;
        pieces.pop_back();  // less of the text
    }
}

// Writes text at a row and column of the screen and of the page kept for
// printing and for the excerpt file.
void put_text(Run& run, int row, int column, const std::string& text) {
    run.con.move_cursor(row, column);
    run.con.write_text(text);
    if (!PageBuffer::has_row(row)) return;
    std::string line = run.page.row(row);
    const std::size_t at = static_cast<std::size_t>(column - 1);
    if (line.size() < at) line.resize(at, ' ');
    line.replace(at, std::min(text.size(), line.size() - at), text);
    run.page.set_row(row, line);
}

// The reader types the blocks' letters in their order: each right letter is
// written in green, any other key but Escape is ignored, and Escape stops.
// Returns the letters typed (all of them when the order was found).
std::string type_letters_in_order(con::Console& c, std::string_view order) {
    std::string typed;
    for (char expected : order) {
        c.set_colours(colour::LightGreen);
        con::Key key;
        for (;;) {
            key = c.wait_key();
            if (key == con::Key::Escape || key.is_char(expected)) break;
        }
        if (key == con::Key::Escape) break;
        c.write_text(key.text());
        typed += key.text();
    }
    return typed;
}

void run_document_block_order(Run& run) {
    static const std::string kTitle = con::cp437(" Blocs de lignes dans le désordre.");
    con::Console& c = run.con;
    if (run.display.colour_display) c.set_width(80);
    c.clear_screen();
    run.page.clear();
    use_page_settings(run, PageSettings().printing().excerpt(kTitle));
    run.page.graphics_footer = false;

    c.seed_random(c.seconds_since_midnight());
    const Puzzle p = make_puzzle(run);
    std::string order(p.blocks.size(), ' ');
    for (std::size_t i = 0; i < p.shown.size(); ++i) {
        const char letter = static_cast<char>('A' + i);
        order[static_cast<std::size_t>(p.shown[i])] = letter;
        c.set_colours(kLetterColours[i]);
        put_text(run, p.places[i].letter_row, p.places[i].column, std::string(1, letter));
        int row = p.places[i].letter_row + 2;
        for (const std::string& line : p.blocks[static_cast<std::size_t>(p.shown[i])].rows)
            put_text(run, row++, p.places[i].column, line);
    }

    c.set_colours(colour::Yellow);
    put_text(run, 24, 1, kPrompt);
    std::string typed = kPrompt;
    const std::string letters = type_letters_in_order(c, order);
    typed += letters;
    if (letters.size() == order.size()) {
        c.set_colours(colour::LightCyan);
        c.write_text(kExact);
        typed += kExact;
    }
    run.page.set_row(24, typed);
    // The page footer: the puzzle (with its answer once found) may be printed
    // or added to an excerpt file before going back to the menu.
    run.page.page_row = 24;
    run.cursor.end_of_document = true;
    page_footer(run);
}

}  // namespace

// Every visit goes to its end (the reader's letters, right or not); the menu
// does not count it as a visit of its item, whose own activity is the shuffled
// words.
ActivityEnd run_block_order(Run& run) {
    if (!run.doc.built_in) {
        run_document_block_order(run);
        return ActivityEnd::done;
    }
    static const std::string kClosing =
        con::cp437("Dans le programme complet, désordre variable et accès à ");
    static const std::string kKeys = con::cp437(" I  F");
    con::Console& c = run.con;
    const auto& lines = run.doc.doc_lines;

    if (run.display.colour_display) c.set_width(80);
    c.clear_screen();

    c.move_cursor(1, 1);
    for (const Block& b : kLeftBlocks) {
        c.set_colours(b.colour);
        c.write_text(std::string(1, b.letter));
        c.end_line();
        c.end_line();
        for (int n = b.first_line; n <= b.last_line; ++n) {
            c.write_text(lines[static_cast<std::size_t>(n)]);
            c.end_line();
        }
        c.end_line();
    }

    for (const PlacedBlock& p : kRightBlocks) {
        c.set_colours(p.block.colour);
        c.move_cursor(p.letter_row, kRightColumn);
        c.write_text(std::string(1, p.block.letter));
        c.end_line();
        c.end_line();
        int row = p.letter_row + 2;
        for (int n = p.block.first_line; n <= p.block.last_line; ++n, ++row) {
            c.move_cursor(row, kRightColumn);
            c.write_text(lines[static_cast<std::size_t>(n)]);
        }
    }

    c.move_cursor(24, 1);
    c.set_colours(colour::Yellow);
    c.write_text(kPrompt);
    if (type_letters_in_order(c, kRightOrder).size() == kRightOrder.size()) {
        c.set_colours(colour::LightCyan);
        c.write_text(kExact);
    }

    c.set_colours(colour::LightCyan);
    c.move_cursor(25, 1);
    c.write_text(kClosing);
    c.set_colours(colour::White);
    c.write_text(kKeys);
    c.move_cursor(1, 1);
    c.wait_key();
    return ActivityEnd::done;
}

}  // namespace lisorama
