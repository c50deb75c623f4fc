// lisorama on the reader's own documents, as the real program: the command
// line's answers (help, version, each document that can't be used, with its
// French line and exit status), a file opened from the command line, and one
// picked from a folder's list in a real terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/lisorama_e2e_steps.h"
#include "tests/support/test_files.h"
#include "tests/support/vterm_session.h"

namespace {

using testsupport::rtrim;

// The order of the members matters: path is initialised from temp, so temp has to be declared
// first. Paths given out by write() are meant for use while the Folder lives.
struct Folder {
    testsupport::TempDir temp{"lisorama_documents"};
    const std::filesystem::path path = temp.path();
    // The name may hold a subfolder, as "classe/notes.md", but that folder must exist already,
    // since a stream creates files and not folders. Binary mode keeps zero bytes and line ends
    // exactly as given. The stream is a temporary, closed at the end of its statement, so the
    // bytes are written before a program reads them.
    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream((path / name).string(), std::ios::binary) << bytes;
        return (path / name).string();
    }
};

// Makes one shell word of any text. Nothing is special between single quotes except the quote
// itself, which is written by closing the word, adding an escaped quote and opening again: l'eau
// becomes 'l'\''eau'.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs lisorama with these arguments, without a terminal.
Outcome run_lisorama(const Folder& dir, const std::vector<std::string>& args) {
    // The cd lets the tests pass bare names such as "vide.txt", which the messages then repeat as
    // typed instead of with a temporary path.
    std::string command = "cd " + quoted(dir.path.string()) + " && " + quoted(LISORAMA_BINARY);
    for (const std::string& a : args) command += " " + quoted(a);
    // Each run overwrites both logs, so an Outcome holds the output of its own run alone.
    command += " </dev/null >stdout.log 2>stderr.log";
    const int raw = std::system(command.c_str());
    Outcome o;
    // system() gives a wait status, not an exit code. Anything but a normal exit becomes -1, which
    // matches none of the statuses expected here.
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.out = testsupport::read_bytes(dir.path / "stdout.log");
    o.err = testsupport::read_bytes(dir.path / "stderr.log");
    return o;
}

TEST(LisoramaDocumentsEndToEnd, EachDocumentThatCantBeUsedHasItsLineAndStatus) {
    Folder dir;
    dir.write("vide.txt", "");
    // The length is given because a plain literal would stop at the first zero byte and leave four
    // bytes instead of seven.
    dir.write("binaire.txt", std::string("PK\3\4\0\0\0", 7));
    dir.write("controles.txt", "\x01\x02\x03\x04\x05\x06\x07x\n");
    std::string many;
    // One line more than the 2000 that the message allows.
    for (int i = 0; i < 2001; ++i) many += "ligne\n";
    dir.write("long.txt", many);
    std::filesystem::create_directory(dir.path / "classe");
    dir.write("classe/notes.md", "x\n");
    // A pipe without a writer: a plain blocking open for reading would wait for ever, so the
    // program has to refuse it by its kind.
    ASSERT_EQ(::mkfifo((dir.path / "tube.txt").c_str(), 0600), 0);
    dir.write("gros.txt", "ligne\n");
    // 16 << 20 is 16,777,216 bytes, so this is one byte over the limit. The added bytes are zeros,
    // yet the size message is expected, not the one about text.
    std::filesystem::resize_file(dir.path / "gros.txt", (16u << 20) + 1);

    struct Case {
        std::vector<std::string> args;
        const char* message;  // the whole of standard error
    };
    // Some cases also fix which complaint wins: the unknown encoding is named although vide.txt is
    // empty, and two documents are refused for their number although neither exists. The name with
    // control bytes must come back spelled out as \x1B and \x07, so that the terminal can't obey
    // them.
    const std::vector<Case> cases = {
        {{"absent.txt"}, "lisorama : « absent.txt » : fichier introuvable.\n"},
        {{"vide.txt"}, "lisorama : « vide.txt » : le fichier est vide.\n"},
        {{"binaire.txt"}, "lisorama : « binaire.txt » : ce n'est pas un fichier de texte.\n"},
        {{"controles.txt"}, "lisorama : « controles.txt » : ce n'est pas un fichier de texte.\n"},
        {{"long.txt"}, "lisorama : « long.txt » : texte trop long (2000 lignes au plus).\n"},
        {{"tube.txt"},
         "lisorama : « tube.txt » : lecture impossible (ce n'est pas un fichier ordinaire).\n"},
        {{"gros.txt"}, "lisorama : « gros.txt » : fichier trop gros (16 Mo au plus).\n"},
        {{"\x1b]2;piege\x07.txt"},
         "lisorama : « \\x1B]2;piege\\x07.txt » : fichier introuvable.\n"},
        {{"classe"},
         "lisorama : le dossier « classe » ne contient aucun fichier de texte (.txt).\n"},
        {{"--encoding", "martien", "vide.txt"},
         "lisorama : codage inconnu : « martien » (la commande iconv -l donne la liste).\n"},
        {{"--couleur"},
         "lisorama : option inconnue : « --couleur » (lisorama --help pour l'aide).\n"},
        {{"a.txt", "b.txt"},
         "lisorama : un seul document ou dossier à la fois (lisorama --help pour l'aide).\n"},
    };
    for (const Case& c : cases) {
        const Outcome o = run_lisorama(dir, c.args);
        EXPECT_EQ(o.status, 2) << c.args[0];
        EXPECT_EQ(o.err, c.message) << c.args[0];
        EXPECT_EQ(o.out, "") << c.args[0];
    }

    const Outcome help = run_lisorama(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    // rfind from position 0 can match only at the start, so the usage line must come first while
    // the rest of the help stays free to change.
    EXPECT_EQ(help.out.rfind("Usage : lisorama [--encoding CODAGE] [DOCUMENT | DOSSIER]\n", 0), 0u);
    EXPECT_EQ(help.err, "");
    const Outcome version = run_lisorama(dir, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("lisorama ") + PROGRAM_VERSION + "\n");
}

testsupport::SessionOptions options_in(const Folder& dir, std::vector<std::string> args) {
    testsupport::SessionOptions options;
    options.binary = LISORAMA_BINARY;
    options.env = {{"CONSOLE_SOUND", "off"}};
    options.working_dir = dir.path.string();
    options.args = std::move(args);
    return options;
}

// Four lines, the empty one included, which is the count the description's heading must show. The
// typographic apostrophe is spelled as its three UTF-8 bytes.
const char* const kLesson =
    "Le jardin d\xe2\x80\x99hiver\n"
    "\n"
    "Sous la neige, le jardin dort. Les arbres attendent le printemps.\n"
    "Un merle cherche des graines ; il en trouve trois.\n";

// From a document's first menu (the W question waiting) into its
// description, up to the end footer.
void describe_the_document(testsupport::VtermSession& s) {
    ASSERT_TRUE(s.wait_for_row(22, "            Si la différence")) << s.dump();
    s.type("d");  // the W question's key taken as the choice
    ASSERT_TRUE(s.wait_for_text("Décompte des mots et des phrases")) << s.dump();
    s.enter();
    ASSERT_TRUE(s.wait_for_text("FIN du FICHIER")) << s.dump();
    s.settle();
}

// From an activity's end footer back to the menu, and out through the
// closing screen.
void leave_through_the_closing_screen(testsupport::VtermSession& s) {
    s.escape();
    ASSERT_TRUE(s.wait_for_text("Esc = Fin")) << s.dump();
    lisorama_e2e::leave_from_the_menu(s);
}

TEST(LisoramaDocumentsEndToEnd, AFileNamedOnTheCommandLine) {
    Folder dir;
    dir.write("jardin.txt", kLesson);
    testsupport::VtermSession s(options_in(dir, {"jardin.txt"}));
    ASSERT_NO_FATAL_FAILURE(describe_the_document(s));
    EXPECT_EQ(rtrim(s.row(3)), "VOICI LA DESCRIPTION DU DOCUMENT   jardin.txt  (de 4 lignes)");
    EXPECT_EQ(rtrim(s.row(7)), "         4    PHRASES");
    leave_through_the_closing_screen(s);
}

TEST(LisoramaDocumentsEndToEnd, AFilePickedFromAFolderList) {
    Folder dir;
    std::filesystem::create_directory(dir.path / "classe");
    dir.write("classe/jardin.txt", kLesson);
    dir.write("classe/abricot.txt", "Un abricot.\n");
    dir.write("classe/zut.md", "pas dans la liste\n");
    testsupport::VtermSession s(options_in(dir, {"classe"}));
    ASSERT_TRUE(s.wait_for_text("Choix du document  classe")) << s.dump();
    s.settle();
    // The names come sorted, though jardin.txt was written first, and zut.md is left out. Each
    // name is padded to 38 columns before the border: 11 + 27 here, 10 + 28 below.
    EXPECT_EQ(rtrim(s.row(6)), "                   ║ abricot.txt" + std::string(27, ' ') + "║");
    EXPECT_EQ(rtrim(s.row(7)), "                   ║ jardin.txt" + std::string(28, ' ') + "║");
    EXPECT_EQ(s.cell(6, 22).bg, 7);  // the highlight on the first name
    // One step down from abricot.txt to jardin.txt.
    s.down().enter();
    ASSERT_NO_FATAL_FAILURE(describe_the_document(s));
    EXPECT_EQ(rtrim(s.row(3)), "VOICI LA DESCRIPTION DU DOCUMENT   jardin.txt  (de 4 lignes)");
    // After the closing screen the list comes back on the text just read,
    // and Escape there ends the program.
    s.escape();
    ASSERT_TRUE(s.wait_for_text("Esc = Fin")) << s.dump();
    s.escape();
    // Lets the closing screen settle, so that the next key goes to it and not to the menu.
    s.settle();
    s.type("x");
    ASSERT_TRUE(s.wait_for_text("Choix du document  classe")) << s.dump();
    s.settle();
    // The list must reopen on its second row, with the first back to a plain background; a list
    // built afresh would highlight abricot.txt.
    EXPECT_EQ(s.cell(7, 22).bg, 7) << s.dump();  // jardin.txt highlighted
    EXPECT_EQ(s.cell(6, 22).bg, 0);
    s.escape();
    ASSERT_TRUE(s.wait_exit()) << s.dump();
    EXPECT_EQ(s.exit_code(), 0);
    EXPECT_EQ(s.restore_problems(), "");
}

// Leaving before any document is opened counts as a normal end: status 0, and the terminal
// restored.
TEST(LisoramaDocumentsEndToEnd, EscapeInTheFolderListLeaves) {
    Folder dir;
    std::filesystem::create_directory(dir.path / "classe");
    dir.write("classe/jardin.txt", kLesson);
    testsupport::VtermSession s(options_in(dir, {"classe"}));
    ASSERT_TRUE(s.wait_for_text("Choix du document  classe")) << s.dump();
    s.escape();
    ASSERT_TRUE(s.wait_exit()) << s.dump();
    EXPECT_EQ(s.exit_code(), 0);
    EXPECT_EQ(s.restore_problems(), "");
}

}  // namespace
