// Steps that soniverb's end-to-end tests share.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_files.h"
#include "tests/support/vterm_session.h"

namespace soniverb_e2e {

// soniverb started in its own folder, silent, the 40-column mode shown as
// the terminal's double-width lines.
inline testsupport::SessionOptions silent_options(const testsupport::TempDir& dir) {
    testsupport::SessionOptions options;
    options.binary = SONIVERB_BINARY;
    options.env = {{"CONSOLE_SOUND", "off"}, {"CONSOLE_FORTY", "dec"}};
    options.working_dir = dir.path().string();
    return options;
}

// From the menu to the song's typing screen: "2", then a key on the opening
// screen.
inline void start_the_song(testsupport::VtermSession& s) {
    s.type("2");
    ASSERT_TRUE(s.wait_for_text("BARRE = SUITE  ESC = FIN")) << s.dump();
    s.type(" ");
    ASSERT_TRUE(s.wait_for_text("VALider = RÉPonse  ESCape = SORTIE")) << s.dump();
}

// From the end prompt out of the program: Escape to the notice, a key back
// to the title screen (its menu showing the entry given), "0" ends it; the
// program exits normally and gives the terminal back as it found it.
inline void leave_from_the_end_prompt(testsupport::VtermSession& s, const std::string& menu_entry) {
    s.escape();
    ASSERT_TRUE(s.wait_for_text("SONIVERB applique")) << s.dump();
    s.type("x");
    ASSERT_TRUE(s.wait_for_text(menu_entry)) << s.dump();
    s.type("0");
    ASSERT_TRUE(s.wait_exit()) << s.dump();
    EXPECT_EQ(s.exit_code(), 0);
    EXPECT_EQ(s.restore_problems(), "");
}

}  // namespace soniverb_e2e
