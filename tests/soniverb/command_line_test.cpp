// What soniverb's command line asks for.
#include <gtest/gtest.h>

#include "soniverb/command_line.h"

namespace {

using soniverb::CommandLine;
using soniverb::read_command_line;

// Hands argument lists, without the program's name, to read_command_line and checks the
// CommandLine that comes back. An accepted list gives Run, Help or Version with the matching
// fields set, and a refused one gives Fail with its French sentence in problem, compared word for
// word. Each call starts from its own list, so no test depends on another. The last test reads the
// help and version texts instead, checking the pieces the help must contain and the width of its
// lines.
TEST(CommandLine, OptionsAndTheExercise) {
    const CommandLine none = read_command_line({});
    EXPECT_EQ(none.action, CommandLine::Action::Run);
    EXPECT_TRUE(none.path.empty());
    EXPECT_FALSE(none.test);

    // "--results" takes the argument after it as its value, so "notes.csv" is not counted as an
    // exercise and "dictee.txt" remains the single path.
    const CommandLine all = read_command_line({"--test", "--results", "notes.csv", "dictee.txt"});
    EXPECT_EQ(all.action, CommandLine::Action::Run);
    EXPECT_TRUE(all.test);
    EXPECT_EQ(all.results, "notes.csv");
    EXPECT_EQ(all.path, "dictee.txt");
    EXPECT_EQ(read_command_line({"--results=a.csv", "x"}).results, "a.csv");
    EXPECT_EQ(read_command_line({"--", "--test"}).path, "--test");  // a file of that name
    EXPECT_EQ(read_command_line({"-h"}).action, CommandLine::Action::Help);
    // An option that asks for a text decides the action even after an exercise name, so this is
    // Version and not Run.
    EXPECT_EQ(read_command_line({"x", "--version"}).action, CommandLine::Action::Version);
    EXPECT_EQ(read_command_line({"-V"}).action, CommandLine::Action::Version);

    // --bilan, before or after its files, takes every name as a result file
    // or folder; without --bilan, no result files.
    const CommandLine bilan = read_command_line({"a.csv", "--bilan", "b.csv", "classe/"});
    EXPECT_EQ(bilan.action, CommandLine::Action::Run);
    EXPECT_TRUE(bilan.class_results);
    EXPECT_EQ(bilan.result_files, (std::vector<std::string>{"a.csv", "b.csv", "classe/"}));
    // "a.csv" comes before "--bilan" and still must not stay in path, so whether a name is an
    // exercise or a result file can't be settled until the whole list has been read.
    EXPECT_TRUE(bilan.path.empty());
    EXPECT_TRUE(read_command_line({"--bilan"}).result_files.empty());
    EXPECT_TRUE(read_command_line({"dictee.txt"}).result_files.empty());
    EXPECT_FALSE(read_command_line({"--", "--bilan"}).class_results);  // a file of that name

    struct Case {
        std::vector<std::string> args;
        std::string problem;
    };
    const Case refused[] = {
        {{"--results"},
         "il manque le nom du fichier après --results (soniverb --help pour l'aide)."},
        {{"--results="},
         "il manque le nom du fichier après --results= (soniverb --help pour l'aide)."},
        {{"a.txt", "b.txt"},
         "un seul exercice ou dossier à la fois, « b.txt » est en trop (soniverb --help pour "
         "l'aide)."},
        {{"-x"}, "option inconnue : « -x » (soniverb --help pour l'aide)."},
    };
    for (const Case& k : refused) {
        const CommandLine c = read_command_line(k.args);
        EXPECT_EQ(c.action, CommandLine::Action::Fail) << k.problem;
        EXPECT_EQ(c.problem, k.problem);
    }
}

TEST(CommandLine, ThePreparationAndItsReactionAllowance) {
    const CommandLine prepare = read_command_line({"--preparer", "dictee.txt"});
    EXPECT_EQ(prepare.action, CommandLine::Action::Run);
    EXPECT_TRUE(prepare.prepare);
    EXPECT_EQ(prepare.path, "dictee.txt");
    // A negative value stands for "not given", because 0 is itself an accepted allowance.
    EXPECT_LT(prepare.reaction, 0);  // the default
    // The decimal comma is read like a point. EXPECT_EQ compares doubles exactly, so "0,35" must
    // give the very same double as the literal 0.35.
    EXPECT_EQ(read_command_line({"--preparer", "--reaction", "0,35", "d.txt"}).reaction, 0.35);
    EXPECT_EQ(read_command_line({"--reaction=0", "--preparer", "d.txt"}).reaction, 0.0);
    EXPECT_EQ(read_command_line({"--preparer", "--reaction", "2", "d.txt"}).reaction, 2.0);
    struct Case {
        std::vector<std::string> args;
        std::string problem;
    };
    // Shared by the five rows whose duration is unusable: below 0, above 2, followed by a letter,
    // empty, or not a number.
    const std::string range =
        "--reaction : une durée de 0 à 2 secondes attendue (0,2) (soniverb --help pour l'aide).";
    // "-1" is taken as the value of "--reaction", so it is refused for its range and not as an
    // unknown option. "nan" needs its own row because it compares false with both bounds. When
    // "--test" and "--results" both clash with "--preparer", the sentence names "--test", whatever
    // their order.
    const Case refused[] = {
        {{"--preparer"},
         "--preparer : il manque l'exercice à préparer (soniverb --help pour l'aide)."},
        {{"--reaction", "0.3", "d.txt"},
         "--reaction va avec --preparer (soniverb --help pour l'aide)."},
        {{"--preparer", "--reaction"},
         "il manque la durée (en secondes) après --reaction (soniverb --help pour l'aide)."},
        {{"--preparer", "--reaction", "-1", "d.txt"}, range},
        {{"--preparer", "--reaction", "2.5", "d.txt"}, range},
        {{"--preparer", "--reaction", "0,2s", "d.txt"}, range},
        {{"--preparer", "--reaction=", "d.txt"}, range},
        {{"--preparer", "--reaction", "nan", "d.txt"}, range},
        // Nothing a session would use goes with the preparation or the bilan.
        {{"--preparer", "--test", "d.txt"},
         "--preparer et --test ne vont pas ensemble (soniverb --help pour l'aide)."},
        {{"--results", "notes.csv", "--preparer", "d.txt"},
         "--preparer et --results ne vont pas ensemble (soniverb --help pour l'aide)."},
        {{"--preparer", "--results=notes.csv", "--test", "d.txt"},
         "--preparer et --test ne vont pas ensemble (soniverb --help pour l'aide)."},
        {{"--bilan", "--test", "a.csv"},
         "--bilan et --test ne vont pas ensemble (soniverb --help pour l'aide)."},
        {{"--bilan", "--results", "a.csv"},
         "--bilan et --results ne vont pas ensemble (soniverb --help pour l'aide)."},
    };
    for (const Case& k : refused) {
        const CommandLine c = read_command_line(k.args);
        EXPECT_EQ(c.action, CommandLine::Action::Fail) << k.problem;
        EXPECT_EQ(c.problem, k.problem);
    }
}

TEST(CommandLineTexts, HelpNamesTheFormsTheKeysAndTheSettings) {
    const std::string help = soniverb::help_text();
    for (const char* part :
         {"Usage : soniverb [--test] [--results FICHIER] [EXERCICE | DOSSIER]", "--test",
          "soniverb-resultats.csv", "Inser vitesse", "CONSOLE_PRINTER", "pdf:FICHIER.pdf",
          "LPT1.TXT", "CONSOLE_FILES", "cp437", "Code de sortie : 0", "man soniverb",
          "soniverb --preparer [--reaction SECONDES] EXERCICE", "EXERCICE.bak",
          "soniverb --bilan [RÉSULTATS.csv | DOSSIER]...", "mots le plus souvent échoués"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    // Every line fits an 80-column terminal.
    std::size_t start = 0;
    while (start < help.size()) {
        const std::size_t end = help.find('\n', start);
        // This has to be an ASSERT: with npos the inner loop would read past the text, and end + 1
        // would wrap to 0 and start the walk over for ever.
        ASSERT_NE(end, std::string::npos) << "the help ends with a line end";
        // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
        // skipped, so "RÉSULTATS" counts 9 although it takes 10 bytes.
        std::size_t characters = 0;
        for (std::size_t i = start; i < end; ++i)
            if ((static_cast<unsigned char>(help[i]) & 0xC0) != 0x80) ++characters;
        EXPECT_LE(characters, 80u) << help.substr(start, end - start);
        start = end + 1;
    }
    EXPECT_EQ(soniverb::version_text(), std::string("soniverb ") + PROGRAM_VERSION + "\n");
}

}  // namespace
