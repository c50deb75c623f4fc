// A scripted session of soniverb: queue keys on `platform`, play(), look at
// the screen, the printer and the melodies.
#pragma once

#include <gtest/gtest.h>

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

}  // namespace soniverb_test
