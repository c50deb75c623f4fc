// A scripted session on the headless backend: the test queues keys, plays an
// entry of a program, and looks at what the user would have seen (whole rows
// of text and colours, the screens at each wait, the printer's bytes; the
// files it wrote through test_files.h).
//
//   testsupport::ScriptedSession s;
//   s.platform.type("a").enter();
//   EXPECT_EQ(s.play([&] { entry(s.console); }), Ended::WaitingForKey);
//   EXPECT_EQ(s.row(3), screen_row(20, "Bonjour"));
//   EXPECT_EQ(s.fg(3, 20, 7), "EEEEEEE");
//
// A program waits for keys forever; a test ends it by running out of keys.
// play() says which way the entry ended: it returned to its caller, or it was
// still waiting for a key when the script ran out.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "tests/support/colour_print.h"
#include "tests/support/test_files.h"

namespace testsupport {

// How a played entry ended.
enum class Ended {
    Returned,       // it went back to its caller
    WaitingForKey,  // it still waited for a key when the script had none left
};

inline void PrintTo(Ended ended, std::ostream* os) {
    *os << (ended == Ended::Returned ? "Ended::Returned" : "Ended::WaitingForKey");
}

// `length` colour codes of a row's codes from the column on.
inline std::string codes_from(const std::string& codes, int column, int length) {
    return codes.substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length));
}

// The screen as the program left it when it went to wait for a key, and the
// clock's time then.
struct Shot : con::Screen {
    Shot() = default;
    Shot(const con::Screen& screen, double at) : con::Screen(screen), time(at) {}

    double time = 0;
    std::string row(int r) const { return text(r); }
    std::string fg(int r, int column, int length) const {
        return codes_from(fg_codes(r), column, length);
    }
    std::string bg(int r, int column, int length) const {
        return codes_from(bg_codes(r), column, length);
    }
    // The same text on every row (colours aside).
    bool same_text(const con::Screen& other) const {
        for (int r = 1; r <= 25; ++r)
            if (text(r) != other.text(r)) return false;
        return true;
    }
};

// Keys typed between waits, one step a wait.
using Step = std::function<void(con::HeadlessPlatform&)>;

class ScriptedSession {
  public:
    using Display = con::HeadlessPlatform::Display;

    explicit ScriptedSession(Display display = Display::Colour) : platform(display) {}
    ScriptedSession(const ScriptedSession&) = delete;
    ScriptedSession& operator=(const ScriptedSession&) = delete;

    // Runs the entry until it returns or the key script runs out.
    Ended play(const std::function<void()>& entry) {
        try {
            entry();
            return Ended::Returned;
        } catch (const con::ScriptEnded&) {
            return Ended::WaitingForKey;
        }
    }

    // Keys typed in steps: each time the program waits with no key left, the
    // screen is kept in `shots` and the next step's keys are typed. shots[i]
    // is the screen just before step i, and the last shot the screen once the
    // last step's keys are used up; then the script ends.
    void on_each_wait(std::vector<Step> steps) {
        steps_ = std::move(steps);
        const std::size_t first = shots.size();
        platform.set_idle_hook([this, first](con::HeadlessPlatform& p) {
            if (shots.size() - first > steps_.size()) return false;
            shots.push_back(shot_now());
            const std::size_t taken = shots.size() - first;
            if (taken > steps_.size()) return false;
            steps_[taken - 1](p);
            return true;
        });
    }

    // --- The screen now ---
    Shot shot_now() const { return Shot(console.screen(), platform.time()); }
    const con::Screen& screen() const { return console.screen(); }
    // A whole row, UTF-8, one character a cell.
    std::string row(int r) const { return console.screen().text(r); }
    // Colour codes of a whole row ("0".."9", "A".."F"), or of `length` cells
    // from the column on.
    std::string fg(int r) const { return console.screen().fg_codes(r); }
    std::string fg(int r, int column, int length) const {
        return codes_from(fg(r), column, length);
    }
    std::string bg(int r) const { return console.screen().bg_codes(r); }
    std::string bg(int r, int column, int length) const {
        return codes_from(bg(r), column, length);
    }

    con::HeadlessPlatform platform;
    con::Console console{platform};
    std::vector<Shot> shots;

  private:
    std::vector<Step> steps_;
};

// The PC clock's tick (18.2 a second) at a time of the virtual clock.
inline long long tick_of(double seconds) {
    return static_cast<long long>(std::floor(seconds * con::kTicksPerSecond));
}

// --- Rows as the user sees them (UTF-8, one character a cell) ---

// The characters of a UTF-8 text, one string each.
inline std::vector<std::string> glyphs(const std::string& utf8) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t next = i + 1;
        while (next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80)
            ++next;
        out.push_back(utf8.substr(i, next - i));
        i = next;
    }
    return out;
}

// A screen row `width` cells wide: each text from its column (1-based), a
// later text over an earlier one, spaces elsewhere. A text that runs past the
// width is kept whole.
inline std::string screen_row(std::initializer_list<std::pair<int, std::string>> texts,
                              int width = 80) {
    std::vector<std::string> row(static_cast<std::size_t>(width), " ");
    for (const auto& [column, text] : texts) {
        std::size_t at = static_cast<std::size_t>(column - 1);
        for (const std::string& glyph : glyphs(text)) {
            if (at >= row.size()) row.resize(at + 1, " ");
            row[at++] = glyph;
        }
    }
    std::string out;
    for (const std::string& glyph : row) out += glyph;
    return out;
}

// A screen row holding one text from the column on.
inline std::string screen_row(int column, const std::string& utf8, int width = 80) {
    return screen_row({{column, utf8}}, width);
}

// A blank screen row.
inline std::string blank(int width = 80) {
    return std::string(static_cast<std::size_t>(width), ' ');
}

// `length` characters of a UTF-8 row from the column on.
inline std::string cells(const std::string& utf8_row, int column, int length) {
    const std::vector<std::string> all = glyphs(utf8_row);
    std::string out;
    for (int n = 0; n < length; ++n) {
        const std::size_t at = static_cast<std::size_t>(column - 1 + n);
        if (at >= all.size()) break;
        out += all[at];
    }
    return out;
}

}  // namespace testsupport
