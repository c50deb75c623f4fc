// Keyboard, clock, melodies, printer lines, the code page and the headless
// script.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "tests/support/test_files.h"

namespace con {
void PrintTo(const Key& key, std::ostream* os) {
    if (key.none()) *os << "no key";
    if (key.is_char()) *os << "character " << static_cast<int>(key.code());
    if (key.is_extended()) *os << "extended " << static_cast<int>(key.code());
}
}  // namespace con

namespace {

con::Key ext(int scan) {
    return con::Key::extended(static_cast<std::uint8_t>(scan));
}

con::Key key(std::string_view character) {
    return con::Key::chr(static_cast<std::uint8_t>(character.at(0)));
}

TEST(Keyboard, KeysArriveAsOneCharacterOrZeroAndScanCode) {
    con::HeadlessPlatform p;
    con::Console c(p);
    p.type("aé").enter().left().right().end_key().escape().function(3);
    EXPECT_EQ(c.wait_key(), key("a"));
    EXPECT_EQ(c.wait_key(), key("\x82"));  // é in code page 437
    EXPECT_EQ(c.wait_key(), key("\r"));
    EXPECT_EQ(c.wait_key(), ext(75));
    EXPECT_EQ(c.read_key_by_next_tick(), ext(77));
    EXPECT_EQ(c.read_key_by_next_tick(), ext(79));
    EXPECT_EQ(c.read_key_by_next_tick(), key("\x1b"));
    EXPECT_EQ(c.read_key_by_next_tick(), ext(61));  // F3 unassigned: its scan code
    EXPECT_EQ(c.read_key_by_next_tick(), con::Key());
    EXPECT_THROW(c.wait_key(), con::ScriptEnded);
}

TEST(Keyboard, AssignedFunctionKeyTypesItsText) {
    con::HeadlessPlatform p;
    con::Console c(p);
    c.assign_function_key(1, con::cp437("é"));
    c.assign_function_key(2, "ab");
    p.function(1).function(2).function(1);
    EXPECT_EQ(c.read_key_by_next_tick(), key("\x82"));
    EXPECT_EQ(c.read_key_by_next_tick(), key("a"));
    EXPECT_EQ(c.wait_key(), key("b"));
    EXPECT_EQ(c.wait_key(), key("\x82"));
}

TEST(Keyboard, KeysCompareAsValuesAndFoldTheirCase) {
    using con::Key;
    EXPECT_TRUE(Key().none());
    EXPECT_FALSE(Key());
    EXPECT_NE(Key(), Key::chr(0));  // no key is not the character 0
    EXPECT_EQ(Key::chr(27), Key::Escape);
    EXPECT_NE(Key::chr(75), ext(75));  // "K" is not the left arrow
    EXPECT_TRUE(ext(75).is_extended(con::scan::kLeft));
    EXPECT_FALSE(Key::chr(75).is_extended(con::scan::kLeft));
    EXPECT_FALSE(ext(75).is_char('K'));
    EXPECT_EQ(Key::chr('7').digit(), 7);
    EXPECT_EQ(Key::chr('a').digit(), -1);
    EXPECT_EQ(ext(0x30 + 7).digit(), -1);
    EXPECT_EQ(ext(75).text(), "");
    EXPECT_EQ(Key::chr(0x82).text(), "\x82");
    // Only a to z fold: the PC's upper-casing leaves accented letters alone.
    struct Fold {
        Key key;
        Key upper;
    };
    const Fold folds[] = {{Key::chr('a'), Key::chr('A')},
                          {Key::chr('z'), Key::chr('Z')},
                          {Key::chr('D'), Key::chr('D')},
                          {Key::chr(0x82), Key::chr(0x82)},
                          {Key::chr('{'), Key::chr('{')},
                          {Key::chr('`'), Key::chr('`')},
                          {ext(30), ext(30)},
                          {Key(), Key()}};
    for (const Fold& f : folds) EXPECT_EQ(f.key.upper(), f.upper) << int(f.key.code());
    EXPECT_TRUE(Key::chr('d').is_letter_ci('D'));
    EXPECT_TRUE(Key::chr('D').is_letter_ci('d'));
    EXPECT_FALSE(Key::chr('e').is_letter_ci('D'));
    EXPECT_FALSE(ext('D').is_letter_ci('D'));  // an extended key with that scan code
}

// A typed letter matches its letter in either case, and nothing else does:
// not the characters one bit away in the code (@ and `, [ and {), not the
// accented capitals, not an extended key.
TEST(Keyboard, ALetterInEitherCaseAndNothingElse) {
    using con::Key;
    struct Match {
        Key key;
        char letter;
        bool same;
    };
    const Match matches[] = {
        {Key::chr('a'), 'A', true},      {Key::chr('A'), 'a', true},  {Key::chr('z'), 'Z', true},
        {Key::chr('Z'), 'z', true},      {Key::chr('m'), 'm', true},  {Key::chr('@'), '`', false},
        {Key::chr('`'), '@', false},     {Key::chr('['), '{', false}, {Key::chr('{'), '[', false},
        {Key::chr(0x82), '\x90', false},  // é and É
        {Key::chr(0x87), '\x80', false},  // ç and Ç
        {Key::chr('b'), 'a', false},     {ext('A'), 'a', false},      {Key(), 'a', false},
    };
    for (const Match& m : matches)
        EXPECT_EQ(m.key.is_letter_ci(m.letter), m.same)
            << int(m.key.code()) << " / " << int(static_cast<unsigned char>(m.letter));
}

TEST(Keyboard, KeysTypedWhileIdlingWaitInTheBufferFifteenAtMost) {
    con::HeadlessPlatform p;
    con::Console c(p);
    c.assign_function_key(2, "xy");
    p.type("abcdefghijklmnopqrst").function(2).type("z");
    // Idling reads the keyboard into the buffer, one key each tick at most.
    for (int i = 0; i < 30; ++i) c.idle_until_next_tick();
    EXPECT_EQ(c.keys_held(), 15u);
    // The oldest gave way: the last fifteen are there, a function key's
    // text in its place.
    std::string read;
    for (con::Key k; (k = c.read_key_without_waiting());) read += k.text();
    EXPECT_EQ(read, "ijklmnopqrstxyz");
    EXPECT_EQ(c.keys_held(), 0u);

    // wait_key and read_line take the buffer first, then the keyboard.
    p.type("1").type("2");
    c.idle_until_next_tick();
    EXPECT_EQ(c.keys_held(), 1u);
    p.type("3").enter();
    EXPECT_EQ(c.read_line(), "123");

    // A cleared buffer gives nothing, and the keyboard comes next.
    p.type("4").type("5");
    c.idle_until_next_tick();
    c.clear_keyboard_buffer();
    EXPECT_EQ(c.wait_key(), key("5"));
}

TEST(Keyboard, ReadLineEchoesErasesAndEnds) {
    con::HeadlessPlatform p;
    con::Console c(p);
    c.move_cursor(3, 10);
    c.set_colours(con::colour::Yellow);
    p.type("abx").backspace().type("c").left().type("d").enter();
    EXPECT_EQ(c.read_line(), "abcd");
    EXPECT_EQ(c.screen().text(3).substr(9, 5), "abcd ");
    EXPECT_EQ(c.screen().fg_codes(3).substr(9, 4), "EEEE");
    EXPECT_EQ(c.cursor_row(), 3);
    EXPECT_EQ(c.cursor_column(), 14);

    p.type("zut").escape().type("ok").enter();  // Escape erases the entry
    c.move_cursor(5, 1);
    EXPECT_EQ(c.read_line(), "ok");
    EXPECT_EQ(c.screen().text(5).substr(0, 4), "ok  ");

    p.backspace().enter();  // Backspace on an empty entry does nothing
    c.move_cursor(6, 5);
    EXPECT_EQ(c.read_line(), "");
    EXPECT_EQ(c.cursor_column(), 5);
}

// An entry that runs over the end of a row goes on at column 1 of the next;
// Backspace takes it back across the row boundary.
TEST(Keyboard, BackspaceErasesBackAcrossARowBoundary) {
    con::HeadlessPlatform p;
    con::Console c(p);
    c.move_cursor(10, 78);
    p.type("abcd").backspace().backspace().type("Z").enter();
    EXPECT_EQ(c.read_line(), "abZ");
    EXPECT_EQ(c.screen().text(10), std::string(77, ' ') + "abZ");
    EXPECT_EQ(c.screen().text(11), std::string(80, ' '));
    EXPECT_EQ(c.cursor_row(), 11);
    EXPECT_EQ(c.cursor_column(), 1);
}

TEST(Keyboard, AnEntryHoldsAtMost255Characters) {
    con::HeadlessPlatform p;
    con::Console c(p);
    p.type(std::string(255, 'a')).type("bcd").enter();
    EXPECT_EQ(c.read_line(), std::string(255, 'a'));
    EXPECT_EQ(c.screen().text(4), std::string(15, 'a') + std::string(65, ' '));
    EXPECT_EQ(c.cursor_row(), 4);
    EXPECT_EQ(c.cursor_column(), 16);
}

TEST(Keyboard, ALongEntryStopsAtTheLastCellInsteadOfScrolling) {
    con::HeadlessPlatform p;
    con::Console c(p);
    c.write_text("top row");
    c.move_cursor(25, 75);
    p.type("abcdefghij").backspace().type("Z").enter();
    EXPECT_EQ(c.read_line(), "abcdeZ");
    EXPECT_EQ(c.screen().text(1).substr(0, 7), "top row");
    EXPECT_EQ(c.screen().text(25).substr(74), "abcdeZ");
}

TEST(Keyboard, TheCursorShowsOnlyWhileALineIsTyped) {
    con::HeadlessPlatform p;
    con::Console c(p);
    bool shown_while_typing = false;
    p.set_idle_hook([&](con::HeadlessPlatform& h) {
        if (shown_while_typing) return false;
        shown_while_typing = h.shown().cursor_visible;
        h.type("ok").enter();
        return true;
    });
    EXPECT_EQ(c.read_line(), "ok");
    EXPECT_TRUE(shown_while_typing);
    EXPECT_THROW(c.wait_key(), con::ScriptEnded);
    EXPECT_FALSE(p.shown().cursor_visible);
}

TEST(Keyboard, ReadNumber) {
    struct Case {
        const char* typed;
        double value;
    } cases[] = {{"12", 12},
                 {" 7", 7},
                 {"-3", -3},
                 {"abc", 0},
                 {"", 0},
                 {"3.5", 3.5},
                 {"5x", 5},
                 // Only decimal numbers: no hexadecimal, no infinity, no "nan".
                 {"0x10", 0},
                 {"inf", 0},
                 {"nan", 0},
                 {"1e400", 0},
                 {".5", 0.5},
                 {"-.", 0},
                 {"2e3", 2000},
                 {"2D2", 200},
                 {"4e", 4},
                 {"1,5", 1}};
    for (const Case& k : cases) {
        con::HeadlessPlatform p;
        con::Console c(p);
        p.type(k.typed).enter();
        EXPECT_DOUBLE_EQ(c.read_number(), k.value) << k.typed;
    }
}

TEST(Clock, TicksOfThePcClockAndIdlePolling) {
    con::HeadlessPlatform p;
    con::Console c(p);
    p.set_time(100.0);
    const double t0 = c.seconds_since_midnight();
    EXPECT_LE(t0, 100.0);
    EXPECT_GT(t0, 100.0 - con::kTickSeconds);
    // Quantised: a multiple of the tick.
    EXPECT_NEAR(std::fmod(t0 / con::kTickSeconds, 1.0), 0.0, 1e-6);
    // A look with no key waiting gives none at once: the clock has not moved.
    EXPECT_EQ(c.read_key_without_waiting(), con::Key());
    EXPECT_EQ(c.seconds_since_midnight(), t0);
    // A poll with no key idles until the next tick.
    EXPECT_EQ(c.read_key_by_next_tick(), con::Key());
    EXPECT_NEAR(c.seconds_since_midnight() - t0, con::kTickSeconds, 1e-9);
    // Midnight wraps the clock.
    p.set_time(86400.0 + 3.0);
    EXPECT_LT(c.seconds_since_midnight(), 3.01);
}

TEST(Clock, ScriptedPausesHoldKeysBackOnTheVirtualClock) {
    con::HeadlessPlatform p;
    con::Console c(p);
    p.type("a").pause(2.0).type("b");
    const double start = p.time();
    EXPECT_EQ(c.read_key_by_next_tick(), key("a"));
    int empty_polls = 0;
    con::Key k;
    while ((k = c.read_key_by_next_tick()).none()) ++empty_polls;
    EXPECT_EQ(k, key("b"));
    EXPECT_NEAR(p.time() - start, 2.0, 0.06);
    EXPECT_GT(empty_polls, 30);  // about 18 ticks a second
    // wait_key jumps straight to a held-back key.
    p.pause(60).type("c");
    EXPECT_EQ(c.wait_key(), key("c"));
    EXPECT_NEAR(p.time() - start, 62.0, 0.06);
}

TEST(Clock, PollingAnEmptyScriptEndsTheRunAfterTheIdleLimit) {
    con::HeadlessPlatform p;
    con::Console c(p);
    p.set_idle_limit(5);
    EXPECT_THROW(
        {
            for (;;) c.read_key_by_next_tick();
        },
        con::ScriptEnded);
}

TEST(Clock, IdleHookFeedsMoreKeys) {
    con::HeadlessPlatform p;
    con::Console c(p);
    int calls = 0;
    p.set_idle_hook([&](con::HeadlessPlatform& h) {
        if (++calls > 2) return false;
        h.type("x");
        return true;
    });
    EXPECT_EQ(c.wait_key(), key("x"));
    EXPECT_EQ(c.wait_key(), key("x"));
    EXPECT_THROW(c.wait_key(), con::ScriptEnded);
}

TEST(Chance, SeededDrawsRepeatAndStayInRange) {
    con::HeadlessPlatform p;
    con::Console a(p), b(p);
    a.seed_random(1234.5);
    b.seed_random(1234.5);
    for (int i = 0; i < 1000; ++i) {
        const double x = a.random_unit();
        EXPECT_EQ(x, b.random_unit());
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
    }
    b.seed_random(99);
    EXPECT_NE(a.random_unit(), b.random_unit());
}

TEST(Melody, FrequenciesAndLengths) {
    struct Case {
        const char* melody;
        double frequency;
        double seconds;
    } cases[] = {
        {"o2l4a", 440.0, 0.5},  {"o0l64c", 66.0, 1.0 / 32}, {"o2l16b", 495.0, 0.125},
        {"o0l1d", 74.25, 2.0},  {"o1l8e", 165.0, 0.25},     {"o3l2f", 704.0, 1.0},
        {"o6l4g", 6336.0, 0.5}, {"o0c", 66.0, 0.5},
    };
    for (const Case& k : cases) {
        const auto notes = con::parse_melody(k.melody);
        ASSERT_EQ(notes.size(), 1u) << k.melody;
        EXPECT_DOUBLE_EQ(notes[0].frequency, k.frequency) << k.melody;
        EXPECT_DOUBLE_EQ(notes[0].seconds, k.seconds) << k.melody;
    }
    const auto tune = con::parse_melody("o1l8cdeo2l4a p4 b");
    ASSERT_EQ(tune.size(), 6u);
    EXPECT_DOUBLE_EQ(tune[1].frequency, 148.5);
    EXPECT_DOUBLE_EQ(tune[3].frequency, 440.0);
    EXPECT_DOUBLE_EQ(tune[4].frequency, 0.0);  // rest
    EXPECT_DOUBLE_EQ(tune[5].seconds, 0.5);
    EXPECT_TRUE(con::parse_melody("").empty());
}

TEST(Melody, PlayedMelodiesAreRecorded) {
    con::HeadlessPlatform p;
    con::Console c(p);
    c.play_melody("o2l4a");
    c.play_melody("");  // silence
    ASSERT_EQ(p.melodies().size(), 1u);
    EXPECT_EQ(p.melodies()[0], "o2l4a");
    ASSERT_EQ(p.notes().size(), 1u);
}

TEST(Printer, LinesOfEightyColumnsAndCrLf) {
    con::HeadlessPlatform p;
    con::Console c(p);
    EXPECT_TRUE(c.print_text("Extrait"));
    EXPECT_TRUE(c.print_end_line());
    EXPECT_TRUE(c.print_text(std::string(70, 'a')));
    EXPECT_TRUE(c.print_text(std::string(20, 'b')));  // does not fit the rest: new line
    EXPECT_TRUE(c.print_end_line());
    EXPECT_EQ(p.printed(),
              "Extrait\r\n" + std::string(70, 'a') + "\r\n" + std::string(20, 'b') + "\r\n");
    p.set_printer_ready(false);
    EXPECT_FALSE(c.print_text("lost"));
    EXPECT_FALSE(c.print_end_line());
}

// A failed print puts nothing on the paper, so the printer line stays where
// it was: the next text neither starts with a stray line end nor runs past
// the 80th column.
TEST(Printer, AFailedPrintLeavesThePrinterLineWhereItWas) {
    {
        con::HeadlessPlatform p;
        con::Console c(p);
        p.set_printer_ready(false);
        EXPECT_FALSE(c.print_text(std::string(70, 'a')));
        p.set_printer_ready(true);
        EXPECT_TRUE(c.print_text(std::string(20, 'b')));
        EXPECT_TRUE(c.print_end_line());
        EXPECT_EQ(p.printed(), std::string(20, 'b') + "\r\n");
    }
    {
        con::HeadlessPlatform p;
        con::Console c(p);
        EXPECT_TRUE(c.print_text(std::string(70, 'a')));
        p.set_printer_ready(false);
        EXPECT_FALSE(c.print_end_line());
        p.set_printer_ready(true);
        EXPECT_TRUE(c.print_text(std::string(20, 'b')));
        EXPECT_EQ(p.printed(), std::string(70, 'a') + "\r\n" + std::string(20, 'b'));
    }
}

TEST(CodePage, EveryFrenchLetterAndBoxCharacterRoundTrips) {
    // Code page 437 has every small accented letter of French but, of the
    // capitals, only É and Ç.
    const std::string letters = "éèêëàâäîïôöùûüçÿÉÇæÆœ«»°";
    const std::string boxes = "═║╔╗╚╝╦╩╠╣╬─│┌┐└┘├┤┬┴┼■≡░▒▓█▄▀◄►↑↓┘";
    for (const std::string& s : {letters, boxes}) {
        const std::string bytes = con::cp437(s);
        const std::string back = con::utf8_from_cp437(bytes);
        // œ has no code page 437 byte: it becomes '?', everything else returns.
        std::string expected = s;
        const auto pos = expected.find("œ");
        if (pos != std::string::npos) expected.replace(pos, std::string("œ").size(), "?");
        EXPECT_EQ(back, expected);
    }
    EXPECT_EQ(con::cp437("é"), "\x82");
    EXPECT_EQ(con::cp437("«»"), "\xae\xaf");
    EXPECT_EQ(con::cp437("■"), "\xfe");
    EXPECT_EQ(con::cp437("═"), "\xcd");
    EXPECT_EQ(con::cp437("◄┘"), "\x11\xd9");
    EXPECT_EQ(con::cp437("≡"), "\xf0");
    for (int b = 1; b < 256; ++b) {
        const char32_t g = con::cp437_glyph(static_cast<std::uint8_t>(b));
        EXPECT_EQ(con::cp437_from_unicode(g), b) << b;
    }
}

class AppendFiles : public ::testing::Test {
  protected:
    void TearDown() override {
        std::error_code ec;
        std::filesystem::permissions(dir / "ro.txt", std::filesystem::perms::owner_all, ec);
    }
    // In the child process of a death test: saves the lines of text to the
    // file with files limited to that many bytes (a full disk), and ends with
    // 0 when the file opened and the save was reported as failed.
    [[noreturn]] void save_on_a_full_disk(const std::filesystem::path& name, rlim_t bytes,
                                          const std::string& text, int lines) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool opened = c.open_append(name.string());
        for (int i = 0; i < lines; ++i) {
            c.file_write_text(text);
            c.file_end_line();
        }
        const bool closed = c.close_all_files();
        std::_Exit(opened && !closed ? 0 : 1);
    }

    testsupport::TempDir temp{"console_files"};
    const std::filesystem::path dir = temp.path();
    con::HeadlessPlatform p;
    con::Console c{p};
};

TEST_F(AppendFiles, CreatesAppendsAndNeverTruncates) {
    const std::string name = (dir / "extrait.txt").string();
    ASSERT_TRUE(c.open_append(name));
    EXPECT_TRUE(c.file_write_text("un"));
    EXPECT_TRUE(c.file_end_line());
    EXPECT_TRUE(c.close_all_files());
    ASSERT_TRUE(c.open_append(name));
    EXPECT_TRUE(c.file_write_text("deux"));
    EXPECT_TRUE(c.file_end_line());
    EXPECT_TRUE(c.close_all_files());
    EXPECT_EQ(testsupport::read_bytes(name),
              "un\ndeux\n");           // a new file is UTF-8 with LF line ends
    EXPECT_TRUE(c.close_all_files());  // nothing open: nothing to do
}

// What a save puts on disk: the program's code page 437 text with CR LF in
// the layout of the file it goes to, so that no file ever mixes two.
TEST_F(AppendFiles, TextIsWrittenInTheLayoutOfTheFile) {
    const std::string page = con::cp437("Élève ╔═╗ ■ «oui»") + "\r\n" + "\r\n";
    struct Case {
        const char* label;
        con::TextFiles setting;
        std::optional<std::string> before;  // none: no such file
        std::string appended;
    };
    const std::string utf8 = "Élève ╔═╗ ■ «oui»";
    const std::string pc = con::cp437("Élève ╔═╗ ■ «oui»");
    const Case cases[] = {
        {"new file", con::TextFiles::Utf8, std::nullopt, utf8 + "\n\n"},
        {"empty file", con::TextFiles::Utf8, "", utf8 + "\n\n"},
        {"UTF-8 file", con::TextFiles::Utf8, "déjà là\n", utf8 + "\n\n"},
        {"UTF-8 file with CR LF", con::TextFiles::Utf8, "déjà là\r\n", utf8 + "\r\n\r\n"},
        {"ASCII file with CR LF", con::TextFiles::Utf8, "Fichier\r\nsuite", utf8 + "\r\n\r\n"},
        {"PC file", con::TextFiles::Utf8, con::cp437("déjà là\r\n"), pc + "\r\n\r\n"},
        {"PC file without line end", con::TextFiles::Utf8, con::cp437("é"), pc + "\r\n\r\n"},
        {"Windows-1252 file", con::TextFiles::Utf8, "d\xe9j\xe0 l\xe0\r\n",
         "\xc9l\xe8ve ??? ? \xaboui\xbb\r\n\r\n"},
        {"PC bytes asked, new file", con::TextFiles::Cp437, std::nullopt, pc + "\r\n\r\n"},
        {"PC bytes asked, UTF-8 file", con::TextFiles::Cp437, "déjà là\n", pc + "\r\n\r\n"},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        const auto name = dir / ("f" + std::to_string(++n) + ".txt");
        if (k.before) std::ofstream(name, std::ios::binary) << *k.before;
        p.set_text_files(k.setting);
        ASSERT_TRUE(c.open_append(name.string()));
        EXPECT_TRUE(c.file_write_text(con::cp437("Élève ╔═╗ ■ «oui»")));
        EXPECT_TRUE(c.file_end_line());
        EXPECT_TRUE(c.file_end_line());
        EXPECT_TRUE(c.close_all_files());
        EXPECT_EQ(testsupport::read_bytes(name), k.before.value_or("") + k.appended);
    }
    EXPECT_EQ(con::text_in_layout(page, {}), utf8 + "\n\n");
}

TEST(TextFiles, Utf8IsToldFromPcBytes) {
    EXPECT_TRUE(con::valid_utf8("ASCII only\r\n"));
    EXPECT_TRUE(con::valid_utf8("é ■ ╔ 😀"));
    EXPECT_FALSE(con::valid_utf8(con::cp437("é")));      // 0x82 alone
    EXPECT_FALSE(con::valid_utf8(con::cp437("■ ╔═╗")));  // 0xfe, 0xc9 0xcd ...
    EXPECT_FALSE(con::valid_utf8("\xc3"));               // cut short
    EXPECT_TRUE(con::valid_utf8("\xc3", true));          // ... where the read stopped
    EXPECT_FALSE(con::valid_utf8("\xc0\xaf"));           // overlong
    EXPECT_FALSE(con::valid_utf8("\xed\xa0\x80"));       // a surrogate
}

// A name typed with accents is created as UTF-8, as ls shows it.
TEST_F(AppendFiles, TypedNameWithAccentsIsAUtf8Name) {
    ASSERT_TRUE(c.open_append((dir / con::cp437("élève à l'école.txt")).string()));
    EXPECT_TRUE(c.file_write_text("x"));
    EXPECT_TRUE(c.close_all_files());
    EXPECT_TRUE(std::filesystem::exists(dir / "élève à l'école.txt"));
    EXPECT_EQ(con::file_name_on_disk(con::cp437("ÉCOLE é/ü.txt")), "ÉCOLE é/ü.txt");
}

TEST_F(AppendFiles, EveryFailureIsReportedAndLeavesTheFileAsItWas) {
    EXPECT_FALSE(c.open_append(""));
    EXPECT_FALSE(c.open_append(dir.string()));                          // a folder
    EXPECT_FALSE(c.open_append((dir / "missing" / "x.txt").string()));  // no such folder
    const auto ro = dir / "ro.txt";
    { std::ofstream(ro) << "keep"; }
    std::filesystem::permissions(ro, std::filesystem::perms::owner_read);
    EXPECT_FALSE(c.open_append(ro.string()));  // read-only, even for the superuser
    EXPECT_EQ(testsupport::read_bytes(ro), "keep");
    EXPECT_FALSE(c.file_write_text("nowhere"));  // nothing open
}

// A disk that fills up in the middle of a save: the part that got written is
// taken back, so the file holds exactly what it held before (the reader can
// save again elsewhere and nothing is lost or doubled). The file-size limit
// stands for the full disk, in a child process of its own.
TEST_F(AppendFiles, ASaveCutShortByAFullDiskLeavesTheFileAsItWas) {
    const auto name = dir / "extrait.txt";
    { std::ofstream(name, std::ios::binary) << "Fichier  un\r\n"; }
    EXPECT_EXIT(save_on_a_full_disk(name, 40, std::string(20, 'x'), 10),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(testsupport::read_bytes(name), "Fichier  un\r\n");
}

// A save to a new file that fails on a full disk leaves no empty file behind;
// a file that was there, even empty, stays.
TEST_F(AppendFiles, AFailedSaveToANewFileLeavesNoFileBehind) {
    const auto fresh = dir / "nouveau.txt";
    const auto empty = dir / "vide.txt";
    std::ofstream(empty).close();
    EXPECT_EXIT(save_on_a_full_disk(fresh, 0, "page", 1), ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_EXIT(save_on_a_full_disk(empty, 0, "page", 1), ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(std::filesystem::exists(empty));
}

}  // namespace
