// Bytes to the terminal, as a user's terminal receives them (over a slow
// link to a classroom server, what the pupil feels): a one-cell change, a
// letter typed in the transcription, a soft-blink toggle, and the first
// menu against its lower bound, beside dialog's own menu when dialog is
// installed.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "measures.h"
#include "pty_child.h"

namespace {

using bench::dialog_menu;
using bench::median;

// A cell as the terminal shows it.
struct Look {
    std::string text;
    VTermColor fg{}, bg{};
    bool bold = false, blink = false, reverse = false;
};

bool same_pen(const Look& a, const Look& b) {
    return vterm_color_is_equal(&a.fg, &b.fg) && vterm_color_is_equal(&a.bg, &b.bg) &&
           a.bold == b.bold && a.blink == b.blink && a.reverse == b.reverse;
}

bool same(const Look& a, const Look& b) {
    return a.text == b.text && same_pen(a, b);
}

// The shortest attribute sequence from one pen to another: ESC [ the
// changed parameters m (a colour "96" or "40", an attribute on "1", off "22").
std::size_t pen_change(const Look& from, const Look& to) {
    std::size_t params = 0, count = 0;
    auto field = [&](bool changed, std::size_t length) {
        if (!changed) return;
        params += length;
        ++count;
    };
    field(!vterm_color_is_equal(&from.fg, &to.fg), 2);
    field(!vterm_color_is_equal(&from.bg, &to.bg), 2);
    field(from.bold != to.bold, to.bold ? 1 : 2);
    field(from.blink != to.blink, to.blink ? 1 : 2);
    field(from.reverse != to.reverse, to.reverse ? 1 : 2);
    return count ? 3 + params + (count - 1) : 0;
}

// The fewest bytes that draw the screen the output leaves on an 80 x 25
// terminal: the screen cleared in its most frequent blank, then every other
// cell's UTF-8 in reading order, the attribute changes between them and a
// cursor motion over each gap (at least 3 bytes, or the cells themselves
// when fewer; 2 for the start of the next row), runs of more than 4 blanks
// erased in 4.
struct Bound {
    std::size_t bytes = 0;
    int cells = 0;
};

Bound lower_bound(const std::string& output) {
    constexpr int kRows = 25, kColumns = 80;
    VTerm* vt = vterm_new(kRows, kColumns);
    vterm_set_utf8(vt, 1);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    vterm_input_write(vt, output.data(), output.size());
    std::vector<Look> cells;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            VTermScreenCell sc{};
            vterm_screen_get_cell(screen, VTermPos{r, c}, &sc);
            Look l;
            for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && sc.chars[i]; ++i)
                l.text += con::utf8_encode(sc.chars[i]);
            if (l.text.empty()) l.text = " ";
            l.fg = sc.fg;
            l.bg = sc.bg;
            l.bold = sc.attrs.bold;
            l.blink = sc.attrs.blink;
            l.reverse = sc.attrs.reverse;
            cells.push_back(l);
        }
    vterm_free(vt);

    // The blank the screen is cleared in: the most frequent one.
    std::size_t base = 0;
    int best = -1;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].text != " ") continue;
        int n = 0;
        for (const Look& l : cells) n += same(l, cells[i]);
        if (n > best) {
            best = n;
            base = i;
        }
        if (best > static_cast<int>(cells.size()) / 2) break;
    }
    Bound b;
    b.bytes = 7 + 8;  // "ESC[H ESC[2J" in the blank's colours "ESC[37;40m"
    Look pen = cells[base];
    int next = 0;  // where the cursor is
    const int count = static_cast<int>(cells.size());
    for (int i = 0; i < count; ++i) {
        const Look& l = cells[static_cast<std::size_t>(i)];
        if (same(l, cells[base])) continue;
        if (i != next) {
            if (i / kColumns == next / kColumns)
                b.bytes += static_cast<std::size_t>(std::min(i - next, 3));
            else
                b.bytes += i % kColumns == 0 && i / kColumns == next / kColumns + 1 ? 2 : 3;
        }
        b.bytes += pen_change(pen, l);
        pen = l;
        ++b.cells;
        // A run of the same blank on one row may be erased ("ESC[nX", the
        // cursor staying where it is) instead of written.
        int run = 1;
        while (l.text == " " && i + run < count && (i + run) % kColumns != 0 &&
               same(cells[static_cast<std::size_t>(i + run)], l))
            ++run;
        if (run > 4) {
            b.bytes += 4;
            b.cells += run - 1;
            next = i;
            i += run - 1;
            continue;
        }
        b.bytes += l.text.size();
        next = i + 1;
    }
    return b;
}

bench::ChildOptions program(const std::vector<std::string>& argv) {
    bench::ChildOptions o;
    o.argv = argv;
    o.env = {{"CONSOLE_SOUND", "off"},
             {"CONSOLE_BLINK", ""},
             {"CONSOLE_FORTY", ""},
             {"LANG", "C.UTF-8"}};
    return o;
}

void BM_Bytes_OneCellChange(benchmark::State& state) {
    bench::PtyChild child(program({BENCH_SCREEN_BINARY, "wait"}));
    child.drain(0.5);
    child.send("F");
    child.drain(0.3);
    std::vector<double> sizes;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            child.send("r");
            sizes.push_back(static_cast<double>(child.drain(0.2).size()));
        }
    }
    state.counters["bytes"] = median(sizes);
    state.counters["max_bytes"] = *std::max_element(sizes.begin(), sizes.end());
    // dialog's smallest update beside it: the highlight moved one entry down
    // (two rows redrawn).
    const auto dialog = dialog_menu();
    if (dialog.empty()) return;
    bench::PtyChild other(program(dialog));
    other.drain(0.5);
    std::vector<double> moves;
    for (int i = 0; i < 6; ++i) {
        other.send("\x1bOB");
        moves.push_back(static_cast<double>(other.drain(0.2).size()));
    }
    state.counters["dialog_move_bytes"] = median(moves);
}

void BM_Bytes_TypedLetterInTheTranscription(benchmark::State& state) {
    bench::PtyChild child(program({SONIVERB_BINARY}));
    child.drain(0.5);
    child.send("2");
    child.drain(0.3);
    child.send(" ");
    child.drain(0.3);
    std::vector<double> sizes;
    for (auto _ : state) {
        for (char letter : std::string("Au clai")) {
            child.send(std::string(1, letter));
            sizes.push_back(static_cast<double>(child.drain(0.2).size()));
        }
    }
    state.counters["bytes"] = median(sizes);
    state.counters["max_bytes"] = *std::max_element(sizes.begin(), sizes.end());
}

void BM_Bytes_SoftBlinkToggle(benchmark::State& state) {
    bench::ChildOptions o = program({BENCH_SCREEN_BINARY, "wait"});
    o.env.emplace_back("CONSOLE_BLINK", "soft");
    bench::PtyChild child(o);
    child.drain(0.5);
    child.send("b");
    child.drain(0.1);
    std::vector<double> sizes;
    for (auto _ : state)
        for (const std::string& u : child.updates(3.0, 0.1))
            sizes.push_back(static_cast<double>(u.size()));
    state.counters["bytes"] = median(sizes);
    state.counters["toggles"] = static_cast<double>(sizes.size());
}

// The whole first screen, from the program's start, against its bound.
void first_screen(benchmark::State& state, const std::vector<std::string>& argv,
                  const std::string& prefix) {
    bench::PtyChild child(program(argv));
    child.drain(0.5);
    const Bound b = lower_bound(child.output());
    state.counters[prefix + "bytes"] = static_cast<double>(child.output().size());
    state.counters[prefix + "bound"] = static_cast<double>(b.bytes);
    state.counters[prefix + "ratio"] =
        static_cast<double>(child.output().size()) / static_cast<double>(b.bytes);
}

void BM_Bytes_FirstMenu(benchmark::State& state) {
    for (auto _ : state) {
        first_screen(state, {LISORAMA_BINARY}, "");
        const auto dialog = dialog_menu();
        if (!dialog.empty()) first_screen(state, dialog, "dialog_");
    }
}

}  // namespace

BENCHMARK(BM_Bytes_OneCellChange)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Bytes_TypedLetterInTheTranscription)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Bytes_SoftBlinkToggle)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Bytes_FirstMenu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
