// Loading a document: every line kept, the figures measured, the tables
// sized from the capacity, nothing left over from the document before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lisorama/frame/document.h"
#include "lisorama/frame/frame.h"

namespace {

std::vector<std::string> numbered_lines(int count) {
    std::vector<std::string> lines;
    for (int n = 1; n <= count; ++n) lines.push_back("ligne " + std::to_string(n));
    return lines;
}

TEST(LoadDocument, TheBuiltInFableKeepsTheDemonstrationFigures) {
    lisorama::DocumentModel doc;
    const std::vector<std::string> fable = lisorama::built_in_text_group(1);
    ASSERT_EQ(fable.size(), 24u);
    lisorama::load_document(doc, fable);
    EXPECT_EQ(doc.last_line, 25);
    EXPECT_EQ(doc.max_lines, 30);
    EXPECT_EQ(doc.longest_line, 39);
    EXPECT_EQ(doc.doc_lines.size(), 31u);
    EXPECT_EQ(doc.word_list.size(), 211u);
    EXPECT_EQ(doc.word_counts.size(), 211u);
    EXPECT_EQ(doc.seen_words.size(), 211u);
    EXPECT_EQ(doc.doc_lines[1], fable[0]);
    EXPECT_EQ(doc.doc_lines[24], fable[23]);
    EXPECT_EQ(doc.doc_lines[25], "");  // the final empty line
}

// A document longer than the demonstration's capacity keeps its every line:
// the capacity grows to the lines plus one and the tables with it.
TEST(LoadDocument, ALongDocumentIsNotCut) {
    lisorama::DocumentModel doc;
    std::vector<std::string> lines = numbered_lines(40);
    lines[31] = std::string(57, 'x');
    lisorama::load_document(doc, lines);
    EXPECT_EQ(doc.last_line, 41);
    EXPECT_EQ(doc.max_lines, 41);
    EXPECT_EQ(doc.longest_line, 57);
    ASSERT_EQ(doc.doc_lines.size(), 42u);
    EXPECT_EQ(doc.doc_lines[40], "ligne 40");
    EXPECT_EQ(doc.doc_lines[41], "");
    EXPECT_EQ(doc.word_list.size(), 7u * 41 + 1);
    EXPECT_EQ(doc.seen_words.size(), 7u * 41 + 1);
}

// Loading again replaces the lines and empties the word tables.
TEST(LoadDocument, AReloadLeavesNothingOfTheDocumentBefore) {
    lisorama::DocumentModel doc;
    lisorama::load_document(doc, numbered_lines(40));
    doc.word_list[1] = "ligne";
    doc.word_counts[1] = 40;
    doc.seen_words[1] = "ligne";
    lisorama::load_document(doc, {"un", "deux"});
    EXPECT_EQ(doc.last_line, 3);
    EXPECT_EQ(doc.max_lines, 30);
    EXPECT_EQ(doc.longest_line, 4);
    ASSERT_EQ(doc.doc_lines.size(), 31u);
    EXPECT_EQ(doc.doc_lines[3], "");
    EXPECT_EQ(doc.doc_lines[30], "");
    EXPECT_EQ(doc.word_list[1], "");
    EXPECT_EQ(doc.word_counts[1], 0);
    EXPECT_EQ(doc.seen_words[1], "");

    lisorama::load_document(doc, {});
    EXPECT_EQ(doc.last_line, 1);
    EXPECT_EQ(doc.longest_line, 0);
}

// A group read whole is the group's items without its end marker.
TEST(BuiltInTextGroup, EachGroupEndsBeforeItsMarker) {
    const std::vector<std::string> words = lisorama::built_in_text_group(2);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.front(), "Le");
    EXPECT_EQ(words.back(), "beaucoup");
    const std::vector<std::string> third = lisorama::built_in_text_group(6);
    EXPECT_EQ(third.front(), "Il");
    EXPECT_EQ(third.back(), "on");
    for (int group = 1; group <= 6; ++group)
        for (const std::string& item : lisorama::built_in_text_group(group)) EXPECT_NE(item, "*");
}

}  // namespace
