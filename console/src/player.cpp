/*
 * Plays a span of a recording through the platform's PCM queue, topping it up to about a quarter
 * of a second ahead. Starting a span fills the queue once; after that pump has to be called
 * repeatedly, both to feed it and to notice the end. While playing, the position is derived from
 * the samples sent less those still queued; when stopped, at_ holds it, and halt turns the one
 * into the other.
 */
#include "console/player.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace con {

namespace {

// What the player keeps queued ahead, and the size of one piece.
constexpr std::size_t kAhead = kPcmRate / 4;
constexpr std::size_t kPiece = kPcmRate / 20;
constexpr std::size_t kFeed = 4096;

std::size_t to_samples(double seconds, std::size_t limit) {
    if (seconds <= 0) return 0;
    const auto n = static_cast<std::size_t>(std::llround(seconds * kPcmRate));
    return std::min(n, limit);
}

}  // namespace

Player::Player(Platform& output, const Recording& recording, AudioCodec* codec)
    : output_(output), recording_(recording), codec_(codec), piece_(kPiece) {}

Player::~Player() {
    if (playing_) output_.pcm_clear();
}

std::size_t Player::position_samples() {
    if (!playing_) return at_;
    // The limit to sent_ keeps the subtraction from wrapping. With 10000 sent, 2000 queued and
    // speed 1.5, the position is 12000 samples into the span.
    const std::size_t queued = std::min(output_.pcm_queued(), sent_);
    const double heard = static_cast<double>(sent_ - queued) * speed_;
    const auto pos = span_start_ + static_cast<std::size_t>(std::llround(heard));
    return std::min(pos, stop_);
}

double Player::position() {
    return static_cast<double>(position_samples()) / kPcmRate;
}

void Player::halt() {
    // The position depends on playing_ and on the queue, so it is saved before both are reset.
    at_ = position_samples();
    if (playing_) output_.pcm_clear();
    playing_ = false;
    stretcher_.reset();
}

void Player::start(std::size_t from, std::size_t to) {
    halt();
    const std::size_t end = recording_.samples.size();
    from = std::min(from, end);
    to = std::min(std::max(to, from), end);
    at_ = from;
    stop_ = to;
    if (from >= to) return;
    span_start_ = from;
    // Counted in output samples: a span of 3000 at speed 1.5 becomes 2000.
    span_output_ = static_cast<std::size_t>(std::llround(static_cast<double>(to - from) / speed_));
    sent_ = 0;
    fed_ = 0;
    flushed_ = false;
    if (speed_ != 1.0 && codec_) stretcher_ = codec_->stretcher(speed_);
    playing_ = true;
    pump();
}

// Fills exactly max samples. Without a stretcher, sent_ indexes the recording directly, and pump
// keeps max within the span. Otherwise input goes in by pieces of up to kFeed until enough comes
// out, then one flush, then silence.
std::size_t Player::produce(std::int16_t* out, std::size_t max) {
    if (!stretcher_) {
        const std::int16_t* from = recording_.samples.data() + span_start_ + sent_;
        std::copy(from, from + max, out);
        return max;
    }
    std::size_t got = 0;
    const std::size_t span = stop_ - span_start_;
    while (got < max) {
        got += stretcher_->take(out + got, max - got);
        if (got >= max) break;
        if (fed_ < span) {
            const std::size_t n = std::min(kFeed, span - fed_);
            stretcher_->put(recording_.samples.data() + span_start_ + fed_, n);
            fed_ += n;
        } else if (!flushed_) {
            stretcher_->flush();
            flushed_ = true;
        } else {
            // What the stretcher holds back at the very end is silence.
            std::fill(out + got, out + max, std::int16_t{0});
            got = max;
        }
    }
    return got;
}

void Player::pump() {
    if (!playing_) return;
    std::size_t queued = std::min(output_.pcm_queued(), sent_);
    // The span ends only when everything has been sent and the queue has also run empty.
    if (sent_ >= span_output_ && queued == 0) {
        playing_ = false;
        at_ = stop_;
        stretcher_.reset();
        return;
    }
    while (queued < kAhead && sent_ < span_output_) {
        const std::size_t n = std::min(kPiece, span_output_ - sent_);
        const std::size_t made = produce(piece_.data(), n);
        output_.pcm_queue(piece_.data(), made);
        sent_ += made;
        queued += made;
    }
}

void Player::play_or_pause() {
    if (playing_) {
        halt();
        return;
    }
    const std::size_t end = recording_.samples.size();
    std::size_t from = at_ >= end ? 0 : at_;
    // A span cut short by a pause goes on to its end; otherwise to the end.
    const std::size_t to = stop_ > from ? stop_ : end;
    start(from, to);
}

void Player::play_span(double from, double to) {
    const std::size_t end = recording_.samples.size();
    start(to_samples(from, end), to_samples(to, end));
}

void Player::skip(double seconds) {
    const bool was_playing = playing_;
    const std::size_t end = recording_.samples.size();
    const std::size_t here = position_samples();
    const double target = static_cast<double>(here) / kPcmRate + seconds;
    const std::size_t to = to_samples(target, end);
    halt();
    at_ = to;
    stop_ = end;
    if (was_playing) start(to, end);
}

void Player::rewind() {
    const bool was_playing = playing_;
    halt();
    at_ = 0;
    stop_ = recording_.samples.size();
    if (was_playing) start(0, stop_);
}

void Player::next_speed() {
    std::size_t i = 0;
    while (i < 3 && kSpeeds[i] != speed_) ++i;
    const double next = codec_ ? kSpeeds[(i + 1) % 3] : 1.0;
    if (playing_) {
        const std::size_t to = stop_;
        // Read, like the halt below, before speed_ changes, because the samples already sent were
        // made at the old speed.
        const std::size_t here = position_samples();
        halt();
        speed_ = next;
        start(here, to);
    } else {
        speed_ = next;
    }
}

}  // namespace con
