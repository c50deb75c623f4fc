// Reading a teacher's exercise: the header keys, the marks and their ASCII
// spellings, time tags and LRC files, and the problems told with their line.
#include <gtest/gtest.h>

#include "console/cp437.h"
#include "soniverb/exercise_file.h"

namespace {

using soniverb::Exercise;
using soniverb::ExerciseProblem;
using soniverb::parse_exercise;

// Parses small exercises held in memory and checks the Exercise, or the ExerciseProblem, that
// parse_exercise gives. lines_of turns UTF-8 literals into code page 437 lines, for the input and
// for the expected texts alike, so both sides compare in one encoding. parsed passes such lines on
// for the tests that expect success, while the test of the problems calls parse_exercise itself
// because it needs the refusals.
std::vector<std::string> lines_of(std::initializer_list<const char*> utf8) {
    std::vector<std::string> out;
    for (const char* l : utf8) out.push_back(con::cp437(l));
    return out;
}

// Relative names in the header are expected under the folder "/nulle/part" passed here. A refusal
// fails the test with its line and message, then an empty Exercise is returned so that the caller
// can go on; a test that indexes the lines must therefore check their number with an ASSERT first.
Exercise parsed(std::initializer_list<const char*> utf8, const std::string& name = "dictee.txt") {
    ExerciseProblem problem;
    auto ex = parse_exercise(lines_of(utf8), "/nulle/part", name, problem);
    EXPECT_TRUE(ex) << problem.line << ": " << problem.message;
    return ex ? *ex : Exercise{};
}

TEST(ExerciseFile, HeaderKeysInAnyCaseWithOrWithoutAccents) {
    const Exercise ex = parsed({
        "Titre: Le marché du samedi",
        "introduction: Écoutez la première phrase,",
        "INTRODUCTION: puis tapez-la.",
        "Mode: TEST",
        "essais: 2",
        "resultats: notes/classe.csv",
        "audio: son/marche.ogg",
        "",
        "Le marché ouvre tôt.",
    });
    EXPECT_EQ(ex.title, con::cp437("Le marché du samedi"));
    // Each introduction key adds its own row, in the order of the file, instead of replacing the
    // one before.
    EXPECT_EQ(ex.intro_lines, lines_of({"Écoutez la première phrase,", "puis tapez-la."}));
    EXPECT_TRUE(ex.test_mode);
    EXPECT_EQ(ex.tries, 2);
    EXPECT_EQ(ex.results, "/nulle/part/notes/classe.csv");
    EXPECT_EQ(ex.audio, "/nulle/part/son/marche.ogg");
    EXPECT_TRUE(ex.audio_given);
    EXPECT_EQ(ex.model_lines, lines_of({"Le marché ouvre tôt."}));

    // Without a header: the file's name is the title, training, four tries.
    const Exercise plain = parsed({"Le marché ouvre tôt."}, "marche.txt");
    EXPECT_EQ(plain.title, "marche");
    EXPECT_FALSE(plain.test_mode);
    EXPECT_EQ(plain.tries, 4);
    EXPECT_TRUE(plain.audio.empty());
    EXPECT_TRUE(plain.intro_lines.empty());
    // "entraînement" spelt with its accent or without.
    EXPECT_FALSE(parsed({"mode: entraînement", "", "Oui."}).test_mode);
    EXPECT_FALSE(parsed({"mode: entrainement", "", "Oui."}).test_mode);
    // In code page 437 "É" is 0x90 and "é" is 0x82, so the 32-code step between ASCII cases does
    // not match them: the accented capital needs handling of its own.
    EXPECT_EQ(parsed({"RÉSULTATS: a.csv", "", "Oui."}).results, "/nulle/part/a.csv");
    EXPECT_EQ(parsed({"Résultats: b.csv", "", "Oui."}).results, "/nulle/part/b.csv");
}

TEST(ExerciseFile, LongIntroductionLinesAreWrappedWithinFortyColumns) {
    const Exercise ex = parsed({
        "introduction: Vous entendrez un court dialogue entre deux amis qui se retrouvent au "
        "marché du samedi.",
        "",
        "Bonjour.",
    });
    // The first row has 38 characters, and " deux" would make it 43. The second, "deux amis qui se
    // retrouvent au marché du", fills exactly 40, which leaves "samedi." for the third.
    ASSERT_EQ(ex.intro_lines.size(), 3u);
    // In code page 437 a character is one byte, so size() is the number of columns.
    for (const auto& row : ex.intro_lines) EXPECT_LE(row.size(), 40u) << row;
    EXPECT_EQ(ex.intro_lines[0], "Vous entendrez un court dialogue entre");
    EXPECT_EQ(ex.intro_lines[2], "samedi.");
}

TEST(ExerciseFile, AsciiSpellingsOfTheMarksGiveTheBuiltInMarks) {
    const Exercise ex = parsed({
        "{ma bougie est éteinte}Je n'ai plus de feu.",
        "{}Pour l'amour de Dieu\xC2\xA0!",  // a no-break space before "!"
        "µvarianteµLa porte était ouverte.",
        "╧Voilà le=roi et notre_ami.",
    });
    // "{...}" becomes a remark between two "µ" and an empty "{}" becomes "╧". The last two lines
    // already use the built-in marks and come out unchanged, as do "=" and "_".
    EXPECT_EQ(ex.model_lines,
              lines_of({"µma bougie est éteinteµJe n'ai plus de feu.", "╧Pour l'amour de Dieu !",
                        "µvarianteµLa porte était ouverte.", "╧Voilà le=roi et notre_ami."}));
}

TEST(ExerciseFile, TimeTagsGiveEachLineItsSpanInTheRecording) {
    const Exercise ex = parsed({
        "[00:01.50]Le vent se lève.",
        "Il faut tenter de vivre.",  // no tag: within the span of the line before
        "[00:04.25]La mer, la mer,",
        "[01:02]toujours recommencée.",
    });
    ASSERT_EQ(ex.model_lines.size(), 4u);
    // The escape stops at "v", which is no hexadecimal digit, so the byte is 0x8A, "è" in code
    // page 437. The time tag is gone from the text.
    EXPECT_EQ(ex.model_lines[0], "Le vent se l\x8Ave.");
    EXPECT_TRUE(ex.timed());
    EXPECT_DOUBLE_EQ(ex.line_start(1), 1.5);
    // A line ends at the next tag that follows it, here the 4.25 of the third line, since the
    // second has none.
    EXPECT_DOUBLE_EQ(ex.line_end(1), 4.25);
    EXPECT_DOUBLE_EQ(ex.line_start(2), 1.5);
    EXPECT_DOUBLE_EQ(ex.line_start(3), 4.25);
    // "[01:02]" has no hundredths and is 60 + 2 = 62 seconds.
    EXPECT_DOUBLE_EQ(ex.line_end(3), 62);
    EXPECT_DOUBLE_EQ(ex.line_start(4), 62);
    EXPECT_LT(ex.line_end(4), 0);  // to the end of the recording
}

TEST(ExerciseFile, AnLrcFileIsReadAsItIs) {
    // The tagged lines sort to 5, 10, 20 and 25 seconds, and the bare tag at 15 adds no line. The
    // "ar" and "offset" tags are accepted without becoming text, and the "<00:11.00>" inside a
    // line is dropped from it.
    const Exercise ex = parsed(
        {
            "[ti:Chanson du matin]",
            "[ar:Une classe de CM2]",
            "[offset:+0]",
            "",
            "[00:05.00][00:20.00]Le coq chante,",
            "[00:10.00]le jour <00:11.00>se lève.",
            "[00:15.00]",
            "[00:25.00]Debout !",
        },
        "matin.lrc");
    EXPECT_EQ(ex.title, "Chanson du matin");
    // The line with two tags is sung twice; the lines follow their times.
    EXPECT_EQ(ex.model_lines,
              lines_of({"Le coq chante,", "le jour se lève.", "Le coq chante,", "Debout !"}));
    EXPECT_DOUBLE_EQ(ex.line_start(2), 10);
    EXPECT_DOUBLE_EQ(ex.line_end(2), 15);  // the tag alone on its line ends it
    EXPECT_DOUBLE_EQ(ex.line_start(3), 20);
    EXPECT_DOUBLE_EQ(ex.line_end(3), 25);
}

TEST(ExerciseFile, TheMasteryScoreIsAPercentageOfTheHeader) {
    const struct {
        const char* line;
        int mastery;
    } cases[] = {
        {"réussite: 80", 80}, {"Reussite: 0", 0}, {"RÉUSSITE : 100 %", 100}, {"réussite: 75%", 75}};
    for (const auto& k : cases)
        EXPECT_EQ(parsed({k.line, "", "Oui."}, "x.txt").mastery, k.mastery) << k.line;
    // -1 means that no score was asked for, which keeps it apart from "réussite: 0", a valid
    // score.
    EXPECT_EQ(parsed({"titre: Sans seuil", "", "Oui."}, "x.txt").mastery, -1);
}

TEST(ExerciseFile, ProblemsAreToldWithTheirLine) {
    struct Case {
        std::vector<std::string> lines;
        int line;
        std::string message;
    };
    // Lines are counted from 1, and 0 marks a problem of the whole file, such as no text at all.
    // Once "titre:" has opened a header, a line without a key is an error until the blank line. In
    // the row with three lines, the tag at 2 seconds is compared with the 5 of the first line,
    // across the untagged one between them.
    const Case cases[] = {
        {{}, 0, "fichier vide"},
        {lines_of({"titre: Rien", "", "[00:01.00]"}), 0, "aucune ligne de texte à taper"},
        {lines_of({"titre: Un", "auteur: moi", "", "Oui."}), 2,
         "clé inconnue « auteur » (titre, introduction, audio, mode, essais, résultats, réussite)"},
        {lines_of({"titre: Un", "Oui."}), 2,
         "« clé: valeur » attendu dans l'en-tête (une ligne vide le termine)"},
        {lines_of({"essais: 0", "", "Oui."}), 1, "essais : un nombre de 1 à 9 attendu"},
        {lines_of({"essais: 12", "", "Oui."}), 1, "essais : un nombre de 1 à 9 attendu"},
        {lines_of({"mode: examen", "", "Oui."}), 1, "mode : « entraînement » ou « test » attendu"},
        {lines_of({"réussite: 120", "", "Oui."}), 1,
         "réussite : un pourcentage de 0 à 100 attendu"},
        {lines_of({"reussite: huit", "", "Oui."}), 1,
         "réussite : un pourcentage de 0 à 100 attendu"},
        {lines_of({"réussite:", "", "Oui."}), 1, "réussite : un pourcentage de 0 à 100 attendu"},
        {lines_of({"Oui.", "[00:7x]Non."}), 2, "repère de temps mal formé (attendu : [mm:ss.cc])"},
        {lines_of({"Oui.", "[00:61.00]Non."}), 2,
         "repère de temps mal formé (attendu : [mm:ss.cc])"},
        {lines_of({"[00:05.00]Oui.", "Peut-être.", "[00:02.00]Non."}), 3,
         "repère de temps plus tôt que celui d'une ligne précédente"},
        {lines_of({"Oui.", "{remarque sans fin Non."}), 2,
         "remarque ouverte par « { » et jamais fermée par « } »"},
    };
    for (const Case& k : cases) {
        ExerciseProblem problem;
        EXPECT_FALSE(parse_exercise(k.lines, ".", "x.txt", problem)) << k.message;
        EXPECT_EQ(problem.line, k.line) << k.message;
        EXPECT_EQ(problem.message, k.message);
    }
    // Eleven rows of introduction are one too many.
    std::vector<std::string> eleven;
    for (int i = 0; i < 11; ++i) eleven.push_back("introduction: ligne");
    eleven.push_back("");
    eleven.push_back("Oui.");
    ExerciseProblem problem;
    EXPECT_FALSE(parse_exercise(eleven, ".", "x.txt", problem));
    EXPECT_EQ(problem.line, 11);
}

}  // namespace
