// The terminal's keys: real escape sequences and UTF-8 text, typed into a
// pseudo-terminal and decoded by ncurses and the backend's key reader.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "console/src/terminal/keys.h"

namespace {

using con::KeyEvent;
using con::terminal::KeyReader;

// A curses screen reading from a pseudo-terminal the test types into.
class TerminalKeyboard : public ::testing::Test {
  protected:
    void SetUp() override {
        std::setlocale(LC_ALL, "C.UTF-8");
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
        in_ = fdopen(dup(slave_), "r");
        out_ = fdopen(dup(slave_), "w");
        screen_ = newterm(const_cast<char*>("xterm-256color"), out_, in_);
        ASSERT_NE(screen_, nullptr);
        set_term(screen_);
        con::terminal::set_up_keyboard(stdscr, slave_);
        reader_.emplace(stdscr, fileno(in_));
        drain();
    }
    void TearDown() override {
        if (screen_) {
            endwin();
            delscreen(screen_);
        }
        if (in_) std::fclose(in_);
        if (out_) std::fclose(out_);
        close(slave_);
        if (master_ >= 0) close(master_);
    }
    // What ncurses writes to the terminal is read away so it never blocks.
    void drain() {
        if (master_ < 0) return;
        char buf[4096];
        fd_set set;
        struct timeval tv {
            0, 0
        };
        for (;;) {
            FD_ZERO(&set);
            FD_SET(master_, &set);
            if (select(master_ + 1, &set, nullptr, nullptr, &tv) <= 0) return;
            if (read(master_, buf, sizeof buf) <= 0) return;
        }
    }
    void type(const std::string& bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // The next key, past input that gives none: std::nullopt when none came.
    std::optional<KeyEvent> next(int timeout_ms = 2000) {
        for (int tries = 0; tries < 8; ++tries) {
            auto r = reader_->read(timeout_ms);
            if (r.key) return r.key;
        }
        return std::nullopt;
    }

    int master_ = -1, slave_ = -1;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
    SCREEN* screen_ = nullptr;
    std::optional<KeyReader> reader_;
};

TEST_F(TerminalKeyboard, EscapeSequencesBecomePcKeys) {
    struct Case {
        const char* name;
        std::string bytes;
        KeyEvent key;
    };
    const std::vector<Case> cases = {
        {"up (application mode)", "\x1bOA", KeyEvent::ext(72)},
        {"down (application mode)", "\x1bOB", KeyEvent::ext(80)},
        {"right (application mode)", "\x1bOC", KeyEvent::ext(77)},
        {"left (application mode)", "\x1bOD", KeyEvent::ext(75)},
        {"left (normal mode)", "\x1b[D", KeyEvent::ext(75)},
        {"right (normal mode)", "\x1b[C", KeyEvent::ext(77)},
        {"ctrl+left", "\x1b[1;5D", KeyEvent::ext(75)},
        {"home", "\x1bOH", KeyEvent::ext(71)},
        {"end", "\x1bOF", KeyEvent::ext(79)},
        {"end (normal mode)", "\x1b[F", KeyEvent::ext(79)},
        {"home (vt220)", "\x1b[1~", KeyEvent::ext(71)},
        {"end (vt220)", "\x1b[4~", KeyEvent::ext(79)},
        {"insert", "\x1b[2~", KeyEvent::ext(82)},
        {"delete", "\x1b[3~", KeyEvent::ext(83)},
        {"page up", "\x1b[5~", KeyEvent::ext(73)},
        {"page down", "\x1b[6~", KeyEvent::ext(81)},
        {"F1", "\x1bOP", KeyEvent::fn(1)},
        {"F4", "\x1bOS", KeyEvent::fn(4)},
        {"F5", "\x1b[15~", KeyEvent::fn(5)},
        {"F6", "\x1b[17~", KeyEvent::fn(6)},
        {"F10", "\x1b[21~", KeyEvent::fn(10)},
        {"F1 (old xterm)", "\x1b[11~", KeyEvent::fn(1)},
        {"F2 (Linux console)", "\x1b[[B", KeyEvent::fn(2)},
        {"enter", "\r", KeyEvent::chr(13)},
        {"backspace (DEL)", "\x7f", KeyEvent::chr(8)},
        {"backspace (^H)", "\b", KeyEvent::chr(8)},
        {"tab", "\t", KeyEvent::chr(9)},
        {"letter", "a", KeyEvent::chr('a')},
        {"e acute", "é", KeyEvent::chr(130)},
        {"a grave", "à", KeyEvent::chr(133)},
        {"c cedilla", "ç", KeyEvent::chr(135)},
        {"u grave", "ù", KeyEvent::chr(151)},
        {"E acute", "É", KeyEvent::chr(144)},
        {"guillemet", "«", KeyEvent::chr(174)},
        {"lone escape", "\x1b", KeyEvent::chr(27)},
    };
    for (const Case& c : cases) {
        type(c.bytes);
        const auto key = next();
        ASSERT_TRUE(key.has_value()) << c.name;
        EXPECT_EQ(*key, c.key) << c.name << ": got kind " << static_cast<int>(key->kind) << " code "
                               << int(key->code);
        drain();
    }
}

// What a terminal sends for Alt and a key is Escape and the key at once: the
// PC's Alt key comes, never an Escape that would leave a screen.
TEST_F(TerminalKeyboard, AltAndAKeyGiveThePcAltKey) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<KeyEvent> keys;
    };
    const std::vector<Case> cases = {
        {"alt+q", "\x1bq", {KeyEvent::ext(16)}},
        {"alt+shift+a",
         "\x1b"
         "A",
         {KeyEvent::ext(30)}},
        {"alt+m", "\x1bm", {KeyEvent::ext(50)}},
        {"alt+1",
         "\x1b"
         "1",
         {KeyEvent::ext(120)}},
        {"alt+=", "\x1b=", {KeyEvent::ext(131)}},
        {"alt+!", "\x1b!", {KeyEvent::ext(120)}},
        {"alt+;", "\x1b;", {KeyEvent::ext(39)}},
        {"alt+enter", "\x1b\r", {KeyEvent::ext(28)}},
        {"alt+backspace", "\x1b\x7f", {KeyEvent::ext(14)}},
        {"alt+tab", "\x1b\t", {KeyEvent::ext(165)}},
        {"alt+space", "\x1b ", {KeyEvent::chr(' ')}},
        {"alt+e acute (no PC key)", "\x1b\xc3\xa9z", {KeyEvent::chr('z')}},
        {"alt+[ (no sequence)", "\x1b[", {}},
        {"alt+up (escape-prefixed arrow)", "\x1b\x1b[A", {KeyEvent::ext(72)}},
        {"escape twice", "\x1b\x1b", {KeyEvent::chr(27), KeyEvent::chr(27)}},
        {"escape and ctrl+d", "\x1b\x04", {KeyEvent::chr(27), KeyEvent::chr(4)}},
    };
    for (const Case& c : cases) {
        type(c.bytes);
        for (const KeyEvent& want : c.keys) {
            const auto key = next();
            ASSERT_TRUE(key.has_value()) << c.name;
            EXPECT_EQ(*key, want) << c.name << ": got kind " << static_cast<int>(key->kind)
                                  << " code " << int(key->code);
        }
        EXPECT_FALSE(next(10).has_value()) << c.name << ": a key too many";
        drain();
    }
    // A real Escape still comes alone, and the letter typed after it too.
    type("\x1b");
    EXPECT_EQ(next(), KeyEvent::chr(27));
    type("q");
    EXPECT_EQ(next(), KeyEvent::chr('q'));
}

// A glyph pasted or typed is a character: ♥ is not Ctrl-C, ◘ not Backspace,
// ○ not Tab, ♪ not Enter, ← not Escape. The glyphs of the codes below 32
// give no key at all; the apostrophes and spaces of today's keyboards count
// as the PC's.
TEST_F(TerminalKeyboard, TypedGlyphsAreCharactersNeverControlKeys) {
    struct Case {
        const char* name;
        std::string typed;
        std::optional<KeyEvent> key;
    };
    const std::vector<Case> cases = {
        {"heart (code 3)", "♥", std::nullopt},
        {"inverse bullet (code 8)", "◘", std::nullopt},
        {"circle (code 9)", "○", std::nullopt},
        {"note (code 13)", "♪", std::nullopt},
        {"left arrow (code 27)", "←", std::nullopt},
        {"smiley (code 1)", "☺", std::nullopt},
        {"down triangle (code 31)", "▼", std::nullopt},
        {"house (code 127)", "⌂", KeyEvent::chr(127)},
        {"right single quotation mark", "’", KeyEvent::chr('\'')},
        {"modifier letter apostrophe", "ʼ", KeyEvent::chr('\'')},
        {"left single quotation mark", "‘", KeyEvent::chr('\'')},
        {"left double quotation mark", "“", KeyEvent::chr('"')},
        {"right double quotation mark", "”", KeyEvent::chr('"')},
        {"e acute", "é", KeyEvent::chr(130)},
        {"euro sign, not on the PC", "€", std::nullopt},
        {"no-break space", "\u00a0", KeyEvent::chr(' ')},
        {"narrow no-break space", "\u202f", KeyEvent::chr(' ')},
        {"full block", "█", KeyEvent::chr(219)},
    };
    for (const Case& c : cases) {
        type(c.typed + "z");
        if (c.key) {
            EXPECT_EQ(next(), c.key) << c.name;
        }
        EXPECT_EQ(next(), KeyEvent::chr('z')) << c.name;
        drain();
    }
}

// A Latin letter the PC lacks comes as a text file spells it, so that what
// is typed matches what an exercise or a document holds: the ligatures as
// their two letters, the capitals without their accent.
TEST_F(TerminalKeyboard, LettersThePcLacksComeAsTheTextFilesSpellThem) {
    struct Case {
        std::string typed;
        std::string keys;  // code page 437
    };
    const std::vector<Case> cases = {
        {"œ", "oe"}, {"Œ", "OE"}, {"À", "A"}, {"Ê", "E"}, {"Î", "I"},
        {"Ô", "O"},  {"Û", "U"},  {"Ÿ", "Y"}, {"Ā", ""},  {"€", ""},
    };
    for (const Case& c : cases) {
        type("s" + c.typed + "z");
        std::string got;
        for (auto key = next(); key && key->code != 'z'; key = next()) got += char(key->code);
        EXPECT_EQ(got, "s" + c.keys) << c.typed;
        drain();
    }
}

// The terminal went away (its window closed) while SIGHUP may be blocked:
// the reader says so at once instead of reporting "no key yet" for ever.
TEST_F(TerminalKeyboard, ATerminalThatHungUpEndsTheInput) {
    EXPECT_FALSE(reader_->read(0).ended);
    close(master_);
    master_ = -1;
    EXPECT_TRUE(reader_->read(-1).ended);
    EXPECT_TRUE(reader_->read(5000).ended);
}

TEST_F(TerminalKeyboard, UnknownSequencesAndKeysThePcLacksAreIgnored) {
    // Bracketed paste marks, F11, F12 and a character outside code page 437.
    type("\x1b[200~");
    type("\x1b[23~");
    type("\x1b[24~");
    type("€");
    type("z");
    std::optional<KeyEvent> key;
    for (int i = 0; i < 8 && !key; ++i) key = reader_->read(2000).key;
    EXPECT_EQ(key, KeyEvent::chr('z'));
}

TEST_F(TerminalKeyboard, NoKeyWithinTheTimeoutGivesNothing) {
    EXPECT_FALSE(reader_->read(30).key.has_value());
    EXPECT_FALSE(reader_->read(0).key.has_value());
}

TEST(KeySequences, DecodeWithoutCurses) {
    using con::terminal::key_from_sequence;
    EXPECT_EQ(key_from_sequence("\x1b[A"), KeyEvent::ext(72));
    EXPECT_EQ(key_from_sequence("\x1b[1;3B"), KeyEvent::ext(80));
    EXPECT_EQ(key_from_sequence("\x1b[8~"), KeyEvent::ext(79));
    EXPECT_EQ(key_from_sequence("\x1b[20;2~"), KeyEvent::fn(9));
    EXPECT_EQ(key_from_sequence("\x1b[99~"), std::nullopt);
    EXPECT_EQ(key_from_sequence("\x1b[Z"), std::nullopt);
    EXPECT_EQ(key_from_sequence("\x1b"), std::nullopt);
    EXPECT_EQ(key_from_sequence("\x1bOZ"), std::nullopt);
}

}  // namespace
