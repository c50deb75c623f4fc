// The terminal backend measured from outside, as a user's terminal sees it:
// the CPU a waiting program uses, and the bytes of a full-screen redraw. Run
// console_bench; the figures are the counters (cpu_percent, bytes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "pty_child.h"

namespace {

bench::ChildOptions screen_program(const char* mode) {
    bench::ChildOptions o;
    o.argv = {BENCH_SCREEN_BINARY, mode};
    o.env = {{"CONSOLE_SOUND", "off"}, {"CONSOLE_BLINK", ""}};
    return o;
}

void idle_cpu(benchmark::State& state, const char* mode) {
    bench::PtyChild child(screen_program(mode));
    child.drain(0.5);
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
    bench::PtyChild child(screen_program("wait"));
    child.drain(0.5);
    std::size_t bytes = 0;
    for (auto _ : state) {
        child.send("F");
        bytes = child.drain(0.3).size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK(BM_IdleCpu_ReadKeyNowLoop)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_IdleCpu_WaitKey)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_BytesFullScreenRedraw)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
