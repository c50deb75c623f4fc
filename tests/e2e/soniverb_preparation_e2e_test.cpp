// The teacher's preparation in a real terminal: soniverb --preparer on an
// exercise without a recording, the microphone being SDL2's disk driver
// reading a known file; the tags written, the old file kept, and the
// recording saved beside it as Ogg Vorbis holding the input's sound.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "tests/support/test_files.h"
#include "tests/support/tone_file.h"
#include "tests/support/vterm_session.h"

namespace {

using testsupport::read_bytes;
using testsupport::TempDir;

// How alike two stretches of sound are (1: the same shape).
double likeness(const std::vector<short>& a, std::size_t from_a, const std::vector<short>& b,
                std::size_t count) {
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = a[from_a + i], y = b[i];
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

TEST(SoniverbPreparationEndToEnd, TheTeachersReadingRecordedAndTagged) {
    const TempDir dir("soniverb_preparation_e2e");
    std::ofstream(dir.path() / "dictee.txt") << "titre: Le chat\n\nMa soeur dort.\nIl rêve.\n";
    // The microphone: 8 s of a tone rising in steps, 16-bit mono at 44.1 kHz.
    constexpr int kRate = 44100;
    std::vector<short> voice(8 * kRate);
    for (std::size_t i = 0; i < voice.size(); ++i) {
        const double f = 220 + 110 * static_cast<double>(i / (kRate / 2));
        voice[i] = static_cast<short>(
            12000 * std::sin(2 * std::acos(-1.0) * f * static_cast<double>(i) / kRate));
    }
    {
        std::ofstream raw(dir.path() / "micro.raw", std::ios::binary);
        raw.write(reinterpret_cast<const char*>(voice.data()),
                  static_cast<std::streamsize>(voice.size() * sizeof(short)));
    }
    testsupport::SessionOptions options;
    options.binary = SONIVERB_BINARY;
    options.args = {"--preparer", "dictee.txt"};
    options.env = {{"SDL_AUDIODRIVER", "disk"},
                   {"SDL_DISKAUDIOFILEIN", (dir.path() / "micro.raw").string()},
                   {"SDL_DISKAUDIOFILE", (dir.path() / "sortie.raw").string()},
                   {"CONSOLE_FORTY", "dec"}};
    options.working_dir = dir.path().string();
    testsupport::VtermSession s(options);

    ASSERT_TRUE(s.wait_for_text("Ligne 1 / 2")) << s.dump();
    ASSERT_TRUE(s.wait_for_text("Ma soeur dort.")) << s.dump();
    ASSERT_TRUE(s.wait_for_text("Espace : l'enregistrement commence.")) << s.dump();
    s.type(" ");
    ASSERT_TRUE(s.wait_for_text("Enregistrement 00:01")) << s.dump();
    s.type(" ");
    ASSERT_TRUE(s.wait_for_text("Ligne 2 / 2") || s.wait_for_text("Toutes les lignes")) << s.dump();
    // The indicator runs ahead of what the device has handed over by a
    // block or so: a second more than the length checked below.
    ASSERT_TRUE(s.wait_for_text("Enregistrement 00:03")) << s.dump();
    s.enter();
    ASSERT_TRUE(s.wait_for_text("Une touche pour finir.")) << s.dump();
    EXPECT_TRUE(s.wait_for_text("Enregistré : dictee.ogg")) << s.dump();
    s.type("x");
    ASSERT_TRUE(s.wait_exit()) << s.dump();
    EXPECT_EQ(s.exit_code(), 0);
    EXPECT_EQ(s.restore_problems(), "");

    const std::string tagged = read_bytes(dir.path() / "dictee.txt");
    EXPECT_EQ(tagged.substr(0, 26), "titre: Le chat\n\n[00:00.00]");
    EXPECT_NE(tagged.find("]Il rêve.\n"), std::string::npos) << tagged;
    EXPECT_EQ(read_bytes(dir.path() / "dictee.txt.bak"),
              "titre: Le chat\n\nMa soeur dort.\nIl rêve.\n");

    const test_support::SoundRead sound = test_support::read_sound(dir.path() / "dictee.ogg");
    ASSERT_TRUE(sound.ok);
    EXPECT_EQ(sound.format, test_support::ogg_vorbis_format());
    EXPECT_EQ(sound.rate, kRate);
    EXPECT_EQ(sound.channels, 1);
    ASSERT_GT(sound.samples.size(), static_cast<std::size_t>(2 * kRate));
    // Its first second is the input's: the same tone, wherever the device
    // took its first block.
    double best = 0;
    for (std::size_t lag = 0; lag < 4096; ++lag)
        best = std::max(best, likeness(voice, lag, sound.samples, kRate / 4));
    EXPECT_GT(best, 0.9);
}

}  // namespace
