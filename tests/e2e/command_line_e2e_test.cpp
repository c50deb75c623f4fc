// Both programs answer their command line alike, as their neighbours on a
// Debian machine do: -h/--help, -V/--version, the same line for an unknown
// option, every option and setting in the help; every message starts with
// the program's name, a terminal that can't place the cursor is said so.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/test_files.h"
#include "tests/support/vterm_session.h"

namespace {

struct Answer {
    int status = -1;
    std::string out, err;
};

// The program run without a terminal, in a UTF-8 locale.
Answer run(const std::string& binary, const std::string& args, const std::string& env = "") {
    const testsupport::TempDir dir("command_line");
    const std::string command = "cd '" + dir.path().string() + "' && env LANG=C.UTF-8 " + env +
                                " '" + binary + "' " + args + " </dev/null >out 2>err";
    const int raw = std::system(command.c_str());
    Answer a;
    a.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    a.out = testsupport::read_bytes(dir.path() / "out");
    a.err = testsupport::read_bytes(dir.path() / "err");
    return a;
}

struct Program {
    const char* name;
    const char* binary;
};
const Program kPrograms[] = {{"lisorama", LISORAMA_BINARY}, {"soniverb", SONIVERB_BINARY}};

TEST(CommandLineEndToEnd, BothProgramsAnswerHelpVersionAndUnknownOptionsAlike) {
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        const std::string name = p.name;
        const Answer help = run(p.binary, "--help");
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_EQ(help.out.rfind("Usage : " + name + " ", 0), 0u) << help.out;
        const Answer h = run(p.binary, "-h");
        EXPECT_EQ(h.status, 0);
        EXPECT_EQ(h.out, help.out);
        // Every option and every setting the program reads.
        for (const char* part :
             {"-h, --help", "-V, --version", "CONSOLE_PRINTER", "CONSOLE_SOUND", "CONSOLE_DISPLAY",
              "CONSOLE_FORTY", "CONSOLE_BLINK", "CONSOLE_FILES", "CONSOLE_SDL_LIBRARY", "NO_COLOR",
              "Windows-1252", "Code de sortie"})
            EXPECT_NE(help.out.find(part), std::string::npos) << part;
        // Every line fits an 80-column terminal (characters, not bytes).
        std::size_t characters = 0;
        std::string line;
        for (char c : help.out) {
            if (c == '\n') {
                EXPECT_LE(characters, 80u) << line;
                characters = 0;
                line.clear();
                continue;
            }
            line += c;
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
        }

        for (const char* option : {"--version", "-V"}) {
            const Answer v = run(p.binary, option);
            EXPECT_EQ(v.status, 0) << option;
            EXPECT_EQ(v.out, name + " " + PROGRAM_VERSION + "\n") << option;
            EXPECT_EQ(v.err, "") << option;
        }
        for (const char* option : {"--couleur", "-x"}) {
            const Answer u = run(p.binary, option);
            EXPECT_EQ(u.status, 2) << option;
            EXPECT_EQ(u.out, "") << option;
            EXPECT_EQ(u.err, name + " : option inconnue : « " + option + " » (" + name +
                                 " --help pour l'aide).\n");
        }
    }
}

TEST(CommandLineEndToEnd, MessagesOutsideATerminalStartWithTheProgramsName) {
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        const std::string name = p.name;
        const Answer a = run(p.binary, "");
        EXPECT_EQ(a.status, 1);
        EXPECT_EQ(a.err, name + " : ce programme doit être lancé dans un terminal.\n");
        // A setting not understood, then the missing terminal: each line
        // named.
        const Answer b = run(p.binary, "", "CONSOLE_BLINK=vite");
        EXPECT_EQ(b.err, name +
                             " : réglage CONSOLE_BLINK=vite non compris, ignoré (valeurs "
                             "possibles : terminal, soft).\n" +
                             name + " : ce programme doit être lancé dans un terminal.\n");
    }
}

TEST(CommandLineEndToEnd, ATerminalThatCantPlaceTheCursorIsSaidSo) {
    struct Case {
        const char* term;
        const char* says;
    };
    const Case cases[] = {
        {"dumb",
         " : ce terminal (TERM=dumb) ne sait pas placer le curseur ; il faut un terminal "
         "plein écran."},
        {"inexistant", " : terminal inconnu (TERM=inexistant) : son type n'est pas dans terminfo."},
    };
    for (const Program& p : kPrograms)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p.name) + " TERM=" + c.term);
            testsupport::SessionOptions options;
            options.binary = p.binary;
            options.term = c.term;
            options.env = {{"CONSOLE_SOUND", "off"}};
            testsupport::VtermSession s(options);
            ASSERT_TRUE(s.wait_exit()) << s.dump();
            EXPECT_EQ(s.exit_code(), 1);
            // Folded at the terminal's 80 columns.
            std::string shown;
            for (int r = 1; r <= 3; ++r) shown += testsupport::rtrim(s.row(r));
            EXPECT_EQ(shown, std::string(p.name) + c.says) << s.dump();
        }
}

}  // namespace
