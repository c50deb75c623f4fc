// The teacher's preparation of an exercise: marks at known moments of the
// scripted clock on a recording beside it (the reaction allowance, Backspace,
// never before the previous tag nor below zero), the file written with its
// tags and its backup, a recording made with the scripted microphone, and
// what happens without one.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <regex>

#include "console/audio.h"
#include "soniverb/exercise_tags.h"
#include "soniverb/preparation.h"
#include "soniverb_fixture.h"
#include "tests/support/test_files.h"
#include "tests/support/tone_file.h"

namespace {

using con::HeadlessPlatform;
using soniverb_test::Ended;
using test_support::SoundFormat;
using testsupport::read_bytes;
using testsupport::ScriptedSession;
using testsupport::TempDir;

// Slack in seconds allowed when a tag is compared with a moment of the recording. A value worked
// out from another inexact one, as in the Backspace test, is allowed two of them.
constexpr double kTick = 0.055;
// Samples in one second of capture, used as the length of a scripted microphone input.
constexpr std::size_t kRateTest = con::kPcmRate;

// Three lines to mark, a header, a remark and a given word.
const char* const kExercise =
    "titre: Au marché\n"
    "\n"
    "Le marchand crie.\n"
    "{il vend des fruits}Des pommes, des poires !\n"
    "Voilà le=marché.\n";

// A folder, a run and a codec for one pass of the preparation screen. A test calls open() to write
// the files and fill run.lesson, then prepare() to play the keys, and then reads `written`, the
// shots and the files. Each case of a table builds a new one, so no file, mark or lesson carries
// over.
struct Preparing : ScriptedSession {
    Preparing() {
        platform.set_idle_limit(5);
        run.lesson.codec = codec.get();
        // Lets an exercise open when its header names a recording that does not exist yet, as the
        // microphone tests need: there the file is made by the pass itself.
        run.lesson.recording_may_be_missing = true;
    }
    // The exercise (and a recording of `seconds` beside it, when not 0).
    void open(const std::string& text, double seconds = 10,
              const std::string& name = "dictee.txt") {
        // The stream is a temporary, closed at the end of this statement, so the whole text is on
        // disk before open_exercise reads it. Binary mode keeps CR LF and Windows-1252 bytes as
        // given.
        std::ofstream(dir.path() / name, std::ios::binary) << text;
        if (seconds > 0) {
            // The tone is named dictee.wav whatever `name` is, so it sits beside the default
            // exercise. A fatal assertion here leaves open() but not the test that called it.
            ASSERT_TRUE(
                test_support::write_tone(dir.path() / "dictee.wav", SoundFormat::Wav, seconds));
        }
        const con::Outcome<> opened = soniverb::open_exercise(run.lesson, dir.file(name));
        ASSERT_TRUE(opened) << opened.message();
        // An empty answer means the exercise can be prepared; otherwise the text says why not, as
        // the chorus test shows.
        ASSERT_EQ(soniverb::preparation_problem(run.lesson), "");
    }
    // The screen with keys typed in steps (see on_each_wait): shots[i] is
    // the screen before step i.
    Ended prepare(std::vector<testsupport::Step> steps,
                  double reaction = soniverb::kDefaultReaction) {
        // The steps must be in place before play() starts, since they supply the keys the screen
        // waits for. `written` is set when prepare_exercise returns, so it stays false if the
        // session ends while the screen still waits.
        on_each_wait(std::move(steps));
        return play([&] { written = soniverb::prepare_exercise(console, run, reaction); });
    }
    // Looks for the text anywhere in the row. at() throws when the session ended before that step,
    // so a missing shot fails the test instead of reading past the vector.
    bool shown(std::size_t shot, int row, const std::string& text) const {
        return shots.at(shot).text(row).find(text) != std::string::npos;
    }
    std::string file(const std::string& name = "dictee.txt") const {
        return read_bytes(dir.path() / name);
    }
    // The tags of the written exercise, in seconds, line after line.
    std::vector<double> tags() const {
        std::vector<double> out;
        // Kept in a named variable because the regex iterators point into it during the whole
        // loop; the same holds for the regex below.
        const std::string text = file();
        // Matches just the full form with two digits in each group: [01:01.26] gives 1 * 60 + 1 +
        // 0.26 = 61.26, while an old [00:06] without hundredths is passed over.
        const std::regex tag(R"(\[(\d\d):(\d\d)\.(\d\d)\])");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), tag);
             it != std::sregex_iterator(); ++it)
            out.push_back(std::stoi((*it)[1]) * 60 + std::stoi((*it)[2]) +
                          std::stoi((*it)[3]) / 100.0);
        return out;
    }

    soniverb::Run run;
    TempDir dir{"preparation"};
    // Owned here; run.lesson holds a bare pointer to it.
    std::unique_ptr<con::AudioCodec> codec = con::make_sound_file_codec();
    bool written = false;
};

TEST(Preparation, MarksOnAPlayingRecordingAreTheMomentLessTheAllowance) {
    Preparing p;
    p.open(kExercise);
    // Playing from 0: Space at 1 s, 3 s and 4.5 s of the recording.
    EXPECT_EQ(p.prepare({
                  [](HeadlessPlatform& k) {
                      // Enter comes after the third mark because the screen refuses to write while
                      // a line has none. The "x" of the next step leaves the closing screen, which
                      // lets prepare_exercise return.
                      k.down().pause(1.0).space().pause(2.0).space().pause(1.5).space().enter();
                  },
                  [](HeadlessPlatform& k) { k.type("x"); },
              }),
              Ended::Returned);
    EXPECT_TRUE(p.written);
    // The marks at 1, 3 and 4.5 s come out as 0.8, 2.8 and 4.3: the default allowance takes 0.2 s
    // off each.
    const std::vector<double> tags = p.tags();
    // Fatal, since the lines below index the vector.
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_NEAR(tags[0], 0.8, kTick);
    EXPECT_NEAR(tags[1], 2.8, kTick);
    EXPECT_NEAR(tags[2], 4.3, kTick);
}

TEST(Preparation, TheAllowanceFromTheCommandLineAndTheScreensKeys) {
    // Each + adds 0.05 s and each - takes 0.05 s off, stopping at zero: 0.2 with two + gives 0.30,
    // 0.5 with one - gives 0.45, and 0.2 with four - gives 0.00. The screen writes the number with
    // a decimal comma.
    struct Case {
        double reaction;    // given to the screen
        const char* keys;   // typed before playing
        double allowance;   // taken off the moment
        const char* shown;  // on row 19
    } cases[] = {
        {0.2, "", 0.2, "0,20 s"},     {0.0, "", 0.0, "0,00 s"},   {0.2, "++", 0.3, "0,30 s"},
        {0.2, "----", 0.0, "0,00 s"}, {0.5, "-", 0.45, "0,45 s"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("reaction ") + std::to_string(k.reaction) + " keys " + k.keys);
        Preparing p;
        p.open(kExercise);
        const std::string keys = k.keys;
        // The allowance is changed before Down starts the sound, so the mark at 2 s already uses
        // it: with "++" the tag is 2.0 - 0.3 = 1.7. The next step marks the two other lines so
        // that Enter can write.
        p.prepare({[&](HeadlessPlatform& h) { h.type(keys).down().pause(2.0).space(); },
                   [](HeadlessPlatform& h) { h.space().space().enter(); },
                   [](HeadlessPlatform& h) { h.type("x"); }},
                  k.reaction);
        // Shot 1 is taken before the second step, thus after the first mark.
        EXPECT_TRUE(p.shown(1, 19, std::string("Délai de réaction : ") + k.shown));
        // The tag is checked up to its tens of seconds; its value depends on the allowance and is
        // compared in the written file below.
        EXPECT_TRUE(p.shown(1, 18, "Dernier repère : [00:0"));
        ASSERT_EQ(p.tags().size(), 3u);
        EXPECT_NEAR(p.tags()[0], 2.0 - k.allowance, kTick);
    }
}

TEST(Preparation, ATagIsNeverBeforeThePreviousOneNorBelowZero) {
    Preparing p;
    p.open(kExercise);
    // 0.1 s in, less 0.5: 0. Then at 1.1 s (0.6), and a tick later with
    // an allowance of 1 s: it would come before the one just made.
    p.prepare({[](HeadlessPlatform& h) {
                   h.down()
                       .pause(0.1)
                       .space()
                       .pause(1.0)
                       .space()
                       .type("++++++++++")
                       .pause(0.06)
                       .space()
                       .enter();
               },
               [](HeadlessPlatform& h) { h.type("x"); }},
              0.5);
    const std::vector<double> tags = p.tags();
    ASSERT_EQ(tags.size(), 3u);
    // Exact, because 0.1 - 0.5 is negative and the tag is held at zero.
    EXPECT_EQ(tags[0], 0.0);
    EXPECT_NEAR(tags[1], 0.6, kTick);
    // Exact too: both numbers are read from the same digits in the file.
    EXPECT_EQ(tags[2], tags[1]);
}

TEST(Preparation, APausedRecordingIsMarkedWhereItStandsWithoutTheAllowance) {
    Preparing p;
    p.open(kExercise);
    // Page Down: 5 s on, not playing; then Home and 5 s again.
    const auto page_down = con::KeyEvent::ext(con::scan::kPageDown);
    const auto page_up = con::KeyEvent::ext(con::scan::kPageUp);
    // The first two marks stand at 5 and 10 s. Page Up then goes back, so the third mark would
    // fall before the second and is raised to 10.
    p.prepare({[&](HeadlessPlatform& h) {
                   h.key(page_down).space().key(page_down).space().key(page_up).space().enter();
               },
               [](HeadlessPlatform& h) { h.type("x"); }});
    // Compared exactly: a recording standing still has no clock error, and 5.0 instead of 4.8
    // shows that no allowance was taken off.
    EXPECT_EQ(p.tags(), (std::vector<double>{5.0, 10.0, 10.0}));
}

TEST(Preparation, BackspaceTakesTheLastMarkBackAndWindsBackBeforeIt) {
    Preparing p;
    p.open(kExercise);
    // After Backspace the sound goes on from 1 s before the mark taken back, 2.8 - 1.0 = 1.8. Half
    // a second later the new mark is 2.3 - 0.2 = 2.1, and one second after that the last line gets
    // 3.3 - 0.2 = 3.1.
    p.prepare({
        [](HeadlessPlatform& h) { h.down().pause(1.0).space().pause(2.0).space(); },
        // Line 2 was marked at 2.8: the recording goes on from 1.8.
        [](HeadlessPlatform& h) { h.backspace(); },
        [](HeadlessPlatform& h) { h.pause(0.5).space().pause(1.0).space().enter(); },
        [](HeadlessPlatform& h) { h.type("x"); },
    });
    EXPECT_TRUE(p.shown(1, 2, "Ligne 3 / 3"));
    EXPECT_TRUE(p.shown(1, 5, "Voil"));
    EXPECT_TRUE(p.shown(2, 2, "Ligne 2 / 3"));
    EXPECT_TRUE(p.shown(2, 5, "Des pommes, des poires !"));
    EXPECT_TRUE(p.shown(2, 15, "Ensuite :"));
    // The exercise has "le=march" here; the screen shows a space where the file has the equals
    // sign.
    EXPECT_TRUE(p.shown(2, 16, "le march"));
    EXPECT_TRUE(p.shown(2, 18, "Dernier repère : [00:00.8"));
    const std::vector<double> tags = p.tags();
    ASSERT_EQ(tags.size(), 3u);
    // Two ticks, because the restart at 1.8 derives from a mark that may itself be a tick off.
    EXPECT_NEAR(tags[1], 1.8 + 0.5 - 0.2, 2 * kTick);
    EXPECT_NEAR(tags[2], 1.8 + 1.5 - 0.2, 2 * kTick);
}

TEST(Preparation, EnterWaitsForEveryLinesMarkAndEscapeWritesNothing) {
    Preparing p;
    p.open(kExercise);
    const std::string before = p.file();
    // One line of three is marked when Enter is pressed, so the screen stays and counts the two
    // left. Escape then asks for confirmation: "n" returns to the marking, and a second Escape
    // with "o" leaves. That is still a normal return, with `written` false.
    EXPECT_EQ(p.prepare({
                  [](HeadlessPlatform& h) { h.down().pause(1.0).space().enter(); },
                  [](HeadlessPlatform& h) { h.escape(); },
                  [](HeadlessPlatform& h) { h.type("n"); },
                  [](HeadlessPlatform& h) { h.escape().type("o"); },
              }),
              Ended::Returned);
    EXPECT_TRUE(p.shown(1, 20, "Encore 2 lignes sans repère."));
    EXPECT_TRUE(p.shown(2, 20, "Quitter sans rien écrire ? O/N"));
    // Shot 3 follows the "n": the question has gone from the row.
    EXPECT_FALSE(p.shown(3, 20, "O/N"));
    EXPECT_FALSE(p.written);
    EXPECT_EQ(p.file(), before);
    // The backup belongs to the write, so a pass given up must not leave one either.
    EXPECT_FALSE(std::filesystem::exists(p.dir.path() / "dictee.txt.bak"));
}

TEST(Preparation, TheWrittenExerciseKeepsEveryOtherByteAndItsBackup) {
    Preparing p;
    // CR LF line ends, a Windows-1252 letter, old tags (one on a line of
    // its own, the end of the last line), a remark.
    const std::string old_file =
        "titre: Au march\xE9\r\n"
        "\r\n"
        "[00:01.00]Le marchand crie.\r\n"
        "[00:03.00]{il vend des fruits}Des pommes, des poires !\r\n"
        "\r\n"
        "[00:06]Voil\xE0 le=march\xE9.\r\n"
        "[00:09.00]\r\n";
    p.open(old_file);
    const auto page_down = con::KeyEvent::ext(con::scan::kPageDown);
    p.prepare({[&](HeadlessPlatform& h) {
                   // Marks at 5 and 10 s, then a third at the same place: equal tags are allowed,
                   // so the last two lines both get 10.
                   h.key(page_down).space().key(page_down).space().space().enter();
               },
               [](HeadlessPlatform& h) { h.type("x"); }});
    // Old tags give way to the new ones, including [00:06], which has no hundredths. The last line
    // held just a tag and goes with its line end, while the blank line in the middle, the remark
    // and the Windows-1252 bytes stay.
    EXPECT_EQ(p.file(),
              "titre: Au march\xE9\r\n"
              "\r\n"
              "[00:05.00]Le marchand crie.\r\n"
              "[00:10.00]{il vend des fruits}Des pommes, des poires !\r\n"
              "\r\n"
              "[00:10.00]Voil\xE0 le=march\xE9.\r\n");
    // The backup is the file as it was before the write, old tags included.
    EXPECT_EQ(p.file("dictee.txt.bak"), old_file);
    // Shot 1 is the closing screen, before the key that leaves it.
    EXPECT_TRUE(p.shown(1, 5, "crit : dictee.txt"));
    EXPECT_TRUE(p.shown(1, 8, "Ancien : dictee.txt.bak"));
}

TEST(Preparation, AMicrophoneRecordingIsSavedBesideTheExerciseWithItsMarks) {
    // Without a header the recording takes the exercise's name and is written as Ogg Vorbis; a
    // name in the header decides both the file and its format, here PCM WAV.
    struct Case {
        const char* header;  // the exercise's header
        const char* saved;   // the recording written
        bool exact;          // a lossless file: the very samples
    } cases[] = {
        {"", "dictee.ogg", false},
        {"audio: lecture.wav\n\n", "lecture.wav", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.saved);
        Preparing p;
        // Three seconds of input for 2.5 s of recording, so the microphone does not run out. The
        // samples climb from -10000 to 9900 in steps of 100 and start again every 200, so a lost
        // sample or a late start would show in the exact comparison.
        std::vector<std::int16_t> voice(3 * con::kPcmRate);
        for (std::size_t i = 0; i < voice.size(); ++i)
            voice[i] = static_cast<std::int16_t>((static_cast<int>(i) % 200) * 100 - 10000);
        p.platform.set_capture_input(voice);
        // No tone is written (0 seconds): the pass has to make the recording.
        p.open(std::string(k.header) + "Un.\nDeux.\nTrois.\n", 0);
        EXPECT_EQ(p.prepare({
                      [](HeadlessPlatform& h) { h.space().pause(1.0).space(); },
                      [](HeadlessPlatform& h) { h.pause(1.0).space().pause(0.5).enter(); },
                      [](HeadlessPlatform& h) { h.type("x"); },
                  }),
                  Ended::Returned);
        EXPECT_TRUE(p.written);
        EXPECT_EQ(p.tags(), (std::vector<double>{0.0, 0.8, 1.8}));
        EXPECT_TRUE(p.shown(0, 3, "Micro prêt      00:00.00"));
        EXPECT_TRUE(p.shown(1, 3, "■ Enregistrement 00:01.0"));
        EXPECT_TRUE(p.shown(1, 18, "Dernier repère : [00:00.80]"));
        EXPECT_TRUE(p.shown(2, 9, std::string("Enregistré : ") + k.saved));
        const test_support::SoundRead sound = test_support::read_sound(p.dir.path() / k.saved);
        ASSERT_TRUE(sound.ok);
        EXPECT_EQ(sound.rate, con::kPcmRate);
        EXPECT_EQ(sound.channels, 1);
        EXPECT_EQ(sound.format,
                  k.exact ? test_support::wav_pcm16_format() : test_support::ogg_vorbis_format());
        // 2.5 s of the microphone, to within a tick.
        EXPECT_NEAR(static_cast<double>(sound.samples.size()) / con::kPcmRate, 2.5, kTick);
        if (k.exact) {
            // std::equal is given no end for the second range, so a longer recording would make it
            // read past `voice`.
            ASSERT_LE(sound.samples.size(), voice.size());
            EXPECT_TRUE(std::equal(sound.samples.begin(), sound.samples.end(), voice.begin()));
        }
        // The exercise now opens with its recording.
        soniverb::Lesson again;
        // A new lesson without recording_may_be_missing, so a recording named in the header has to
        // be found this time.
        again.codec = p.codec.get();
        ASSERT_TRUE(soniverb::open_exercise(again, p.dir.file("dictee.txt")));
        EXPECT_NEAR(again.recording.seconds(), 2.5, kTick);
        // An empty remark: the opening screen has nothing to say against the recording, such as a
        // tag past its end.
        EXPECT_EQ(again.opening_remark, "");
    }
}

TEST(Preparation, AMicrophoneRecordingNeverLeavesTheExercisesFolder) {
    // The header names a recording in a folder not there yet; meanwhile a
    // link of that name to another folder appears.
    Preparing p;
    TempDir elsewhere{"preparation-elsewhere"};
    p.platform.set_capture_input(std::vector<std::int16_t>(2 * con::kPcmRate, 1000));
    p.open("audio: sons/lecture.wav\n\nUn.\nDeux.\n", 0);
    p.prepare({
        [&](HeadlessPlatform& h) {
            // The link appears after the exercise was opened and before Enter writes, so a check
            // of the folder made at opening would miss it: the place must be checked when the
            // recording is saved.
            h.space().pause(0.5).space();
            std::filesystem::create_directory_symlink(elsewhere.path(), p.dir.path() / "sons");
            h.enter();
        },
        [](HeadlessPlatform& h) { h.escape().type("o"); },
    });
    EXPECT_FALSE(p.written);
    EXPECT_TRUE(p.shown(1, 20, "« lecture.wav » : hors du dossier, non"));
    EXPECT_FALSE(std::filesystem::exists(elsewhere.path() / "lecture.wav"));
    // The exercise is left untagged when its recording could not be saved.
    EXPECT_EQ(p.file(), "audio: sons/lecture.wav\n\nUn.\nDeux.\n");
}

TEST(Preparation, AWriteTriedAgainOffersEachFileOnce) {
    // The first Enter can't keep the old exercise (a folder has the
    // backup's name): nothing is offered; the second writes both files.
    Preparing p;
    std::vector<std::string> offered;
    // Collects each path handed to file_written, in order, over both attempts.
    p.run.lesson.file_written = [&](const std::string& file) { offered.push_back(file); };
    p.platform.set_capture_input(std::vector<std::int16_t>(2 * con::kPcmRate, 1000));
    p.open("Un.\nDeux.\n", 0);
    // A folder cannot be replaced by the backup file, so the first write has to stop.
    std::filesystem::create_directory(p.dir.path() / "dictee.txt.bak");
    p.prepare({
        [](HeadlessPlatform& h) { h.space().pause(0.5).space().enter(); },
        [&](HeadlessPlatform& h) {
            // Once the folder is gone, a second Enter is enough: the recording and its marks were
            // kept through the refusal.
            std::filesystem::remove(p.dir.path() / "dictee.txt.bak");
            h.enter();
        },
        [](HeadlessPlatform& h) { h.type("x"); },
    });
    EXPECT_TRUE(p.written);
    EXPECT_TRUE(p.shown(1, 20, "« dictee.txt.bak » n'est pas un fichier"));
    // Two in total for two attempts, the recording before the exercise that goes with it.
    ASSERT_EQ(offered.size(), 2U);
    EXPECT_EQ(con::base_name(offered[0]), "dictee.ogg");
    EXPECT_EQ(con::base_name(offered[1]), "dictee.txt");
}

TEST(Preparation, WithoutAMicrophoneTheScreenSaysSoAndWritesNothing) {
    Preparing p;
    p.platform.set_capture_device(false);
    p.open("Un.\nDeux.\n", 0);
    // The missing device is noticed at the first Space; until then the screen shows the microphone
    // as ready. Further Space and Enter write nothing, and Escape returns without an answer being
    // typed.
    EXPECT_EQ(p.prepare({
                  [](HeadlessPlatform& h) { h.space(); },
                  [](HeadlessPlatform& h) { h.space().enter().escape(); },
              }),
              Ended::Returned);
    EXPECT_TRUE(p.shown(0, 20, "Espace : l'enregistrement commence."));
    EXPECT_TRUE(p.shown(0, 3, "Micro pr"));
    EXPECT_TRUE(p.shown(1, 20, "Aucun micro : enregistrement impossible."));
    EXPECT_TRUE(p.shown(1, 3, "Micro absent"));
    EXPECT_FALSE(p.written);
    EXPECT_EQ(p.file(), "Un.\nDeux.\n");
    EXPECT_FALSE(std::filesystem::exists(p.dir.path() / "dictee.ogg"));
}

TEST(Preparation, AChorusSungTwiceCantBePreparedInOnePass) {
    Preparing p;
    // The first line has two tags, for two moments, whereas a pass sets one mark on each line. The
    // file is opened directly because open() asserts that there is no problem.
    std::ofstream(p.dir.path() / "chanson.lrc") << "[00:01.00][00:09.00]La la la.\n[00:05.00]Oh.\n";
    ASSERT_TRUE(soniverb::open_exercise(p.run.lesson, p.dir.file("chanson.lrc")));
    EXPECT_EQ(soniverb::preparation_problem(p.run.lesson),
              "« chanson.lrc », ligne 1 : plusieurs repères sur la ligne (refrain) : à préparer "
              "à la main.");
}

// Fixed seeds make each failure repeatable, and SCOPED_TRACE names the seed. mt19937 with a plain
// remainder gives the same keys with every standard library, which the library's distributions do
// not promise.
TEST(Preparation, RandomKeysNeverWriteTagsOutOfOrder) {
    // Space stands here three times to be drawn more often, since three marks are needed before
    // anything can be written. 8, 13 and 27 are Backspace, Enter and Escape.
    const con::KeyEvent keys[] = {
        con::KeyEvent::chr(' '),
        con::KeyEvent::chr(' '),
        con::KeyEvent::chr(' '),
        con::KeyEvent::chr(8),
        con::KeyEvent::chr(13),
        con::KeyEvent::chr(27),
        con::KeyEvent::chr('n'),
        con::KeyEvent::chr('o'),
        con::KeyEvent::chr('+'),
        con::KeyEvent::chr('-'),
        con::KeyEvent::chr('x'),
        con::KeyEvent::ext(con::scan::kDown),
        con::KeyEvent::ext(con::scan::kUp),
        con::KeyEvent::ext(con::scan::kPageUp),
        con::KeyEvent::ext(con::scan::kPageDown),
        con::KeyEvent::ext(con::scan::kHome),
        con::KeyEvent::ext(con::scan::kInsert),
        con::KeyEvent::fn(3),
    };
    int written = 0, left = 0;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Preparing p;
        // Seeds 3, 6, 9 and so on to 24 record from the microphone; the others mark a 10 s tone.
        const bool microphone = seed % 3 == 0;
        if (microphone) p.platform.set_capture_input(std::vector<std::int16_t>(kRateTest, 1000));
        p.open(kExercise, microphone ? 0 : 10);
        std::mt19937 random(seed);
        for (int i = 0; i < 300; ++i) {
            // Pauses of 0 to 0.39 s, so 300 keys take at most 117 s.
            p.platform.pause(static_cast<double>(random() % 40) / 100);
            p.platform.key(keys[random() % std::size(keys)]);
        }
        // No steps: the keys are already queued on the platform.
        p.prepare({});
        if (!p.written) {
            ++left;
            EXPECT_EQ(p.file(), kExercise);
            continue;
        }
        ++written;
        const std::vector<double> tags = p.tags();
        ASSERT_EQ(tags.size(), 3u);
        EXPECT_GE(tags[0], 0);
        // Equal neighbours pass, as a mark may be raised to the one before it.
        EXPECT_TRUE(std::is_sorted(tags.begin(), tags.end()));
        // A tone bounds the tags by its 10 s; a microphone pass has no such end, and 300 s is well
        // above the 117 s the keys can last.
        EXPECT_LE(tags[2], microphone ? 300.0 : 10.0);
        EXPECT_EQ(p.file("dictee.txt.bak"), kExercise);
    }
    // The keys reached both ends.
    EXPECT_GT(written, 0);
    EXPECT_GT(left, 0);
}

TEST(Preparation, AnExerciseChangedMeanwhileIsNotOverwritten) {
    Preparing p;
    p.open(kExercise);
    const std::string edited = std::string(kExercise) + "Une ligne de plus.\n";
    p.prepare({
        [&](HeadlessPlatform& h) {
            // Three marks with nothing playing, so that Enter would write if the file were
            // unchanged.
            h.space().space().space();
            // Another hand saves the exercise while the screen is open. The write must notice that
            // the bytes differ from those opened, or the added line would be lost.
            std::ofstream(p.dir.path() / "dictee.txt", std::ios::binary) << edited;
            h.enter();
        },
        [](HeadlessPlatform& h) { h.escape().type("o"); },
    });
    EXPECT_FALSE(p.written);
    EXPECT_TRUE(p.shown(1, 20, "a chang"));
    EXPECT_EQ(p.file(), edited);
    EXPECT_FALSE(std::filesystem::exists(p.dir.path() / "dictee.txt.bak"));
}

// --- The write itself ---

TEST(TaggedExercise, TagsReplaceTheOldOnesAndEverythingElseStays) {
    struct Case {
        const char* name;
        std::string before;
        std::vector<soniverb::LineTag> tags;
        std::vector<int> drop;
        std::string after;
    } cases[] = {
        {"plain LF", "Un.\nDeux.\n", {{1, 0}, {2, 1.5}}, {}, "[00:00.00]Un.\n[00:01.50]Deux.\n"},
        {"no last line end",
         "Un.\nDeux.",
         {{1, 0}, {2, 61.257}},
         {},
         "[00:00.00]Un.\n[01:01.26]Deux."},
        {"CR alone", "Un.\rDeux.\r", {{2, 2}}, {}, "Un.\r[00:02.00]Deux.\r"},
        {"byte order mark", "\xEF\xBB\xBFUn.\r\n", {{1, 3}}, {}, "\xEF\xBB\xBF[00:03.00]Un.\r\n"},
        {"old tags", "[00:01][00:02.5]Un.\n[00:09.00]\n", {{1, 4}}, {2}, "[00:04.00]Un.\n"},
        {"header and blank lines",
         "titre: X\n\n\nUn.\n",
         {{4, 1}},
         {},
         "titre: X\n\n\n[00:01.00]Un.\n"},
        {"leading space kept", "  Un.\n", {{1, 1}}, {}, "[00:01.00]  Un.\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const con::Outcome<std::string> out = soniverb::retagged_bytes(k.before, k.tags, k.drop);
        ASSERT_TRUE(out) << out.message();
        EXPECT_EQ(*out, k.after);
    }
    // UTF-16 text, where a tag in single bytes would not fit, is refused. The length 6 is given
    // because the string holds zero bytes.
    EXPECT_FALSE(soniverb::retagged_bytes(std::string("\xFF\xFEU\0n\0", 6), {{1, 0}}, {}));
}

TEST(TaggedExercise, AWriteThatCantBeDoneLeavesTheExerciseAsItWas) {
    TempDir dir("tagged");
    const std::string path = dir.file("dictee.txt");
    std::ofstream(path) << "Un.\n";
    // A backup name that is a folder, then one leading out of the folder.
    std::filesystem::create_directory(dir.path() / "dictee.txt.bak");
    // The second argument is the content the file is expected to have, the third the content to
    // write. The first matches the disk here, so the backup's name is what stops the write.
    con::Outcome<> out = soniverb::write_tagged_exercise(path, "Un.\n", "[00:01.00]Un.\n");
    ASSERT_FALSE(out);
    EXPECT_EQ(out.message(),
              "« dictee.txt.bak » n'est pas un fichier ordinaire : rien n'est écrit.");
    EXPECT_EQ(read_bytes(path), "Un.\n");
    std::filesystem::remove(dir.path() / "dictee.txt.bak");
    TempDir elsewhere("elsewhere");
    // The link's target does not exist: a backup written through it would create x.bak in the
    // other folder, which is checked below.
    std::filesystem::create_symlink(elsewhere.file("x.bak"), dir.path() / "dictee.txt.bak");
    out = soniverb::write_tagged_exercise(path, "Un.\n", "[00:01.00]Un.\n");
    ASSERT_FALSE(out);
    EXPECT_EQ(out.message(),
              "« dictee.txt.bak » mène hors du dossier de l'exercice : rien n'est écrit.");
    EXPECT_EQ(read_bytes(path), "Un.\n");
    EXPECT_FALSE(std::filesystem::exists(elsewhere.file("x.bak")));
    // Nothing left beside it by the attempts.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    // The exercise and the link with the backup's name; a temporary file left behind would make
    // three.
    EXPECT_EQ(entries, 2);
}

TEST(TaggedExercise, AnExerciseReachedThroughALinkIsWrittenWhereTheLinkLeads) {
    TempDir dir("tagged");
    std::filesystem::create_directory(dir.path() / "vrai");
    std::ofstream(dir.file("vrai/dictee.txt")) << "Un.\n";
    // The target is relative, so it is resolved from the folder of the link.
    std::filesystem::create_symlink("vrai/dictee.txt", dir.path() / "lien.txt");
    ASSERT_TRUE(soniverb::write_tagged_exercise(dir.file("lien.txt"), "Un.\n", "[00:01.00]Un.\n"));
    // Replacing the file under the link's own name would turn the link into a plain file and leave
    // the real exercise untagged.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "lien.txt"));
    EXPECT_EQ(read_bytes(dir.path() / "vrai/dictee.txt"), "[00:01.00]Un.\n");
    // The backup goes beside the real file, not beside the link.
    EXPECT_EQ(read_bytes(dir.path() / "vrai/dictee.txt.bak"), "Un.\n");
}

}  // namespace
