// Activities on documents of a reader's own rather than the fable: a short
// poem, a two-screen story with dialogue, a long text and ellipses. Each
// screen as the reader sees it, page by page to the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"
#include "tests/lisorama/lisorama_test_support.h"
#include "tests/lisorama/reader_texts.h"

namespace {

using lisorama_test::blank;
using lisorama_test::LisoramaSessionTest;
using lisorama_test::screen_row;
using lisorama_test::TempDir;

class ReaderDocumentTest : public LisoramaSessionTest {
  protected:
    void open(const std::vector<std::string>& lines, const std::string& name = "texte.txt") {
        lisorama_test::open_reader_document(run, dir, lines, name);
    }
    // The description has run; Escape at its footer.
    void describe() {
        platform.enter();  // the width notice
        platform.escape();
        play(lisorama::run_description);
    }
    TempDir dir;
};

TEST_F(ReaderDocumentTest, Explore) {
    open(lisorama_test::long_text(2000));
    describe();
    std::vector<testsupport::Step> steps(8, [](con::HeadlessPlatform& p) { p.space(); });
    on_each_wait(steps);
    play(lisorama::run_notable_words);
    for (const auto& s : shots) {
        for (int r = 1; r <= 25; ++r) std::printf("%2d|%s\n", r, s.row(r).c_str());
        std::printf("----\n");
    }
}

}  // namespace
