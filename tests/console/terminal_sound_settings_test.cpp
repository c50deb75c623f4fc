// The terminal backend's sound (as written to a WAV file) and its settings
// from the environment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "console/console.h"
#include "console/src/terminal/render.h"
#include "console/src/terminal/settings.h"
#include "console/src/terminal/sound.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace con::terminal;

// A default Wav, with rate 0 and no samples, is also what read_wav returns for a file it does not
// recognise, so a test sees a missing recording as a wrong rate and a wrong sample count.
struct Wav {
    int rate = 0, channels = 0, bits = 0;
    std::vector<std::int16_t> samples;
};

// Reads at the fixed offsets of a 44-byte header, with the samples directly behind it. A file that
// is too short or has other tags comes back empty, before any offset past its end is read. A
// failed size check below is recorded but does not stop the reading.
Wav read_wav(const fs::path& p) {
    const std::string b = testsupport::read_bytes(p);
    Wav w;
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 8, "WAVEfmt ") != 0) return w;
    // Each byte passes through unsigned char first: where char is signed, a byte such as 0xAC
    // would otherwise widen to a negative int and spoil the bits above it.
    auto u16 = [&](std::size_t i) {
        return static_cast<int>(static_cast<unsigned char>(b[i]) |
                                (static_cast<unsigned char>(b[i + 1]) << 8));
    };
    auto u32 = [&](std::size_t i) {
        return static_cast<std::uint32_t>(u16(i)) | (static_cast<std::uint32_t>(u16(i + 2)) << 16);
    };
    w.channels = u16(22);
    w.rate = static_cast<int>(u32(24));
    w.bits = u16(34);
    const std::uint32_t bytes = u32(40);
    EXPECT_EQ(b.compare(36, 4, "data"), 0);
    // The RIFF size leaves out its own tag and size field, 8 bytes, so a file of 44 + bytes
    // announces 36 + bytes. These checks fail if the sizes in the header do not match the samples
    // that follow.
    EXPECT_EQ(u32(4), 36 + bytes);
    EXPECT_EQ(b.size(), 44 + bytes);
    // The test on i + 1 keeps u16 inside the string if the data ends on an odd byte. The cast to
    // 16 bits restores the sign: 0xFFFF is read as 65535 and stored as -1.
    for (std::size_t i = 44; i + 1 < b.size(); i += 2)
        w.samples.push_back(static_cast<std::int16_t>(u16(i)));
    return w;
}

// The tone's frequency from its rising edges, and how long it sounds.
struct Tone {
    // Counts the passages from zero or below to above zero, one for each period of a square wave.
    int edges = 0;
    // In hertz; it stays 0 with fewer than two edges, since one edge gives no period to measure.
    double frequency = 0;
    // In seconds, from the start of the window to its last sample that is not 0. A silence between
    // two sounds would count as sounding; the one at the end does not.
    double sounding = 0;
};

// Looks at the samples from `from` up to but not including `to`, so two notes of one recording can
// be measured apart. The caller keeps `to` within the vector.
Tone measure(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to, int rate) {
    Tone t;
    long long first = -1, last = -1, last_nonzero = -1;
    for (std::size_t i = from; i < to; ++i) {
        if (s[i] != 0) last_nonzero = static_cast<long long>(i);
        // A window that opens on a positive sample counts it as an edge without looking at the
        // sample before, which belongs to another note or does not exist.
        if (s[i] > 0 && (i == from || s[i - 1] <= 0)) {
            ++t.edges;
            if (first < 0) first = static_cast<long long>(i);
            last = static_cast<long long>(i);
        }
    }
    // N edges enclose N - 1 whole periods, hence the subtraction. Edges at samples 0, 100 and 200
    // at 44100 samples a second give 2 * 44100 / 200 = 441 Hz. Measuring from first to last edge
    // leaves the silence at the end out of the result.
    if (t.edges > 1) t.frequency = (t.edges - 1) * static_cast<double>(rate) / (last - first);
    t.sounding = static_cast<double>(last_nonzero + 1 - static_cast<long long>(from)) / rate;
    return t;
}

TEST(TerminalSound, O2L4AIsA440HertzToneOfHalfASecondInTheWavFile) {
    const testsupport::TempDir dir("console_sound");
    const fs::path file = dir.path() / "sound.wav";
    {
        // The block destroys the sound before the file is read back, so the test sees what is on
        // disk once the player is gone.
        auto sound = make_sound(SoundSetting{SoundSetting::Kind::Wav, file.string()});
        sound->play(con::parse_melody("o2l4a"));
        sound->play(con::parse_melody("o3l8c"));  // queued behind the first
        sound->finish();
    }
    const Wav w = read_wav(file);
    EXPECT_EQ(w.rate, kSampleRate);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.bits, 16);
    const std::size_t half = static_cast<std::size_t>(kSampleRate / 2);
    // An ASSERT, because the windows measured below index the samples without a check of their
    // own.
    ASSERT_EQ(w.samples.size(), half + half / 2);  // 0.5 s then 0.25 s

    const Tone a = measure(w.samples, 0, half, w.rate);
    EXPECT_NEAR(a.frequency, 440.0, 0.5);
    // Half a second at 440 Hz is 220 periods. About 8 ms of silence at the end takes some 3.5 of
    // them, which leaves about 217 edges, inside the range of 215 to 220.
    EXPECT_GE(a.edges, 215);
    EXPECT_LE(a.edges, 220);
    EXPECT_GT(a.sounding, 0.48);  // a short silence ends each note

    const Tone c = measure(w.samples, half, w.samples.size(), w.rate);
    EXPECT_NEAR(c.frequency, 528.0, 0.5);  // octave 3: 66 Hz doubled three times
}

TEST(TerminalSound, RestsAreSilentAndLengthsExact) {
    // A note is a frequency and a length in seconds, and frequency 0 is a rest. The total need not
    // be whole: at 44100 samples a second, 0.375 s is 16537.5 samples, which llround takes to
    // 16538.
    const auto samples = render_square_wave({{0, 0.25}, {110, 0.125}});
    // Note boundaries fall on the nearest whole sample.
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(std::llround(kSampleRate * 0.375)));
    for (std::size_t i = 0; i < static_cast<std::size_t>(kSampleRate / 4); ++i)
        ASSERT_EQ(samples[i], 0) << i;
}

TEST(TerminalSound, EveryNoteEndsInSilenceSoRepeatedNotesStayApart) {
    // 8 ms of silence, or a quarter of a note shorter than 32 ms: short beeps
    // repeated never merge into one.
    struct Case {
        long long length;  // samples a note
        long long silent;  // of which silent at its end
    };
    // The silence is the smaller of 352 samples and a quarter of the note, rounded down. 1412 / 4
    // is 353, so the limit of 352 still holds just there; 706 / 4 gives 176 and 100 / 4 gives 25.
    for (const Case& c : {Case{22050, 352}, Case{1412, 352}, Case{706, 176}, Case{100, 25}}) {
        // The division may not be exact in a double, so the renderer has to round back to the
        // sample count: cutting off the fraction could lose a sample and shift the second note.
        const double seconds = static_cast<double>(c.length) / kSampleRate;
        const auto samples = render_square_wave({{1000, seconds}, {1000, seconds}});
        ASSERT_EQ(samples.size(), static_cast<std::size_t>(2 * c.length));
        for (long long note = 0; note < 2; ++note) {
            const long long end = (note + 1) * c.length;
            // A square wave is never 0 while it sounds.
            for (long long i = note * c.length; i < end; ++i)
                ASSERT_EQ(samples[static_cast<std::size_t>(i)] == 0, i >= end - c.silent)
                    << c.length << " samples a note, sample " << i;
        }
    }
}

TEST(TerminalSound, WithoutADeviceNothingFails) {
    // No sound device is needed: playing is silent, never an error, and a
    // recording is still timed as if heard (a minute of it: still playing
    // when asked), so that a program waiting for its end goes on.
    const std::vector<std::int16_t> minute(static_cast<std::size_t>(kSampleRate) * 60, 0);
    auto off = make_sound(SoundSetting{SoundSetting::Kind::Off, ""});
    EXPECT_NO_THROW(off->play(con::parse_melody("o2l4a")));
    EXPECT_NO_THROW(off->finish());
    EXPECT_FALSE(off->pcm_audible());
    off->pcm_queue(minute.data(), minute.size());
    EXPECT_GT(off->pcm_queued(), 0u);
    // Time runs on between the two calls, so the count may already have fallen; only its bounds
    // can be tested, not an exact value.
    EXPECT_LE(off->pcm_queued(), minute.size());
    off->pcm_clear();
    EXPECT_EQ(off->pcm_queued(), 0u);

    // A WAV file that cannot be written: nothing is made, nothing fails, and
    // the sound is timed the same.
    const testsupport::TempDir dir("console_sound");
    const fs::path missing = dir.path() / "absent";
    // Two ways to fail: a file in a folder that does not exist, and a path that is itself a
    // folder.
    for (const fs::path& file : {missing / "x.wav", dir.path()}) {
        {
            auto unwritable = make_sound(SoundSetting{SoundSetting::Kind::Wav, file.string()});
            EXPECT_NO_THROW(unwritable->play(con::parse_melody("o2l4a")));
            unwritable->pcm_queue(minute.data(), minute.size());
            EXPECT_GT(unwritable->pcm_queued(), 0u) << file;
            EXPECT_NO_THROW(unwritable->finish());
        }
        // Checked after the sound is destroyed, so that neither finish nor the destructor may
        // create the absent folder or leave a file behind.
        EXPECT_FALSE(fs::exists(missing)) << file;
        EXPECT_TRUE(fs::is_empty(dir.path())) << file;
    }
}

// Hands read_settings a lookup in the map instead of the real environment, so the results do not
// depend on the machine running the tests. A name not in the map reads as unset, while an empty
// value reads as set but empty, a difference the NO_COLOR cases rely on.
Settings settings_for(std::map<std::string, std::string> vars) {
    return read_settings([vars](const std::string& name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    });
}

TEST(TerminalSettings, DefaultsWithNothingSet) {
    const Settings s = settings_for({{"TERM", "xterm-256color"}});
    EXPECT_EQ(s.printer.kind, PrinterSetting::Kind::File);
    EXPECT_EQ(s.printer.path, "LPT1.TXT");
    EXPECT_EQ(s.sound.kind, SoundSetting::Kind::Device);
    EXPECT_EQ(s.display, DisplaySetting::Colour);
    // Many terminals call themselves xterm-256color, so that TERM alone does not turn on
    // double-width lines.
    EXPECT_EQ(s.forty, FortySetting::Double);
    EXPECT_EQ(s.blink, BlinkSetting::Terminal);
    EXPECT_TRUE(s.problems.empty());
}

TEST(TerminalSettings, PrinterDestinations) {
    struct Case {
        const char* value;
        PrinterSetting::Kind kind;
        const char* path;
        std::vector<std::string> argv;
    };
    // Blanks around a value are dropped and those inside a path kept. An lp or lpr command is
    // split into words, but what follows "|" stays one argument of sh -c, so its quotes and
    // redirections reach the shell. A bare "|" has no command and falls back to the default file.
    const Case cases[] = {
        {"sortie.txt", PrinterSetting::Kind::File, "sortie.txt", {}},
        {"  /tmp/imprimante.txt ", PrinterSetting::Kind::File, "/tmp/imprimante.txt", {}},
        {"/dev/usb/lp0", PrinterSetting::Kind::Device, "/dev/usb/lp0", {}},
        {"lp", PrinterSetting::Kind::Command, "", {"lp"}},
        {"lpr -P bureau", PrinterSetting::Kind::Command, "", {"lpr", "-P", "bureau"}},
        {"|a2ps -q", PrinterSetting::Kind::Command, "", {"/bin/sh", "-c", "a2ps -q"}},
        {"| cat > 'mes pages.txt' ",
         PrinterSetting::Kind::Command,
         "",
         {"/bin/sh", "-c", "cat > 'mes pages.txt'"}},
        {"|", PrinterSetting::Kind::File, "LPT1.TXT", {}},
        {"pdf:cours.pdf", PrinterSetting::Kind::Pdf, "cours.pdf", {}},
        {"PDF:/tmp/mes cours.pdf", PrinterSetting::Kind::Pdf, "/tmp/mes cours.pdf", {}},
    };
    for (const Case& c : cases) {
        const Settings s = settings_for({{"CONSOLE_PRINTER", c.value}});
        EXPECT_EQ(s.printer.kind, c.kind) << c.value;
        if (c.kind == PrinterSetting::Kind::Command)
            EXPECT_EQ(s.printer.argv, c.argv) << c.value;
        else
            EXPECT_EQ(s.printer.path, c.path) << c.value;
    }
}

TEST(TerminalSettings, SoundDisplayFortyAndBlink) {
    Settings s = settings_for({{"CONSOLE_SOUND", "wav:/tmp/a.wav"},
                               {"CONSOLE_DISPLAY", "mono"},
                               {"CONSOLE_FORTY", "dec"},
                               {"CONSOLE_BLINK", "soft"}});
    EXPECT_EQ(s.sound.kind, SoundSetting::Kind::Wav);
    EXPECT_EQ(s.sound.path, "/tmp/a.wav");
    EXPECT_EQ(s.display, DisplaySetting::Monochrome);
    EXPECT_EQ(s.forty, FortySetting::DecLines);
    EXPECT_EQ(s.blink, BlinkSetting::Soft);

    s = settings_for({{"CONSOLE_SOUND", "off"}, {"CONSOLE_DISPLAY", "text"}});
    EXPECT_EQ(s.sound.kind, SoundSetting::Kind::Off);
    EXPECT_EQ(s.display, DisplaySetting::TextOnly);

    // Values not understood keep the defaults and are noted.
    s = settings_for({{"CONSOLE_SOUND", "loud"}, {"CONSOLE_FORTY", "huge"}});
    EXPECT_EQ(s.sound.kind, SoundSetting::Kind::Device);
    EXPECT_EQ(s.forty, FortySetting::Double);
    EXPECT_EQ(s.problems.size(), 2u);
}

TEST(TerminalSettings, NoColorMeansMonochromeUnlessTheDisplayIsNamed) {
    struct Case {
        std::map<std::string, std::string> env;
        DisplaySetting display;
    };
    // A display value that is understood wins over NO_COLOR. "couleur" is not one, so it counts as
    // not given and NO_COLOR still decides: monochrome, not the colour default.
    const Case cases[] = {
        {{}, DisplaySetting::Colour},
        {{{"NO_COLOR", "1"}}, DisplaySetting::Monochrome},
        {{{"NO_COLOR", "yes please"}}, DisplaySetting::Monochrome},
        {{{"NO_COLOR", ""}}, DisplaySetting::Colour},  // set but empty: as unset
        {{{"NO_COLOR", "1"}, {"CONSOLE_DISPLAY", "colour"}}, DisplaySetting::Colour},
        {{{"NO_COLOR", "1"}, {"CONSOLE_DISPLAY", "text"}}, DisplaySetting::TextOnly},
        {{{"NO_COLOR", "1"}, {"CONSOLE_DISPLAY", "couleur"}}, DisplaySetting::Monochrome},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& [name, value] : c.env) shown += name + "=" + value + " ";
        EXPECT_EQ(settings_for(c.env).display, c.display) << shown;
    }
}

TEST(TerminalSettings, TextFiles) {
    EXPECT_EQ(settings_for({}).files, con::TextFiles::Utf8);
    EXPECT_EQ(settings_for({{"CONSOLE_FILES", "cp437"}}).files, con::TextFiles::Cp437);
    // Case, outer blanks and the hyphen make no difference, although the message for a bad value
    // lists the plain spelling utf8.
    EXPECT_EQ(settings_for({{"CONSOLE_FILES", " UTF-8 "}}).files, con::TextFiles::Utf8);
    const Settings s = settings_for({{"CONSOLE_FILES", "latin1"}});
    EXPECT_EQ(s.files, con::TextFiles::Utf8);
    EXPECT_EQ(s.problems.size(), 1u);
}

// Each value not understood is one French sentence that names the values
// accepted; the defaults apply.
TEST(TerminalSettings, ValuesNotUnderstoodAreSaidWithTheValuesAccepted) {
    const Settings s = settings_for({{"CONSOLE_SOUND", "wave:x.wav"},
                                     {"CONSOLE_DISPLAY", "monochrom"},
                                     {"CONSOLE_FORTY", "large"},
                                     {"CONSOLE_BLINK", "vite"},
                                     {"CONSOLE_FILES", "dos"},
                                     {"CONSOLE_PRINTER", "pdf:"}});
    EXPECT_EQ(s.sound.kind, SoundSetting::Kind::Device);
    EXPECT_EQ(s.display, DisplaySetting::Colour);
    // "pdf:" without a file name is refused as a whole: the printer goes back to the text file
    // rather than to a PDF with no name.
    EXPECT_EQ(s.printer.kind, PrinterSetting::Kind::File);
    EXPECT_EQ(s.printer.path, "LPT1.TXT");
    const std::vector<std::string> expected = {
        "réglage CONSOLE_PRINTER=pdf: non compris, ignoré (valeurs possibles : un chemin de "
        "fichier, /dev/..., lp ..., lpr ..., |commande, pdf:FICHIER.pdf).",
        "réglage CONSOLE_SOUND=wave:x.wav non compris, ignoré (valeurs possibles : on, off, "
        "wav:FICHIER).",
        "réglage CONSOLE_DISPLAY=monochrom non compris, ignoré (valeurs possibles : colour, mono, "
        "text).",
        "réglage CONSOLE_FORTY=large non compris, ignoré (valeurs possibles : double, dec).",
        "réglage CONSOLE_BLINK=vite non compris, ignoré (valeurs possibles : terminal, soft).",
        "réglage CONSOLE_FILES=dos non compris, ignoré (valeurs possibles : utf8, cp437).",
    };
    // Compares the order as well as the wording. The order is that of read_settings, not of the
    // map, which would put CONSOLE_BLINK first.
    EXPECT_EQ(s.problems, expected);

    // Written one a line after the program's name.
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    con::terminal::report_problems(settings_for({{"CONSOLE_DISPLAY", "monochrom"}}), out);
    // A stream just written to must be repositioned before it is read; this also goes back to the
    // start of the text.
    std::rewind(out);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    // The C library takes this name from the way the program was started, so the expected text
    // holds whatever the test binary is called.
    EXPECT_EQ(std::string(line), std::string(program_invocation_short_name) + " : " +
                                     "réglage CONSOLE_DISPLAY=monochrom non compris, ignoré "
                                     "(valeurs possibles : colour, mono, text).\n");
    EXPECT_EQ(std::fgets(line, sizeof line, out), nullptr);
    std::fclose(out);
}

TEST(TerminalSettings, DoubleWidthLinesOnlyInKnownTerminalsOutsideMultiplexers) {
    struct Case {
        std::map<std::string, std::string> env;
        FortySetting forty;
    };
    // Programs inside a multiplexer can inherit the variables of the terminal around it, so
    // XTERM_VERSION or KONSOLE_VERSION proves nothing there. TERM or TMUX alone is enough to
    // refuse double-width lines. In the last case the terminal qualifies, but the explicit setting
    // wins.
    const Case cases[] = {
        {{{"TERM", "xterm-256color"}, {"XTERM_VERSION", "XTerm(379)"}}, FortySetting::DecLines},
        {{{"TERM", "xterm-256color"}, {"KONSOLE_VERSION", "230805"}}, FortySetting::DecLines},
        {{{"TERM", "xterm-256color"}, {"WT_SESSION", "1234"}}, FortySetting::DecLines},
        {{{"TERM", "xterm-256color"}, {"VTE_VERSION", "7200"}}, FortySetting::Double},
        {{{"TERM", "tmux-256color"}, {"XTERM_VERSION", "XTerm(379)"}}, FortySetting::Double},
        {{{"TERM", "xterm-256color"}, {"XTERM_VERSION", "XTerm(379)"}, {"TMUX", "/tmp/t,1,0"}},
         FortySetting::Double},
        {{{"TERM", "screen"}, {"KONSOLE_VERSION", "230805"}, {"STY", "1.pts"}},
         FortySetting::Double},
        {{{"TERM", "xterm-256color"}, {"XTERM_VERSION", "XTerm(379)"}, {"CONSOLE_FORTY", "double"}},
         FortySetting::Double},
    };
    for (const Case& c : cases) EXPECT_EQ(settings_for(c.env).forty, c.forty);
    EXPECT_EQ(settings_for({{"TERM", "xterm-kitty"}}).blink, BlinkSetting::Soft);
    EXPECT_EQ(settings_for({{"TERM", "xterm-kitty"}, {"CONSOLE_BLINK", "terminal"}}).blink,
              BlinkSetting::Terminal);
}

TEST(TerminalLayout, FortyColumnCellsContinueLinesAndBlocks) {
    struct Case {
        std::uint8_t code;
        char32_t left, right;
    };
    // The right cell carries on whatever reaches the right edge of the glyph: ┌ is followed by ─,
    // ┐ by a blank. The kind of line follows the horizontal stroke, so ╓ continues with ─ and ╒
    // with ═. The half blocks 221 and 222 turn into one full cell and one blank.
    const Case cases[] = {
        {196, U'─', U'─'}, {218, U'┌', U'─'}, {191, U'┐', U' '}, {197, U'┼', U'─'},
        {179, U'│', U' '}, {205, U'═', U'═'}, {201, U'╔', U'═'}, {187, U'╗', U' '},
        {186, U'║', U' '}, {214, U'╓', U'─'}, {213, U'╒', U'═'}, {219, U'█', U'█'},
        {220, U'▄', U'▄'}, {223, U'▀', U'▀'}, {176, U'░', U'░'}, {221, U'█', U' '},
        {222, U' ', U'█'}, {'A', U'A', U' '}, {130, U'é', U' '}, {254, U'■', U' '},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(left_half_glyph(c.code), c.left) << int(c.code);
        EXPECT_EQ(right_half_glyph(c.code), c.right) << int(c.code);
    }
}

TEST(TerminalLayout, BlinkingCellsVanishInTheSoftBlinksHiddenHalf) {
    con::Screen s;
    // Screen positions are row and column from 1, while the composed frame counts from 0: at(1, 2)
    // comes out as cells[0][1].
    s.at(1, 1) = con::Cell{'A', 14, 1, true};
    s.at(1, 2) = con::Cell{'B', 14, 1, false};
    RenderOptions o;
    Frame shown = compose(s, o);
    EXPECT_EQ(shown.cells[0][0], (TermCell{U'A', 14, 1, true}));
    o.blink_hidden = true;
    Frame hidden = compose(s, o);
    // The hidden cell keeps its colours, so the background does not flicker, and loses its blink
    // flag, so the terminal is not asked to blink it as well.
    EXPECT_EQ(hidden.cells[0][0], (TermCell{U' ', 14, 1, false}));
    EXPECT_EQ(hidden.cells[0][1], (TermCell{U'B', 14, 1, false}));
}

TEST(TerminalLayout, MonochromeKeepsTextReadable) {
    struct Case {
        std::uint8_t fg, bg, shown_fg, shown_bg;
    };
    // Background 0 stays and the others become 7. Bright text becomes 15; dark text becomes 7 on
    // black and 0 on 7. So 7 on 1 turns into 0 on 7, where an unchanged 7 would vanish. Text
    // hidden as 0 on 0 stays hidden.
    const Case cases[] = {
        {7, 0, 7, 0}, {15, 0, 15, 0}, {14, 0, 15, 0}, {2, 0, 7, 0},
        {0, 7, 0, 7}, {0, 0, 0, 0},   {7, 1, 0, 7},   {14, 4, 15, 7},
    };
    for (const Case& c : cases) {
        con::Screen s;
        s.at(1, 1) = con::Cell{'x', c.fg, c.bg, false};
        RenderOptions o;
        o.monochrome = true;
        const TermCell t = compose(s, o).cells[0][0];
        EXPECT_EQ(int(t.fg), c.shown_fg) << int(c.fg) << " on " << int(c.bg);
        EXPECT_EQ(int(t.bg), c.shown_bg) << int(c.fg) << " on " << int(c.bg);
    }
}

}  // namespace
