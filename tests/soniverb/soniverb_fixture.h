// A scripted session of soniverb: queue keys on `platform`, play(), look at
// the screen, the printer and the melodies.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "soniverb/program.h"
#include "soniverb/run.h"
#include "tests/support/scripted_session.h"

namespace soniverb_test {

using testsupport::blank;
using testsupport::cells;
using testsupport::Ended;
using testsupport::screen_row;
using testsupport::Shot;
using testsupport::Step;

struct SoniverbSession : testsupport::ScriptedSession {
    explicit SoniverbSession(Display display = Display::Colour) : ScriptedSession(display) {
        // The end prompt and the footers poll; a few idle seconds end the run.
        platform.set_idle_limit(5);
    }

    // Runs the program until it ends or the key script is used up.
    Ended play() {
        return ScriptedSession::play([this] { soniverb::run_program(console, run); });
    }

    soniverb::Run run;
};

// The former names, kept for tests not yet written against SoniverbSession.
struct ScriptedRun : SoniverbSession {
    using SoniverbSession::SoniverbSession;
    bool go() { return play() == Ended::Returned; }
    void stages(std::vector<Step> list) { on_each_wait(std::move(list)); }
    std::string cells(int r, int from, int to) const {
        return testsupport::cells(row(r), from, to - from + 1);
    }
    static std::string cells_of(const con::Screen& screen, int r, int from, int to) {
        return testsupport::cells(screen.text(r), from, to - from + 1);
    }
    int width() const { return screen().width; }
    con::HeadlessPlatform& p = platform;
    con::Console& c = console;
};

inline std::string padded(const std::string& utf8_text, int column, int width) {
    return screen_row(column, utf8_text, width);
}

inline std::string row_of(std::initializer_list<std::pair<int, std::string>> parts, int width) {
    return screen_row(parts, width);
}

}  // namespace soniverb_test
