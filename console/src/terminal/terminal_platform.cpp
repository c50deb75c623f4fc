// The real platform: the terminal the program runs in. ncursesw reads the
// keys and knows the terminal (terminfo); the screen's updates are written
// by the backend itself (ScreenWriter, render.h), which sends fewer bytes than
// ncurses' own refresh can (see the README).
//
// The PC screen (the model the Console keeps) is the truth: every present()
// lays it out on terminal cells (render.h) and sends only the cells that
// changed; after a resize everything is sent again. A terminal smaller than
// 80 x 25 shows a notice instead, and the program waits (its keys held) until
// the terminal is large enough.

#include <langinfo.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>
#include <thread>

#include "charset.h"
#include "console/terminal.h"
#include "curses_wide.h"
#include "keys.h"
#include "printer.h"
#include "render.h"
#include "settings.h"
#include "sound.h"
#include "write_all.h"

namespace con {

namespace {

using namespace terminal;

// ---------------------------------------------------------------- restore
//
// A signal handler and the exit handler must find what to restore in plain
// memory, prepared while the screen starts: this is the backend's only
// process-wide state (one terminal per process).
struct RestoreState {
    volatile sig_atomic_t active = 0;
    int fd = STDOUT_FILENO;
    struct termios saved {};
    bool have_termios = false;
    char sequence[512] = {};
    std::size_t length = 0;
    // Stopping and going on (SIGTSTP, SIGCONT): the program's own terminal
    // modes and what puts its screen back, and whether the screen is up.
    volatile sig_atomic_t up = 0;
    struct termios program {};
    bool have_program_termios = false;
    char enter[256] = {};
    std::size_t enter_length = 0;
    volatile sig_atomic_t repaint = 0;    // set on SIGCONT: everything is drawn again
    volatile sig_atomic_t continued = 0;  // SIGCONT came
    pthread_t main_thread{};
};
RestoreState g_restore;
struct sigaction g_previous[NSIG];
bool g_handlers_installed = false;

constexpr int kSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                            SIGABRT, SIGFPE,  SIGBUS, SIGILL};

bool is_fault(int sig) {
    return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
}

// Async-signal-safe: the terminal's own reset strings, then its modes.
void restore_from_signal() {
    if (!g_restore.active) return;
    g_restore.active = 0;
    std::size_t done = 0;
    while (done < g_restore.length) {
        const ssize_t w = write(g_restore.fd, g_restore.sequence + done, g_restore.length - done);
        if (w <= 0) {
            if (w < 0 && errno == EINTR) continue;
            break;
        }
        done += static_cast<std::size_t>(w);
    }
    if (g_restore.have_termios) tcsetattr(g_restore.fd, TCSANOW, &g_restore.saved);
}

void write_raw(const char* bytes, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t w = write(g_restore.fd, bytes + done, length - done);
        if (w <= 0) {
            if (w < 0 && errno == EINTR) continue;
            break;
        }
        done += static_cast<std::size_t>(w);
    }
}

// Going on after a stop (fg, bg, kill -CONT): the program's modes and screen
// again, and everything drawn again by the main thread, woken as for a
// resize (curses then hands it KEY_RESIZE).
extern "C" void on_continue(int) {
    const int saved_errno = errno;
    g_restore.continued = 1;
    if (g_restore.up) {
        if (g_restore.have_program_termios) tcsetattr(g_restore.fd, TCSANOW, &g_restore.program);
        write_raw(g_restore.enter, g_restore.enter_length);
        g_restore.active = 1;
        g_restore.repaint = 1;
        pthread_kill(g_restore.main_thread, SIGWINCH);
    }
    errno = saved_errno;
}

// Ctrl-Z from the shell's side (kill -TSTP): the terminal gets its own modes
// and screen back, then the program stops.
extern "C" void on_stop(int) {
    const int saved_errno = errno;
    restore_from_signal();
    struct sigaction dfl {};
    struct sigaction ours {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &ours);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    g_restore.continued = 0;
    raise(SIGTSTP);  // stopped here until SIGCONT
    sigaction(SIGTSTP, &ours, nullptr);
    // Not stopped after all (no shell could go on with it: an orphaned
    // process group ignores the stop): the program goes on at once.
    if (!g_restore.continued) on_continue(SIGCONT);
    errno = saved_errno;
}

extern "C" void on_signal(int sig, siginfo_t* info, void*) {
    const int saved_errno = errno;
    restore_from_signal();
    // Hand the signal to whoever had it before (the default action, or a
    // sanitizer's report). A fault raised by the processor happens again
    // when the handler returns, with its real address.
    // (An interrupt or termination takes the default action: ending the
    // process by that signal.)
    if (is_fault(sig)) {
        sigaction(sig, &g_previous[sig], nullptr);
    } else {
        signal(sig, SIG_DFL);
    }
    if (!(is_fault(sig) && info && info->si_code > 0)) raise(sig);
    errno = saved_errno;
}

// Ends the program as the signal would (an interrupt, a hang-up), even when
// the signal is blocked or ignored.
[[noreturn]] void end_by_signal(int sig) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    restore_from_signal();
    _exit(128 + sig);
}

extern "C" void restore_at_exit() {
    if (!g_restore.active) return;
    g_restore.active = 0;
    // The attributes are left as the screen's last cell needed them.
    if (const char* s = tigetstr(const_cast<char*>("sgr0")); s && s != reinterpret_cast<char*>(-1))
        putp(s);
    endwin();
}

bool has_cap(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    return s && s != reinterpret_cast<char*>(-1) && *s != '\0';
}

void append_cap(std::string& out, const char* name) {
    if (has_cap(name)) out += tigetstr(const_cast<char*>(name));
}

void install_handlers() {
    if (g_handlers_installed) return;
    g_handlers_installed = true;
    struct sigaction sa {};
    sa.sa_sigaction = &on_signal;
    sa.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals) sigaction(sig, &sa, &g_previous[sig]);
    struct sigaction stop {
    }, go_on{};
    stop.sa_handler = &on_stop;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, nullptr);
    // Without SA_RESTART: the wait for keys (a read, a poll) must end to
    // draw the screen again.
    go_on.sa_handler = &on_continue;
    sigemptyset(&go_on.sa_mask);
    sigaction(SIGCONT, &go_on, nullptr);
    std::atexit(&restore_at_exit);
}

double monotonic_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The user's character set (LC_CTYPE only), once.
// ncurses reads the typed keys in it too: the C locale's ASCII becomes the C
// library's UTF-8.
void use_locale_charset() {
    static const bool set = [] {
        std::setlocale(LC_CTYPE, "");
        if (terminal_codeset().empty() && std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
            std::setlocale(LC_CTYPE, "C.UTF-8");
        return true;
    }();
    (void)set;
}

class TerminalPlatform final : public Platform {
  public:
    explicit TerminalPlatform(Settings settings)
        : settings_(std::move(settings)),
          sound_(make_sound(settings_.sound)),
          printer_(settings_.printer, settings_.files) {}
    ~TerminalPlatform() override { shutdown(); }

    bool accepts_mode(int mode) override {
        if (mode == 0) return true;
        if (settings_.display == DisplaySetting::TextOnly) return false;
        if (monochrome_) return mode == 2;
        return mode == 1 || mode == 2;
    }

    void present(const Screen& screen) override {
        repaint_if_continued();
        // A program polling the keyboard presents the same screen at every
        // clock tick: nothing to lay out then.
        if (have_model_ && up_ && !too_small_ && shown_valid_ && screen == model_) return;
        model_ = screen;
        have_model_ = true;
        if (up_ && !too_small_) draw();
    }

    std::optional<KeyEvent> poll_key() override {
        if (!up_) return std::nullopt;
        // The program now looks for its user: what it printed is one job.
        printer_.end_job();
        if (!too_small_ && held_.empty()) fetch_keys(0);
        if (too_small_ || held_.empty()) return std::nullopt;
        const KeyEvent k = held_.front();
        held_.pop_front();
        return k;
    }

    void wait_for_key(double timeout) override {
        if (!up_) {
            // The terminal is given back: no keys any more, and a program
            // that still asks waits without spinning.
            std::this_thread::sleep_for(
                std::chrono::duration<double>(timeout < 0 ? 1.0 : std::min(timeout, 1.0)));
            return;
        }
        printer_.end_job();
        fetch_keys(timeout);
    }

    // Reads the terminal's keys into held_ until one is there or timeout
    // seconds have passed (negative: without limit). While the terminal is
    // too small it waits until it is large enough, holding the keys.
    void fetch_keys(double timeout) {
        const double start = monotonic_seconds();
        for (;;) {
            if (!too_small_ && !held_.empty()) return;
            const double elapsed = monotonic_seconds() - start;
            int ms = -1;
            if (!too_small_ && timeout >= 0)
                ms = static_cast<int>(std::ceil(std::max(0.0, timeout - elapsed) * 1000));
            if (!too_small_ && soft_blink_ && model_has_blink()) {
                const double phase = std::fmod(monotonic_seconds(), kBlinkHalfPeriod);
                const int to_flip = static_cast<int>(std::ceil((kBlinkHalfPeriod - phase) * 1000));
                ms = ms < 0 ? to_flip : std::min(ms, to_flip);
            }
            const KeyReader::Result r = keys_->read(ms);
            // The terminal is gone: end as a hang-up does.
            if (r.ended) end_by_signal(SIGHUP);
            if (repaint_if_continued()) continue;
            if (r.resized) {
                fit_to_terminal();
                continue;
            }
            if (r.key) {
                // Ctrl-C ends the program the way an interrupt does (it is a
                // key only when the interrupt signal is blocked).
                if (*r.key == KeyEvent::chr(3)) end_by_signal(SIGINT);
                held_.push_back(*r.key);
                continue;
            }
            if (soft_blink_ && !too_small_) draw();
            if (!too_small_ && timeout >= 0 && monotonic_seconds() - start >= timeout) return;
        }
    }

    double now() override {
        struct timespec ts {};
        clock_gettime(CLOCK_REALTIME, &ts);
        struct tm local {};
        localtime_r(&ts.tv_sec, &local);
        return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
               static_cast<double>(ts.tv_nsec) / 1e9;
    }

    void play(const std::vector<Note>& notes, std::string_view) override { sound_->play(notes); }

    bool print(std::string_view bytes) override { return printer_.print(bytes); }

    bool pcm_audible() override { return sound_->pcm_audible(); }
    void pcm_queue(const std::int16_t* samples, std::size_t count) override {
        sound_->pcm_queue(samples, count);
    }
    std::size_t pcm_queued() override { return sound_->pcm_queued(); }
    void pcm_clear() override { sound_->pcm_clear(); }
    bool capture_start() override { return microphone_.start(); }
    std::size_t capture_take(std::int16_t* out, std::size_t max) override {
        return microphone_.take(out, max);
    }
    void capture_stop() override { microphone_.stop(); }

    TextFiles text_files() const override { return settings_.files; }

    void shutdown() override {
        if (!up_) return;
        up_ = false;
        printer_.end_job();
        sound_->finish();
        // Plain attributes and single-width rows before the terminal gets its
        // own screen back.
        std::string out;
        writer_->release(out);
        write_all(STDOUT_FILENO, out);
        g_restore.up = 0;
        g_restore.active = 0;
        endwin();
        if (screen_) {
            delscreen(screen_);  // and its windows
            screen_ = nullptr;
            input_ = nullptr;
        }
    }

    // Takes over the terminal; a terminal that can't be used is a failure
    // with its reason, and the terminal is left as it was.
    Outcome<> start_screen() {
        // Only the character set matters here (numbers, dates and messages
        // are the programs' own): the user's, whose bytes the terminal
        // shows (UTF-8 in the C locale, which says nothing of it).
        use_locale_charset();
        if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
            return Failure{"ce programme doit être lancé dans un terminal."};
        }
        g_restore.fd = STDOUT_FILENO;
        g_restore.have_termios = tcgetattr(STDOUT_FILENO, &g_restore.saved) == 0;
        // Before ncurses starts, so that it keeps its own handlers out.
        install_handlers();
        screen_ = newterm(nullptr, stdout, stdin);
        if (!screen_) {
            const char* term = std::getenv("TERM");
            return Failure{std::string("terminal inconnu (TERM=") + (term ? term : "") +
                           ") : son type n'est pas dans terminfo."};
        }
        set_term(screen_);
        // Keys are read through a pad: reading never refreshes it, so
        // ncurses never writes to the screen, whose updates are the writer's.
        input_ = newpad(1, 1);
        set_up_keyboard(input_, STDIN_FILENO);
        curs_set(0);
        TermCaps caps = terminal_caps();
        if (caps.cup.empty()) {
            // Without cursor addressing there is no screen to draw on.
            endwin();
            const char* term = std::getenv("TERM");
            return Failure{std::string("ce terminal (TERM=") + (term ? term : "") +
                           ") ne sait pas placer le curseur ; il faut un terminal plein écran."};
        }
        const std::string codeset = terminal_codeset();
        if (!codeset.empty()) caps.charset = std::make_shared<TerminalCharset>(codeset);
        monochrome_ = settings_.display == DisplaySetting::Monochrome || caps.colours == 0;
        soft_blink_ = settings_.blink == BlinkSetting::Soft || caps.blink.empty();
        caps.blink_attribute = !soft_blink_;
        writer_.emplace(std::move(caps));

        std::string seq;
        append_cap(seq, "sgr0");
        if (!codeset.empty()) append_cap(seq, "rmacs");
        // A terminal without a screen of its own for programs (the Linux
        // console) would keep the program's screen under the shell's prompt,
        // the prompt written at the top left: clear it in plain colours.
        if (!has_cap("rmcup")) append_cap(seq, "clear");
        append_cap(seq, "cnorm");
        append_cap(seq, "rmkx");
        append_cap(seq, "rmcup");
        g_restore.length = std::min(seq.size(), sizeof g_restore.sequence);
        std::memcpy(g_restore.sequence, seq.data(), g_restore.length);
        g_restore.active = 1;
        up_ = true;
        keys_.emplace(input_, STDIN_FILENO);
        // What going on after a stop puts back: these modes, the program's
        // screen, its keypad and no cursor (the first drawing places it).
        std::string enter;
        append_cap(enter, "smcup");
        append_cap(enter, "smkx");
        append_cap(enter, "civis");
        g_restore.enter_length = std::min(enter.size(), sizeof g_restore.enter);
        std::memcpy(g_restore.enter, enter.data(), g_restore.enter_length);
        g_restore.have_program_termios = tcgetattr(STDIN_FILENO, &g_restore.program) == 0;
        g_restore.main_thread = pthread_self();
        g_restore.up = 1;
        fit_to_terminal();
        return {};
    }

  private:
    // After a stop the terminal showed other things: everything is sent
    // again. True when it was.
    bool repaint_if_continued() {
        if (!g_restore.repaint || !up_) return false;
        g_restore.repaint = 0;
        writer_->forget_terminal();
        fit_to_terminal();
        return true;
    }

    bool model_has_blink() const {
        for (const auto& row : model_.cells)
            for (const Cell& c : row)
                if (c.blink) return true;
        return false;
    }

    void draw() {
        if (!have_model_) return;
        RenderOptions o;
        o.dec_lines = settings_.forty == FortySetting::DecLines;
        o.monochrome = monochrome_;
        o.blink_hidden =
            soft_blink_ && std::fmod(monotonic_seconds(), 2 * kBlinkHalfPeriod) >= kBlinkHalfPeriod;
        const Frame f = compose(model_, o);
        std::string out;
        writer_->frame(f, off_row_, out);
        // The cursor shows where a typed line goes (not on double-width
        // lines).
        const bool visible = model_.cursor_visible && !f.dec_lines;
        const int scale = model_.width == 40 ? kTermColumns / 40 : 1;
        const int left = std::max(0, (COLS - kTermColumns) / 2);
        writer_->cursor(visible, off_row_ + model_.cursor_row - 1,
                        left + (model_.cursor_column - 1) * scale, out);
        write_all(STDOUT_FILENO, out);
        shown_valid_ = true;
    }

    // The terminal's size is new (or first known): repaint all of it.
    void fit_to_terminal() {
        too_small_ = LINES < kRows || COLS < kTermColumns;
        off_row_ = std::max(0, (LINES - kRows) / 2);
        writer_->set_size(LINES, COLS);
        writer_->forget();
        shown_valid_ = false;
        if (too_small_) {
            show_too_small();
        } else if (have_model_) {
            draw();
        }
    }

    void show_too_small() {
        const std::string size = "(elle a maintenant " + std::to_string(COLS) + " colonnes sur " +
                                 std::to_string(LINES) + " lignes)";
        std::string out;
        writer_->cursor(false, 0, 0, out);
        writer_->notice({"Fenêtre trop petite.", "Agrandissez-la à 80 colonnes",
                         "sur 25 lignes au moins.", size},
                        out);
        write_all(STDOUT_FILENO, out);
    }

    Settings settings_;
    std::unique_ptr<Sound> sound_;
    AudioInput microphone_{kSampleRate};
    Printer printer_;
    SCREEN* screen_ = nullptr;
    WINDOW* input_ = nullptr;
    std::optional<ScreenWriter> writer_;
    std::optional<KeyReader> keys_;
    bool up_ = false;
    bool monochrome_ = false;
    bool soft_blink_ = false;
    bool too_small_ = false;
    int off_row_ = 0;
    Screen model_;
    bool have_model_ = false;
    bool shown_valid_ = false;
    std::deque<KeyEvent> held_;
};

}  // namespace

std::string for_terminal(std::string_view utf8) {
    use_locale_charset();
    static const TerminalCharset charset(terminal_codeset());
    return charset.text(utf8);
}

void say_problem(std::string_view message) {
    std::fflush(stdout);
    std::fputs(terminal::problem_line(message).c_str(), stderr);
    std::fflush(stderr);
}

Outcome<std::unique_ptr<Platform>> make_terminal_platform() {
    terminal::Settings settings = terminal::read_settings();
    // Said before the screen hides the terminal's own lines.
    terminal::report_problems(settings, stderr);
    auto platform = std::make_unique<TerminalPlatform>(std::move(settings));
    Outcome<> started = platform->start_screen();
    if (!started) return started.failure();
    return std::unique_ptr<Platform>(std::move(platform));
}

}  // namespace con
