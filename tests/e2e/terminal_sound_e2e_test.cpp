// The sound library seen from outside: SDL2 is mapped only once a sound is
// to be played, and a missing or unusable one is silence, never a failure.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_files.h"
#include "tests/support/vterm_session.h"

namespace {

using testsupport::SessionOptions;
using testsupport::VtermSession;

SessionOptions demo_with_sound(const std::string& library) {
    SessionOptions o;
    o.binary = TERMINAL_DEMO_BINARY;
    o.args = {"screen"};
    o.env = {{"CONSOLE_SOUND", "on"},
             {"CONSOLE_PRINTER", ""},
             {"CONSOLE_BLINK", ""},
             {"CONSOLE_SDL_LIBRARY", library},
             // No sound server to reach: SDL2 finds no device and stays quiet.
             {"SDL_AUDIODRIVER", "none"}};
    return o;
}

bool maps_sdl(pid_t pid) {
    return testsupport::read_bytes("/proc/" + std::to_string(pid) + "/maps").find("libSDL2") !=
           std::string::npos;
}

TEST(TerminalSound, TheSoundLibraryIsLoadedWhenTheFirstMelodyPlays) {
    VtermSession s(demo_with_sound(""));
    ASSERT_TRUE(s.wait_for_text("clignote")) << s.dump();
    EXPECT_FALSE(maps_sdl(s.pid()));
    s.type("m");
    ASSERT_TRUE(s.wait_for_row(10, "touche : 109 ")) << s.dump();
    s.settle(0.2);
    EXPECT_TRUE(maps_sdl(s.pid()));
    s.type("q");
    ASSERT_TRUE(s.wait_exit()) << s.dump();
    EXPECT_EQ(s.exit_code(), 0);
    EXPECT_EQ(s.restore_problems(), "");
}

TEST(TerminalSound, AMissingOrUnusableSoundLibraryIsSilence) {
    // A file that is not there, and a library without SDL2's functions.
    for (const std::string library : {"/nonexistent/libSDL2-2.0.so.0", "libm.so.6"}) {
        SCOPED_TRACE(library);
        VtermSession s(demo_with_sound(library));
        ASSERT_TRUE(s.wait_for_text("clignote")) << s.dump();
        s.type("m");
        ASSERT_TRUE(s.wait_for_row(10, "touche : 109 ")) << s.dump();
        s.type("m").type("r");  // the program carries on, melodies and all
        ASSERT_TRUE(s.wait_for_row(12, "A")) << s.dump();
        EXPECT_FALSE(maps_sdl(s.pid()));
        EXPECT_EQ(testsupport::rtrim(s.row(1)), "Démo du terminal");
        s.type("q");
        ASSERT_TRUE(s.wait_exit()) << s.dump();
        EXPECT_EQ(s.exit_code(), 0);
        EXPECT_EQ(s.restore_problems(), "");
    }
}

}  // namespace
