// lisorama's command line: what each form of it asks for, and the usage
// errors with their French lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lisorama/frame/command_line.h"
#include "lisorama/frame/document_file.h"

namespace {

using lisorama::CommandLine;
using Action = CommandLine::Action;

// One command line and the complete result expected from parsing it. The cases are
// brace-initialised by position, so the order of these members must match the rows of the table
// below.
struct ArgsCase {
    std::vector<std::string> args;
    Action action;
    // Compared even when the action is not run: a document read before --help, or before a second
    // document is refused, is still expected here.
    const char* path;
    const char* encoding;
    // The whole message, matched exactly; empty when the parse succeeds.
    const char* error;
};

class CommandLineForms : public ::testing::TestWithParam<ArgsCase> {};

// Non-fatal checks, so a failing case reports every member that differs and not just the first.
TEST_P(CommandLineForms, AskForWhatTheyName) {
    const ArgsCase& c = GetParam();
    const CommandLine cl = lisorama::parse_command_line(c.args);
    EXPECT_EQ(cl.action, c.action);
    EXPECT_EQ(cl.path, c.path);
    EXPECT_EQ(cl.encoding, c.encoding);
    EXPECT_EQ(cl.error, c.error);
}

// The encoding may follow as its own argument or after an equals sign, before or after the
// document. After "--" a leading hyphen no longer marks an option, so "-tiret.txt" is a path.
INSTANTIATE_TEST_SUITE_P(
    Args, CommandLineForms,
    ::testing::Values(
        ArgsCase{{}, Action::run, "", "", ""},
        ArgsCase{{"fable.txt"}, Action::run, "fable.txt", "", ""},
        ArgsCase{{"--encoding", "cp437", "dos.txt"}, Action::run, "dos.txt", "cp437", ""},
        ArgsCase{{"classe", "--encoding=latin1"}, Action::run, "classe", "latin1", ""},
        ArgsCase{{"--", "-tiret.txt"}, Action::run, "-tiret.txt", "", ""},
        ArgsCase{{"fable.txt", "--help"}, Action::help, "fable.txt", "", ""},
        ArgsCase{{"--version"}, Action::version, "", "", ""},
        ArgsCase{{"-V"}, Action::version, "", "", ""}, ArgsCase{{"-h"}, Action::help, "", "", ""},
        ArgsCase{{"--encoding"},
                 Action::usage_error,
                 "",
                 "",
                 "il manque le nom du codage après --encoding (lisorama --help pour l'aide)."},
        ArgsCase{{"--couleur"},
                 Action::usage_error,
                 "",
                 "",
                 "option inconnue : « --couleur » (lisorama --help pour l'aide)."},
        ArgsCase{{"a.txt", "b.txt"},
                 Action::usage_error,
                 "a.txt",
                 "",
                 "un seul document ou dossier à la fois (lisorama --help pour l'aide)."}));

TEST(CommandLineTexts, HelpNamesTheFormsTheLimitAndWherePagesGo) {
    const std::string help = lisorama::help_text();
    // Fragments are searched one by one, which leaves the surrounding text free to change; a
    // missing one is printed with the failure.
    for (const char* part :
         {"Usage : lisorama [--encoding CODAGE] [DOCUMENT | DOSSIER]", "lisorama DOSSIER",
          "2000 lignes", "cp437", "LPT1.TXT", "CONSOLE_PRINTER", "CONSOLE_PRINTER=pdf:FICHIER.pdf",
          "CONSOLE_FILES", "fichier d'extraits", "Code de sortie : 0", "man lisorama"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    EXPECT_EQ(lisorama::version_text(), std::string("lisorama ") + PROGRAM_VERSION + "\n");
}

// Directories are dropped and the extension counts as part of the name: the long name comes back
// as 23 characters, without its ".txt".
TEST(DocumentName, TheFileNameCutToFitTheHeadings) {
    EXPECT_EQ(lisorama::document_name_for("/home/prof/classe/fable.txt"), "fable.txt");
    // The UTF-8 name comes back in code page 437, one byte per character: ç is 0x87, é is 0x82,
    // and the typographic apostrophe becomes the plain one. A hex escape takes in every hex digit
    // after it, so a letter from a to f directly behind one would need a split literal.
    EXPECT_EQ(lisorama::document_name_for("Leçon d’été.txt"), "Le\x87on d'\x82t\x82.txt");
    EXPECT_EQ(lisorama::document_name_for("un nom de document bien trop long.txt"),
              "un nom de document bien");
}

}  // namespace
