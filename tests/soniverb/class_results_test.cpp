// The class's results: result files of every format read back (and lines
// that are no result skipped and counted), the screen from the menu with its
// learners and failed words, its pages, the printed report and the saved
// one, and the failed words a session writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "soniverb/class_results.h"
#include "soniverb/results.h"
#include "soniverb/screens.h"
#include "soniverb_fixture.h"
#include "tests/support/test_files.h"

namespace {

using con::HeadlessPlatform;
using soniverb_test::blank;
using soniverb_test::cells;
using soniverb_test::Ended;
using soniverb_test::screen_row;
using soniverb_test::SoniverbSession;
using testsupport::read_bytes;
using testsupport::TempDir;

// The fourteen columns of today's format. The text ends in a line end, so a test can add its rows
// straight after it, or put the whole header in the middle of a file as the joined-files case
// does.
const std::string kHeader =
    "date,apprenant,exercice,mode,essais,durée (s),mots,mots identifiés,échecs,pourcentage,"
    "dont lettres en trop,mots de l'exercice,mots atteints,mots échoués\n";

// Binary mode keeps CR LF, Windows-1252 and UTF-8 bytes exactly as the test spelled them. The
// stream is a temporary, so the file is flushed and closed before the function returns and can be
// read at once. An existing file is replaced, not added to.
void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Learners, exercises and words come out of the reader in code page 437, while the expected texts
// here are written in UTF-8. Comparing without this conversion would fail at the first accented
// letter.
std::string utf8(const std::string& cp437) {
    return con::utf8_from_cp437(cp437);
}

// ---------------------------------------------------------------- reading

// What the reader keeps of each session, in UTF-8: learner, percentage,
// seconds and the failed words ("-" when the line has no such cell).
std::string sessions_of(const soniverb::ResultFileRead& file) {
    // One line of text per session, in file order, so a single comparison checks the number of
    // sessions, their order and their contents, and a failure prints them readably.
    std::string out;
    for (const soniverb::ReadSession& s : file.sessions) {
        out += utf8(s.learner) + "|" + std::to_string(s.percentage) + "|" +
               std::to_string(s.seconds) + "|";
        // A missing column and an empty cell must stay distinct: the ten-column format gives
        // "Maëlle|100|60|-", where nothing is known of the failed words, while a session without a
        // failure gives "Ali|100|42|", with nothing after the last bar.
        if (!s.has_failed_words) out += "-";
        // The space goes before each word but the first, so two words give "la la" with no blank
        // at the end. A repeated word is kept twice, since the repeats are what the class's
        // results count.
        for (std::size_t i = 0; i < s.failed_words.size(); ++i)
            out += (i ? " " : "") + utf8(s.failed_words[i]);
        out += "\n";
    }
    return out;
}

// Every format a result file has had, and what a spreadsheet saves of it.
TEST(ResultFileReading, EveryOlderFormatAndWhatASpreadsheetSavesIsReadBack) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string sessions;
        // The cases below leave this at 0, so each one also checks that no line of it is taken as
        // unreadable. That includes headers: the second header in the joined-files case must not
        // be counted as a skipped line.
        int skipped = 0;
    };
    // Some literals are cut right after a hex escape, as in "dur\xe9" then "e (s)". A hex escape
    // takes in every hex digit that follows, and "e" is one, so joining the pieces would make a
    // different, too large character. Keep the cuts when editing these cases. The rows also show
    // that a line may be longer than its file's header: under ten columns, a line of fourteen
    // cells still gives its failed words.
    const Case cases[] = {
        {"today's file",
         kHeader + "2026-03-05T09:00:00+01:00,Zoé,Le marché,test,4,95,12,9,3,75,0,12,12,"
                   "poivre marché poivre\n",
         "Zoé|75|95|poivre marché poivre\n"},
        {"the first format, ten columns",
         "date,apprenant,exercice,mode,essais,durée (s),mots,mots identifiés,échecs,"
         "pourcentage\n2026-01-05T09:00:00+01:00,Maëlle,Dictée,test,4,60,3,3,0,100\n",
         "Maëlle|100|60|-\n"},
        {"an older file appended to: its header kept, the new lines longer",
         "date,apprenant,exercice,mode,essais,durée (s),mots,mots identifiés,échecs,"
         "pourcentage\n2026-01-05T09:00:00+01:00,Maëlle,Dictée,test,4,60,3,3,0,100\n"
         "2026-03-05T14:07:09+01:00,Zoé,Dictée,test,3,95,12,9,3,79,1,12,12,chat\n",
         "Maëlle|100|60|-\nZoé|79|95|chat\n"},
        {"the header of the words counts without the extra letters",
         "date,apprenant,exercice,mode,essais,durée (s),mots,mots identifiés,échecs,"
         "pourcentage,mots de l'exercice,mots atteints\n"
         "2026-01-05T09:00:00+01:00,Léa,Dictée,test,4,61,5,4,1,80,5,5\n"
         "2026-03-05T14:07:09+01:00,Zoé,Dictée,test,3,95,12,9,3,79,1,12,12,la la\n",
         "Léa|80|61|-\nZoé|79|95|la la\n"},
        {"a French spreadsheet's save: Windows-1252, semicolons, CR LF",
         "date;apprenant;exercice;mode;essais;dur\xe9"
         "e (s);mots;mots identifi\xe9s;\xe9"
         "checs;pourcentage\r\n"
         "2026-01-05T09:00:00+01:00;Ma\xeblle;Dict\xe9"
         "e;test;4;60;3;3;0;100\r\n"
         "2026-03-05T14:07:09+01:00;Zo\xe9;Dict\xe9"
         "e;test;3;95;12;9;3;79;1;12;12;march\xe9 poivre\r\n",
         "Maëlle|100|60|-\nZoé|79|95|marché poivre\n"},
        {"a PC's file in code page 437",
         con::cp437(kHeader) + "2026-03-05T09:00:00+01:00,Zo\x82,Dict\x82"
                               "e,test,4,30,2,1,1,50,0,2,"
                               "2,\x82t\x82\r\n",
         "Zoé|50|30|été\n"},
        {"a byte-order mark, quoted cells, a name that looked like a formula",
         "\xEF\xBB\xBF" + kHeader +
             "2026-03-05T09:00:00+01:00,\"Martin, Zoé\",\"Le \"\"marché\"\"\",test,4,5,2,2,0,"
             "100,0,2,2,\n"
             "2026-03-05T09:01:00+01:00,'=1+1,Dictée,test,4,5,2,1,1,50,0,2,2,'-x\n"
             "2026-03-05T09:02:00+01:00,Ali,Calcul,test,4,5,2,0,2,0,0,2,2,'+2 @toi\n",
         "Martin, Zoé|100|5|\n=1+1|50|5|-x\nAli|0|5|+2 @toi\n"},
        {"the columns in another order, and one more of the teacher's",
         "note,pourcentage,apprenant,date,durée (s)\n"
         "bien,90,Ali,2026-03-05T09:00:00+01:00,42\n",
         "Ali|90|42|-\n"},
        {"no header", "2026-03-05T09:00:00+01:00,Ali,Dictée,test,4,42,2,2,0,100,0,2,2,\n",
         "Ali|100|42|\n"},
        {"two files joined: the second header read as such",
         kHeader + "2026-03-05T09:00:00+01:00,Ali,D,test,4,42,2,2,0,100,0,2,2,\n" + kHeader +
             "2026-03-06T09:00:00+01:00,Zoé,D,test,4,43,2,1,1,50,0,2,2,chat\n",
         "Ali|100|42|\nZoé|50|43|chat\n"},
    };
    // The bytes go to the reader directly, without a file on disk, so these cases depend on the
    // contents alone and not on a name or an extension.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const soniverb::ResultFileRead file = soniverb::read_result_bytes(c.bytes);
        EXPECT_EQ(sessions_of(file), c.sessions);
        EXPECT_EQ(file.skipped, c.skipped);
    }
}

// A text the writer kept from being a formula reads back as it was.
TEST(ResultFileReading, TextsKeptFromBeingFormulasReadBackAsTheyWere) {
    // The first four texts start with the four characters that make a spreadsheet take a cell for
    // a formula. The last shows that an accented letter after such a character survives both the
    // protection and the change of character set.
    for (const std::string text : {"=1+1", "+33", "-x", "@toi", "=Zoé"}) {
        SCOPED_TRACE(text);
        soniverb::SessionResult r;
        r.when = "2026-03-05T09:00:00+01:00";
        // A session's texts are held in code page 437, so the UTF-8 literal is converted before it
        // is stored, for the learner and the exercise as for the words.
        r.learner = con::cp437(text);
        r.exercise = con::cp437(text);
        // The awkward text is put first, where it opens the cell of failed words. The plain word
        // after it shows that undoing the protection leaves the rest of the list intact.
        r.failed_words = {con::cp437(text), "chat"};
        // The writer's own header and line are fed back to the reader, so this test fails if
        // either side changes its format without the other. Both come without a line end, and it
        // is added here.
        const soniverb::ResultFileRead file = soniverb::read_result_bytes(
            utf8(soniverb::result_header()) + "\n" + utf8(soniverb::result_line(r)) + "\n");
        // An assertion that stops the test, because the next lines index the first session and
        // would read past an empty vector.
        ASSERT_EQ(file.sessions.size(), 1u);
        EXPECT_EQ(utf8(file.sessions[0].learner), text);
        EXPECT_EQ(utf8(file.sessions[0].exercise), text);
        EXPECT_EQ(file.sessions[0].failed_words,
                  (std::vector<std::string>{con::cp437(text), "chat"}));
    }
}

// A line that is no result is skipped and counted; blank lines and a
// spreadsheet's empty rows are nothing at all.
TEST(ResultFileReading, LinesThatAreNoResultAreSkippedAndCounted) {
    // A valid line put before the one under test. It must give its session whatever follows it,
    // which shows that a bad line costs itself and not its neighbours.
    const std::string good = "2026-03-05T09:00:00+01:00,Ali,Dictée,test,4,42,2,2,0,100,0,2,2,\n";
    struct Case {
        const char* name;
        std::string line;
        // The count includes the valid line that comes first: 1 means that the line under test
        // gave no session, 2 that it was accepted.
        int sessions;
        int skipped;
    };
    // The numbers are taken strictly: 66.7 is refused rather than rounded, and 150, -5 or a time
    // with too many digits is refused rather than clamped or wrapped. Two odd lines are accepted:
    // one in Windows-1252 inside a UTF-8 file, and one with an escape byte in the name. A row of
    // nothing but commas adds to neither count, unlike a line with cells but no date.
    const Case cases[] = {
        {"an empty line", "\n", 1, 0},
        {"a spreadsheet's empty row", ",,,,,,,,,,,,,\n", 1, 0},
        {"a sentence", "n'importe quoi\n", 1, 1},
        {"too few cells", "2026-03-05T09:00:00+01:00,Zoé,Dictée,test,4,60,3\n", 1, 1},
        {"a percentage that is no number", "2026,Zoé,D,test,4,60,3,3,0,cent,0,3,3,\n", 1, 1},
        {"a percentage over 100", "2026,Zoé,D,test,4,60,3,3,0,150,0,3,3,\n", 1, 1},
        {"a decimal percentage", "2026,Zoé,D,test,4,60,3,3,0,66.7,0,3,3,\n", 1, 1},
        {"a negative time", "2026,Zoé,D,test,4,-5,3,3,0,100,0,3,3,\n", 1, 1},
        {"a time past any number", "2026,Zoé,D,test,4,99999999999999999999,3,3,0,100,0,3,3,\n", 1,
         1},
        {"no date", ",Zoé,D,test,4,5,3,3,0,100,0,3,3,\n", 1, 1},
        {"a quote that never ends", "2026,\"Zoé,D,test,4,5,3,3,0,100,0,3,3,\n", 1, 1},
        {"control bytes", "\x01\x02\x03\x04\x05,\x06\n", 1, 1},
        {"bytes of no character set", "\xff\xfe\xfd,\x80\x81\n", 1, 1},
        {"a line in Windows-1252 in a UTF-8 file",
         "2026,Zo\xe9,Dict\xe9"
         "e,test,4,5,3,3,0,100,0,3,3,\xe9t\xe9\n",
         2, 0},
        {"a formula in a cell", "=HYPERLINK(\"http://x.example\";\"clic\")\n", 1, 1},
        {"a name with a terminal's escape", "2026,Zo\x1b[31m,D,test,4,5,3,3,0,100,0,3,3,\n", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const soniverb::ResultFileRead file = soniverb::read_result_bytes(kHeader + good + c.line);
        EXPECT_EQ(static_cast<int>(file.sessions.size()), c.sessions);
        EXPECT_EQ(file.skipped, c.skipped);
        // Concerns mainly the name holding an escape byte: the session is kept, but no control
        // byte may remain in the learner, which is shown on the screen. The cast is needed where
        // char is signed: there an accented letter of code page 437, such as 0x82, would be
        // negative and fail the comparison.
        for (const soniverb::ReadSession& s : file.sessions)
            for (char ch : s.learner) EXPECT_GE(static_cast<unsigned char>(ch), 32u) << s.learner;
    }
}

// Lines of random pieces of CSV: never a crash, never a percentage out of
// its range, every line a session or skipped.
TEST(ResultFileReading, RandomLinesNeverGiveMoreThanTheyHold) {
    // Separators, quotes, line ends and whole cells, with a lone Windows-1252 byte, a lone code
    // page 437 byte, an escape and a byte-order mark. Drawn at random, they make half-quoted
    // cells, mixed separators and headers in pieces.
    const std::vector<std::string> pieces = {",",
                                             ";",
                                             "\"",
                                             "\"\"",
                                             "\n",
                                             "\r\n",
                                             "2026-03-05T09:00:00+01:00",
                                             "Zoé",
                                             "\xe9",
                                             "\x82",
                                             "100",
                                             "7",
                                             "-",
                                             "=",
                                             "'",
                                             " ",
                                             "test",
                                             "mots échoués",
                                             "apprenant",
                                             "\x1b",
                                             "\t",
                                             "\xef\xbb\xbf"};
    // A fixed seed: the standard defines this generator's output, so a failing round comes back
    // the same on the next run, and the round number printed is enough to find it.
    std::mt19937 random(20261221);
    for (int round = 0; round < 300; ++round) {
        // Odd rounds start with a real header and even rounds with nothing, so both ways of
        // finding the columns meet the random text.
        std::string bytes = round % 2 ? kHeader : "";
        int lines = 0;
        for (int i = 0; i < 200; ++i) {
            const std::string& piece = pieces[random() % pieces.size()];
            bytes += piece;
            // Both line-end pieces finish with a line feed, so this counts the lines closed in the
            // random part. The header's own line end is not counted.
            if (piece.back() == '\n') ++lines;
        }
        const soniverb::ResultFileRead file = soniverb::read_result_bytes(bytes);
        // The two extra lines are the header of an odd round and a last piece of text with no line
        // end. With 3 line ends drawn, sessions and skipped lines together may reach 5 at most. It
        // is an upper bound because blank lines and headers count as neither.
        EXPECT_LE(static_cast<int>(file.sessions.size()) + file.skipped, lines + 2) << round;
        for (const soniverb::ReadSession& s : file.sessions) {
            EXPECT_LE(s.percentage, 100);
            EXPECT_GE(s.seconds, 0);
        }
    }
}

TEST(ResultFileReading, AFileThatIsNoResultFileIsSaidSoByName) {
    TempDir dir("bilan");
    // A well-formed CSV with a learner's name and a mark, but without the columns of a result
    // file. The extension is right, so it is the contents that get it refused.
    write_file(dir.file("notes.csv"), "nom,note\nZoé,12\n");
    const auto notes = soniverb::read_result_file(dir.file("notes.csv"));
    // Stops the test if the file was accepted, since the message read next belongs to a failure.
    ASSERT_FALSE(notes);
    EXPECT_EQ(notes.message(), "« " + dir.file("notes.csv") +
                                   " » : ce n'est pas un fichier de résultats de soniverb.");
    const auto missing = soniverb::read_result_file(dir.file("absent.csv"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.message(), "« " + dir.file("absent.csv") + " » : fichier introuvable.");
    // A folder given where a file is expected must fail too, instead of being read as an empty
    // file.
    EXPECT_FALSE(soniverb::read_result_file(dir.path().string()));
    // Only the folder's result files are listed, in French order.
    write_file(dir.file("Été.csv"), kHeader);
    // Three columns and no session are enough to be listed, and the extension counts in capitals
    // as well. The two other files show both conditions: notes.csv has the extension but not the
    // header, dictee.txt the header but not the extension.
    write_file(dir.file("classe.CSV"), "date;apprenant;pourcentage\n");
    write_file(dir.file("dictee.txt"), kHeader);
    EXPECT_EQ(soniverb::result_files_in(dir.path().string()),
              (std::vector<std::string>{dir.file("classe.CSV"), dir.file("Été.csv")}));
}

// ------------------------------------------------------------- the screen

// Two files of one class: today's, and an older one in Windows-1252 with
// semicolons that a session appended to, with a line that is no result.
void write_class(const TempDir& dir) {
    // The figures of the report come from these rows and the older file's. Zoé's time is 95 + 70 +
    // 30 = 195 seconds, shown 3:15, and Bérénice's 3700 seconds show the form with hours, 1:01:40.
    // "poivre" is failed twice, then once, then once as "Poivre", which makes 4: the capital does
    // not make another word. Changing a row here means changing the expected report too.
    write_file(dir.file("classe.csv"),
               kHeader +
                   "2026-03-05T09:00:00+01:00,Zoé,Le marché,test,4,95,12,9,3,75,0,12,12,"
                   "poivre marché poivre\n"
                   "2026-03-05T09:05:00+01:00,Ali,Le marché,test,4,80,12,12,0,100,0,12,12,\n"
                   "2026-03-12T09:00:00+01:00,Zoé,Le marché,test,4,70,12,11,1,91,0,12,12,"
                   "poivre\n"
                   "2026-03-12T09:10:00+01:00,Bérénice,Le marché,test,4,3700,12,6,6,50,0,12,12,"
                   "fromage marché Poivre\n");
    // Ali's 66 % here is dated before his 100 % in the other file, so his last result must be 100
    // %. The line that is no result gives the report's "1 ligne illisible ignorée.", and Zoé's
    // longer line ends in an empty cell, so it adds no failed word.
    write_file(dir.file("ancien.csv"),
               "date;apprenant;exercice;mode;essais;dur\xe9"
               "e (s);mots;mots identifi\xe9s;\xe9"
               "checs;pourcentage\r\n"
               "2026-02-01T10:00:00+01:00;Ali;Dict\xe9"
               "e;test;4;60;3;2;1;66\r\n"
               "n'importe quoi\r\n"
               "2026-03-20T10:00:00+01:00;Zo\xe9;Dict\xe9"
               "e;test;4;30;3;3;0;100;0;3;3;\r\n");
}

// A session whose results folder is a temporary one, empty until the test fills it. The tests
// write their files before calling play, so that the menu finds them.
struct ClassRun : SoniverbSession {
    explicit ClassRun(Display display = Display::Colour) : SoniverbSession(display) {
        run.lesson.results_folder = dir.path().string();
    }
    // Members are built before the constructor's body runs, which is why the body can already take
    // the folder's path although this line stands below it.
    TempDir dir{"bilan"};
};

// The pairs give a column and the text that starts there. With a single page the right part of the
// row stays empty: the arrows for the next or previous page appear only on a longer report.
const std::string kFooterOnePage = screen_row({{2, "◄─┘"},
                                               {5, " POUR MENU"},
                                               {17, " I "},
                                               {20, " POUR IMPRIMANTE"},
                                               {37, " F "},
                                               {40, " POUR FICHIER"}});

// The report of the class above, as printed and saved (UTF-8).
const std::vector<std::string> kClassReport = {
    "BILAN DE LA CLASSE - « SONIVERB »",
    "",
    "3 apprenants, 6 séances, 2 fichiers de résultats",
    "Exercices : Dictée, Le marché",
    "1 ligne illisible ignorée.",
    "",
    "Apprenant                       Séances   Dernier   Meilleur   Temps total",
    "Ali                                   2     100 %      100 %          2:20",
    "Bérénice                              1      50 %       50 %       1:01:40",
    "Zoé                                   3     100 %      100 %          3:15",
    "",
    "Mots le plus souvent échoués (nombre d'échecs)",
    "    4 poivre                  2 marché                  1 fromage",
    "",
};

TEST(ClassResults, TheMenuOffersThemOnlyWhenResultFilesAreAtHand) {
    ClassRun none;
    none.play();
    EXPECT_EQ(none.row(19), blank());
    // With no result file the choice is not merely hidden: its key must do nothing, so the menu's
    // title is still on row 3 afterwards.
    none.platform.type("3");
    EXPECT_EQ(none.play(), Ended::WaitingForKey);
    EXPECT_EQ(none.row(3), screen_row(33, "« SONIVERB »  "));

    ClassRun r;
    write_class(r.dir);
    r.play();
    EXPECT_EQ(r.row(19), screen_row(31, "3.  Bilan de la classe"));
    // One colour digit per column, 22 being the length of "3.  Bilan de la classe". The rows
    // checked next show that the added choice does not move the choice above it or the text below
    // it.
    EXPECT_EQ(r.fg(19, 31, 22), std::string(22, 'E'));
    EXPECT_EQ(r.bg(19), std::string(80, '1'));
    EXPECT_EQ(r.row(16), screen_row(31, "2.  Démonstration"));
    EXPECT_EQ(r.row(20).substr(0, 11), "Association");
}

// Every row of the screen: one row per learner (sessions, last and best
// percentage, time), then the words most failed across the class, most
// first, three to a row.
TEST(ClassResults, OneRowPerLearnerThenTheWordsMostFailed) {
    ClassRun r;
    write_class(r.dir);
    r.platform.type("3");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    EXPECT_EQ(r.row(1), screen_row(1, "BILAN DE LA CLASSE"));
    EXPECT_EQ(r.fg(1, 1, 18), std::string(18, 'E'));
    EXPECT_EQ(r.row(2), blank());
    for (std::size_t i = 2; i + 1 < kClassReport.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        EXPECT_EQ(r.row(row), screen_row(1, kClassReport[i])) << row;
        EXPECT_EQ(r.bg(row), std::string(80, '1')) << row;
    }
    EXPECT_EQ(r.fg(7, 1, 9), "FFFFFFFFF");  // a heading
    EXPECT_EQ(r.fg(8, 1, 3), "777");        // a learner
    EXPECT_EQ(r.fg(12, 1, 4), "FFFF");      // the words' heading
    for (int row = 14; row <= 24; ++row) EXPECT_EQ(r.row(row), blank()) << row;
    EXPECT_EQ(r.row(25), kFooterOnePage);
    // Columns 2 to 4 hold the key on its own background, and the 10 columns of " POUR MENU" go
    // back to the screen's.
    EXPECT_EQ(r.bg(25, 2, 13), "2221111111111");
    EXPECT_EQ(r.fg(25, 2, 13), std::string(13, 'E'));

    // Enter (or Escape) goes back to the menu.
    r.platform.enter();
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    EXPECT_EQ(r.row(19), screen_row(31, "3.  Bilan de la classe"));
    r.platform.type("3").escape();
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    EXPECT_EQ(r.row(10), screen_row(31, "0.  FIN"));
}

TEST(ClassResults, OnAMonochromeDisplayInGreyOnBlack) {
    ClassRun r(HeadlessPlatform::Display::Monochrome);
    write_class(r.dir);
    r.platform.type("3");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    EXPECT_EQ(r.row(8), screen_row(1, kClassReport[7]));
    // Row 25 is left out because its key names are set off by a grey background here, where colour
    // cannot do it; the next two checks cover it.
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(r.bg(row), std::string(80, '0')) << row;
    EXPECT_EQ(r.bg(25, 2, 3), "777");
    EXPECT_EQ(r.fg(25, 5, 10), std::string(10, '7'));
}

// A class too long for one page: the table goes on on the next page under
// its heading again; the page's number on row 1, the arrows in the footer.
TEST(ClassResults, AClassLongerThanAPageGoesOnOnTheNextUnderItsHeading) {
    ClassRun r;
    std::string csv = kHeader;
    for (int n = 1; n <= 20; ++n) {
        // Two digits make the names sort as the numbers do; without the zero, "Élève 10" would
        // come before "Élève 2". The same text serves as the minutes of the date. Each learner's
        // time is 60 + n seconds, so a row shows whose it is: 1:01 for the first, 1:20 for the
        // last.
        const std::string two = (n < 10 ? "0" : "") + std::to_string(n);
        csv += "2026-03-05T09:" + two + ":00+01:00,Élève " + two + ",Dictée,test,4," +
               std::to_string(60 + n) + ",4,3,1,75,0,4,4,chat\n";
    }
    write_file(r.dir.file("classe.csv"), csv);
    // A step runs each time the program waits for a key, and the screen is kept before it. Five
    // steps give six shots: shot 0 is the menu, shot 1 the first page, and shot n what step n
    // left.
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("3"); },
        [](HeadlessPlatform& p) { p.right(); },
        [](HeadlessPlatform& p) { p.right().space(); },  // nothing after the last page
        [](HeadlessPlatform& p) { p.left(); },
        [](HeadlessPlatform& p) { p.key(con::KeyEvent::ext(con::scan::kPageDown)); },
    });
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.shots.size(), 6u);
    const auto& first = r.shots[1];
    EXPECT_EQ(first.row(1), screen_row({{1, "BILAN DE LA CLASSE"}, {73, "page 1/2"}}));
    EXPECT_EQ(first.row(3), screen_row(1, "20 apprenants, 20 séances, 1 fichier de résultats"));
    EXPECT_EQ(first.row(4), screen_row(1, "Exercice : Dictée"));
    EXPECT_EQ(first.row(6), screen_row(1, kClassReport[6]));
    EXPECT_EQ(first.row(7),
              screen_row({{1, "Élève 01"}, {39, "1"}, {46, "75 %"}, {57, "75 %"}, {71, "1:01"}}));
    // The page's table takes rows 7 to 23, which is 17 learners. Row 24 stays free for messages
    // and row 25 for the footer, so learners 18 to 20 go to the next page.
    EXPECT_EQ(first.row(23),
              screen_row({{1, "Élève 17"}, {39, "1"}, {46, "75 %"}, {57, "75 %"}, {71, "1:17"}}));
    EXPECT_EQ(first.row(25), screen_row({{2, "◄─┘"},
                                         {5, " POUR MENU"},
                                         {17, " I "},
                                         {20, " POUR IMPRIMANTE"},
                                         {37, " F "},
                                         {40, " POUR FICHIER"},
                                         {66, "--►"},
                                         {69, " POUR SUITE"}}));
    const auto& second = r.shots[2];
    EXPECT_EQ(second.row(1), screen_row({{1, "BILAN DE LA CLASSE  (suite)"}, {73, "page 2/2"}}));
    EXPECT_EQ(second.row(3), screen_row(1, kClassReport[6]));
    EXPECT_EQ(second.row(4),
              screen_row({{1, "Élève 18"}, {39, "1"}, {46, "75 %"}, {57, "75 %"}, {71, "1:18"}}));
    EXPECT_EQ(second.row(6),
              screen_row({{1, "Élève 20"}, {39, "1"}, {46, "75 %"}, {57, "75 %"}, {71, "1:20"}}));
    EXPECT_EQ(second.row(7), blank());
    EXPECT_EQ(second.row(8), screen_row(1, "Mots le plus souvent échoués (nombre d'échecs)"));
    EXPECT_EQ(second.row(9), screen_row(1, "   20 chat"));
    EXPECT_EQ(second.row(25), screen_row({{2, "◄─┘"},
                                          {5, " POUR MENU"},
                                          {17, " I "},
                                          {20, " POUR IMPRIMANTE"},
                                          {37, " F "},
                                          {40, " POUR FICHIER"},
                                          {54, "◄--"},
                                          {57, " RETOUR"}}));
    // Right and the space bar on the last page change nothing: no empty page, no return to the
    // first. Left then goes back, and Page Down moves on as the right arrow does.
    EXPECT_TRUE(r.shots[3].same_text(second));
    EXPECT_TRUE(r.shots[4].same_text(first));
    EXPECT_TRUE(r.shots[5].same_text(second));
}

// A class that worked several exercises: their titles on as many rows as
// they take, none cut in two, the learners' table below them.
TEST(ClassResults, ManyExercisesTitlesGoOnTheNextRows) {
    ClassRun r;
    std::string csv = kHeader;
    // The titles are given out of order on purpose, since the screen lists them sorted. "Les
    // animaux" comes after the titles in "Le ", as the space sorts before the "s".
    for (const char* title :
         {"Le marché du samedi", "Le corbeau et le renard", "La cigale et la fourmi",
          "Le loup et l'agneau", "Les animaux malades de la peste", "Le lièvre et la tortue"})
        csv +=
            std::string("2026-03-05T09:00:00+01:00,Ali,") + title + ",test,4,60,4,3,1,75,0,4,4,\n";
    write_file(r.dir.file("classe.csv"), csv);
    r.platform.type("3");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    // The row ends at column 60. The next title with its comma takes 23 columns and a space before
    // it, which would reach 84 of 80, so it goes whole to the next row. Continued rows start at
    // column 13, under the first title, because "Exercices : " takes 12.
    EXPECT_EQ(r.row(4),
              screen_row(1, "Exercices : La cigale et la fourmi, Le corbeau et le renard,"));
    EXPECT_EQ(r.row(5), screen_row(13,
                                   "Le lièvre et la tortue, Le loup et l'agneau, Le marché "
                                   "du samedi,"));
    EXPECT_EQ(r.row(6), screen_row(13, "Les animaux malades de la peste"));
    EXPECT_EQ(r.row(7), blank());
    // The table's heading stands one row lower than in the class with two exercises: the two added
    // rows of titles push it down, while the missing line about unreadable lines gives one back.
    EXPECT_EQ(r.row(8), screen_row(1, kClassReport[6]));
}

// I prints the whole report; a printer that fails says so on row 24 and
// the screen stays, to print again.
TEST(ClassResults, IPrintsTheWholeReportAndAFailingPrinterIsSaidSo) {
    ClassRun r;
    write_class(r.dir);
    // Set before the first key, so the first attempt fails. The second step makes the printer
    // ready and asks again, this time with a capital, as both forms of the key must work.
    r.platform.set_printer_ready(false);
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("3").type("i"); },
        [](HeadlessPlatform& p) {
            p.set_printer_ready(true);
            p.type("I");
        },
    });
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.shots.size(), 3u);
    EXPECT_EQ(
        r.shots[1].row(24),
        screen_row(1, "Imprimante absente ou en erreur : rien n'est perdu, I pour réessayer."));
    EXPECT_EQ(r.shots[1].fg(24, 1, 10), std::string(10, 'C'));
    // The failure message must leave the report in place, as the user is invited to press the key
    // again from this same screen.
    EXPECT_EQ(r.shots[1].row(8), screen_row(1, kClassReport[7]));
    EXPECT_EQ(r.row(24), screen_row(1, "Bilan imprimé."));
    std::string printed;
    for (const std::string& line : kClassReport) printed += con::cp437(line) + "\r\n";
    // The printer gets code page 437 and CR LF. The comparison is with exactly one report, so the
    // failed attempt must not have left a part of it, and the empty last line of the expected
    // report prints as one more CR LF.
    EXPECT_EQ(r.platform.printed(), printed);
}

// F adds the report to a text file of the results' folder, UTF-8 with LF
// line ends: the name proposed, or one typed (".txt" added). A name leading
// out of the folder is refused; a file that can't be written is said so and
// left as it was.
TEST(ClassResults, FSavesTheReportBesideTheResultsAndNowhereElse) {
    ClassRun r;
    write_class(r.dir);
    // Two ways out of the folder through links. "lien" is a link to a folder, so "lien/x" would
    // write in "dehors". "vol.txt" points to a file that does not exist yet in another folder, and
    // opening it for writing would create it there.
    std::filesystem::create_directory(r.dir.path() / "dehors");
    std::filesystem::create_directory_symlink(r.dir.path() / "dehors", r.dir.path() / "lien");
    TempDir outside("bilan_outside");
    std::filesystem::create_symlink(outside.file("vol.txt"), r.dir.path() / "vol.txt");
    write_file(r.dir.file("lu.txt"), "déjà là\n");
    ::chmod(r.dir.file("lu.txt").c_str(), 0444);
    // Nine steps give ten shots, shot n being the screen after step n. A refused or failed name
    // closes the prompt, which is why each following step starts with F again.
    r.on_each_wait({
        [](HeadlessPlatform& p) { p.type("3").type("f"); },
        [](HeadlessPlatform& p) { p.enter(); },
        [](HeadlessPlatform& p) { p.type("F").type("notes").enter(); },
        [](HeadlessPlatform& p) { p.type("f").type("../x").enter(); },
        [](HeadlessPlatform& p) { p.type("f").type("lien/x").enter(); },
        [](HeadlessPlatform& p) { p.type("f").type("vol").enter(); },
        [](HeadlessPlatform& p) { p.type("f").type("lu.txt").enter(); },
        [](HeadlessPlatform& p) { p.type("f").type("abc").backspace().escape(); },
        // Saved again: the new report goes after the first.
        [](HeadlessPlatform& p) { p.type("f").enter(); },
    });
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    ASSERT_EQ(r.shots.size(), 10u);
    EXPECT_EQ(r.shots[1].row(24), screen_row(1, "Nom du fichier (Entrée : bilan-classe.txt) : "));
    EXPECT_EQ(r.shots[2].row(24), screen_row(1, "Bilan ajouté à « bilan-classe.txt »."));
    EXPECT_EQ(r.shots[3].row(24), screen_row(1, "Bilan ajouté à « notes.txt »."));
    // "../x" and "lien/x" get the same answer: a name with a folder in it is refused as such,
    // wherever the folder leads.
    EXPECT_EQ(r.shots[4].row(24),
              screen_row(1, "Nom refusé : le nom d'un fichier seul, sans dossier."));
    EXPECT_EQ(r.shots[5].row(24), r.shots[4].row(24));
    // Typed as "vol": the extension is added before the name is checked, so the link is found. For
    // "lu.txt" the extension is already there and is not added twice.
    EXPECT_EQ(r.shots[6].row(24),
              screen_row(1, "« vol.txt » : refusé (hors du dossier ou pas un fichier)."));
    EXPECT_EQ(r.shots[7].row(24), screen_row(1, "« lu.txt » : non enregistré, F pour réessayer."));
    EXPECT_EQ(r.shots[7].fg(24, 1, 8), std::string(8, 'C'));
    // Escape gives the name up and clears the prompt, with nothing saved under the letters typed.
    // The later checks of the folder's files rest on the steps before and after this one.
    EXPECT_EQ(r.shots[8].row(24), blank());
    EXPECT_EQ(r.row(8), screen_row(1, kClassReport[7]));

    std::string saved;
    for (const std::string& line : kClassReport) saved += line + "\n";
    // Twice the same report, from the second and the ninth steps: saving adds at the end and does
    // not replace. Unlike the printed report, the text stays in UTF-8 with plain line feeds.
    EXPECT_EQ(read_bytes(r.dir.file("bilan-classe.txt")), saved + saved);
    EXPECT_EQ(read_bytes(r.dir.file("notes.txt")), saved);
    EXPECT_EQ(read_bytes(r.dir.file("lu.txt")), "déjà là\n");
    // Where "../x" would have gone with its extension added. The two checks after this one do the
    // same for the linked folder and the linked file, as a message of refusal alone would not
    // prove that nothing was written.
    EXPECT_FALSE(std::filesystem::exists(r.dir.path().parent_path() / "x.txt"));
    EXPECT_TRUE(std::filesystem::is_empty(r.dir.path() / "dehors"));
    EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
    ::chmod(r.dir.file("lu.txt").c_str(), 0644);
}

// Random keys on the screen (F and names typed among them): whatever is
// saved is a .txt file of the results' folder, nothing else is written,
// and the screen stays the report's.
TEST(ClassResults, RandomKeysSaveOnlyTextFilesOfTheFolder) {
    ClassRun r;
    write_class(r.dir);
    std::filesystem::create_directory(r.dir.path() / "sous");
    const std::string keys = "fF/.\\~\r\x1b\x08aZ 6I4-";
    // The seed is fixed, so the same 3000 keys are typed at every run and a failure can be
    // repeated.
    std::mt19937 random(1221);
    std::string typed = "3";
    for (int i = 0; i < 3000; ++i) typed += keys[random() % keys.size()];
    // Never Escape or Enter on the report: they would leave it.
    std::string script;
    // Follows whether the name prompt is open, in step with the program: F opens it, Enter or
    // Escape closes it, and an F typed inside it is a letter of the name. From "3", Enter, "f/",
    // Enter, Escape, "6", the script keeps "3f/", Enter, "6": the first Enter and the Escape fell
    // on the report and are dropped.
    bool naming = false;
    for (char ch : typed) {
        if ((ch == '\x1b' || ch == '\r') && !naming) continue;
        if (ch == 'f' || ch == 'F') naming = true;
        if (ch == '\x1b' || ch == '\r') naming = false;
        script += ch;
    }
    r.platform.bytes(script);
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    EXPECT_EQ(r.row(8), screen_row(1, kClassReport[7]));
    int saved = 0;
    // Recursive, so that a file written in the subfolder would be met as well and fail the check
    // of its parent folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(r.dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name == "classe.csv" || name == "ancien.csv" || name == "sous") continue;
        EXPECT_EQ(entry.path().parent_path(), r.dir.path()) << entry.path();
        EXPECT_EQ(entry.path().extension(), ".txt") << entry.path();
        ++saved;
    }
    // Without this the loop's checks would pass just as well if the random keys had not saved a
    // single report.
    EXPECT_GT(saved, 0);
    EXPECT_TRUE(std::filesystem::is_empty(r.dir.path() / "sous"));
}

// soniverb --bilan: the screen alone, which ends the program when left.
TEST(ClassResults, FromTheCommandLineTheScreenAloneEndsTheProgram) {
    SoniverbSession r;
    TempDir dir("bilan");
    write_class(dir);
    r.platform.escape();
    // The base class's play is named in full to run the function given here instead of the whole
    // program with its menu. Escape is already queued, so the screen opens, is left at once, and
    // the function returns.
    EXPECT_EQ(r.ScriptedSession::play([&] {
        soniverb::run_class_results(r.console, r.run,
                                    {dir.file("classe.csv"), dir.file("ancien.csv")},
                                    dir.path().string());
    }),
              Ended::Returned);
    EXPECT_TRUE(r.console.ended());
    // The console has been ended and the screen is blank on black again, with nothing of the
    // report left behind.
    EXPECT_EQ(r.row(1), blank());
    EXPECT_EQ(r.bg(1), std::string(80, '0'));
}

// The same file named twice (a folder and a file of it, or two spellings of
// one path) is counted once.
TEST(ClassResults, AFileNamedTwiceIsCountedOnce) {
    SoniverbSession r;
    TempDir dir("bilan");
    write_class(dir);
    // The same file through a "." in its path: comparing the names as text would take it for
    // another file.
    const std::string again = (dir.path() / "." / "classe.csv").string();
    EXPECT_EQ(r.ScriptedSession::play([&] {
        soniverb::run_class_results(
            r.console, r.run,
            {dir.file("classe.csv"), dir.file("ancien.csv"), again, dir.file("classe.csv")},
            dir.path().string());
    }),
              Ended::WaitingForKey);
    // The line still says 6 sessions and 2 files. No key was queued, so the run stops with the
    // report on the screen, where it can be read.
    EXPECT_EQ(r.row(3), screen_row(1, kClassReport[2]));
    // The older file is given last here, yet Ali's last result is still 100 % and not its 66 %:
    // the last session is found by its date, not by the order of the files.
    EXPECT_EQ(r.row(8), screen_row(1, kClassReport[7]));
    EXPECT_EQ(r.row(13), screen_row(1, kClassReport[12]));
}

// ----------------------------------------------------- the session's line

// The words the program wrote, once each time: a word failed twice is
// there twice; an older file keeps its header and gets the longer line, and
// the class's results count both failures.
TEST(ClassResults, ASessionWritesItsFailedWordsAndTheyAreCountedBack) {
    SoniverbSession r;
    TempDir dir("bilan");
    // One try per word, so a single wrong answer fails it. The article comes once with a capital
    // and once without, to see how the two are written and then counted.
    std::ofstream(dir.path() / "dictee.txt") << "mode: test\nessais: 1\n\nLe chat, le chien.\n";
    ASSERT_TRUE(soniverb::open_exercise(r.run.lesson, dir.file("dictee.txt")));
    const std::string old =
        "date,apprenant,exercice,mode,essais,durée (s),mots,mots identifiés,échecs,"
        "pourcentage\n2026-01-05T09:00:00+01:00,Léa,dictee,test,4,31,1,1,0,100\n";
    write_file(dir.file("classe.csv"), old);
    r.run.lesson.results_file = dir.file("classe.csv");
    // Each answer ends with a space: "x" fails "Le", "chat" is right, "x" fails "le", "chien" is
    // right. That makes 2 words of 4, hence the 50 % of the line written.
    r.platform.type("2").type("Ana").enter().type("x chat x chien ");
    EXPECT_EQ(r.play(), Ended::WaitingForKey);
    const std::string after = read_bytes(dir.file("classe.csv"));
    // The old bytes must be untouched, header included. It stops the test on failure because the
    // next line takes what follows them, and would throw if the file had become shorter.
    ASSERT_EQ(after.substr(0, old.size()), old);
    const std::string line = after.substr(old.size());
    // Compared from the first comma, since the date before it changes from run to run. The line
    // has fourteen cells although the header above it names ten, and the failed words keep the
    // capital each had in the text.
    EXPECT_EQ(line.substr(line.find(',')), ",Ana,dictee,test,1,0,4,2,2,50,0,4,4,Le le\n");

    const auto read = soniverb::read_result_file(dir.file("classe.csv"));
    ASSERT_TRUE(read);
    const soniverb::ClassResults results = soniverb::gather_results({*read});
    // "Le" and "le" make one entry counted twice, shown as first met. Léa's older line has no such
    // cell and adds nothing.
    ASSERT_EQ(results.words.size(), 1u);
    EXPECT_EQ(results.words[0].word, "Le");
    EXPECT_EQ(results.words[0].count, 2);
    ASSERT_EQ(results.learners.size(), 2u);
    // Ana comes before Léa although her line is second in the file: the learners are in order of
    // name. Her last percentage is the one just written.
    EXPECT_EQ(results.learners[0].name, "Ana");
    EXPECT_EQ(results.learners[0].last, 50);
}

}  // namespace
