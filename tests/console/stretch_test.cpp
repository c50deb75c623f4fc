// The time stretcher of our own: the length a span gets at a slower speed,
// the pitch kept, no clicks, the loudness of speech following it in time,
// whatever sizes the input comes in; and the player heard through it.
#include "console/stretch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/headless.h"
#include "console/player.h"

namespace {

const double kPi = std::acos(-1.0);

std::vector<std::int16_t> sine(double hz, double seconds, double amplitude) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * con::kPcmRate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(std::lround(
            amplitude * std::sin(2 * kPi * hz * static_cast<double>(i) / con::kPcmRate)));
    return s;
}

// Two tones under an envelope of three syllables a second, each rising from
// and falling back to silence: the loudness of speech, coarsely.
double syllables(double t) {
    return 0.5 - 0.5 * std::cos(2 * kPi * 3 * t);
}

std::vector<std::int16_t> speech_like(double seconds) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * con::kPcmRate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / con::kPcmRate;
        const double v = 7000 * std::sin(2 * kPi * 210 * t) + 4000 * std::sin(2 * kPi * 530 * t);
        s[i] = static_cast<std::int16_t>(std::lround(syllables(t) * v));
    }
    return s;
}

// How the input is given and the output asked for.
enum class Feed { Whole, OddPieces, OneSample };

std::string name_of(Feed f) {
    return f == Feed::Whole ? "whole" : f == Feed::OddPieces ? "odd pieces" : "one sample";
}

std::vector<std::int16_t> stretch(const std::vector<std::int16_t>& in, double speed, Feed feed) {
    auto st = con::make_time_stretcher(speed);
    std::vector<std::int16_t> out;
    std::vector<std::int16_t> piece(4096);
    // Odd sizes that fall across every boundary of the stretcher's frames.
    const std::size_t puts[] = {1, 777, 0, 4093, 31, 2500};
    const std::size_t takes[] = {333, 1, 2049, 0, 97};
    std::size_t put_at = 0, take_at = 0;
    const auto drain = [&](std::size_t max) {
        while (std::size_t n = st->take(piece.data(), std::min(max, piece.size())))
            out.insert(out.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(n));
    };
    std::size_t at = 0;
    while (at < in.size()) {
        std::size_t n = in.size();
        std::size_t max = piece.size();
        if (feed == Feed::OneSample) n = max = 1;
        if (feed == Feed::OddPieces) {
            n = puts[put_at++ % std::size(puts)];
            max = takes[take_at++ % std::size(takes)];
        }
        n = std::min(n, in.size() - at);
        st->put(in.data() + at, n);
        at += n;
        drain(max);
    }
    st->flush();
    drain(feed == Feed::OneSample ? 1 : 1000);
    EXPECT_EQ(st->take(piece.data(), piece.size()), 0u) << "output after the end";
    return out;
}

// The tone's frequency from the first and last upward zero crossings in
// [from, to), placed between samples.
double frequency_of(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    double first = -1, last = -1;
    int rises = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            const double at =
                static_cast<double>(i - 1) + static_cast<double>(-s[i - 1]) / (s[i] - s[i - 1]);
            if (first < 0) first = at;
            last = at;
            ++rises;
        }
    }
    if (rises < 2) return 0;
    return (rises - 1) * static_cast<double>(con::kPcmRate) / (last - first);
}

int largest_step(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int step = 0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to; ++i)
        step = std::max(step, std::abs(s[i] - s[i - 1]));
    return step;
}

double rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

struct Case {
    double speed;
    Feed feed;
};

const Case kCases[] = {{0.5, Feed::Whole},  {0.5, Feed::OddPieces},  {0.5, Feed::OneSample},
                       {0.75, Feed::Whole}, {0.75, Feed::OddPieces}, {0.75, Feed::OneSample}};

TEST(Stretch, ASineLastsItsLengthAtTheSpeedKeepsItsPitchAndNeverClicks) {
    const auto tone = sine(440, 2, 12000);
    const int own_step = largest_step(tone, 0, tone.size());
    for (const Case& k : kCases) {
        SCOPED_TRACE(std::to_string(k.speed) + ", " + name_of(k.feed));
        const auto out = stretch(tone, k.speed, k.feed);
        ASSERT_EQ(out.size(), static_cast<std::size_t>(std::llround(tone.size() / k.speed)));
        // The sizes the input comes in change nothing of what comes out.
        if (k.feed != Feed::Whole) {
            EXPECT_EQ(out, stretch(tone, k.speed, Feed::Whole));
        }
        const std::size_t n = out.size();
        EXPECT_NEAR(frequency_of(out, n / 4, n * 3 / 4), 440, 4.4);
        // The very end is where the input stops, a step of its own.
        const std::size_t body = n - con::kPcmRate / 20;
        EXPECT_LE(largest_step(out, 0, body), own_step * 1.3);
        // Overlapping frames in phase: no dips where two of them meet.
        const double level = rms(tone, 0, tone.size());
        for (std::size_t at = 0; at + 441 <= body; at += 441)
            ASSERT_NEAR(rms(out, at, at + 441), level, level * 0.1) << "at " << at;
    }
}

TEST(Stretch, TheLoudnessOfSpeechIsStretchedWithIt) {
    const auto voice = speech_like(2);
    for (const Case& k : kCases) {
        SCOPED_TRACE(std::to_string(k.speed) + ", " + name_of(k.feed));
        const auto out = stretch(voice, k.speed, k.feed);
        ASSERT_EQ(out.size(), static_cast<std::size_t>(std::llround(voice.size() / k.speed)));
        // 20 ms blocks: the level heard against the input's at the same
        // place in the recording.
        const std::size_t block = con::kPcmRate / 50;
        const double top =
            rms(voice, 0, voice.size()) * std::sqrt(8.0 / 3);  // at a syllable's peak
        for (std::size_t at = 0; at + block <= out.size(); at += block) {
            const auto in_at = static_cast<std::size_t>(static_cast<double>(at) * k.speed);
            const std::size_t in_to = std::min(voice.size(), in_at + block);
            ASSERT_NEAR(rms(out, at, at + block), rms(voice, in_to - block, in_to), top * 0.15)
                << "at " << at;
        }
    }
}

TEST(Stretch, SpeedOneGivesTheSamplesBackAsTheyAre) {
    const auto voice = speech_like(1.3);
    for (Feed feed : {Feed::Whole, Feed::OddPieces, Feed::OneSample})
        EXPECT_EQ(stretch(voice, 1.0, feed), voice) << name_of(feed);
}

TEST(Stretch, EmptyAndShortInputsGiveTheirLengthAtTheSpeed) {
    const auto tone = sine(440, 0.1, 12000);
    for (double speed : {0.5, 0.75, 1.0}) {
        for (std::size_t length : {0, 1, 3, 1000, 3000}) {
            const std::vector<std::int16_t> in(tone.begin(),
                                               tone.begin() + static_cast<std::ptrdiff_t>(length));
            const auto out = stretch(in, speed, Feed::Whole);
            EXPECT_EQ(out.size(), static_cast<std::size_t>(std::llround(length / speed)))
                << speed << ", " << length;
        }
    }
    // Flushing twice, and input after the end, change nothing.
    auto st = con::make_time_stretcher(0.5);
    st->flush();
    st->put(tone.data(), tone.size());
    st->flush();
    std::int16_t out[16];
    EXPECT_EQ(st->take(out, 16), 0u);
}

// The desktop codec without libSoundTouch, or the browser's: only the
// stretching matters here.
class OwnStretching : public con::AudioCodec {
  public:
    con::Outcome<con::Recording> load(const std::string& path) override {
        return con::unreadable_recording(path, "non utilisé");
    }
    std::unique_ptr<con::Stretcher> stretcher(double speed) override {
        return con::make_time_stretcher(speed);
    }
};

TEST(Stretch, APlayerSpanAtHalfSpeedIsHeardTwiceAsLongAtTheSamePitch) {
    con::HeadlessPlatform p;
    OwnStretching codec;
    con::Recording rec;
    rec.samples = sine(440, 6, 12000);
    con::Player player(p, rec, &codec);
    player.next_speed();
    player.next_speed();
    ASSERT_EQ(player.speed(), 0.5);
    player.play_span(1.5, 3.5);
    for (int tick = 0; tick < 1000 && player.playing(); ++tick) {
        p.set_time(p.time() + con::kTickSeconds);
        player.pump();
    }
    EXPECT_FALSE(player.playing());
    EXPECT_DOUBLE_EQ(player.position(), 3.5);
    const auto& heard = p.pcm_heard();
    ASSERT_EQ(heard.size(), static_cast<std::size_t>(4 * con::kPcmRate));
    EXPECT_NEAR(frequency_of(heard, heard.size() / 4, heard.size() * 3 / 4), 440, 4.4);
    // Sound to the end of the span, not silence filled in for it.
    const std::size_t end = heard.size();
    EXPECT_GT(rms(heard, end - con::kPcmRate / 10, end), 0.75 * rms(rec.samples, 0, 4410));
}

}  // namespace
