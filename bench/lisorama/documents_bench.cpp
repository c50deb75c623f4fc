// lisorama on a long document of the reader's (not a test): a 2,000-line
// text made here, described and listed by frequency on the headless backend,
// and the real program started on it in a pseudo-terminal, timed to its
// complete first menu.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "bench/pty_child.h"
#include "console/console.h"
#include "console/headless.h"
#include "lisorama/activities.h"
#include "lisorama/analysis/description_stats.h"
#include "lisorama/frame/document_file.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"

namespace {

constexpr int kLines = 2000;

// Lines of French-looking prose: a few thousand made-up words drawn with the
// skew of a real text (a few very frequent words, a long tail of rare ones),
// with commas and sentence ends, each line at most 78 characters.
std::vector<std::string> long_text() {
    std::mt19937 chance(2024);
    const std::string syllables[] = {"la",  "le",  "ma", "ri", "tou", "che", "pon", "vé",
                                     "dan", "sel", "ro", "mi", "qua", "ber", "fon", "ti"};
    std::vector<std::string> vocabulary = {"le",  "la", "de",   "et",  "un",   "une",  "les",
                                           "des", "il", "elle", "est", "dans", "pour", "que"};
    while (vocabulary.size() < 4000) {
        std::string w;
        const int parts = 1 + static_cast<int>(chance() % 4);
        for (int i = 0; i < parts; ++i) w += syllables[chance() % 16];
        if (chance() % 5 == 0) w += 's';
        vocabulary.push_back(w);
    }
    std::vector<double> weights;
    for (std::size_t i = 0; i < vocabulary.size(); ++i) weights.push_back(1.0 / (i + 1.0));
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    std::vector<std::string> lines;
    std::string line;
    bool sentence_start = true;
    while (static_cast<int>(lines.size()) < kLines) {
        std::string w = vocabulary[pick(chance)];
        if (sentence_start) w[0] = static_cast<char>(w[0] - 'a' + 'A');
        sentence_start = false;
        const unsigned mark = chance() % 12;
        if (mark == 0) w += ",";
        if (mark == 1) {
            w += ".";
            sentence_start = true;
        }
        if (line.size() + w.size() + 1 > 78) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + w;
    }
    return lines;
}

lisorama::OpenedDocument long_document() {
    lisorama::OpenedDocument doc;
    doc.lines = long_text();
    doc.name = "long.txt";
    return doc;
}

// A run on the headless backend with the document opened and the width
// question already answered.
struct DocumentRun {
    con::HeadlessPlatform platform;
    con::Console console{platform};
    lisorama::Run run{console};

    explicit DocumentRun(const lisorama::OpenedDocument& doc) {
        lisorama::start_up(run);
        lisorama::open_document(run, doc);
        run.display.width_chosen = true;
    }
};

void run_until_keys_end(lisorama::Run& run, lisorama::ActivityEntry activity) {
    try {
        activity(run);
    } catch (const con::ScriptEnded&) {
    }
}

// The description's scan of the whole document, to its end footer.
void BM_DescriptionScan2000Lines(benchmark::State& state) {
    const lisorama::OpenedDocument doc = long_document();
    int words = 0, distinct = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DocumentRun r(doc);
        state.ResumeTiming();
        run_until_keys_end(r.run, lisorama::run_description);
        words = lisorama::description_stats(r.run).word_count;
        distinct = lisorama::description_stats(r.run).distinct_count;
    }
    state.counters["words"] = words;
    state.counters["distinct"] = distinct;
}

// The notable words and the whole frequency list, every page turned, after
// the description.
void BM_FrequencyList2000Lines(benchmark::State& state) {
    const lisorama::OpenedDocument doc = long_document();
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DocumentRun r(doc);
        run_until_keys_end(r.run, lisorama::run_description);
        pages = 0;
        r.platform.set_idle_hook([&](con::HeadlessPlatform& p) {
            ++pages;
            p.space();
            return pages < 100000;
        });
        state.ResumeTiming();
        run_until_keys_end(r.run, lisorama::run_notable_words);
    }
    state.counters["pages"] = pages;
}

// The real program started on a 2,000-line file, to its complete first menu
// (the W question on row 22 is the menu's last text).
void BM_StartUpWith2000LineFile(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("lisorama_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "long.txt").string();
    {
        std::ofstream out(file, std::ios::binary);
        for (const std::string& line : long_text()) out << line << "\n";
    }
    const std::vector<std::string> argv = {LISORAMA_BINARY, file};
    auto start = [&](std::size_t bytes) {
        bench::ChildOptions o;
        o.argv = argv;
        o.env = {{"CONSOLE_SOUND", "off"}, {"LANG", "C.UTF-8"}};
        bench::PtyChild child(o);
        child.drain(bytes == 0 ? 0.5 : 1.0, bytes);
        return std::make_tuple(child.output().size(), child.seconds_to_last_byte(),
                               child.cpu_seconds());
    };
    const std::size_t menu_bytes = std::get<0>(start(0));
    std::vector<double> times, cpu;
    for (auto _ : state) {
        for (int i = 0; i < 41; ++i) {
            const auto [bytes, seconds, cpu_seconds] = start(menu_bytes);
            times.push_back(seconds);
            cpu.push_back(cpu_seconds);
        }
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    state.counters["ms"] = 1000 * times[times.size() / 2];
    state.counters["cpu_ms"] = 1000 * cpu[cpu.size() / 2];
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_DescriptionScan2000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrequencyList2000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpWith2000LineFile)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
