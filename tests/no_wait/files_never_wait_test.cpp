// A FIFO, a device or a folder named as an excerpt file or a result file is
// refused at once: nothing waits for a reader that never comes. These tests
// run under a short time limit of their own (tests/CMakeLists.txt), so that a
// save that waits fails them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "console/console.h"
#include "console/files.h"
#include "console/headless.h"
#include "soniverb/results.h"
#include "tests/support/test_files.h"

namespace {

using testsupport::TempDir;

struct NotAFile {
    const char* label;
    std::string path;
};

std::vector<NotAFile> not_files(const TempDir& dir) {
    const std::string fifo = dir.file("tube");
    if (!std::filesystem::exists(fifo)) ::mkfifo(fifo.c_str(), 0644);
    std::vector<NotAFile> out = {{"FIFO", fifo}, {"folder", dir.path().string()}};
    if (std::filesystem::exists("/dev/null")) out.push_back({"device", "/dev/null"});
    return out;
}

TEST(FilesNeverWait, AFifoDeviceOrFolderIsRefusedAsAnExcerptFile) {
    TempDir dir("never_wait");
    con::HeadlessPlatform p;
    con::Console c{p};
    for (const NotAFile& k : not_files(dir)) {
        SCOPED_TRACE(k.label);
        EXPECT_FALSE(c.open_append(k.path));
        EXPECT_FALSE(c.file_write_text("page"));
        con::AppendFile file;
        EXPECT_FALSE(file.open(k.path, con::TextLayout{}));  // the printer's text file's way
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("tube")));  // left as it was
}

TEST(FilesNeverWait, AFifoDeviceOrFolderIsRefusedAsAResultFile) {
    TempDir dir("never_wait");
    soniverb::SessionResult r;
    r.learner = "Ana";
    r.words = 3;
    for (const NotAFile& k : not_files(dir)) {
        SCOPED_TRACE(k.label);
        EXPECT_FALSE(soniverb::append_result(k.path, r));
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("tube")));
}

}  // namespace
