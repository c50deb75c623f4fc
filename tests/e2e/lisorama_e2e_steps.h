// Steps that lisorama's end-to-end tests share.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/vterm_session.h"

namespace lisorama_e2e {

// From the main menu out of the program: Escape, then a key at the closing
// screen ends it; the program exits normally and gives the terminal back as
// it found it.
inline void leave_from_the_menu(testsupport::VtermSession& s, const std::string& key = "x") {
    s.escape();
    s.settle();
    s.type(key);
    ASSERT_TRUE(s.wait_exit()) << s.dump();
    EXPECT_EQ(s.exit_code(), 0);
    EXPECT_EQ(s.restore_problems(), "");
}

}  // namespace lisorama_e2e
