// The headless backend's cost per update, which bounds how many keys a soak
// run or a scripted test gets through: a text screen presented as it is, a
// key typed and read (the console presents before every read), and a
// graphics screen changed by one point between two updates.
#include <benchmark/benchmark.h>

#include <string>

#include "console/console.h"
#include "console/headless.h"

namespace {

void fill_text_screen(con::Console& c) {
    for (int row = 1; row <= 24; ++row) {
        c.move_cursor(row, 1);
        c.set_colours(con::colour_from(row % 15 + 1), con::colour_from(row % 8));
        c.write_text(std::string(80, static_cast<char>('A' + row)));
    }
}

void BM_HeadlessPresentTextScreen(benchmark::State& state) {
    con::HeadlessPlatform p;
    con::Console c(p);
    fill_text_screen(c);
    for (auto _ : state) c.present();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessPresentTextScreen);

void BM_HeadlessKeyTypedAndRead(benchmark::State& state) {
    con::HeadlessPlatform p;
    con::Console c(p);
    fill_text_screen(c);
    for (auto _ : state) {
        p.type("a");
        benchmark::DoNotOptimize(c.wait_key());
        c.move_cursor(25, 1);
        c.write_text("a");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessKeyTypedAndRead);

void BM_HeadlessPresentGraphicsPointByPoint(benchmark::State& state) {
    con::HeadlessPlatform p;
    con::Console c(p);
    c.set_screen_mode(1);
    int x = 0;
    for (auto _ : state) {
        c.plot_point(x, 100, 3);
        x = (x + 1) % 320;
        c.present();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessPresentGraphicsPointByPoint);

}  // namespace
