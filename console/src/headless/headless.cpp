/*
 * Plays a queued key script to the program against a clock that moves only when the program waits
 * or the test sets it. Queuing calls append to one script, whose head both poll_key and
 * wait_for_key time through the same available_at_, so either may see a key first. Waiting moves
 * the clock up to that moment, polling takes the key out, and microphone samples are counted from
 * the same clock. Frames, melodies and printed bytes are kept for the test to inspect.
 */
#include "console/headless.h"

#include <algorithm>
#include <cmath>

#include "console/cp437.h"
#include "console/recording.h"
#include "console/typed_key.h"

namespace con {

HeadlessPlatform::HeadlessPlatform(Display display) : display_(display) {}

HeadlessPlatform& HeadlessPlatform::type(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shift leaves just the lead byte's payload bits: for é (C3 A9) the mask is 0x1F,
        // giving 3, and the next byte makes it 0xE9.
        char32_t ch = length == 1 ? lead : static_cast<char32_t>(lead & (0x7F >> length));
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            ch = (ch << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        for (const KeyEvent& k : typed_keys(ch)) key(k);
    }
    return *this;
}

HeadlessPlatform& HeadlessPlatform::bytes(std::string_view cp437_bytes) {
    for (char c : cp437_bytes) key(KeyEvent::chr(static_cast<std::uint8_t>(c)));
    return *this;
}

HeadlessPlatform& HeadlessPlatform::key(KeyEvent k) {
    // The pending delay goes to this key alone; keys queued after it follow with none until pause
    // is called again.
    script_.push_back({k, pending_delay_});
    pending_delay_ = 0;
    return *this;
}

HeadlessPlatform& HeadlessPlatform::pause(double seconds) {
    if (seconds > 0) pending_delay_ += seconds;
    return *this;
}

bool HeadlessPlatform::accepts_mode(int mode) {
    switch (display_) {
        case Display::Colour:
            return mode == 1 || mode == 2;
        case Display::Monochrome:
            return mode == 2;
        case Display::TextOnly:
            return false;
    }
    return false;
}

void HeadlessPlatform::present(const Screen& screen) {
    shown_ = screen;
    ++presents_;
}

std::optional<KeyEvent> HeadlessPlatform::poll_key() {
    if (script_.empty()) return std::nullopt;
    idle_since_ = -1;
    // Timed once, when the key is first looked at as head; -1 means not yet timed, so repeated
    // polls don't push the moment back.
    if (available_at_ < 0) available_at_ = clock_ + script_.front().delay;
    if (clock_ < available_at_) return std::nullopt;
    const KeyEvent k = script_.front().key;
    script_.pop_front();
    available_at_ = -1;
    return k;
}

void HeadlessPlatform::wait_for_key(double timeout) {
    if (script_.empty() && idle_hook_) {
        if (idle_hook_(*this) && !script_.empty()) idle_since_ = -1;
    }
    if (script_.empty()) {
        // With no keys left and no timeout, nothing could end this wait.
        if (timeout < 0) throw ScriptEnded();
        if (idle_since_ < 0) idle_since_ = clock_;
        if (clock_ - idle_since_ > idle_limit_) throw ScriptEnded();
        clock_ += timeout;
        waited_ += timeout;
        return;
    }
    idle_since_ = -1;
    if (available_at_ < 0) available_at_ = clock_ + script_.front().delay;
    if (clock_ >= available_at_) return;
    // With a key due in 2 seconds, waits of 0.5 each advance the clock by 0.5, and the fourth
    // lands exactly on the key's moment.
    if (timeout >= 0 && clock_ + timeout < available_at_) {
        clock_ += timeout;
        waited_ += timeout;
        return;
    }
    waited_ += available_at_ - clock_;
    clock_ = available_at_;
}

void HeadlessPlatform::play(const std::vector<Note>& notes, std::string_view melody) {
    melodies_.emplace_back(melody);
    notes_.insert(notes_.end(), notes.begin(), notes.end());
}

bool HeadlessPlatform::capture_start() {
    if (!capture_device_) return false;
    // Starting again while capturing keeps the position in the input.
    if (!capturing_) {
        capturing_ = true;
        capture_since_ = clock_;
        capture_taken_ = 0;
    }
    return true;
}

std::size_t HeadlessPlatform::capture_take(std::int16_t* out, std::size_t max) {
    if (!capturing_) return 0;
    // Every sample whose moment has come, as a sound card would have them.
    const auto heard =
        static_cast<std::size_t>(std::floor((clock_ - capture_since_) * kPcmRate + 1e-6));
    // The comparison comes first because the unsigned subtraction would wrap. With 100 heard, 60
    // taken and max 30, this gives 30 and leaves 10 for the next call.
    std::size_t n = heard > capture_taken_ ? std::min(max, heard - capture_taken_) : 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = capture_taken_ + i;
        out[i] = at < capture_input_.size() ? capture_input_[at] : std::int16_t{0};
    }
    capture_taken_ += n;
    return n;
}

bool HeadlessPlatform::print(std::string_view bytes) {
    if (!printer_ready_) return false;
    printed_.append(bytes);
    return true;
}

}  // namespace con
