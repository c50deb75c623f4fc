// Saves that nothing can leave half done: a save killed at any moment, the
// file's own characters told from its bytes, its mode and links kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/cp437.h"
#include "console/files.h"
#include "tests/support/test_files.h"

namespace {

using con::Charset;
using con::TextLayout;
using testsupport::read_bytes;
using testsupport::TempDir;

// A few pages of an excerpt, as the program writes them (code page 437, CR LF).
std::string long_excerpt() {
    std::string page;
    for (int i = 0; i < 20000; ++i)
        page += con::cp437("Ligne " + std::to_string(i) + " ╔═╗ l'élève a écrit « ■■■ »") + "\r\n";
    return page;
}

[[noreturn]] void save(const std::string& path, const std::string& text) {
    con::AppendFile file;
    const bool ok = file.open(path) && file.write(text) && file.close();
    std::_Exit(ok ? 0 : 1);
}

std::size_t leftovers(const std::filesystem::path& dir) {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().front() == '.') ++n;
    return n;
}

// A save of a long excerpt killed with SIGKILL at moments spread over the
// time a whole save takes: each time the file holds exactly what it held, or
// that and the whole excerpt; never a part of it.
TEST(SafeSave, ASaveKilledAtAnyMomentLeavesTheFileBeforeOrAfter) {
    TempDir dir("safe_save");
    const std::string path = dir.file("extrait.txt");
    const std::string before = "Extrait de LISORAMA\nFichier  ■■■■■■ un\n";
    const std::string text = long_excerpt();
    const std::string after = before + con::text_in_layout(text, {});

    // How long one whole save takes here, to spread the kills over it.
    std::ofstream(path, std::ios::binary) << before;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) save(path, text);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const auto whole = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(read_bytes(path), after);

    constexpr int kKills = 60;
    int kept = 0, saved = 0;
    for (int i = 0; i < kKills; ++i) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << before;
        pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) save(path, text);
        const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(whole * i / kKills);
        const timespec pause{static_cast<time_t>(wait.count() / 1'000'000'000),
                             static_cast<long>(wait.count() % 1'000'000'000)};
        ::nanosleep(&pause, nullptr);
        ::kill(pid, SIGKILL);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        const std::string now = read_bytes(path);
        if (now == before)
            ++kept;
        else if (now == after)
            ++saved;
        else
            ADD_FAILURE() << "kill " << i << ": " << now.size() << " bytes, neither "
                          << before.size() << " nor " << after.size();
    }
    EXPECT_EQ(kept + saved, kKills);
    // The next save goes through, and takes away what the killed ones left.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << before;
    pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) save(path, "fin\r\n");
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(read_bytes(path), before + "fin\n");
    EXPECT_EQ(leftovers(dir.path()), 0u);
}

// The characters and line ends a file already has, from its bytes.
TEST(SafeSave, TheFilesCharactersAreToldFromItsBytes) {
    struct Case {
        const char* label;
        std::string bytes;
        TextLayout layout;
    } const cases[] = {
        {"nothing", "", {Charset::Utf8, false}},
        {"UTF-8", "déjà là\n", {Charset::Utf8, false}},
        {"UTF-8, CR LF", "déjà là\r\nsuite", {Charset::Utf8, true}},
        {"PC letters", con::cp437("l'élève à l'école\r\n"), {Charset::Cp437, true}},
        {"PC letters, LF", con::cp437("là-bas, déjà\n"), {Charset::Cp437, true}},
        {"PC excerpt with box lines",
         con::cp437("╔═══════╗\r\n║ Fichier  ■■■■■■ élève ║\r\n╚═══════╝\r\n"),
         {Charset::Cp437, true}},
        {"Windows-1252, CR LF",
         "date;\xe9l\xe8ve;dur\xe9"
         "e\r\nZo\xe9;Ma\xeblle\r\n",
         {Charset::Windows1252, true}},
        {"Windows-1252, LF",
         "l'\xe9l\xe8ve \xe0 l'\xe9"
         "cole\n",
         {Charset::Windows1252, false}},
        {"Windows-1252 with curly quotes and oe",
         "c\x92"
         "est la s\x9cur de l'\xe9l\xe8ve\n",
         {Charset::Windows1252, false}},
        {"a code Windows-1252 lacks", "\x81\xe9t\xe9", {Charset::Cp437, true}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        EXPECT_EQ(con::layout_for_bytes(k.bytes, con::TextFiles::Utf8), k.layout);
    }
    EXPECT_EQ(con::layout_for_bytes("déjà\n", con::TextFiles::Cp437),
              (TextLayout{Charset::Cp437, true}));
    // Into Windows-1252: its letters, "?" for what it has not.
    EXPECT_EQ(con::text_in_layout(con::cp437("Élève ╔═╗ «oui» ñ ƒ") + "\r\n",
                                  {Charset::Windows1252, true}),
              "\xc9l\xe8ve ??? \xaboui\xbb \xf1 \x83\r\n");
}

// A save takes the file's place with the file's permissions, and through a
// symbolic link writes the file the link names, the link staying a link.
TEST(SafeSave, TheFilesModeAndLinksAreKept) {
    TempDir dir("safe_save");
    const auto real = dir.path() / "notes.txt";
    const auto link = dir.path() / "lien.txt";
    std::ofstream(real, std::ios::binary) << "un\n";
    ::chmod(real.c_str(), 0640);
    std::filesystem::create_symlink("notes.txt", link);
    con::AppendFile file;
    ASSERT_TRUE(file.open(link.string()));
    ASSERT_TRUE(file.write("deux\r\n"));
    ASSERT_TRUE(file.close());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(read_bytes(real), "un\ndeux\n");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(leftovers(dir.path()), 0u);
}

// A folder where no new file may be made, the file itself writable: the
// page is appended in place. (As the superuser, who may make files anywhere,
// the save runs as "nobody".)
TEST(SafeSave, AFolderThatTakesNoNewFileGetsThePageAppendedInPlace) {
    TempDir dir("safe_save");
    const auto folder = dir.path() / "classe";
    std::filesystem::create_directory(folder);
    const auto file = folder / "notes.txt";
    std::ofstream(file, std::ios::binary) << "un\n";
    ::chmod(file.c_str(), 0666);
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(folder.c_str(), 0555);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::geteuid() == 0 && ::setuid(65534) != 0) std::_Exit(2);
        save(file.string(), "deux\r\n");
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::chmod(folder.c_str(), 0755);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read_bytes(file), "un\ndeux\n");
    EXPECT_EQ(leftovers(folder), 0u);
}

}  // namespace
