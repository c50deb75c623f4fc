// A document of the reader's: a file opened into the run (its name, its
// lines, its margins, the count of characters shown as "?" on the menu), and
// the list of a folder's documents in the program's screen style.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "console/text_file.h"
#include "lisorama/frame/document_file.h"
#include "tests/lisorama/lisorama_test_support.h"

namespace {

using lisorama_test::blank;
using lisorama_test::cells;
using lisorama_test::LisoramaSessionTest;
using lisorama_test::screen_row;
using lisorama_test::Shot;
using lisorama_test::TempDir;

// Checks how files on disk become documents, using real files in temporary folders and a scripted
// keyboard. Raw bytes go to disk through write_file, load_document_file turns them into lines, and
// open_document places those in the session's run, where run.doc, run.display and the drawn screen
// are checked. The folder tests take the names from list_documents and hand them to pick_document.
// A test that watches several waits installs its idle hook before calling play: the hook keeps the
// screen, types the next keys, and ends the script by returning false. File bytes are UTF-8, while
// the loaded lines are compared in code page 437.
void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class Documents : public LisoramaSessionTest {
  protected:
    // The path must name a file that loads: EXPECT_TRUE records a failure without leaving the
    // function, and *load is read straight after it. The document is also returned, so a caller
    // can look at it apart from the run.
    lisorama::OpenedDocument open(const std::string& path) {
        con::Outcome<lisorama::OpenedDocument> load = lisorama::load_document_file(path, "");
        EXPECT_TRUE(load) << load.message();
        lisorama::open_document(run, *load);
        return *load;
    }
    // A member rather than a local, so that files written in SetUp or early in a test still exist
    // when the program reads or saves there. Each test has its own fixture object, and so its own
    // folder.
    TempDir dir;
};

// Four lines are written, and the model adds its final empty one, so last_line is 5. The file name
// goes through the same folding as the text: its curly apostrophe comes out straight.
TEST_F(Documents, AFileBecomesTheRunsDocument) {
    const std::string long_line(90, 'x');
    // A hex escape takes in every hex digit that follows it, so a letter from a to f must not come
    // directly after one. Here the next characters are t, u, a space or another backslash, which
    // end it.
    write_file(dir.file("Leçon d’été.txt"),
               "L\xe2\x80\x99\xc3\xa9t\xc3\xa9 arrive\r\n\r\n\xc5\x93uvre \xe6\x97\xa5\r\n" +
                   std::string(50, 'a') + "\r\n");
    open(dir.file("Leçon d’été.txt"));
    EXPECT_EQ(run.doc.document_name, con::cp437("Leçon d'été.txt"));
    EXPECT_FALSE(run.doc.built_in);
    EXPECT_EQ(run.doc.last_line, 5);
    EXPECT_EQ(run.doc.doc_lines[1], con::cp437("L'été arrive"));
    EXPECT_EQ(run.doc.doc_lines[2], "");
    // One character can fold to two: the ligature becomes "oe". The last character has no
    // equivalent and becomes a single "?", though it takes three bytes in the file.
    EXPECT_EQ(run.doc.doc_lines[3], con::cp437("oeuvre ?"));
    EXPECT_EQ(run.doc.longest_line, 50);
    // The longest line has 50 characters: 80 - 50 leaves 30 columns, half of them on the left,
    // hence 15. In 40 columns the line does not fit, and the margin stays at its least value, 1.
    EXPECT_EQ(run.display.margin80, 15);
    EXPECT_EQ(run.display.margin40, 1);
    EXPECT_EQ(run.display.margin, 15);
    // Only the character that became "?" is counted. The apostrophes and the ligature found a
    // replacement and do not add to the figure.
    EXPECT_EQ(run.doc.unfolded, 1);
}

// The thirty words make 170 characters with their spaces: ten of 5 and twenty of 6. That needs at
// least three rows of 78. Without wrapping, last_line would be 2, the single line and the final
// empty one, so a value above 2 shows that the line was divided.
TEST_F(Documents, LongLinesAreWrappedToFitAtMarginOne) {
    std::string line;
    for (int i = 0; i < 30; ++i) line += "mot" + std::to_string(i) + " ";
    write_file(dir.file("long.txt"), line + "\n");
    open(dir.file("long.txt"));
    EXPECT_LE(run.doc.longest_line, 78);
    EXPECT_EQ(run.display.margin80, 1);
    EXPECT_EQ(run.doc.doc_lines[1].substr(0, 10), "mot0 mot1 ");
    EXPECT_GT(run.doc.last_line, 2);
}

// The text holds one star and two arrows. The notice says 3, so a repeated character counts each
// time it occurs.
TEST_F(Documents, TheMenuTellsOnceHowManyCharactersShowAsQuestionMarks) {
    write_file(dir.file("signes.txt"), "Un \xe2\x98\x85 et deux \xe2\x86\x92\xe2\x86\x92.\n");
    open(dir.file("signes.txt"));
    std::vector<std::string> row24;
    // Starts at a value that is no colour, so the later check cannot pass by chance if the hook
    // never runs.
    int notice_fg = -1;
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        // Read before the push below: row24 is empty only at the first wait, the one moment when
        // the notice is on the screen.
        if (row24.empty()) notice_fg = p.shown().at(24, 2).fg;
        row24.push_back(p.shown().text(24));
        if (row24.size() == 1)
            p.type("x");  // the W question, answered
        else if (row24.size() == 2)
            p.type("d");  // a description over the notice
        else if (row24.size() == 3)
            p.type("z");  // cancelled: the menu again, row 24 blank
        else
            return false;
        return true;
    });
    play(lisorama::main_menu);
    // Four waits are needed before the indexes below may be used: the notice, the menu after x,
    // the description after d, and the menu after z.
    ASSERT_EQ(row24.size(), 4u);
    EXPECT_EQ(row24[0], screen_row(1,
                                   " 3 caractères du document, sans équivalent à l'écran, "
                                   "sont devenus ?"));
    EXPECT_EQ(notice_fg, 12);
    EXPECT_EQ(row24[2], screen_row(1,
                                   "Décompte des mots et des phrases (attente si le texte est "
                                   "long !).   ◄┘"));
    EXPECT_EQ(row24[3], screen_row(1, ""));
}

// The guillemets exist in code page 437 and stay. The ligature, the long dash, the capital A with
// its accent and the narrow space each have a plain replacement. Nothing turns into "?", so row 24
// is already blank at the menu's first wait.
TEST_F(Documents, NoNoticeWhenEveryCharacterFolds) {
    write_file(dir.file("propre.txt"),
               "\xc2\xab Le c\xc5\x93ur \xe2\x80\x94 \xc3\x80 toi\xe2\x80\xaf! \xc2\xbb\n");
    open(dir.file("propre.txt"));
    EXPECT_EQ(run.doc.doc_lines[1], con::cp437("« Le coeur - A toi ! »"));
    platform.set_idle_hook([&](con::HeadlessPlatform&) { return false; });
    play(lisorama::main_menu);
    EXPECT_EQ(row(24), screen_row(1, ""));
}

// --- The list of a folder's documents --------------------------------------

class DocumentPicker : public Documents {
  protected:
    // The files are written out of alphabetical order, so the order a, b, c expected later must
    // come from the listing. The empty file is listed like the others and refused only when
    // picked; notes.md must not be listed at all.
    void SetUp() override {
        Documents::SetUp();
        write_file(dir.file("b-poeme.txt"), "Le vent se l\xc3\xa8ve.\n");
        write_file(dir.file("a-conte.txt"), "Il \xc3\xa9tait une fois.\n");
        write_file(dir.file("c-vide.txt"), "");
        write_file(dir.file("notes.md"), "pas un texte\n");
    }
};

TEST_F(DocumentPicker, ListsTheFolderInTheProgramsStyleAndOpensThePickedFile) {
    const con::Outcome<std::vector<std::string>> choice =
        lisorama::list_documents(dir.path().string());
    ASSERT_TRUE(choice) << choice.message();
    ASSERT_EQ(*choice, (std::vector<std::string>{"a-conte.txt", "b-poeme.txt", "c-vide.txt"}));
    std::vector<Shot> seen;
    platform.down().down().enter();  // the empty file: refused, the list stays
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        seen.push_back(Shot(p.shown(), p.time()));
        if (seen.size() > 1) return false;
        p.up().enter();
        return true;
    });
    // Declared outside the lambda so that it outlives play. It stays empty if the script ends
    // before pick_document returns.
    std::optional<lisorama::OpenedDocument> doc;
    play([&] { doc = lisorama::pick_document(console, dir.path().string(), *choice, ""); });
    // Exactly one wait: the two downs and Enter were queued in advance and led to the refusal. The
    // up and Enter typed there pick b-poeme.txt, and the picker returns without waiting again.
    ASSERT_EQ(seen.size(), 1u);
    const Shot& s = seen[0];
    EXPECT_EQ(s.row(1),
              screen_row(1, "     « LISORAMA »       un programme pour lire plus et plus loin..."));
    EXPECT_EQ(cells(s.row(3), 20, 19), "Choix du document  ");
    EXPECT_EQ(s.row(5), screen_row(20, "╔═══════════════════════════════════════╗"));
    // The names fill the box from row 6, one a row, so the third is on row 8. The sides stand in
    // columns 20 and 60.
    EXPECT_EQ(s.row(6), screen_row({{20, "║ a-conte.txt"}, {60, "║"}}));
    EXPECT_EQ(s.row(8), screen_row({{20, "║ c-vide.txt"}, {60, "║"}}));
    EXPECT_EQ(s.row(22), screen_row(20, "╚═══════════════════════════════════════╝"));
    EXPECT_EQ(s.row(23), screen_row(5, "  Pour choisir, les flèches ↑ ↓ puis VALIDER   Esc = Fin"));
    EXPECT_EQ(s.row(24), screen_row(1, "« c-vide.txt » : le fichier est vide."));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->name, "b-poeme.txt");
    // One line only: the final empty line is not part of an opened document's lines. It is added
    // when the lines are loaded into the model.
    EXPECT_EQ(doc->lines, (std::vector<std::string>{con::cp437("Le vent se lève.")}));
}

// The bar is moved before Escape, to show that the highlighted file is not taken as the choice.
TEST_F(DocumentPicker, EscapeLeavesWithoutADocument) {
    platform.down().escape();
    const con::Outcome<std::vector<std::string>> choice =
        lisorama::list_documents(dir.path().string());
    ASSERT_TRUE(choice);
    EXPECT_FALSE(lisorama::pick_document(console, dir.path().string(), *choice, ""));
}

TEST_F(DocumentPicker, AFolderWithoutTextFilesIsRefused) {
    // A folder of its own, because the fixture's already holds .txt files.
    TempDir empty;
    write_file(empty.file("notes.md"), "x\n");
    const con::Outcome<std::vector<std::string>> choice =
        lisorama::list_documents(empty.path().string());
    EXPECT_FALSE(choice);
    EXPECT_EQ(choice.message(), "le dossier « " + empty.path().string() +
                                    " » ne contient aucun fichier de texte (.txt).");
}

// Files opened together (the web page's drop): the documents are the ones
// the folder's list would show, so that one of them opens at once; a file
// alone is the document whatever its name, as a command line naming it.
TEST(OpenedDocuments, TheOnesTheFoldersListShowsOrAFileAlone) {
    const std::vector<std::vector<std::string>> cases = {
        {"photo.png", "PHARE.TXT"},
        {"a.txt", "b.Txt", "notes.md", ".cache.txt", "txt", "conte.txt.bak"},
        {"notes.md", "photo.png"},
    };
    for (const std::vector<std::string>& names : cases) {
        // A new folder for each case, so that names from the case before cannot enter the list.
        TempDir dir;
        for (const std::string& name : names) write_file(dir.file(name), "Un.\n");
        const con::Outcome<std::vector<std::string>> listed =
            lisorama::list_documents(dir.path().string());
        const std::vector<bool> documents = lisorama::opened_documents(names);
        ASSERT_EQ(documents.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            // When no name in the case qualifies, as in the third one, listed is a failure. It is
            // tested first, so the list is not read and each name is expected to be refused.
            const bool shown =
                listed && std::find(listed->begin(), listed->end(), names[i]) != listed->end();
            EXPECT_EQ(documents[i], shown) << names[i];
        }
    }
    // notes.md and photo.png are refused as a pair in the third case above, yet each is accepted
    // alone.
    for (const char* alone : {"notes.md", "photo.png", "conte.TXT"})
        EXPECT_EQ(lisorama::opened_documents({alone}), std::vector<bool>{true}) << alone;
}

}  // namespace

namespace {

// With a document of the reader's, nothing speaks of a demonstration: the
// menu names the document, the closing screen too, and the excerpt file's
// headings name it without "(demo)".
TEST_F(Documents, NoDemonstrationMarksWithTheReadersDocument) {
    write_file(dir.file("jardin.txt"), "Le jardin dort. Le merle chante.\n");
    open(dir.file("jardin.txt"));
    std::vector<Shot> seen;
    // Each screen is kept before its keys are typed, so seen[n] is what the reader saw before
    // answer n + 1.
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        seen.push_back(Shot(p.shown(), p.time()));
        switch (seen.size()) {
            case 1:
                p.type("d");
                return true;  // the W question's key is the choice
            case 2:
                p.enter();
                return true;  // confirmed
            case 3:
                p.enter();
                return true;  // the width notice
            case 4:
                // The letter, the path and Enter are queued together. The file name prompt then
                // finds its keys ready, causes no extra wait, and the numbering of the later cases
                // holds.
                p.type("f").type(dir.file("extraits.txt")).enter();
                return true;
            case 5:
                p.escape();
                return true;  // back to the menu
            case 6:
                p.escape();
                return true;  // the closing screen
            default:
                return false;
        }
    });
    play(lisorama::main_menu);
    ASSERT_GE(seen.size(), 7u);
    EXPECT_EQ(seen[0].row(2), screen_row(1,
                                         "       un programme pour lire plus et plus loin...  "
                                         "[ jardin.txt ]"));
    EXPECT_EQ(seen[3].row(3).substr(0, 45), "VOICI LA DESCRIPTION DU DOCUMENT   jardin.txt");
    EXPECT_EQ(seen[6].row(6),
              screen_row(9, "LISORAMA, un programme pour lire plus et plus loin..."));
    EXPECT_EQ(seen[6].row(8), screen_row(9, "Document lu : jardin.txt"));
    // The searched part leaves out the accented letter, so it is plain ASCII and compares the same
    // whatever the encoding of the row.
    for (int r = 1; r <= 25; ++r)
        EXPECT_EQ(seen[6].row(r).find("monstration"), std::string::npos) << r;
    const std::string saved = lisorama_test::read_bytes(dir.file("extraits.txt"));
    EXPECT_NE(saved.find("Extrait de LISORAMA MERU Kesi"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Fichier  jardin.txt"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("demo"), std::string::npos) << saved;
}

}  // namespace
