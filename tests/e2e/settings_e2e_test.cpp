// A setting the terminal backend does not understand is said on standard
// error, in the terminal, before the program's screen covers it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/vterm_session.h"

namespace {

TEST(SettingsEndToEnd, ValueNotUnderstoodIsSaidBeforeTheScreenStarts) {
    testsupport::SessionOptions options;
    options.binary = LISORAMA_BINARY;
    options.env = {{"CONSOLE_SOUND", "off"}, {"CONSOLE_DISPLAY", "monochrom"}};
    testsupport::VtermSession s(options);
    ASSERT_TRUE(s.wait_for_text("description")) << s.dump();
    const std::string& out = s.output();
    const std::string said =
        "lisorama : réglage CONSOLE_DISPLAY=monochrom non compris, ignoré (valeurs possibles : "
        "colour, mono, text).";
    const auto at = out.find(said);
    ASSERT_NE(at, std::string::npos) << out.substr(0, 400);
    const auto screen = out.find("\x1b[?1049h");  // the program's own screen
    ASSERT_NE(screen, std::string::npos);
    EXPECT_LT(at, screen);
}

}  // namespace
