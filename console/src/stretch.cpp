// Waveform-similarity overlap-add. Output frames of kFrame samples, each
// with a Hann window, overlap by half: frame k starts kHop * k samples into
// the output and comes from about kHop * k * speed samples into the input.
// Within kSeek of that place, the frame is taken where the input looks most
// like the natural continuation of the frame before (what followed it in
// the recording), so that the overlapping halves are in phase: the pitch is
// kept and nothing clicks or echoes. The search compares the signals
// decimated by kDecimate, then the best few places at the full rate.
#include "console/stretch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace con {

namespace {

constexpr std::size_t kFrame = 1536;            // 35 ms
constexpr std::size_t kHop = kFrame / 2;        // the output hop: windows at 50 % overlap
constexpr std::size_t kSeek = 512;              // +-12 ms around the nominal place
constexpr std::size_t kDecimate = 4;            // the coarse search's step
constexpr std::size_t kRefine = kDecimate - 1;  // full-rate places tried each side
constexpr std::size_t kCoarseFrame = kFrame / kDecimate;
constexpr std::size_t kCoarsePlaces = 2 * kSeek / kDecimate + 1;
constexpr std::size_t kCoarseRegion = kCoarsePlaces - 1 + kCoarseFrame;
// Held input no longer needed is dropped once there is this much of it.
constexpr std::size_t kDropAtLeast = 16384;

// A product sum over n values (n a multiple of 8), in eight independent
// lanes so that the compiler can keep several multiplications in flight.
float dot(const float* a, const float* b, std::size_t n) {
    std::array<float, 8> s{};
    for (std::size_t i = 0; i < n; i += 8)
        for (std::size_t j = 0; j < 8; ++j) s[j] += a[i + j] * b[i + j];
    return ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7]));
}

std::int16_t to_sample(float v) {
    const long r = std::lround(v);
    return static_cast<std::int16_t>(std::clamp(r, -32768L, 32767L));
}

// Speed 1: the samples as they came.
class PassThrough : public Stretcher {
  public:
    void put(const std::int16_t* samples, std::size_t count) override {
        if (next_ > 0 && next_ * 2 >= held_.size()) {
            held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(next_));
            next_ = 0;
        }
        held_.insert(held_.end(), samples, samples + count);
    }
    void flush() override {}
    std::size_t take(std::int16_t* out, std::size_t max) override {
        const std::size_t n = std::min(max, held_.size() - next_);
        std::copy_n(held_.begin() + static_cast<std::ptrdiff_t>(next_), n, out);
        next_ += n;
        return n;
    }

  private:
    std::vector<std::int16_t> held_;
    std::size_t next_ = 0;
};

class Wsola : public Stretcher {
  public:
    explicit Wsola(double speed) : speed_(speed), hop_in_(static_cast<double>(kHop) * speed) {
        for (std::size_t n = 0; n < kFrame; ++n)
            window_[n] = static_cast<float>(
                0.5 - 0.5 * std::cos(2 * std::acos(-1.0) * static_cast<double>(n) / kFrame));
        in_.reserve(kPcmRate);
    }

    void put(const std::int16_t* samples, std::size_t count) override {
        if (flushed_) return;  // no more input after the end
        in_.insert(in_.end(), samples, samples + count);
        in_total_ += count;
    }

    void flush() override {
        if (flushed_) return;
        flushed_ = true;
        limit_ = static_cast<std::size_t>(std::llround(static_cast<double>(in_total_) / speed_));
        // Never happens at the speeds allowed; kept so that the length holds.
        if (produced_ > limit_) {
            const std::size_t excess = std::min(produced_ - limit_, ready_ - next_);
            ready_ -= excess;
            produced_ -= excess;
        }
    }

    std::size_t take(std::int16_t* out, std::size_t max) override {
        std::size_t got = 0;
        while (got < max) {
            if (next_ < ready_) {
                const std::size_t n = std::min(max - got, ready_ - next_);
                std::copy_n(out_.begin() + static_cast<std::ptrdiff_t>(next_), n, out + got);
                next_ += n;
                got += n;
            } else if (!step()) {
                break;
            }
        }
        return got;
    }

  private:
    // Makes the next kHop samples of output, when the input allows.
    bool step() {
        if (flushed_ && produced_ >= limit_) return false;
        std::size_t start = 0;
        std::size_t need = kFrame;
        std::size_t lo = 0, hi = 0, natural = 0;
        if (frames_ > 0) {
            const auto centre =
                static_cast<std::size_t>(std::llround(static_cast<double>(frames_) * hop_in_));
            lo = centre > kSeek ? centre - kSeek : 0;
            hi = centre + kSeek;
            natural = used_ + kHop;
            need = std::max(hi, natural) + kFrame;
            start = centre;
        }
        if (need > in_total_ && !flushed_) return false;
        // Past the end of the input is silence.
        if (need > in_base_ + in_.size()) in_.resize(need - in_base_, 0);
        if (frames_ > 0) start = best_match(lo, hi, natural, start);

        const std::int16_t* seg = in_.data() + (start - in_base_);
        for (std::size_t n = 0; n < kFrame; ++n) {
            // The very first frame starts at once, not faded in.
            const float w = frames_ == 0 && n < kHop ? 1.0f : window_[n];
            acc_[n] += w * static_cast<float>(seg[n]);
        }
        std::size_t count = kHop;
        if (flushed_) count = std::min(count, limit_ - produced_);
        for (std::size_t n = 0; n < count; ++n) out_[n] = to_sample(acc_[n]);
        std::copy(acc_.begin() + kHop, acc_.end(), acc_.begin());
        std::fill(acc_.begin() + kHop, acc_.end(), 0.0f);
        ready_ = count;
        next_ = 0;
        produced_ += count;
        used_ = start;
        ++frames_;
        drop_used_input();
        return count > 0;
    }

    // Where in [lo, hi] a frame best continues the input from natural on.
    std::size_t best_match(std::size_t lo, std::size_t hi, std::size_t natural,
                           std::size_t centre) {
        const std::int16_t* target = in_.data() + (natural - in_base_);
        const std::int16_t* region = in_.data() + (lo - in_base_);
        const std::size_t places = (hi - lo) / kDecimate + 1;
        const std::size_t region_size = places - 1 + kCoarseFrame;

        float target_energy = 0;
        for (std::size_t i = 0; i < kCoarseFrame; ++i) {
            float s = 0;
            for (std::size_t j = 0; j < kDecimate; ++j)
                s += static_cast<float>(target[i * kDecimate + j]);
            coarse_target_[i] = s;
            target_energy += s * s;
        }
        // Nothing to match (silence): the nominal place.
        if (target_energy < 1.0f) return centre;
        for (std::size_t i = 0; i < region_size; ++i) {
            float s = 0;
            for (std::size_t j = 0; j < kDecimate; ++j)
                s += static_cast<float>(region[i * kDecimate + j]);
            coarse_region_[i] = s;
        }

        double energy = 0;
        for (std::size_t i = 0; i < kCoarseFrame; ++i)
            energy += static_cast<double>(coarse_region_[i]) * coarse_region_[i];
        std::size_t best = (centre - lo) / kDecimate;
        double best_score = -1e300;
        for (std::size_t p = 0; p < places; ++p) {
            if (p > 0) {
                const double gone = coarse_region_[p - 1];
                const double come = coarse_region_[p - 1 + kCoarseFrame];
                energy = std::max(0.0, energy - gone * gone + come * come);
            }
            const double c = dot(coarse_target_.data(), coarse_region_.data() + p, kCoarseFrame);
            const double score = c / std::sqrt(energy + 1.0);
            if (score > best_score) {
                best_score = score;
                best = p;
            }
        }

        // At the full rate, around the coarse best.
        const std::size_t span = hi - lo;
        const std::size_t first = best * kDecimate > kRefine ? best * kDecimate - kRefine : 0;
        const std::size_t last = std::min(best * kDecimate + kRefine, span);
        for (std::size_t i = 0; i < kFrame; ++i) fine_target_[i] = static_cast<float>(target[i]);
        const std::size_t fine_size = last - first + kFrame;
        for (std::size_t i = 0; i < fine_size; ++i)
            fine_region_[i] = static_cast<float>(region[first + i]);
        std::size_t chosen = first;
        best_score = -1e300;
        for (std::size_t q = first; q <= last; ++q) {
            const float* r = fine_region_.data() + (q - first);
            const double c = dot(fine_target_.data(), r, kFrame);
            const double e = dot(r, r, kFrame);
            const double score = c / std::sqrt(e + 1.0);
            if (score > best_score) {
                best_score = score;
                chosen = q;
            }
        }
        return lo + chosen;
    }

    // Drops the held input that no frame to come can use.
    void drop_used_input() {
        const auto centre =
            static_cast<std::size_t>(std::llround(static_cast<double>(frames_) * hop_in_));
        const std::size_t lo = centre > kSeek ? centre - kSeek : 0;
        const std::size_t keep = std::min(lo, used_ + kHop);
        const std::size_t unused = std::min(keep - in_base_, in_.size());
        if (unused < kDropAtLeast || unused * 2 < in_.size()) return;
        in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(unused));
        in_base_ += unused;
    }

    const double speed_;
    const double hop_in_;  // the input hop: kHop at the speed
    std::array<float, kFrame> window_{};

    std::vector<std::int16_t> in_;  // the input held, from in_base_ on
    std::size_t in_base_ = 0;
    std::size_t in_total_ = 0;  // samples put
    bool flushed_ = false;
    std::size_t limit_ = 0;  // the whole output's length, once flushed

    std::size_t frames_ = 0;  // frames laid
    std::size_t used_ = 0;    // where the last frame came from in the input

    std::array<float, kFrame> acc_{};  // the overlap-add in progress
    std::array<std::int16_t, kHop> out_{};
    std::size_t ready_ = 0;  // samples of out_ made
    std::size_t next_ = 0;   // samples of out_ taken
    std::size_t produced_ = 0;

    std::array<float, kCoarseFrame> coarse_target_{};
    std::array<float, kCoarseRegion> coarse_region_{};
    std::array<float, kFrame> fine_target_{};
    std::array<float, kFrame + 2 * kRefine> fine_region_{};
};

}  // namespace

std::unique_ptr<Stretcher> make_time_stretcher(double speed) {
    if (!(speed > 0) || speed == 1.0) return std::make_unique<PassThrough>();
    return std::make_unique<Wsola>(std::clamp(speed, 0.25, 2.0));
}

}  // namespace con
