// lisorama in a real terminal: the prompter runs over the whole fable at the
// normal pace to its end screen, and the program sleeps while it waits (its
// processor time, read from /proc, stays a small part of the time the pass
// took).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>

#include "tests/e2e/lisorama_e2e_steps.h"
#include "tests/support/test_files.h"
#include "tests/support/vterm_session.h"

namespace {

using testsupport::rtrim;

// User and system time of a process, in seconds; negative when unreadable.
double cpu_seconds(pid_t pid) {
    const std::string stat = testsupport::read_bytes("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    // After the name: state (field 3) ... utime (14), stime (15).
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long long utime = -1, stime = -1;
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14) utime = std::stoll(field);
        if (n == 15) stime = std::stoll(field);
    }
    if (utime < 0 || stime < 0) return -1;
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

const std::string kMargin(19, ' ');

TEST(LisoramaPrompterEndToEnd, FablePassSleepsWhileItWaits) {
    testsupport::SessionOptions options;
    options.binary = LISORAMA_BINARY;
    options.env = {{"CONSOLE_SOUND", "off"}};
    testsupport::VtermSession s(options);

    ASSERT_TRUE(s.wait_for_text("prompteur")) << s.dump();
    s.type("p");
    ASSERT_TRUE(s.wait_for_text("Une aide pour parler à haute voix, avec naturel !")) << s.dump();
    s.enter();
    ASSERT_TRUE(s.wait_for_row(25, "Taper C pour lire les consignes, sinon valider.")) << s.dump();
    s.enter();
    ASSERT_TRUE(s.wait_for_text("Ligne la plus longue")) << s.dump();
    s.settle();

    const double cpu_before = cpu_seconds(s.pid());
    const auto wall_before = std::chrono::steady_clock::now();
    s.enter();  // 80 columns: the pass begins
    ASSERT_TRUE(s.wait_for_row(25, " ◄-FREIN")) << s.dump();
    const std::string end_row =
        std::string(21, ' ') + "BARREREPRISE " + std::string(13, ' ') + "◄┘MENU";
    ASSERT_TRUE(s.wait_until([&] { return rtrim(s.row(25)) == end_row; }, 110)) << s.dump();
    const double cpu_after = cpu_seconds(s.pid());
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();

    ASSERT_GE(cpu_before, 0);
    ASSERT_GE(cpu_after, 0);
    const double share = (cpu_after - cpu_before) / wall;
    std::printf(
        "prompter pass over the fable: %.3f s of processor time in %.1f s (%.2f%% of a core)\n",
        cpu_after - cpu_before, wall, 100 * share);
    ::testing::Test::RecordProperty("cpu_percent_of_a_core", std::to_string(100 * share));
    EXPECT_LT(share, 0.20);

    // The second page: the words of row 23 carried to row 1, the last line.
    EXPECT_EQ(rtrim(s.row(1)), kMargin + "- Vous chantiez  J'en suis fort aise");
    EXPECT_EQ(rtrim(s.row(2)), kMargin + "Eh bien, dansez maintenant ! »");

    // Back to the menu, then out through the closing screen.
    s.enter();
    ASSERT_TRUE(s.wait_for_text("prompteur")) << s.dump();
    s.settle();
    lisorama_e2e::leave_from_the_menu(s);
}

}  // namespace
