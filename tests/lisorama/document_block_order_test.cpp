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

using lisorama_test::LisoramaSessionTest;

class DocumentPuzzle : public LisoramaSessionTest {
  protected:
    void open_example() {
        const lisorama::DocumentLoad load = lisorama::load_document_file(
            std::string(TEST_SOURCE_DIR) + "/../examples/le-marche.txt", "");
        ASSERT_TRUE(load.document) << load.message;
        lisorama::open_document(run, *load.document);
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
        for (int n = 1; n < run.doc.line_count; ++n)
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

TEST_F(DocumentPuzzle, ShuffledWordsAtRandomKeepEachLinesWords) {
    open_example();
    run.shape.random_disorder = true;
    platform.enter().enter();  // the width notice; the title, validated directly
    platform.set_idle_hook([&](con::HeadlessPlatform&) { return false; });
    play(lisorama::run_shuffled_words);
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
