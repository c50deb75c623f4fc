// A program run in a pseudo-terminal of 80 x 25 for the benchmarks, with
// every byte it writes collected and timed.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

struct ChildOptions {
    std::vector<std::string> argv;
    std::vector<std::pair<std::string, std::string>> env;  // an empty value unsets
    std::string term = "xterm-256color";
    std::string working_dir;
};

class PtyChild {
  public:
    explicit PtyChild(const ChildOptions& o) {
        struct winsize ws {};
        ws.ws_row = 25;
        ws.ws_col = 80;
        std::vector<char*> args;
        for (const auto& a : o.argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        started_ = Clock::now();
        pid_ = forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ == 0) {
            setenv("TERM", o.term.c_str(), 1);
            for (const auto& [name, value] : o.env) {
                if (value.empty())
                    unsetenv(name.c_str());
                else
                    setenv(name.c_str(), value.c_str(), 1);
            }
            if (!o.working_dir.empty() && chdir(o.working_dir.c_str()) != 0) _exit(126);
            execv(args[0], args.data());
            _exit(127);
        }
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PtyChild() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        close(master_);
    }
    PtyChild(const PtyChild&) = delete;
    PtyChild& operator=(const PtyChild&) = delete;

    void send(const std::string& s) { (void)!write(master_, s.data(), s.size()); }

    // Reads until the output has been quiet for `quiet` seconds, or (when
    // `until` is not 0) until that many bytes have come in all; returns the
    // bytes read by this call.
    std::string drain(double quiet, std::size_t until = 0) {
        std::string got;
        char buf[65536];
        for (;;) {
            if (until && output_.size() >= until) return got;
            struct pollfd p {
                master_, POLLIN, 0
            };
            if (poll(&p, 1, static_cast<int>(quiet * 1000)) <= 0) return got;
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) return got;
            got.append(buf, static_cast<std::size_t>(n));
            output_.append(buf, static_cast<std::size_t>(n));
            last_byte_ = Clock::now();
        }
    }
    // Reads what comes, split into the updates it came in: pieces of output
    // separated by at least `gap` seconds of quiet, for `seconds` in all.
    std::vector<std::string> updates(double seconds, double gap) {
        std::vector<std::string> out;
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            std::string piece = drain(gap);
            if (!piece.empty()) out.push_back(std::move(piece));
        }
        return out;
    }

    // Seconds from the start to the last byte read.
    double seconds_to_last_byte() const {
        return std::chrono::duration<double>(last_byte_ - started_).count();
    }
    const std::string& output() const { return output_; }
    pid_t pid() const { return pid_; }

    // The process's peak resident memory, in kB.
    long peak_kb() const { return status_kb("VmHWM:"); }
    // CPU time the program has used, in seconds.
    double cpu_seconds() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/schedstat");
        unsigned long long ns = 0;
        in >> ns;
        return static_cast<double>(ns) / 1e9;
    }

  private:
    long status_kb(const std::string& field) const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        std::string word;
        while (in >> word)
            if (word == field) {
                long kb = 0;
                in >> kb;
                return kb;
            }
        return -1;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    Clock::time_point started_, last_byte_;
    std::string output_;
};

}  // namespace bench
