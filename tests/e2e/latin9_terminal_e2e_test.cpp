// The programs in a terminal that is not UTF-8: a Latin-9 locale
// (fr_FR.ISO-8859-15) on a terminal that shows Latin-9, as luit gives one.
// The screen is written in Latin-9's own bytes, the box lines in the
// terminal's line-drawing set, every other character the set lacks as a
// plain character in its one cell; keys typed in Latin-9 are the letters
// typed; the messages are in Latin-9 too.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/soniverb_e2e_steps.h"
#include "tests/support/test_files.h"
#include "tests/support/vterm_session.h"

namespace {

using testsupport::rtrim;

// The locale, compiled into a folder of the tests' own (the system's
// locales are not touched): LOCPATH and LANG for the programs.
class Latin9Terminal : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        locales_ = new testsupport::TempDir("latin9_locale");
        const std::string command = "localedef -c -f ISO-8859-15 -i fr_FR '" +
                                    locales_->file("fr_FR.ISO-8859-15") + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        made_ = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                std::filesystem::exists(locales_->file("fr_FR.ISO-8859-15"));
    }
    static void TearDownTestSuite() {
        delete locales_;
        locales_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(made_) << "localedef could not make fr_FR.ISO-8859-15 (the locales "
                              "package, see scripts/deps.sh)";
    }

    static std::vector<std::pair<std::string, std::string>> locale_env() {
        return {{"LOCPATH", locales_->path().string()},
                {"LANG", "fr_FR.ISO-8859-15"},
                {"LC_ALL", ""},
                {"LC_CTYPE", ""}};
    }
    static testsupport::SessionOptions latin9(testsupport::SessionOptions options) {
        for (auto& v : locale_env()) options.env.push_back(v);
        options.charset = "ISO-8859-15";
        return options;
    }
    // Runs a program without a terminal; its standard error's bytes.
    static std::string error_output(const char* binary, const std::string& args,
                                    const testsupport::TempDir& dir) {
        std::string command = "cd '" + dir.path().string() + "' && env", set;
        for (auto& [name, value] : locale_env()) {
            if (value.empty())
                command += " -u " + name;
            else
                set += " " + name + "='" + value + "'";
        }
        command += set;
        command += std::string(" '") + binary + "' " + args + " </dev/null >/dev/null 2>err.log";
        (void)std::system(command.c_str());
        return testsupport::read_bytes(dir.path() / "err.log");
    }

    static testsupport::TempDir* locales_;
    static bool made_;
};
testsupport::TempDir* Latin9Terminal::locales_ = nullptr;
bool Latin9Terminal::made_ = false;

// What a Latin-9 xterm shows for a row of the PC screen: Latin-9's
// letters as they are; the box lines in its line-drawing set, which has
// single lines only; the PC's other signs as their nearest plain character.
std::string as_latin9_shows(const std::string& utf8_row) {
    static const std::map<std::string, std::string> lines = {
        {"═", "─"}, {"║", "│"}, {"╔", "┌"}, {"╗", "┐"}, {"╚", "└"}, {"╝", "┘"},
        {"╠", "├"}, {"╣", "┤"}, {"╦", "┬"}, {"╩", "┴"}, {"╬", "┼"}, {"≡", "="},
        {"■", "#"}, {"◄", "<"}, {"►", ">"}, {"▒", "▒"}, {"░", "▒"}, {"▓", "▒"}};
    std::string out;
    for (std::size_t i = 0; i < utf8_row.size();) {
        std::size_t n = 1;
        const auto b = static_cast<unsigned char>(utf8_row[i]);
        if (b >= 0xF0)
            n = 4;
        else if (b >= 0xE0)
            n = 3;
        else if (b >= 0xC0)
            n = 2;
        const std::string ch = utf8_row.substr(i, n);
        const auto found = lines.find(ch);
        out += found != lines.end() ? found->second : ch;
        i += n;
    }
    return out;
}

TEST_F(Latin9Terminal, LisoramaMenuReadsAsInUtf8WithTheTerminalsLines) {
    testsupport::SessionOptions options;
    options.binary = LISORAMA_BINARY;
    options.env = {{"CONSOLE_SOUND", "off"}};
    testsupport::VtermSession utf8(options);
    testsupport::VtermSession s(latin9(options));
    ASSERT_TRUE(utf8.wait_for_row(22, "            Si la différence")) << utf8.dump();
    ASSERT_TRUE(s.wait_for_row(22, "            Si la différence")) << s.dump();
    utf8.settle();
    s.settle();
    EXPECT_EQ(rtrim(s.row(2)),
              "       un programme pour lire plus et plus loin...   [ DÉMONSTRATION ]");
    EXPECT_EQ(rtrim(s.row(5)),
              " │    silhouette =  │    masques =     │    closures      │    filtrage =    │");
    for (int r = 1; r <= 25; ++r) {
        EXPECT_EQ(s.row(r), as_latin9_shows(utf8.row(r))) << "row " << r;
        EXPECT_EQ(s.fg_codes(r), utf8.fg_codes(r)) << "row " << r;
        EXPECT_EQ(s.bg_codes(r), utf8.bg_codes(r)) << "row " << r;
    }
    // Latin-9's bytes: é is one byte, no UTF-8 sequence anywhere, the
    // lines in the line-drawing set.
    const std::string& bytes = s.output();
    EXPECT_NE(bytes.find("diff\xe9rence"), std::string::npos);
    EXPECT_EQ(bytes.find("\xc3"), std::string::npos);
    EXPECT_EQ(bytes.find("\xe2"), std::string::npos);
    EXPECT_NE(bytes.find("\x1b(0"), std::string::npos);

    // A menu item's plots and its prompt line.
    s.type("m");
    ASSERT_TRUE(s.wait_for_row(24, "Le texte apparaît masqué par des plots ###   <┘")) << s.dump();
    s.type("z");
    ASSERT_TRUE(s.wait_until([&] { return rtrim(s.row(24)).empty(); })) << s.dump();
    s.escape();
    ASSERT_TRUE(s.wait_for_text("Cette démonstration de LISORAMA")) << s.dump();
    s.type("x");
    ASSERT_TRUE(s.wait_exit()) << s.dump();
    EXPECT_EQ(s.exit_code(), 0);
    EXPECT_EQ(s.restore_problems(), "");
    // The terminal is left in its own character set.
    EXPECT_EQ(bytes.rfind("\x1b(0") < bytes.rfind("\x1b(B"), true);
}

TEST_F(Latin9Terminal, SoniverbTakesLettersTypedInLatin9) {
    const testsupport::TempDir dir("latin9_soniverb");
    testsupport::VtermSession s(latin9(soniverb_e2e::silent_options(dir)));
    ASSERT_TRUE(s.wait_for_text("2.  Démonstration")) << s.dump();
    ASSERT_NO_FATAL_FAILURE(soniverb_e2e::start_the_song(s));
    // é and ê go to the program as Latin-9 bytes (0xE9, 0xEA).
    s.type("Au clair de la lune, Mon ami Pierrot, Prête-moi ta plume, ");
    s.type("Pour écrire un mot. Ma chandelle est morte, Je n'ai plus de feu.");
    ASSERT_TRUE(s.wait_for_row(14, "Je n'ai plus  de feu.")) << s.dump();
    s.settle();
    EXPECT_EQ(rtrim(s.row(11)), "Prête-moi ta plume,");
    EXPECT_EQ(s.row(23).substr(34, 5), "100 %") << s.dump();
    s.escape();
    ASSERT_TRUE(s.wait_for_text("POUR FIN")) << s.dump();
}

TEST_F(Latin9Terminal, MessagesAreInLatin9) {
    const testsupport::TempDir dir("latin9_messages");
    // « » are 0xAB 0xBB, é 0xE9 in Latin-9.
    EXPECT_EQ(error_output(LISORAMA_BINARY, "--couleur", dir),
              "lisorama : option inconnue : \xab --couleur \xbb (lisorama --help pour l'aide).\n");
    EXPECT_EQ(error_output(SONIVERB_BINARY, "--couleur", dir),
              "soniverb : option inconnue : \xab --couleur \xbb (soniverb --help pour l'aide).\n");
    EXPECT_EQ(error_output(LISORAMA_BINARY, "", dir),
              "lisorama : ce programme doit \xeatre lanc\xe9 dans un terminal.\n");
}

}  // namespace
