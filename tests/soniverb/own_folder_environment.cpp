// Every run of the soniverb tests works in a fresh folder of its own: a test
// session without a result file named writes into the current folder, and
// the menu offers the class's results when that folder holds one, so no
// test may see another's files there.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/support/test_files.h"

namespace {

class OwnFolder : public testing::Environment {
  public:
    void SetUp() override {
        before_ = std::filesystem::current_path();
        folder_ = std::make_unique<testsupport::TempDir>("soniverb_cwd");
        std::filesystem::current_path(folder_->path());
    }
    void TearDown() override {
        std::filesystem::current_path(before_);
        folder_.reset();
    }

  private:
    std::filesystem::path before_;
    std::unique_ptr<testsupport::TempDir> folder_;
};

[[maybe_unused]] testing::Environment* const kOwnFolder =
    testing::AddGlobalTestEnvironment(new OwnFolder);

}  // namespace
