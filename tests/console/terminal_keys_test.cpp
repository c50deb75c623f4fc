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
        con::terminal::set_up_keyboard(stdscr);
        reader_.emplace(stdscr);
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
        close(master_);
    }
    // What ncurses writes to the terminal is read away so it never blocks.
    void drain() {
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
    // The next key, skipping nothing: std::nullopt when none came.
    std::optional<KeyEvent> next(int timeout_ms = 2000) {
        for (int tries = 0; tries < 8; ++tries) {
            auto r = reader_->read(timeout_ms);
            if (r.key) return r.key;
            if (!r.resized) return std::nullopt;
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

TEST_F(TerminalKeyboard, EscapeFollowedAtOnceByALetterGivesBothKeys) {
    type(
        "\x1b"
        "q");
    EXPECT_EQ(next(), KeyEvent::chr(27));
    EXPECT_EQ(next(), KeyEvent::chr('q'));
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
