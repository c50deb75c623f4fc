// The fable read from a file of the reader's gives the built-in fable's
// screens: the same keys through each activity show the same rows and
// colours (the block-order puzzle, made from a reader's document, is
// another; the description's heading gives the file's own count of lines).
// And the same document model.
#include <fstream>
#include <string>
#include <vector>

#include "lisorama/activities.h"
#include "lisorama/frame/document_file.h"
#include "tests/lisorama/lisorama_test_support.h"

namespace {

using lisorama_test::TempDir;

// The file is named as the demonstration names its document, six plots, so
// that every row can be compared as it is.
const char* const kFileName = "■■■■■■";

struct Session {
    con::HeadlessPlatform platform;
    con::Console console{platform};
    lisorama::Run run{console};
    std::vector<std::string> screens;  // every screen the program waited on

    void play(lisorama::ActivityEntry activity, const std::vector<std::string>& keys) {
        std::size_t next = 0;
        platform.set_idle_hook([&](con::HeadlessPlatform& p) {
            std::string screen;
            for (int r = 1; r <= 25; ++r) screen += p.shown().text(r) + "\n";
            for (int r = 1; r <= 25; ++r) screen += p.shown().fg_codes(r) + "\n";
            screens.push_back(screen);
            if (next >= keys.size()) return false;
            p.bytes(keys[next++]);
            return true;
        });
        try {
            activity(run);
        } catch (const con::ScriptEnded&) {
        }
    }
};

struct ActivityKeys {
    const char* name;
    lisorama::ActivityEntry activity;
    std::vector<std::string> keys;
};

TEST(FableFromFile, SameScreensAndFiguresAsTheBuiltInFable) {
    TempDir dir;
    {
        std::ofstream out(dir.file(kFileName), std::ios::binary);
        const auto& fable = lisorama_test::fable();
        for (std::size_t n = 1; n < fable.size(); ++n) out << fable[n] << "\r\n";
    }
    const con::Outcome<lisorama::OpenedDocument> load =
        lisorama::load_document_file(dir.file(kFileName), "");
    ASSERT_TRUE(load) << load.message();

    const std::vector<ActivityKeys> activities = {
        {"description", lisorama::run_description, {"\r", " "}},
        {"zigzag",
         lisorama::run_zigzag,
         {"\r", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " "}},
        {"skimming", lisorama::run_skimming, {"l", "\r", "\r", " ", "d", " ", "\x1b"}},
        {"lotto", lisorama::run_lotto, {"\r", "\r", "\r", "la\r", "\r", "\r", " ", "\r"}},
        {"cloze", lisorama::run_cloze, {"a", "x", "\r", "\r", "\r", "\r", " "}},
        {"masks", lisorama::run_masks, {"m", "\r", " ", "\x1b", "\x1b"}},
        {"shuffled words", lisorama::run_shuffled_words, {"\r", "\r", "\r", "\r", " "}},
        {"silhouette", lisorama::run_silhouette, {"\r", " ", " ", " "}},
        {"compressions", lisorama::run_compressions, {"p", "\r", " ", "\x1b", "\x1b"}},
        {"colouring", lisorama::run_colouring, {"\r", " ", " ", "\x1b", "\x1b"}},
        {"recitation", lisorama::run_recitation, {"\r", " ", " ", " ", "\x1b"}},
        {"filter", lisorama::run_filter, {"5", "\r", "\r", " ", "\x1b", "\x1b"}},
        {"cursor reading", lisorama::run_cursor_reading, {"\r", " ", " ", "\x1b"}},
        {"prompter", lisorama::run_prompter, {"\r", " ", " ", "\x1b"}},
    };
    for (const ActivityKeys& a : activities) {
        Session built_in, from_file;
        lisorama::start_up(built_in.run);
        lisorama::start_up(from_file.run);
        lisorama::open_document(from_file.run, *load);
        built_in.play(a.activity, a.keys);
        from_file.play(a.activity, a.keys);
        ASSERT_EQ(from_file.screens.size(), built_in.screens.size()) << a.name;
        for (std::size_t i = 0; i < built_in.screens.size(); ++i) {
            // One figure differs: the demonstration's heading counts the
            // fable's final empty line, a reader's file its own 24 lines.
            std::string expected = built_in.screens[i];
            const std::string fable_count = "(de 25 lignes)";
            if (const std::size_t at = expected.find(fable_count); at != std::string::npos)
                expected.replace(at, fable_count.size(), "(de 24 lignes)");
            EXPECT_EQ(from_file.screens[i], expected) << a.name << ", screen " << i;
        }
    }
}

TEST(FableFromFile, TheDocumentModelIsTheBuiltInOne) {
    TempDir dir;
    {
        std::ofstream out(dir.file("fable.txt"), std::ios::binary);
        const auto& fable = lisorama_test::fable();
        for (std::size_t n = 1; n < fable.size(); ++n) out << fable[n] << "\n";
    }
    const con::Outcome<lisorama::OpenedDocument> load =
        lisorama::load_document_file(dir.file("fable.txt"), "");
    ASSERT_TRUE(load);
    con::HeadlessPlatform platform;
    con::Console console(platform);
    lisorama::Run built_in(console), from_file(console);
    lisorama::start_up(built_in);
    lisorama::start_up(from_file);
    lisorama::open_document(from_file, *load);
    EXPECT_EQ(from_file.doc.last_line, built_in.doc.last_line);
    EXPECT_EQ(from_file.doc.longest_line, built_in.doc.longest_line);
    EXPECT_EQ(from_file.doc.max_lines, built_in.doc.max_lines);
    EXPECT_EQ(from_file.doc.doc_lines, built_in.doc.doc_lines);
    EXPECT_EQ(from_file.display.margin80, built_in.display.margin80);
    EXPECT_EQ(from_file.display.margin40, built_in.display.margin40);
    EXPECT_EQ(from_file.doc.document_name, "fable.txt");
    EXPECT_FALSE(from_file.doc.built_in);
}

}  // namespace
