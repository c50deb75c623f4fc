// The time stretcher's cost for one second of recording, fed and read the
// way the player does it (pieces of 4096 in, a twentieth of a second out):
// in the browser it runs inside the clock's tick, so one second of sound
// must cost a small part of a tick loop's time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "console/stretch.h"

namespace {

// A voice-like sound: two tones under syllables, three a second.
std::vector<std::int16_t> voice(double seconds) {
    const double pi = std::acos(-1.0);
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * con::kPcmRate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / con::kPcmRate;
        const double level = 0.5 - 0.5 * std::cos(2 * pi * 3 * t);
        s[i] = static_cast<std::int16_t>(
            level * (7000 * std::sin(2 * pi * 210 * t) + 4000 * std::sin(2 * pi * 530 * t)));
    }
    return s;
}

void BM_StretchOneSecond(benchmark::State& state) {
    const double speed = static_cast<double>(state.range(0)) / 100;
    const auto in = voice(1);
    std::vector<std::int16_t> out(con::kPcmRate / 20);
    std::size_t made = 0;
    for (auto _ : state) {
        auto st = con::make_time_stretcher(speed);
        made = 0;
        for (std::size_t at = 0; at < in.size(); at += 4096) {
            st->put(in.data() + at, std::min<std::size_t>(4096, in.size() - at));
            while (std::size_t n = st->take(out.data(), out.size())) made += n;
        }
        st->flush();
        while (std::size_t n = st->take(out.data(), out.size())) made += n;
        benchmark::DoNotOptimize(made);
    }
    state.counters["output_samples"] = static_cast<double>(made);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}
BENCHMARK(BM_StretchOneSecond)->Arg(50)->Arg(75)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
