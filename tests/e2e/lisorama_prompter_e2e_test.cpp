// lisorama in a real terminal: the prompter runs over a short document at
// the normal pace to its end screen, and the program sleeps while it waits
// (its processor time, read from /proc, stays a small part of the time the
// pass took). The fable's pages are checked on the scripted clock
// (tests/lisorama/prompter_test.cpp); a few lines are enough here to see the
// program wait between words.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

TEST(LisoramaPrompterEndToEnd, APassSleepsWhileItWaits) {
    testsupport::TempDir dir("prompter");
    const std::vector<std::string> lines = {
        "Le vent du soir passe sur la colline,",
        "les enfants rentrent en chantant ;",
        "la lampe brille à la fenêtre.",
        "- Déjà la nuit ? demande la petite.",
    };
    {
        std::ofstream doc(dir.file("soir.txt"), std::ios::binary);
        for (const std::string& line : lines) doc << line << "\n";
    }
    testsupport::SessionOptions options;
    options.binary = LISORAMA_BINARY;
    options.args = {dir.file("soir.txt")};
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
    ASSERT_TRUE(s.wait_until([&] { return rtrim(s.row(25)) == end_row; }, 60)) << s.dump();
    const double cpu_after = cpu_seconds(s.pid());
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();

    ASSERT_GE(cpu_before, 0);
    ASSERT_GE(cpu_after, 0);
    const double share = (cpu_after - cpu_before) / wall;
    std::printf(
        "prompter pass over four lines: %.3f s of processor time in %.1f s (%.2f%% of a core)\n",
        cpu_after - cpu_before, wall, 100 * share);
    ::testing::Test::RecordProperty("cpu_percent_of_a_core", std::to_string(100 * share));
    EXPECT_LT(share, 0.20);

    // The whole document, each line at the margin.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(rtrim(s.row(static_cast<int>(i) + 1)), kMargin + " " + lines[i]) << s.dump();

    // Back to the menu, then out through the closing screen.
    s.enter();
    ASSERT_TRUE(s.wait_for_text("prompteur")) << s.dump();
    s.settle();
    lisorama_e2e::leave_from_the_menu(s);
}

}  // namespace
