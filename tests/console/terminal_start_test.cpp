// Starting the terminal backend where there is no terminal gives the reason
// back to the program, which goes on (and chooses its own exit), instead of
// ending the process.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "console/terminal.h"

namespace {

// Standard input and output on /dev/null for the test's length.
class WithoutATerminal {
  public:
    WithoutATerminal() {
        saved_in_ = ::dup(STDIN_FILENO);
        saved_out_ = ::dup(STDOUT_FILENO);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    ~WithoutATerminal() {
        ::dup2(saved_in_, STDIN_FILENO);
        ::dup2(saved_out_, STDOUT_FILENO);
        ::close(saved_in_);
        ::close(saved_out_);
    }
    WithoutATerminal(const WithoutATerminal&) = delete;
    WithoutATerminal& operator=(const WithoutATerminal&) = delete;

  private:
    int saved_in_ = -1;
    int saved_out_ = -1;
};

}  // namespace

TEST(TerminalStart, WithoutATerminalTheProgramGetsTheReasonAndGoesOn) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        WithoutATerminal none;
        auto platform = con::make_terminal_platform();
        ASSERT_FALSE(platform);
        EXPECT_EQ(platform.message(), "ce programme doit être lancé dans un terminal.");
    }
}
