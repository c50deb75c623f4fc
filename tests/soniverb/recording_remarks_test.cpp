// What an exercise's opening screen says once about its recording instead of
// silently playing nothing: none beside it, one in other capitals, a time
// tag past its end.
#include <gtest/gtest.h>

#include <fstream>

#include "console/audio.h"
#include "soniverb_fixture.h"
#include "tests/support/test_files.h"
#include "tests/support/tone_file.h"

namespace {

using con::HeadlessPlatform;
using soniverb_test::Ended;
using soniverb_test::SoniverbSession;
using test_support::SoundFormat;
using testsupport::TempDir;

// A session whose lesson can read sound files. The codec belongs to this struct and the lesson
// borrows it; it is declared below the constructor but already built when the constructor's body
// runs.
struct Opening : SoniverbSession {
    Opening() { run.lesson.codec = codec.get(); }
    TempDir dir{"remarks"};
    std::unique_ptr<con::AudioCodec> codec = con::make_sound_file_codec();
};

TEST(RecordingRemark, TheOpeningScreenSaysOnceWhatWillNotBeHeard) {
    struct Case {
        const char* name;
        const char* recording;  // written beside the exercise ("": none)
        double seconds;
        const char* exercise;
        const char* remark;  // row 19 from column 10 ("": nothing said)
    } cases[] = {
        {"tag past the end", "dictee.wav", 1.0, "[00:00.50]Un.\n[00:05.00]Deux.\n",
         "Ligne 2 : [00:05.00] après la fin de l'enregistrement (00:01.00)."},
        {"end tag past the end", "dictee.wav", 1.0, "[00:00.50]Un.\n[00:07.25]\n",
         "Le repère [00:07.25] passe la fin de l'enregistrement (00:01.00)."},
        {"missing", "", 0, "Un.\n",
         "Aucun enregistrement « dictee.ogg » (ni .opus .mp3 .flac .wav) à côté."},
        {"other capitals", "dictee.OGG", 1.0, "Un.\n",
         "« dictee.OGG » n'est pas lu : renommez-le « dictee.ogg » (minuscules)."},
        {"other capitals, another kind", "Dictee.Wav", 1.0, "Un.\n",
         "« Dictee.Wav » n'est pas lu : renommez-le « dictee.wav » (minuscules)."},
        {"all well", "dictee.wav", 6.0, "[00:00.50]Un.\n[00:05.00]Deux.\n", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Opening o;
        if (*k.recording) {
            // The format follows the capitals "OGG" in the name; the other names in the table are
            // WAV files.
            const SoundFormat format = std::string(k.recording).find("OGG") != std::string::npos
                                           ? SoundFormat::OggVorbis
                                           : SoundFormat::Wav;
            ASSERT_TRUE(test_support::write_tone(o.dir.path() / k.recording, format, k.seconds));
        }
        std::ofstream(o.dir.path() / "dictee.txt") << k.exercise;
        // Opening succeeds in each case, even with no recording: when the header names none, the
        // trouble is a remark and not a refusal.
        ASSERT_TRUE(soniverb::open_exercise(o.run.lesson, o.dir.file("dictee.txt")));
        // The first "2" leads to the opening screen, which shot 1 catches before the Escapes leave
        // it. The last "2" opens it again, and the session ends waiting there, so row() reads the
        // second showing.
        o.on_each_wait({
            [](HeadlessPlatform& p) { p.type("2"); },
            [](HeadlessPlatform& p) { p.escape().escape(); },  // opening screen left, notice left
            [](HeadlessPlatform& p) { p.type("2"); },
        });
        EXPECT_EQ(o.play(), Ended::WaitingForKey);
        // The expected text goes through code page 437 and back, so it is compared in the form
        // that page can hold.
        const std::string remark = con::utf8_from_cp437(con::cp437(k.remark));
        // Drops the nine columns before the remark. substr counts bytes, so those columns must
        // hold one-byte characters.
        const std::string shown = o.shots[1].text(19).substr(9);
        // Cuts the trailing spaces. On a blank row find_last_not_of gives npos, npos + 1 wraps to
        // 0, and the result is the empty string expected when nothing is said.
        EXPECT_EQ(shown.substr(0, shown.find_last_not_of(' ') + 1), remark);
        // Said once: the next opening says nothing.
        EXPECT_EQ(o.row(19), std::string(80, ' '));
    }
}

// A name in the header is a demand, so a file differing by its capitals stops the opening, where a
// recording looked for by the exercise's name gets just a remark. The test needs a file system
// that tells capitals apart.
TEST(RecordingRemark, ARecordingNamedInTheHeaderWithOtherCapitalsIsRefusedWithItsName) {
    TempDir dir("remarks");
    ASSERT_TRUE(test_support::write_tone(dir.path() / "Lecture.ogg", SoundFormat::OggVorbis, 1));
    std::ofstream(dir.path() / "dictee.txt") << "audio: lecture.ogg\n\nUn.\n";
    auto codec = con::make_sound_file_codec();
    soniverb::Lesson lesson;
    lesson.codec = codec.get();
    const con::Outcome<> opened = soniverb::open_exercise(lesson, dir.file("dictee.txt"));
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.message(),
              "« lecture.ogg » : fichier introuvable, mais « Lecture.ogg » est là (majuscules) : "
              "renommez-le.");
}

}  // namespace
