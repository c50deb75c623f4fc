// A scripted run of soniverb: queue keys on `p`, call go(), look at the
// screen, the printer and the melodies.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "soniverb/program.h"
#include "soniverb/run.h"

namespace soniverb_test {

struct ScriptedRun {
    explicit ScriptedRun(
        con::HeadlessPlatform::Display display = con::HeadlessPlatform::Display::Colour)
        : p(display) {
        // The end prompt and the footers poll; a few idle seconds end the run.
        p.set_idle_limit(5);
    }

    // Runs until the program ends (true) or the key script is used up (false).
    bool go() {
        try {
            soniverb::run_program(c, run);
            return true;
        } catch (const con::ScriptEnded&) {
            return false;
        }
    }

    // Keys typed in stages: each stage is queued once the program has used up
    // the keys before it; shots[i] is the screen just before stage i, and the
    // last shot the screen once the last stage's keys are used up.
    void stages(std::vector<std::function<void(con::HeadlessPlatform&)>> list) {
        stages_ = std::move(list);
        p.set_idle_hook([this](con::HeadlessPlatform& hp) {
            if (shots.size() > stages_.size()) return false;
            shots.push_back(c.screen());
            if (shots.size() > stages_.size()) return false;
            stages_[shots.size() - 1](hp);
            return true;
        });
    }

    std::string row(int r) const { return c.screen().text(r); }
    // Columns from..to of a row (1-based, inclusive), as UTF-8.
    std::string cells(int r, int from, int to) const { return cells_of(c.screen(), r, from, to); }
    static std::string cells_of(const con::Screen& screen, int r, int from, int to) {
        std::string out;
        for (int col = from; col <= to; ++col)
            out += con::utf8_encode(con::cp437_glyph(screen.at(r, col).ch));
        return out;
    }
    std::string fg(int r) const { return c.screen().fg_codes(r); }
    std::string bg(int r) const { return c.screen().bg_codes(r); }
    int width() const { return c.screen().width; }

    con::HeadlessPlatform p;
    con::Console c{p};
    soniverb::Run run;
    std::vector<con::Screen> shots;

  private:
    std::vector<std::function<void(con::HeadlessPlatform&)>> stages_;
};

// A row of the given width: text from a column, spaces elsewhere.
inline std::string padded(const std::string& utf8_text, int column, int width) {
    std::string out(static_cast<std::size_t>(column - 1), ' ');
    out += utf8_text;
    const int shown = column - 1 + static_cast<int>(con::cp437(utf8_text).size());
    if (shown < width) out += std::string(static_cast<std::size_t>(width - shown), ' ');
    return out;
}

// Several texts on one row, each from its column (in increasing order).
inline std::string row_of(std::initializer_list<std::pair<int, std::string>> parts, int width) {
    std::string out;
    int at = 1;
    for (const auto& [column, text] : parts) {
        if (column > at) out += std::string(static_cast<std::size_t>(column - at), ' ');
        out += text;
        at = column + static_cast<int>(con::cp437(text).size());
    }
    if (at <= width) out += std::string(static_cast<std::size_t>(width - at + 1), ' ');
    return out;
}

}  // namespace soniverb_test
