// Recorded sound: files of every format read as mono at the sound queue's
// rate, the slower speeds stretched, and the player's keys heard through the
// headless sound queue against the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "console/audio.h"
#include "console/headless.h"
#include "console/pcm_timeline.h"
#include "console/player.h"
#include "tests/support/tone_file.h"

namespace {

using test_support::ScratchDir;
using test_support::SoundFormat;
using test_support::write_tone;

// Zero crossings upwards per second: the tone's frequency.
double frequency_of(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int rises = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++rises;
    return rises * static_cast<double>(con::kPcmRate) / static_cast<double>(to - from);
}

TEST(RecordedSound, EveryFormatReadsAsMonoAtTheQueueRate) {
    ScratchDir dir;
    auto codec = con::make_sound_file_codec();
    struct Case {
        SoundFormat format;
        int rate;
        int channels;
        double tolerance;  // seconds: lossy coders pad the start and end
    };
    const Case cases[] = {
        {SoundFormat::Wav, 44100, 1, 0.0},    {SoundFormat::Wav, 22050, 2, 0.001},
        {SoundFormat::Flac, 48000, 1, 0.001}, {SoundFormat::OggVorbis, 44100, 2, 0.05},
        {SoundFormat::Opus, 48000, 1, 0.05},  {SoundFormat::Mp3, 44100, 1, 0.1},
    };
    for (const Case& k : cases) {
        const auto path = dir.path / ("tone" + std::to_string(k.rate) + std::to_string(k.channels) +
                                      test_support::extension_of(k.format));
        ASSERT_TRUE(write_tone(path, k.format, 1.5, 441, k.rate, k.channels)) << path;
        const auto rec = codec->load(path.string());
        ASSERT_TRUE(rec) << rec.message();
        EXPECT_NEAR(rec->seconds(), 1.5, k.tolerance + 1e-9) << path;
        const std::size_t mid = rec->samples.size() / 2;
        EXPECT_NEAR(frequency_of(rec->samples, mid - 11025, mid + 11025), 441, 5) << path;
    }
}

TEST(RecordedSound, FilesThatAreNoRecordingGiveAReason) {
    ScratchDir dir;
    auto codec = con::make_sound_file_codec();
    std::ofstream(dir.path / "texte.wav") << "Ceci n'est pas un son.\n";
    ASSERT_TRUE(write_tone(dir.path / "vide.wav", SoundFormat::Wav, 0));
    struct Case {
        std::string name;
        std::string reason;
    };
    const Case cases[] = {{"absent.ogg", "fichier introuvable"},
                          {"texte.wav", "format de son non reconnu"},
                          {"vide.wav", "enregistrement vide"}};
    for (const Case& k : cases) {
        const auto rec = codec->load((dir.path / k.name).string());
        ASSERT_FALSE(rec) << k.name;
        EXPECT_EQ(rec.message(),
                  "« " + k.name + " » : enregistrement illisible (" + k.reason + ").");
    }
}

// A teacher's reading from the microphone: a few seconds of voice, then a
// long stretch of silence while the teacher thinks, saved in every format
// the preparation writes and read back whole.
TEST(RecordedSound, ALongRecordingIsSavedWholeInEveryFormat) {
    ScratchDir dir;
    con::Recording recording;
    recording.samples.assign(static_cast<std::size_t>(90 * con::kPcmRate), 0);
    for (std::size_t i = 0; i < 5u * con::kPcmRate; ++i)
        recording.samples[i] = static_cast<std::int16_t>(
            8000 * std::sin(2 * M_PI * 440 * static_cast<double>(i) / con::kPcmRate));
    const auto codec = con::make_sound_file_codec();
    for (const char* name : {"lecture.ogg", "lecture.flac", "lecture.wav", "lecture.opus"}) {
        SCOPED_TRACE(name);
        const std::string path = (dir.path / name).string();
        const con::Outcome<> saved = codec->save(path, recording);
        ASSERT_TRUE(saved) << saved.message();
        const con::Outcome<con::Recording> back = codec->load(path);
        ASSERT_TRUE(back) << back.message();
        EXPECT_NEAR(back->seconds(), recording.seconds(), 0.1);
        EXPECT_NEAR(frequency_of(back->samples, con::kPcmRate, 4u * con::kPcmRate), 440, 5);
    }
}

TEST(RecordedSound, StretchingKeepsThePitchAndLengthensTheSound) {
    auto codec = con::make_sound_file_codec();
    std::vector<std::int16_t> tone(con::kPcmRate);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<std::int16_t>(
            12000 * std::sin(2 * std::acos(-1.0) * 441 * static_cast<double>(i) / con::kPcmRate));
    for (double speed : {0.75, 0.5}) {
        auto st = codec->stretcher(speed);
        st->put(tone.data(), tone.size());
        st->flush();
        std::vector<std::int16_t> out, piece(4096);
        while (std::size_t n = st->take(piece.data(), piece.size()))
            out.insert(out.end(), piece.begin(), piece.begin() + static_cast<long>(n));
        EXPECT_NEAR(static_cast<double>(out.size()) / con::kPcmRate, 1 / speed, 0.1) << speed;
        EXPECT_NEAR(frequency_of(out, out.size() / 4, out.size() * 3 / 4), 441, 10) << speed;
    }
}

TEST(PcmTimeline, SamplesAreHeardInOrderAsTheClockRunsAndAPauseAddsNothing) {
    std::vector<std::int16_t> heard;
    con::PcmTimeline t(
        [&](const std::int16_t* s, std::size_t n) { heard.insert(heard.end(), s, s + n); });
    std::vector<std::int16_t> a(con::kPcmRate, 1), b(con::kPcmRate / 2, 2);
    t.queue(a.data(), a.size(), 100.0);
    EXPECT_EQ(t.queued(100.5), a.size() / 2);
    t.queue(b.data(), b.size(), 100.5);
    EXPECT_EQ(t.queued(101.0), b.size());  // a is heard, b waits behind it
    EXPECT_EQ(t.queued(200.0), 0u);        // the long idle time after counts for nothing
    t.queue(a.data(), 10, 300.0);
    t.clear(300.0);  // dropped before a sample of it was heard
    ASSERT_EQ(heard.size(), a.size() + b.size());
    EXPECT_EQ(heard[a.size() - 1], 1);
    EXPECT_EQ(heard[a.size()], 2);
}

// A recording whose sample n is n / 100 (a ramp), so that what was heard
// tells where in the recording it came from.
con::Recording ramp(double seconds) {
    con::Recording r;
    r.samples.resize(static_cast<std::size_t>(seconds * con::kPcmRate));
    for (std::size_t i = 0; i < r.samples.size(); ++i)
        r.samples[i] = static_cast<std::int16_t>(i / 100 % 30000);
    return r;
}

struct PlayerRun {
    con::HeadlessPlatform p;
    con::Console c{p};
    std::unique_ptr<con::AudioCodec> codec = con::make_sound_file_codec();
    con::Recording rec = ramp(20);
    con::Player player{p, rec, codec.get()};

    // The program waits this long, pumping the player at each clock tick.
    void wait(double seconds) {
        const double until = p.time() + seconds;
        while (p.time() < until) {
            player.pump();
            p.set_time(p.time() + con::kTickSeconds);
        }
        player.pump();
    }
    std::size_t heard() const { return p.pcm_heard().size(); }
};

TEST(Player, PlayPauseAndPlayOnHearEachSampleOnceInOrder) {
    PlayerRun r;
    r.player.play_or_pause();
    r.wait(2);
    r.player.play_or_pause();  // pause
    EXPECT_FALSE(r.player.playing());
    EXPECT_NEAR(r.player.position(), 2, 0.06);
    const std::size_t first = r.heard();
    r.wait(5);  // a pause adds nothing
    EXPECT_EQ(r.heard(), first);
    r.player.play_or_pause();
    r.wait(30);  // to the end, then it stops
    EXPECT_FALSE(r.player.playing());
    EXPECT_DOUBLE_EQ(r.player.position(), 20);
    ASSERT_EQ(r.heard(), r.rec.samples.size());
    EXPECT_EQ(r.p.pcm_heard(), r.rec.samples);
}

TEST(Player, ASpanIsHeardFromItsStartToItsEndThenItStops) {
    PlayerRun r;
    r.player.play_span(3, 5.5);
    r.wait(10);
    EXPECT_FALSE(r.player.playing());
    EXPECT_DOUBLE_EQ(r.player.position(), 5.5);
    ASSERT_EQ(r.heard(), static_cast<std::size_t>(2.5 * con::kPcmRate));
    EXPECT_EQ(r.p.pcm_heard().front(), r.rec.samples[3 * con::kPcmRate]);
    // Playing on goes from the end of the span to the end of the recording.
    r.player.play_or_pause();
    r.wait(20);
    EXPECT_EQ(r.heard(), static_cast<std::size_t>(2.5 * con::kPcmRate + 14.5 * con::kPcmRate));
}

TEST(Player, SlowerSpeedsLastLongerAndTheCounterFollowsTheRecording) {
    PlayerRun r;
    r.player.next_speed();
    EXPECT_EQ(r.player.speed(), 0.75);
    r.player.next_speed();
    EXPECT_EQ(r.player.speed(), 0.5);
    r.player.play_span(2, 4);
    r.wait(1);
    EXPECT_NEAR(r.player.position(), 2.5, 0.06);  // half a second of the recording a second
    r.wait(10);
    EXPECT_EQ(r.heard(), static_cast<std::size_t>(4 * con::kPcmRate));  // 2 s at half speed
    r.player.next_speed();
    EXPECT_EQ(r.player.speed(), 1.0);
}

TEST(Player, WindingBackOnAndToTheStart) {
    PlayerRun r;
    r.player.skip(5);  // not playing: only the counter moves
    EXPECT_DOUBLE_EQ(r.player.position(), 5);
    EXPECT_EQ(r.heard(), 0u);
    r.player.skip(-7);
    EXPECT_DOUBLE_EQ(r.player.position(), 0);
    r.player.skip(30);
    EXPECT_DOUBLE_EQ(r.player.position(), 20);
    r.player.play_or_pause();  // at the end: from the start again
    r.wait(3);
    EXPECT_TRUE(r.player.playing());
    r.player.skip(-5);  // playing: goes on from the new place
    EXPECT_TRUE(r.player.playing());
    EXPECT_NEAR(r.player.position(), 0, 0.06);
    r.wait(1);
    r.player.rewind();
    EXPECT_TRUE(r.player.playing());
    r.player.play_or_pause();
    EXPECT_NEAR(r.player.position(), 0, 0.06);
    // Heard: 3 s, then 1 s from the start again; a rewind drops what was queued.
    EXPECT_NEAR(static_cast<double>(r.heard()) / con::kPcmRate, 4, 0.12);
}

}  // namespace
