// Reading a person's text file: encodings, the folds to code page 437, line
// ends, wrapping, the failures and their messages, folder listings, and the
// list picker screen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "console/list_picker.h"
#include "console/text_file.h"
#include "tests/support/test_files.h"

namespace {

using con::TextFailure;

// Results hold code page 437 bytes, so expected lines written here in UTF-8 go through con::cp437
// before they can be compared.
std::vector<std::string> cp437_lines(std::initializer_list<const char*> utf8) {
    std::vector<std::string> out;
    for (const char* s : utf8) out.push_back(con::cp437(s));
    return out;
}

// --- Folds ------------------------------------------------------------------

struct FoldCase {
    const char* utf8;
    const char* expected;  // UTF-8 of the code page 437 result
    int unfolded;
};

class Fold : public ::testing::TestWithParam<FoldCase> {};

// Each sign goes through the whole reader, not the fold alone, which is why tabs can sit in the
// same table. The expected text passes through con::cp437, so it may hold only characters that
// code page 437 has.
TEST_P(Fold, TypedAsOnAFrenchPc) {
    const FoldCase& c = GetParam();
    const con::TextRead r = con::text_from_bytes(c.utf8, {});
    ASSERT_TRUE(r.ok()) << c.utf8;
    // An assertion that stops the test, because lines[0] is read next and must exist.
    ASSERT_EQ(r.lines.size(), 1u) << c.utf8;
    EXPECT_EQ(r.lines[0], con::cp437(c.expected)) << c.utf8;
    EXPECT_EQ(r.unfolded, c.unfolded) << c.utf8;
}

// Tabs fill with spaces up to the next multiple of eight columns: in "ab\tc\td", six spaces bring
// c to column 8 (from 0) and seven more bring d to 16. The soft hyphen and the zero-width space
// vanish without being counted, while the control byte \x01 becomes "?" and is counted. É stays
// because code page 437 has it; È loses its accent because it does not.
INSTANTIATE_TEST_SUITE_P(
    Signs, Fold,
    ::testing::Values(
        FoldCase{"l’été, l‘hiver", "l'été, l'hiver", 0},
        FoldCase{"“Oui” dit-il", "\"Oui\" dit-il", 0},
        FoldCase{"Le cœur, l’Œuvre", "Le coeur, l'OEuvre", 0},
        FoldCase{"Et puis…", "Et puis...", 0}, FoldCase{"a – b — c", "a - b - c", 0},
        FoldCase{"Quoi\u00a0? Oui\u202f!", "Quoi ? Oui !", 0},
        FoldCase{"À Â È Ê Ë Î Ï Ô Ù Û", "A A E E E I I O U U", 0},
        // What code page 437 has stays as it is.
        FoldCase{"É Ç é è ê ë à â ç î ï ô ù û ü « » °", "É Ç é è ê ë à â ç î ï ô ù û ü « » °", 0},
        FoldCase{"a\tb", "a       b", 0}, FoldCase{"ab\tc\td", "ab      c       d", 0},
        // Accents written as combining marks join their letter.
        FoldCase{"e\u0301te\u0301 E\u0300", "été E", 0}, FoldCase{"co\u00adop\u200bé", "coopé", 0},
        FoldCase{"5 €", "5 EUR", 0}, FoldCase{"日本 ok", "?? ok", 2},
        FoldCase{"une\x01ligne", "une?ligne", 1}, FoldCase{"♥ ok ?", "? ok ?", 1}));

// File names use the fold directly, without the reader around it, and give the count back through
// the second argument.
TEST(Fold, FileNamesFoldTheSameWay) {
    int unfolded = 0;
    EXPECT_EQ(con::fold_utf8_to_cp437("Leçon d’Œdipe – été.txt", unfolded),
              con::cp437("Leçon d'OEdipe - été.txt"));
    EXPECT_EQ(unfolded, 0);
    // \xff can never occur in UTF-8; the one bad byte costs one "?" and the rest of the name is
    // kept.
    EXPECT_EQ(con::fold_utf8_to_cp437("x\xff.txt", unfolded), "x?.txt");
    EXPECT_EQ(unfolded, 1);
}

// --- Encodings -------------------------------------------------------------

struct EncodingCase {
    const char* name;
    // A std::string rather than a C string, because the UTF-16 case contains zero bytes and has to
    // give its length: 8 bytes, two for the mark and two for each of three letters.
    std::string bytes;
    // Passed on as TextOptions::encoding. When a case names one, the reader reports it back with
    // the same spelling, such as "latin1".
    std::string option;
    const char* expected;  // UTF-8 of the single line read
    const char* encoding;  // the encoding reported
    int unfolded;
};

class Encoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Encoding, DecodesToTheSameLetters) {
    const EncodingCase& c = GetParam();
    con::TextOptions options;
    options.encoding = c.option;
    const con::TextRead r = con::text_from_bytes(c.bytes, options);
    ASSERT_TRUE(r.ok()) << c.name;
    ASSERT_EQ(r.lines.size(), 1u) << c.name;
    EXPECT_EQ(r.lines[0], con::cp437(c.expected)) << c.name;
    EXPECT_EQ(r.encoding, c.encoding) << c.name;
    EXPECT_EQ(r.unfolded, c.unfolded) << c.name;
}

// Where no encoding is named, the bytes decide. A byte-order mark settles it and is not part of
// the text; otherwise \xe9 followed by "t" cannot be UTF-8, so the whole text is read as
// Windows-1252. There \x92, \x9c and \x85 are ’, œ and …, which then fold to ', oe and three dots.
// The Latin-1 literal is split before its "a" because \xe7a would be read as a single hexadecimal
// escape.
INSTANTIATE_TEST_SUITE_P(
    Files, Encoding,
    ::testing::Values(
        EncodingCase{"UTF-8", "L'\xc3\xa9t\xc3\xa9 \xe2\x80\x99", "", "L'été '", "UTF-8", 0},
        EncodingCase{"UTF-8 with a byte-order mark", "\xef\xbb\xbf\xc3\xa0 toi", "", "à toi",
                     "UTF-8", 0},
        EncodingCase{"not UTF-8: Windows-1252", "L'\xe9t\xe9 \x92 \x9c\x85", "", "L'été ' oe...",
                     "WINDOWS-1252", 0},
        EncodingCase{"Windows-1252 byte without a character", "a\x81z \xe9", "", "a?z é",
                     "WINDOWS-1252", 1},
        EncodingCase{"UTF-16 with a byte-order mark",
                     std::string("\xff\xfe\xe9\x00t\x00\xe9\x00", 8), "", "été", "UTF-16", 0},
        EncodingCase{"code page 437 named", "\x82t\x82 \xae\x88\xaf", "cp437", "été «ê»", "cp437",
                     0},
        EncodingCase{"Latin-1 named",
                     "\xe0 \xe7"
                     "a",
                     "latin1", "à ça", "latin1", 0},
        EncodingCase{"UTF-8 named, with a bad byte", "\xc3\xa9 \xff", "UTF-8", "é ?", "UTF-8", 1}));

// A wrong name must come back as a failure value even though the bytes "abc" would read well in
// nearly any encoding.
TEST(Encoding, AnEncodingIconvDoesNotKnowIsAFailure) {
    con::TextOptions options;
    options.encoding = "klingon-42";
    const con::TextRead r = con::text_from_bytes("abc", options);
    EXPECT_EQ(r.failure, TextFailure::unknown_encoding);
    // The second argument is the name the message quotes: here the encoding, in the file tests the
    // file or folder.
    EXPECT_EQ(con::failure_message(r, "klingon-42"),
              "codage inconnu : « klingon-42 » (la commande iconv -l donne la liste).");
}

// --- Line ends and wrapping ------------------------------------------------

struct LinesCase {
    const char* name;
    std::string bytes;
    // The cases with 0 expect lines of their own length, without wrapping.
    int wrap_width;
    // Compared as they are, without con::cp437, since every expected line is plain ASCII.
    std::vector<std::string> expected;
};

class Lines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(Lines, SplitTrimmedAndWrapped) {
    const LinesCase& c = GetParam();
    con::TextOptions options;
    options.wrap_width = c.wrap_width;
    const con::TextRead r = con::text_from_bytes(c.bytes, options);
    ASSERT_TRUE(r.ok()) << c.name;
    EXPECT_EQ(r.lines, c.expected) << c.name;
}

// In the mixed case CR LF is one line end, so the lone CR after it closes an empty line. Wrapping
// at 10, "le petit" takes 8 columns and " chat" would make 13, so chat starts the next line. A
// word too long for the width starts on a fresh line and is then cut: at 8, "ab" stays alone and
// the sixteen letters give two full pieces. Spaces at a cut belong to neither piece.
INSTANTIATE_TEST_SUITE_P(
    Files, Lines,
    ::testing::Values(
        LinesCase{"LF", "un\ndeux\n", 0, {"un", "deux"}},
        LinesCase{"CR LF", "un\r\ndeux\r\n", 0, {"un", "deux"}},
        LinesCase{"CR", "un\rdeux\r", 0, {"un", "deux"}},
        LinesCase{"mixed, last line without an end",
                  "un\r\n\rdeux\ntrois",
                  0,
                  {"un", "", "deux", "trois"}},
        LinesCase{"empty lines stay, blank ones at the end go",
                  "un\n\n\ndeux\n\n  \n",
                  0,
                  {"un", "", "", "deux"}},
        LinesCase{"leading empty line and indentation stay", "\n  un  \t\n", 0, {"", "  un"}},
        LinesCase{"trailing spaces and no-break spaces removed",
                  "un \xc2\xa0 \ndeux\t\n",
                  0,
                  {"un", "deux"}},
        LinesCase{"DOS end-of-file mark", "un\r\ndeux\r\n\x1a", 0, {"un", "deux"}},
        LinesCase{
            "wrapped at spaces", "le petit chat est mort", 10, {"le petit", "chat est", "mort"}},
        LinesCase{"a space just after the width", "abcdefghij klm", 10, {"abcdefghij", "klm"}},
        LinesCase{"a word longer than the width is cut",
                  "ab abcdefghijklmnop q",
                  8,
                  {"ab", "abcdefgh", "ijklmnop", "q"}},
        LinesCase{"several spaces at a cut", "abcd    efgh", 6, {"abcd", "efgh"}},
        LinesCase{"a line of exactly the width stays whole", "abcdefgh", 8, {"abcdefgh"}}));

// Checks rules that hold for any width instead of exact pieces, so it stays valid if the choice of
// cuts changes.
TEST(Wrap, EveryPieceFitsAndNoLetterIsLost) {
    std::string line;
    // Sixty words of 1 to 13 letters, each word made of one letter that changes from word to word,
    // so a lost or misplaced piece shows in the comparison.
    for (int i = 0; i < 60; ++i)
        line += std::string(static_cast<std::size_t>(i % 13 + 1), 'a' + static_cast<char>(i % 26)) +
                " ";
    // Widths 1 and 5 force words to be cut; 39 and 78 are wider than the longest word, so cuts can
    // fall at spaces.
    for (int width : {1, 5, 39, 78}) {
        std::string letters;
        for (const std::string& piece : con::wrap_line(line, width)) {
            EXPECT_LE(static_cast<int>(piece.size()), width);
            // The line ends with a space, which must not produce a last, empty piece.
            EXPECT_FALSE(piece.empty());
            // Spaces are left out on both sides, since wrapping drops those at the cuts.
            for (char c : piece)
                if (c != ' ') letters += c;
        }
        std::string expected;
        for (char c : line)
            if (c != ' ') expected += c;
        EXPECT_EQ(letters, expected) << width;
    }
}

// --- Files and failures ----------------------------------------------------

struct TempFolder {
    // Declared before path, which is initialised from it: members are built in the order of their
    // declaration.
    testsupport::TempDir temp{"text_file_test"};
    const std::string path = temp.path().string();
    // Binary mode keeps CR LF and the other bytes exactly as given. The stream is a temporary,
    // closed at the end of its statement, so the file is complete when the path is returned. An
    // existing file is replaced.
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string p = path + "/" + name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
};

// One file needs the byte-order mark, CR LF, the curly apostrophe and trailing spaces handled
// together; the empty line in the middle must survive.
TEST(TextFile, ReadsAFileWithEveryStep) {
    TempFolder dir;
    const std::string p =
        dir.write("fable.txt", "\xef\xbb\xbfLa cigale\r\n\r\nL\xe2\x80\x99\xc3\xa9t\xc3\xa9  \r\n");
    con::TextOptions options;
    options.max_lines = 10;
    const con::TextRead r = con::read_text_file(p, options);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.lines, cp437_lines({"La cigale", "", "L'été"}));
}

// The cases share one set of limits, three lines of 20 columns, so each text must break only the
// rule it is there for.
TEST(TextFile, EachFailureHasItsValueAndMessage) {
    TempFolder dir;
    const std::string doc = dir.path + "/doc.txt";
    con::TextOptions options;
    options.max_lines = 3;
    options.wrap_width = 20;
    struct Case {
        const char* name;
        std::string bytes;  // written to doc.txt; "-" for no file
        TextFailure failure;
        const char* message;
    };
    // The limit counts lines after wrapping: the last case has no line end, yet at 20 columns it
    // makes four pieces, "un deux trois quatre" (exactly 20), "cinq six sept huit", "neuf dix onze
    // douze" and "treize". The blank case counts as empty because blank lines at the end are
    // dropped and nothing else is left. The NUL case gives its length, or the string would stop at
    // "ab".
    const std::vector<Case> cases = {
        {"missing", "-", TextFailure::missing, "« doc.txt » : fichier introuvable."},
        {"empty", "", TextFailure::empty, "« doc.txt » : le fichier est vide."},
        {"blank lines only", " \r\n\t\r\n\xc2\xa0\n", TextFailure::empty,
         "« doc.txt » : le fichier est vide."},
        {"NUL bytes", std::string("ab\0cd", 5), TextFailure::not_text,
         "« doc.txt » : ce n'est pas un fichier de texte."},
        {"mostly control characters", "\x01\x02\x03\x04z\x05\x06", TextFailure::not_text,
         "« doc.txt » : ce n'est pas un fichier de texte."},
        {"too many lines", "a\nb\nc\nd\n", TextFailure::too_long,
         "« doc.txt » : texte trop long (3 lignes au plus)."},
        {"too many lines once wrapped",
         "un deux trois quatre cinq six sept huit neuf dix onze douze treize",
         TextFailure::too_long, "« doc.txt » : texte trop long (3 lignes au plus)."},
    };
    // The file is removed before each case, so none reads what an earlier one wrote.
    for (const Case& c : cases) {
        ::unlink(doc.c_str());
        if (std::string(c.bytes) != "-") dir.write("doc.txt", c.bytes);
        const con::TextRead r = con::read_text_file(doc, options);
        EXPECT_EQ(r.failure, c.failure) << c.name;
        EXPECT_EQ(con::failure_message(r, "doc.txt"), c.message) << c.name;
        EXPECT_TRUE(r.lines.empty()) << c.name;
    }
    // Exactly at the limit is fine.
    dir.write("doc.txt", "a\nb\nc\n");
    // The last line end does not open a fourth line.
    EXPECT_TRUE(con::read_text_file(doc, options).ok());

    const con::TextRead folder = con::read_text_file(dir.path, options);
    EXPECT_EQ(folder.failure, TextFailure::folder);
    EXPECT_EQ(con::failure_message(folder, "dossier"),
              "« dossier » est un dossier, pas un fichier de texte.");

    // Opening a pipe that has no writer normally waits for one, so a reader that did not refuse it
    // would hang here instead of failing.
    const std::string fifo = dir.path + "/tube.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const con::TextRead pipe = con::read_text_file(fifo, options);
    EXPECT_EQ(pipe.failure, TextFailure::unreadable);
    EXPECT_EQ(con::failure_message(pipe, "tube.txt"),
              "« tube.txt » : lecture impossible (ce n'est pas un fichier ordinaire).");

    // Six bytes on a single short line: only the byte limit can refuse this, and it shares its
    // failure value with the line limit.
    options.max_bytes = 4;
    dir.write("doc.txt", "abcdef");
    EXPECT_EQ(con::read_text_file(doc, options).failure, TextFailure::too_long);
}

TEST(TextFile, AFileNobodyMayReadIsRefused) {
    // Permission bits do not stop the superuser, so the read would succeed and the test would fail
    // for no good reason.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
    TempFolder dir;
    const std::string p = dir.write("secret.txt", "texte\n");
    ASSERT_EQ(::chmod(p.c_str(), 0), 0);
    const con::TextRead r = con::read_text_file(p, {});
    // The same value as for the pipe above but another message: the text depends on more than the
    // failure value.
    EXPECT_EQ(r.failure, TextFailure::unreadable);
    EXPECT_EQ(con::failure_message(r, "secret.txt"),
              "« secret.txt » : lecture refusée (droits d'accès).");
}

// Letter case is ignored both in the ending and in the order, with a.txt before A.TXT when only
// case differs. Hidden files, other endings and the bare name "txt" are left out. The two names
// need a file system that tells case apart.
TEST(Folder, ListsTextFilesSortedAsAPersonReads) {
    TempFolder dir;
    for (const char* name : {"b.txt", "A.TXT", "c.txt", "a.txt", ".cache.txt", "notes.md", "txt"})
        dir.write(name, "x\n");
    // A folder whose name has the right ending must not be listed as a text.
    ASSERT_EQ(::mkdir((dir.path + "/dossier.txt").c_str(), 0700), 0);
    const con::FolderListing listing = con::list_folder_files(dir.path, ".txt");
    ASSERT_TRUE(listing.ok());
    EXPECT_EQ(listing.names, (std::vector<std::string>{"a.txt", "A.TXT", "b.txt", "c.txt"}));
    EXPECT_EQ(con::path_kind(dir.path), con::PathKind::folder);
    EXPECT_EQ(con::path_kind(dir.path + "/b.txt"), con::PathKind::file);
    EXPECT_EQ(con::path_kind(dir.path + "/none"), con::PathKind::missing);
}

TEST(Folder, FailuresOfAListing) {
    TempFolder dir;
    dir.write("notes.md", "x\n");
    const con::FolderListing none = con::list_folder_files(dir.path, ".txt");
    EXPECT_EQ(none.failure, TextFailure::no_text_files);
    // failure_message takes a TextRead, so the listing's failure is carried over in one to get its
    // text.
    con::TextRead r;
    r.failure = none.failure;
    EXPECT_EQ(con::failure_message(r, "classe"),
              "le dossier « classe » ne contient aucun fichier de texte (.txt).");
    EXPECT_EQ(con::list_folder_files(dir.path + "/absent", ".txt").failure, TextFailure::missing);
}

TEST(Folder, BaseName) {
    EXPECT_EQ(con::base_name("/home/prof/classe/fable.txt"), "fable.txt");
    EXPECT_EQ(con::base_name("fable.txt"), "fable.txt");
    // A slash at the end is ignored, so a folder typed that way still has a name to show in
    // messages.
    EXPECT_EQ(con::base_name("classe/"), "classe");
}

// --- The list picker -------------------------------------------------------

struct PickerFixture : ::testing::Test {
    // Declared before the console, which is built on it and so must also be destroyed first.
    con::HeadlessPlatform platform;
    con::Console console{platform};
    con::ListPickerStyle style;
    std::vector<std::string> names;

    PickerFixture() {
        style.first_row = 5;
        style.last_row = 7;  // three rows: a list of five scrolls
        // Columns count from 1: the names fill columns 10 to 21, and the scroll mark stands just
        // after them, in column 22.
        style.column = 10;
        style.width = 12;
        style.name_fg = con::colour::Yellow;
        style.name_bg = con::colour::Blue;
        style.chosen_fg = con::colour::Blue;
        style.chosen_bg = con::colour::LightGrey;
        style.draw_screen = [](con::Console& c) {
            c.set_colours(con::colour::White, con::colour::Blue);
            c.clear_screen();
            c.move_cursor(2, 10);
            c.write_text("Choisir un texte");
        };
        // The last name is longer than the 12 columns, to show the cut.
        names = {"alpha.txt", "beta.txt", "gamma.txt", "delta.txt", "un nom bien trop long.txt"};
    }
    // Gives 13 characters for a row. Column 10 is offset 9 in the row's text; the mark is read
    // from its cell as a code page 437 byte and converted, so expected strings with \x18 or \x19
    // need the same conversion.
    std::string cells(int row) const {
        return platform.shown().text(row).substr(9, 12) +
               con::utf8_from_cp437(std::string(
                   1, static_cast<char>(
                          platform.shown().at(row, 22).ch)));  // the names and the scroll mark
    }
};

TEST_F(PickerFixture, ArrowsMoveEnterPicksAndTheListScrolls) {
    // Typed before the picker starts. Three steps down from alpha.txt reach delta.txt, the fourth
    // name, so the three rows must scroll by one: beta, gamma, delta, with a name hidden on either
    // side and hence both marks.
    platform.down().down().down();
    std::optional<std::size_t> picked;
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        // Before Enter: the screen as the reader sees it.
        EXPECT_EQ(p.shown().text(2).substr(9, 16), "Choisir un texte");
        EXPECT_EQ(cells(5), con::utf8_from_cp437("beta.txt    \x18"));
        EXPECT_EQ(cells(6), "gamma.txt    ");
        EXPECT_EQ(cells(7), con::utf8_from_cp437("delta.txt   \x19"));
        // Blue on light grey marks the chosen row; the others are yellow (14) on blue.
        EXPECT_EQ(p.shown().at(7, 10).fg, 1);
        EXPECT_EQ(p.shown().at(7, 10).bg, 7);
        EXPECT_EQ(p.shown().at(6, 10).fg, 14);
        // Column 21 lies past the end of "gamma.txt": the colours cover the full width, not just
        // the letters.
        EXPECT_EQ(p.shown().at(6, 21).bg, 1);
        p.enter();
        return true;
    });
    picked = con::pick_from_list(console, names, style);
    // The result is an index into names counted from 0, not a row of the screen.
    EXPECT_EQ(picked, std::optional<std::size_t>(3));
}

TEST_F(PickerFixture, EndLettersAndEscape) {
    platform.end_key();
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        // The last name is on the bottom row with nothing below it, so the mark's cell is a blank:
        // the 13th character here.
        EXPECT_EQ(cells(7), "un nom bien  ");  // cut to the width
        // A letter moves the choice to the name starting with it, here gamma.txt at index 2, and
        // Enter is still needed to pick it.
        p.type("g").enter();
        // Removed from inside the hook, so that its checks and keys do not come back during the
        // second pick below.
        p.set_idle_hook(nullptr);
        return true;
    });
    EXPECT_EQ(con::pick_from_list(console, names, style), std::optional<std::size_t>(2));

    // Escape gives no choice at all, whichever name the arrows had reached.
    platform.down().up().up().escape();
    EXPECT_EQ(con::pick_from_list(console, names, style), std::nullopt);
}

}  // namespace
