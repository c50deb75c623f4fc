// The terminal backend measured from outside, as a user's terminal sees it:
// the CPU a waiting program uses, and the bytes it sends for a full-screen
// redraw and for a one-cell change. Run console_bench; the figures are the
// counters (cpu_percent, bytes).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

// The benchmark program in a pseudo-terminal of 80 x 25.
class Child {
  public:
    explicit Child(const char* mode) {
        struct winsize ws {};
        ws.ws_row = 25;
        ws.ws_col = 80;
        pid_ = forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ == 0) {
            setenv("TERM", "xterm-256color", 1);
            setenv("CONSOLE_SOUND", "off", 1);
            execl(BENCH_SCREEN_BINARY, BENCH_SCREEN_BINARY, mode, static_cast<char*>(nullptr));
            _exit(127);
        }
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        drain(0.5);
    }
    ~Child() {
        send("q");
        drain(0.3);
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        close(master_);
    }
    void send(const char* s) { (void)!write(master_, s, std::char_traits<char>::length(s)); }
    // Reads the output until it has been quiet for `quiet` seconds; returns
    // the number of bytes read.
    std::size_t drain(double quiet) {
        std::size_t total = 0;
        char buf[65536];
        for (;;) {
            struct pollfd p {
                master_, POLLIN, 0
            };
            if (poll(&p, 1, static_cast<int>(quiet * 1000)) <= 0) return total;
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) return total;
            total += static_cast<std::size_t>(n);
        }
    }
    // CPU time the program has used, in seconds.
    double cpu_seconds() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/schedstat");
        unsigned long long ns = 0;
        in >> ns;
        return static_cast<double>(ns) / 1e9;
    }

  private:
    int master_ = -1;
    pid_t pid_ = -1;
};

void idle_cpu(benchmark::State& state, const char* mode) {
    Child child(mode);
    constexpr double kSeconds = 3.0;
    double cpu = 0;
    for (auto _ : state) {
        const double before = child.cpu_seconds();
        std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
        cpu = child.cpu_seconds() - before;
        child.drain(0.01);
    }
    state.counters["cpu_percent"] = 100.0 * cpu / kSeconds;
}

void BM_IdleCpu_ReadKeyNowLoop(benchmark::State& state) {
    idle_cpu(state, "poll");
}
void BM_IdleCpu_WaitKey(benchmark::State& state) {
    idle_cpu(state, "wait");
}

void BM_BytesFullScreenRedraw(benchmark::State& state) {
    Child child("wait");
    std::size_t bytes = 0;
    for (auto _ : state) {
        child.send("F");
        bytes = child.drain(0.3);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_BytesOneCellChange(benchmark::State& state) {
    Child child("wait");
    child.send("F");
    child.drain(0.3);
    std::size_t bytes = 0;
    for (auto _ : state) {
        child.send("r");
        bytes = child.drain(0.3);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK(BM_IdleCpu_ReadKeyNowLoop)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_IdleCpu_WaitKey)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_BytesFullScreenRedraw)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BytesOneCellChange)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
