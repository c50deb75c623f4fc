// Files the programs open that could hold or fool them: a FIFO or a device
// where a document, a recording, a printer's file or a PDF is expected; a
// file too big; a name leading out of its folder; names holding control
// characters on their way to the terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "console/audio.h"
#include "console/cp437.h"
#include "console/src/terminal/pdf_printer.h"
#include "console/src/terminal/printer.h"
#include "console/text_file.h"
#include "tests/support/test_files.h"
#include "tests/support/watchdog.h"

namespace {

namespace fs = std::filesystem;
using con::InsideFolder;
using con::TextFailure;
using testsupport::comes_back;
using testsupport::TempDir;

class HostileFiles : public ::testing::Test {
  protected:
    std::string fifo(const std::string& name) {
        const std::string path = dir.file(name);
        EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
        return path;
    }
    TempDir dir{"hostile_files"};
};

TEST_F(HostileFiles, AFifoOrADeviceAsADocumentIsRefusedAtOnce) {
    for (const std::string& path : {fifo("texte.txt"), std::string("/dev/zero")}) {
        con::TextRead read;
        ASSERT_TRUE(comes_back([&] { read = con::read_text_file(path, con::TextOptions{}); }))
            << path;
        EXPECT_EQ(read.failure, TextFailure::unreadable) << path;
        EXPECT_EQ(con::failure_message(read, "texte.txt"),
                  "« texte.txt » : lecture impossible (ce n'est pas un fichier ordinaire).");
    }
}

TEST_F(HostileFiles, AFifoOrADeviceAsARecordingIsRefusedAtOnce) {
    auto codec = con::make_sound_file_codec();
    for (const std::string& path : {fifo("marche.wav"), std::string("/dev/zero")}) {
        std::optional<con::Outcome<con::Recording>> loaded;
        ASSERT_TRUE(comes_back([&] { loaded = codec->load(path); })) << path;
        ASSERT_FALSE(*loaded) << path;
        EXPECT_EQ(loaded->message(), "« " + con::base_name(path) +
                                         " » : enregistrement illisible (ce n'est pas un fichier "
                                         "ordinaire).")
            << path;
    }
}

// A WAV header of a long recording over a file mostly made of a hole: its
// length is read from the header and refused before any of it is decoded.
TEST_F(HostileFiles, ARecordingLongerThanHalfAnHourIsRefusedFromItsHeader) {
    const auto wav = [&](const std::string& name, std::uint32_t rate, std::uint32_t seconds) {
        const std::uint32_t data = rate * seconds;  // 8-bit mono
        std::string h = "RIFF";
        const auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) h += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        const auto u16 = [&](std::uint16_t v) {
            h += static_cast<char>(v & 0xFF);
            h += static_cast<char>(v >> 8);
        };
        u32(36 + data);
        h += "WAVEfmt ";
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate);
        u16(1);
        u16(8);
        h += "data";
        u32(data);
        const std::string path = dir.file(name);
        std::ofstream(path, std::ios::binary) << h;
        fs::resize_file(path, h.size() + data);
        return path;
    };
    auto codec = con::make_sound_file_codec();
    const struct {
        const char* name;
        int seconds;
    } too_long[] = {{"long.wav", 30 * 60 + 1}, {"treize-heures.wav", 13 * 3600}};
    for (const auto& [name, seconds] : too_long) {
        const auto rec = codec->load(wav(name, 8000, seconds));
        ASSERT_FALSE(rec) << name;
        EXPECT_EQ(rec.message(), "« " + std::string(name) +
                                     " » : enregistrement illisible (enregistrement trop long "
                                     "(30 minutes au plus)).");
    }
    const auto short_one = codec->load(wav("court.wav", 8000, 2));
    EXPECT_TRUE(short_one) << short_one.message();
}

TEST_F(HostileFiles, ADocumentOverTheSizeLimitNamesTheSizeNotTheLines) {
    const std::string big = dir.file("gros.txt");
    std::ofstream(big) << "Une ligne.\n";
    fs::resize_file(big, (16u << 20) + 1);
    con::TextOptions options;
    options.max_lines = 2000;
    const con::TextRead read = con::read_text_file(big, options);
    EXPECT_EQ(read.failure, TextFailure::too_long);
    EXPECT_EQ(con::failure_message(read, "gros.txt"),
              "« gros.txt » : fichier trop gros (16 Mo au plus).");
}

TEST_F(HostileFiles, APrinterFileThatIsAFifoFailsThePrintAtOnce) {
    using con::terminal::PrinterSetting;
    PrinterSetting s;
    s.kind = PrinterSetting::Kind::File;
    s.path = fifo("LPT1.TXT");
    con::terminal::Printer printer(s, con::TextFiles::Utf8);
    bool printed = true;
    ASSERT_TRUE(comes_back([&] { printed = printer.print("page\r\n"); }));
    EXPECT_FALSE(printed);
}

// A device of the user's own stays a printer; a FIFO under that name
// nobody reads is a printer that is not there, said at once.
TEST_F(HostileFiles, APrinterDeviceNobodyReadsIsAbsentNotAFreeze) {
    using con::terminal::PrinterSetting;
    PrinterSetting s;
    s.kind = PrinterSetting::Kind::Device;
    s.path = fifo("lp0");
    con::terminal::Printer printer(s, con::TextFiles::Utf8);
    bool printed = true;
    ASSERT_TRUE(comes_back([&] { printed = printer.print("page\r\n"); }));
    EXPECT_FALSE(printed);

    s.path = "/dev/null";
    con::terminal::Printer null_printer(s, con::TextFiles::Utf8);
    EXPECT_TRUE(null_printer.print("page\r\n"));
}

TEST_F(HostileFiles, APdfNamedAsAFifoIsNeitherOpenedNorReplaced) {
    const std::string path = fifo("cours.pdf");
    con::terminal::PdfPrinter pdf(path);
    bool ended = true;
    ASSERT_TRUE(comes_back([&] {
        pdf.print("page\r\n");
        ended = pdf.end_page();
    }));
    EXPECT_FALSE(ended);
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_FALSE(fs::exists(dir.file("cours-2.pdf")));
}

// Where a name written inside a file leads, held to that file's folder.
TEST_F(HostileFiles, ANameInsideAFileIsHeldToItsFolder) {
    const fs::path root = dir.path() / "classe";
    fs::create_directories(root / "sous");
    std::ofstream(root / "notes.csv") << "";
    std::ofstream(root / "sous" / "notes.csv") << "";
    std::ofstream(dir.path() / "dehors.csv") << "";
    fs::create_symlink(dir.path() / "dehors.csv", root / "lien.csv");
    fs::create_symlink("notes.csv", root / "lien-dedans.csv");
    fs::create_symlink(dir.path(), root / "haut");
    fs::create_symlink(dir.path() / "absent.csv", root / "vers-rien.csv");
    fs::create_directories(root / "dossier.csv");
    ::mkfifo((root / "tube.csv").c_str(), 0644);
    const std::string real_root = fs::canonical(root).string();

    const struct {
        const char* name;
        InsideFolder verdict;
        const char* path;  // under the folder's real path
    } cases[] = {
        {"notes.csv", InsideFolder::file, "/notes.csv"},
        {"./sous/notes.csv", InsideFolder::file, "/sous/notes.csv"},
        {"sous//notes.csv", InsideFolder::file, "/sous/notes.csv"},
        {"nouveau.csv", InsideFolder::new_file, "/nouveau.csv"},
        {"nouveau/notes.csv", InsideFolder::new_file, "/nouveau/notes.csv"},
        {"lien-dedans.csv", InsideFolder::file, "/notes.csv"},
        {"../dehors.csv", InsideFolder::outside, ""},
        {"sous/../../dehors.csv", InsideFolder::outside, ""},
        {"sous/../notes.csv", InsideFolder::outside, ""},
        {"/tmp/x.csv", InsideFolder::outside, ""},
        {"lien.csv", InsideFolder::outside, ""},
        {"haut/dehors.csv", InsideFolder::outside, ""},
        {"vers-rien.csv", InsideFolder::outside, ""},
        {"dossier.csv", InsideFolder::not_file, ""},
        {"tube.csv", InsideFolder::not_file, ""},
        {"notes.csv/x.csv", InsideFolder::not_file, ""},
        {".", InsideFolder::not_file, ""},
    };
    for (const auto& c : cases) {
        const con::PathInside at = con::path_inside_folder(root.string(), c.name);
        EXPECT_EQ(at.verdict, c.verdict) << c.name;
        if (*c.path) {
            EXPECT_EQ(at.path, real_root + c.path) << c.name;
        }
    }
}

TEST(EscapedMessages, ControlCharactersNeverReachTheTerminalRaw) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"« élève.txt » : fichier introuvable.", "« élève.txt » : fichier introuvable."},
        {"\x1b]2;piège\x07.txt", "\\x1B]2;piège\\x07.txt"},
        {"a\tb\nc\rd\x7f", "a\\x09b\\x0Ac\\x0Dd\\x7F"},
        {"\xc2\x9b"
         "31m",
         "\\x9B31m"},  // C1 CSI as UTF-8
        {"\x9b"
         "31m",
         "\\x9B31m"},                         // a lone byte that is not UTF-8
        {"\xe9t\xe9", "\\xE9t\\xE9"},         // Windows-1252 bytes
        {"\xc3", "\\xC3"},                    // a sequence cut short
        {"\xe0\x80\x80", "\\xE0\\x80\\x80"},  // an overlong form
        {"C:\\dossier", "C:\\dossier"},
        {"Œuvre ♪ 𝄞", "Œuvre ♪ 𝄞"},
    };
    for (const auto& c : cases) EXPECT_EQ(con::escape_controls(c.in), c.out) << c.out;
}

}  // namespace
