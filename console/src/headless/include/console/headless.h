// The scripted backend of the tests: keys queued by the test, a virtual clock
// that moves on by itself while the program waits (so timed screens run at
// once and always the same way), and a record of the printer's bytes and of
// the melodies played.
//
// When the program waits for a key and the script has none left, the idle
// hook is asked for more; without any, the wait throws ScriptEnded, which the
// test catches to look at the screen.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/pcm_timeline.h"
#include "console/platform.h"

namespace con {

struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("the key script has ended") {}
};

class HeadlessPlatform : public Platform {
  public:
    enum class Display { Colour, Monochrome, TextOnly };
    explicit HeadlessPlatform(Display display = Display::Colour);

    // --- The script ---
    // Typed text (UTF-8), each character as a keyboard gives it (typed_keys:
    // its code page 437 byte, "oe" for œ, "A" for À).
    HeadlessPlatform& type(std::string_view utf8);
    // Raw code page 437 bytes, one key each.
    HeadlessPlatform& bytes(std::string_view cp437_bytes);
    HeadlessPlatform& key(KeyEvent k);
    HeadlessPlatform& enter() { return key(KeyEvent::chr(13)); }
    HeadlessPlatform& escape() { return key(KeyEvent::chr(27)); }
    HeadlessPlatform& space() { return key(KeyEvent::chr(32)); }
    HeadlessPlatform& backspace() { return key(KeyEvent::chr(8)); }
    HeadlessPlatform& tab() { return key(KeyEvent::chr(9)); }
    HeadlessPlatform& left() { return key(KeyEvent::ext(scan::kLeft)); }
    HeadlessPlatform& right() { return key(KeyEvent::ext(scan::kRight)); }
    HeadlessPlatform& up() { return key(KeyEvent::ext(scan::kUp)); }
    HeadlessPlatform& down() { return key(KeyEvent::ext(scan::kDown)); }
    HeadlessPlatform& end_key() { return key(KeyEvent::ext(scan::kEnd)); }
    HeadlessPlatform& function(int n) { return key(KeyEvent::fn(static_cast<std::uint8_t>(n))); }
    // The keys queued after this become available only once the virtual
    // clock has run this many more seconds past the previous key.
    HeadlessPlatform& pause(double seconds);
    std::size_t keys_left() const { return script_.size(); }

    // Called when the program waits and the script is empty; return true
    // after queuing more keys, false to end the run.
    void set_idle_hook(std::function<bool(HeadlessPlatform&)> hook) {
        idle_hook_ = std::move(hook);
    }
    // How long (virtual seconds) the program may poll an empty script before
    // the run ends (default one hour).
    void set_idle_limit(double seconds) { idle_limit_ = seconds; }

    // --- The virtual clock ---
    void set_time(double seconds_since_midnight) { clock_ = seconds_since_midnight; }
    double time() const { return clock_; }

    // --- What the program did ---
    const Screen& shown() const { return shown_; }  // the screen as last presented
    int presents() const { return presents_; }
    const std::string& printed() const { return printed_; }  // raw bytes sent to the printer
    void set_printer_ready(bool ready) { printer_ready_ = ready; }
    void set_text_files(TextFiles files) { text_files_ = files; }
    const std::vector<std::string>& melodies() const { return melodies_; }
    const std::vector<Note>& notes() const { return notes_; }
    bool was_shut_down() const { return shut_down_; }
    // Recorded sound, heard against the virtual clock: the samples that
    // reached the listener so far, in order. Without a sound device they
    // are timed all the same and not kept.
    const std::vector<std::int16_t>& pcm_heard() const { return pcm_heard_; }
    void set_sound_device(bool present) { sound_device_ = present; }
    // What the program reported for a learning platform, in order.
    const std::vector<ActivityReport>& reports() const { return reports_; }
    // The microphone: without a device capture_start fails; with one, the
    // samples given here come in against the virtual clock from the moment
    // capture starts (then silence).
    void set_capture_device(bool present) { capture_device_ = present; }
    void set_capture_input(std::vector<std::int16_t> samples) {
        capture_input_ = std::move(samples);
    }
    bool capturing() const { return capturing_; }
    // Total virtual seconds spent waiting for keys.
    double waited() const { return waited_; }

    // --- Platform ---
    bool accepts_mode(int mode) override;
    void present(const Screen& screen) override;
    std::optional<KeyEvent> poll_key() override;
    void wait_for_key(double timeout) override;
    double now() override {
        return clock_ - 86400.0 * static_cast<double>(static_cast<long long>(clock_ / 86400.0));
    }
    void play(const std::vector<Note>& notes, std::string_view melody) override;
    bool print(std::string_view bytes) override;
    TextFiles text_files() const override { return text_files_; }
    void shutdown() override { shut_down_ = true; }
    void report(const ActivityReport& result) override { reports_.push_back(result); }
    bool pcm_audible() override { return sound_device_; }
    void pcm_queue(const std::int16_t* samples, std::size_t count) override {
        pcm_.queue(samples, count, clock_);
    }
    std::size_t pcm_queued() override { return pcm_.queued(clock_); }
    void pcm_clear() override { pcm_.clear(clock_); }
    bool capture_start() override;
    std::size_t capture_take(std::int16_t* out, std::size_t max) override;
    void capture_stop() override { capturing_ = false; }

  private:
    struct Item {
        KeyEvent key;
        double delay = 0;  // seconds after the previous key before this one is available
    };
    Display display_;
    std::deque<Item> script_;
    double pending_delay_ = 0;
    double available_at_ = -1;  // when the head of the script becomes available
    double clock_ = 10 * 3600.0;
    double idle_since_ = -1;
    double idle_limit_ = 3600;
    double waited_ = 0;
    std::function<bool(HeadlessPlatform&)> idle_hook_;
    Screen shown_;
    int presents_ = 0;
    std::string printed_;
    bool printer_ready_ = true;
    TextFiles text_files_ = TextFiles::Utf8;
    std::vector<std::string> melodies_;
    std::vector<Note> notes_;
    bool shut_down_ = false;
    std::vector<ActivityReport> reports_;
    bool sound_device_ = true;
    std::vector<std::int16_t> pcm_heard_;
    bool capture_device_ = true;
    bool capturing_ = false;
    double capture_since_ = 0;
    std::size_t capture_taken_ = 0;
    std::vector<std::int16_t> capture_input_;
    PcmTimeline pcm_{[this](const std::int16_t* samples, std::size_t count) {
        if (sound_device_) pcm_heard_.insert(pcm_heard_.end(), samples, samples + count);
    }};
};

}  // namespace con
