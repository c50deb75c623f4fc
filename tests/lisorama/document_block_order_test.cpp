// The block-order puzzle and the shuffled words at random, made from a
// document of the reader's: the blocks are whole lines of the text, fit the
// two columns, come in another order than the text's, and the puzzle is
// solved by typing their letters in the text's order as read off the screen.
#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "lisorama/activities.h"
#include "lisorama/frame/document_file.h"
#include "tests/lisorama/lisorama_test_support.h"

namespace {

using lisorama_test::Ended;
using lisorama_test::LisoramaSessionTest;

class DocumentPuzzle : public LisoramaSessionTest {
  protected:
    void open_example() {
        const con::Outcome<lisorama::OpenedDocument> load = lisorama::load_document_file(
            std::string(TEST_SOURCE_DIR) + "/../examples/le-marche.txt", "");
        ASSERT_TRUE(load) << load.message();
        lisorama::open_document(run, *load);
    }
};

TEST_F(DocumentPuzzle, BlocksOfWholeLinesSolvedFromTheirShownLetters) {
    open_example();
    std::vector<std::string> first_screen;
    std::string final_row24;
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        if (!first_screen.empty()) {
            final_row24 = p.shown().text(24);
            return false;
        }
        for (int r = 1; r <= 25; ++r) first_screen.push_back(p.shown().text(r));
        // Each letter and the text of the row below its empty row, in both
        // columns; the letters' order is that of their text in the document.
        std::vector<std::pair<std::size_t, char>> found;
        std::string document;
        for (int n = 1; n < run.doc.last_line; ++n)
            document += con::utf8_from_cp437(run.doc.doc_lines[static_cast<std::size_t>(n)]) + " ";
        for (int column : {1, 40}) {
            for (int r = 1; r <= 21; ++r) {
                const std::string letter = lisorama_test::cells(first_screen[r - 1], column, 1);
                if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'H') continue;
                if (lisorama_test::cells(first_screen[r - 1], column + 1, 1) != " ") continue;
                std::string text = lisorama_test::cells(first_screen[r + 1], column, 38);
                while (!text.empty() && text.back() == ' ') text.pop_back();
                const std::size_t at = document.find(text);
                EXPECT_NE(at, std::string::npos) << text;
                found.emplace_back(at, letter[0]);
            }
        }
        std::sort(found.begin(), found.end());
        std::string answer;
        for (const auto& f : found) answer += f.second;
        EXPECT_GE(answer.size(), 4u);
        EXPECT_LE(answer.size(), 8u);
        EXPECT_NE(answer, std::string("ABCDEFGH").substr(0, answer.size()));
        p.type("a");  // a lower-case letter is never taken
        p.type(answer);
        return true;
    });
    play(lisorama::run_block_order);
    ASSERT_FALSE(first_screen.empty());
    EXPECT_NE(final_row24.find("EXACT !"), std::string::npos) << final_row24;
    // Nothing reaches the last column; the title opens the text.
    for (const std::string& row : first_screen) EXPECT_EQ(lisorama_test::cells(row, 80, 1), " ");
    EXPECT_EQ(first_screen[23].rfind("TAPER les lettres dans l'ordre : ", 0), 0u);
}

// The closing footer prints the puzzle as shown, its answer row included, and
// adds the same page to an excerpt file.
TEST_F(DocumentPuzzle, ThePuzzleAndItsAnswerArePrintedAndSaved) {
    open_example();
    lisorama_test::TempDir dir;
    const std::string excerpt = dir.file("extrait.txt");
    std::vector<std::string> rows;  // the screen's rows 1 to 24 once solved, trimmed
    std::string footer;
    int waits = 0;
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        ++waits;
        if (waits == 1) {
            // The order of the text, from the run's page of the shown blocks.
            std::vector<std::pair<std::size_t, char>> found;
            std::string document;
            for (int n = 1; n < run.doc.last_line; ++n)
                document +=
                    con::utf8_from_cp437(run.doc.doc_lines[static_cast<std::size_t>(n)]) + " ";
            for (int column : {1, 40})
                for (int r = 1; r <= 21; ++r) {
                    const std::string letter = lisorama_test::cells(p.shown().text(r), column, 1);
                    if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'H') continue;
                    if (lisorama_test::cells(p.shown().text(r), column + 1, 1) != " ") continue;
                    std::string text = lisorama_test::cells(p.shown().text(r + 2), column, 38);
                    while (!text.empty() && text.back() == ' ') text.pop_back();
                    found.emplace_back(document.find(text), letter[0]);
                }
            std::sort(found.begin(), found.end());
            std::string answer;
            for (const auto& f : found) answer += f.second;
            p.type(answer);
            return true;
        }
        if (waits == 2) {
            for (int r = 1; r <= 24; ++r) {
                std::string text = p.shown().text(r);
                while (!text.empty() && text.back() == ' ') text.pop_back();
                rows.push_back(text);
            }
            footer = p.shown().text(25);
            p.type("I").type("F").type(excerpt).enter().escape();
            return true;
        }
        return false;
    });
    EXPECT_EQ(play(lisorama::run_block_order), Ended::Returned);
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_NE(rows[23].find("EXACT !"), std::string::npos) << rows[23];
    EXPECT_NE(footer.find("FIN du FICHIER   I  F  ESC = MENU"), std::string::npos) << footer;
    EXPECT_TRUE(run.page.back_to_menu);

    std::string printed_rows, saved_rows;
    for (const std::string& r : rows) {
        printed_rows += con::cp437(r) + "\r\n";
        saved_rows += r + "\n";
    }
    const std::string printed = platform.printed();
    EXPECT_NE(printed.find(con::cp437("Fichier  le-marche.txt  Blocs de lignes dans le désordre.")),
              std::string::npos)
        << printed;
    ASSERT_GE(printed.size(), printed_rows.size() + 2);
    EXPECT_EQ(printed.substr(printed.size() - printed_rows.size() - 2), printed_rows + "\r\n");
    const std::string saved = lisorama_test::read_bytes(excerpt);
    EXPECT_NE(saved.find("Fichier  le-marche.txt Blocs de lignes dans le désordre.\n\n"),
              std::string::npos)
        << saved;
    ASSERT_GE(saved.size(), saved_rows.size());
    EXPECT_EQ(saved.substr(saved.size() - saved_rows.size()), saved_rows);
}

TEST_F(DocumentPuzzle, ShuffledWordsAtRandomKeepEachLinesWords) {
    open_example();
    platform.enter().enter();  // the width notice; the title, validated directly
    platform.set_idle_hook([&](con::HeadlessPlatform&) { return false; });
    play(lisorama::run_shuffled_words_at_random);
    // The first line after the title: its words, in another order.
    const std::string shown = con::utf8_from_cp437(run.page.page_buffer[3]);
    const std::string line = con::utf8_from_cp437(run.doc.doc_lines[3]);
    EXPECT_NE(shown.rfind(line, 0), 0u);
    auto words = [](const std::string& s) {
        std::map<std::string, int> m;
        std::string w;
        for (char c : s + " ") {
            if (c == ' ' || c == ',' || c == '.' || c == '\'' || c == '-') {
                if (!w.empty()) ++m[w];
                w.clear();
                if (c != ' ') ++m[std::string(1, c)];
            } else {
                w += c;
            }
        }
        return m;
    };
    EXPECT_EQ(words(shown), words(line));
}

}  // namespace
