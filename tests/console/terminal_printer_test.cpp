// The terminal backend's printer destinations: a text file, a device, and a
// command (a stand-in lp first on PATH).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "console/cp437.h"
#include "console/src/terminal/printer.h"
#include "console/src/terminal/settings.h"
#include "tests/support/test_files.h"
#include "tests/support/watchdog.h"

namespace {

using testsupport::comes_back;

namespace fs = std::filesystem;
using con::terminal::Printer;
using con::terminal::PrinterSetting;
using testsupport::read_bytes;

class PrinterFixture : public ::testing::Test {
  protected:
    void SetUp() override { old_path_ = std::getenv("PATH") ? std::getenv("PATH") : ""; }
    void TearDown() override { setenv("PATH", old_path_.c_str(), 1); }
    // An executable script named lp in the test's folder, first on PATH.
    void stand_in_lp(const std::string& body) {
        const fs::path bin = dir_ / "bin";
        fs::create_directories(bin);
        std::ofstream(bin / "lp") << "#!/bin/sh\n" << body << "\n";
        chmod((bin / "lp").c_str(), 0755);
        setenv("PATH", (bin.string() + ":" + old_path_).c_str(), 1);
    }
    static PrinterSetting setting(PrinterSetting::Kind kind, std::string path) {
        PrinterSetting s;
        s.kind = kind;
        s.path = std::move(path);
        return s;
    }

    // Waits (without limit: a test run's own timeout is the limit) until
    // the commands of the closed jobs have ended.
    static void until_jobs_end(Printer& p) {
        while (p.jobs_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    testsupport::TempDir temp_{"console_printer"};
    const fs::path dir_ = temp_.path();
    std::string old_path_;
};

// A shell loop that waits until the file exists. It also ends when the
// test's folder is gone, so a command that reaches the loop after the test
// has finished never outlives it.
std::string wait_for_file(const fs::path& f) {
    const std::string folder = f.parent_path().string();
    return "while [ ! -e '" + f.string() + "' ] && [ -d '" + folder + "' ]; do sleep 0.02; done";
}

// A page as the programs send it: code page 437 with CR LF.
const std::string kPage = con::cp437("Élève ╔═╗ «oui»") + "\r\n" + con::cp437("ligne 2") + "\r\n";
const std::string kPageText = "Élève ╔═╗ «oui»\nligne 2\n";

TEST(PrinterText, GlyphsAsUtf8AndLineFeedsOnly) {
    EXPECT_EQ(con::utf8_text(kPage), kPageText);
    EXPECT_EQ(con::utf8_text("a\tb\fc"), "a\tb\fc");
    EXPECT_EQ(con::utf8_text(std::string("\x10\x11\x1e", 3)), "►◄▲");
}

TEST_F(PrinterFixture, FileIsAppendedAsUtf8AndCreatedWhenMissing) {
    const fs::path file = dir_ / "out.txt";
    {
        Printer p(setting(PrinterSetting::Kind::File, file.string()));
        EXPECT_TRUE(p.print(kPage));
    }
    Printer again(setting(PrinterSetting::Kind::File, file.string()));
    EXPECT_TRUE(again.print(kPage));
    EXPECT_EQ(read_bytes(file), kPageText + kPageText);
}

// The printer's file is a text file like the others: an older PC file keeps
// its bytes, and the PC's bytes can be asked for everywhere.
TEST_F(PrinterFixture, FileKeepsTheBytesOfAnOlderPcFileOrThoseAskedFor) {
    const fs::path old = dir_ / "old.txt";
    std::ofstream(old, std::ios::binary) << con::cp437("déjà\r\n");
    Printer p(setting(PrinterSetting::Kind::File, old.string()));
    EXPECT_TRUE(p.print(kPage));
    EXPECT_TRUE(p.print(kPage));
    EXPECT_EQ(read_bytes(old), con::cp437("déjà\r\n") + kPage + kPage);

    const fs::path pc = dir_ / "pc.txt";
    Printer asked(setting(PrinterSetting::Kind::File, pc.string()), con::TextFiles::Cp437);
    EXPECT_TRUE(asked.print(kPage));
    EXPECT_EQ(read_bytes(pc), kPage);
}

TEST_F(PrinterFixture, FileThatCannotBeWrittenIsReported) {
    fs::create_directories(dir_ / "folder");
    for (const fs::path& bad : {dir_ / "missing" / "out.txt", dir_ / "folder"}) {
        Printer p(setting(PrinterSetting::Kind::File, bad.string()));
        EXPECT_FALSE(p.print(kPage)) << bad;
    }
}

TEST_F(PrinterFixture, DeviceGetsTheBytesUnchanged) {
    const fs::path device = dir_ / "lp0";
    std::ofstream(device).close();  // a device node stands here; it is not created
    Printer p(setting(PrinterSetting::Kind::Device, device.string()));
    EXPECT_TRUE(p.print(kPage));
    EXPECT_TRUE(p.print("\f"));
    EXPECT_EQ(read_bytes(device), kPage + "\f");

    Printer missing(setting(PrinterSetting::Kind::Device, (dir_ / "lp9").string()));
    EXPECT_FALSE(missing.print(kPage));
    EXPECT_FALSE(fs::exists(dir_ / "lp9"));
}

TEST_F(PrinterFixture, CommandReceivesOneJobOfUtf8Text) {
    const fs::path jobs = dir_ / "jobs.txt";
    stand_in_lp("{ echo \"job $*\"; cat; } >> '" + jobs.string() + "'");
    Printer p(con::terminal::parse_printer("lp -d bureau"));
    EXPECT_TRUE(p.print(con::cp437("Élève ╔═╗ «oui»")));
    EXPECT_TRUE(p.print("\r\n"));
    EXPECT_TRUE(p.print(con::cp437("ligne 2") + "\r\n"));
    p.end_job();
    until_jobs_end(p);  // (jobs may run side by side; here one after the other)
    EXPECT_TRUE(p.print("suite\r\n"));
    p.end_job();
    until_jobs_end(p);
    EXPECT_EQ(read_bytes(jobs), "job -d bureau\n" + kPageText + "job -d bureau\nsuite\n");
}

TEST_F(PrinterFixture, FailingCommandIsReportedAndTheNextJobTried) {
    stand_in_lp(
        "cat > /dev/null; echo 'lp: Error - no default destination available.' >&2; exit 1");
    Printer p(con::terminal::parse_printer("lp"));
    EXPECT_TRUE(p.print(kPage));
    p.end_job();
    until_jobs_end(p);
    EXPECT_FALSE(p.print(kPage));  // the failed job
    EXPECT_TRUE(p.print(kPage));   // a new job
    p.end_job();
}

// A command that never ends (a stalled print server, "|sleep 1000") holds
// neither the end of the job (the next wait for a key) nor the program's end;
// it is left running, and the next job is a command of its own.
TEST_F(PrinterFixture, CommandThatNeverEndsHoldsNothing) {
    const fs::path gate = dir_ / "gate";
    const fs::path jobs = dir_ / "jobs.txt";
    // Each job is kept, then the command stays until the test opens the gate.
    stand_in_lp("cat >> '" + jobs.string() + "'; " + wait_for_file(gate));
    auto p = std::make_shared<Printer>(con::terminal::parse_printer("lp"));
    ASSERT_TRUE(p->print(kPage));
    const bool ended = comes_back([p] { p->end_job(); });
    EXPECT_TRUE(ended);
    if (ended) {
        EXPECT_TRUE(p->jobs_running());
        EXPECT_TRUE(p->print("suite\r\n"));  // the next job, while the first one hangs
        EXPECT_TRUE(comes_back([p] { p->end_job(); }));
        EXPECT_TRUE(p->jobs_running());
        EXPECT_TRUE(comes_back([p]() mutable { p.reset(); }));
    }
    std::ofstream(gate).close();  // the waiting commands end
    // Both jobs got through (side by side, in either order).
    while (read_bytes(jobs).size() < kPageText.size() + 6)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string both = read_bytes(jobs);
    EXPECT_TRUE(both == kPageText + "suite\n" || both == "suite\n" + kPageText) << both;
}

// A command that stops reading without ending fails the print instead of
// holding it, whatever the size of the page.
TEST_F(PrinterFixture, CommandThatStopsReadingWithoutEndingFailsThePrint) {
    const fs::path gate = dir_ / "gate";
    auto p = std::make_shared<Printer>(con::terminal::parse_printer("|" + wait_for_file(gate)));
    auto all_ok = std::make_shared<bool>(true);
    const bool back = comes_back([p, all_ok] {
        const std::string big(1 << 18, 'x');  // more than a pipe holds
        for (int i = 0; i < 4 && *all_ok; ++i) *all_ok = p->print(big);
    });
    EXPECT_TRUE(back);
    if (back) {
        EXPECT_FALSE(*all_ok);
    }
    std::ofstream(gate).close();
    if (back) until_jobs_end(*p);
}

// "|" runs the rest through the shell, redirections included.
TEST_F(PrinterFixture, PipeCommandRunsThroughTheShell) {
    const fs::path out = dir_ / "out dir";
    fs::create_directories(out);
    Printer p(con::terminal::parse_printer("|cat > '" + (out / "page.txt").string() + "'"));
    ASSERT_TRUE(p.print(kPage));
    p.end_job();
    until_jobs_end(p);
    EXPECT_EQ(read_bytes(out / "page.txt"), kPageText);
    EXPECT_TRUE(p.print(kPage));  // it did not fail
}

TEST_F(PrinterFixture, CommandThatStopsReadingOrIsMissingIsReported) {
    stand_in_lp("exit 1");
    Printer quitter(con::terminal::parse_printer("lp"));
    bool all_ok = true;
    const std::string big(1 << 20, 'x');  // more than a pipe holds
    for (int i = 0; i < 4 && all_ok; ++i) all_ok = quitter.print(big);
    EXPECT_FALSE(all_ok);

    setenv("PATH", (dir_ / "nothing-here").c_str(), 1);
    Printer missing_lp(con::terminal::parse_printer("lp"));
    EXPECT_FALSE(missing_lp.print(kPage));
    setenv("PATH", old_path_.c_str(), 1);

    // A shell command that is not found fails its job: the print finds the
    // shell already ended, or the next print says so.
    Printer missing(con::terminal::parse_printer("|no-such-printer-command -x"));
    const bool first = missing.print(kPage);
    missing.end_job();
    until_jobs_end(missing);
    const bool next = missing.print(kPage);
    EXPECT_FALSE(first && next);
}

}  // namespace
