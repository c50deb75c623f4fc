// The two programs started as a user starts them, side by side with dialog
// (the ncurses program a Debian machine already has) when it is installed:
// the time from start to the complete first menu in an 80 x 25
// pseudo-terminal (medians of interleaved runs), and the peak memory there.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "measures.h"
#include "pty_child.h"

namespace {

using bench::dialog_menu;
using bench::median;

struct StartUp {
    double seconds = 0;
    double cpu_seconds = 0;
    long peak_kb = 0;
};

// One start: the time until the first screen's last byte (its size known
// from a first run), and the peak memory once it is shown.
StartUp start_once(const std::vector<std::string>& argv, std::size_t screen_bytes) {
    bench::ChildOptions o;
    o.argv = argv;
    o.env = {{"CONSOLE_SOUND", "on"}, {"LANG", "C.UTF-8"}};
    bench::PtyChild child(o);
    child.drain(1.0, screen_bytes);
    StartUp s;
    s.seconds = child.seconds_to_last_byte();
    s.cpu_seconds = child.cpu_seconds();
    s.peak_kb = child.peak_kb();
    return s;
}

std::size_t first_screen_bytes(const std::vector<std::string>& argv) {
    bench::ChildOptions o;
    o.argv = argv;
    o.env = {{"CONSOLE_SOUND", "on"}, {"LANG", "C.UTF-8"}};
    bench::PtyChild child(o);
    child.drain(0.5);
    return child.output().size();
}

void start_up(benchmark::State& state, const char* binary) {
    constexpr int kRuns = 61;
    const std::vector<std::string> program = {binary};
    const std::vector<std::string> dialog = dialog_menu();
    const std::size_t program_bytes = first_screen_bytes(program);
    const std::size_t dialog_bytes = dialog.empty() ? 0 : first_screen_bytes(dialog);
    std::vector<double> mine, theirs, mine_cpu, theirs_cpu;
    long mine_kb = 0, theirs_kb = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            const StartUp p = start_once(program, program_bytes);
            mine.push_back(p.seconds);
            mine_cpu.push_back(p.cpu_seconds);
            mine_kb = std::max(mine_kb, p.peak_kb);
            if (dialog.empty()) continue;
            const StartUp d = start_once(dialog, dialog_bytes);
            theirs.push_back(d.seconds);
            theirs_cpu.push_back(d.cpu_seconds);
            theirs_kb = std::max(theirs_kb, d.peak_kb);
        }
    }
    state.counters["ms"] = 1000 * median(mine);
    state.counters["cpu_ms"] = 1000 * median(mine_cpu);
    state.counters["peak_MB"] = static_cast<double>(mine_kb) / 1024;
    if (!dialog.empty()) {
        state.counters["dialog_ms"] = 1000 * median(theirs);
        state.counters["dialog_cpu_ms"] = 1000 * median(theirs_cpu);
        state.counters["dialog_peak_MB"] = static_cast<double>(theirs_kb) / 1024;
        state.counters["ratio_to_dialog"] = median(mine) / median(theirs);
    }
}

void BM_StartUp_Lisorama(benchmark::State& state) {
    start_up(state, LISORAMA_BINARY);
}
void BM_StartUp_Soniverb(benchmark::State& state) {
    start_up(state, SONIVERB_BINARY);
}

// The programs as the Debian package has them (its own build: the
// distribution's flags, the shared C++ runtime, stripped), from the package
// the package test built and unpacked, or from PACKAGED_PROGRAMS (a folder
// holding both).
void packaged_start_up(benchmark::State& state, const char* program) {
    const char* dir = std::getenv("PACKAGED_PROGRAMS");
    const std::string binary = std::string(dir && *dir ? dir : PACKAGED_PROGRAMS) + "/" + program;
    if (access(binary.c_str(), X_OK) != 0) {
        state.SkipWithError(("no packaged " + binary +
                             " (ctest -R DebianPackage builds it, or set PACKAGED_PROGRAMS)")
                                .c_str());
        return;
    }
    start_up(state, binary.c_str());
}
void BM_StartUp_PackagedLisorama(benchmark::State& state) {
    packaged_start_up(state, "lisorama");
}
void BM_StartUp_PackagedSoniverb(benchmark::State& state) {
    packaged_start_up(state, "soniverb");
}

}  // namespace

BENCHMARK(BM_StartUp_Lisorama)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_StartUp_Soniverb)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_StartUp_PackagedLisorama)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_StartUp_PackagedSoniverb)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
