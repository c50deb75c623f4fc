// For the learning platform that started the program: a text counts as done
// once the reader comes back to the menu from one activity, and not before.
#include <vector>

#include "lisorama/frame/program.h"
#include "tests/lisorama/lisorama_test_support.h"

namespace {

using con::HeadlessPlatform;
using lisorama_test::Ended;
using lisorama_test::LisoramaSessionTest;

using PlatformReportLisorama = LisoramaSessionTest;

TEST_F(PlatformReportLisorama, EachActivityDoneIsReportedWhenTheMenuComesBack) {
    // The reports seen at each wait: the menu, the choice confirmed, the
    // description's page, the menu again, a second activity's page, the menu.
    std::vector<std::size_t> seen;
    const auto reports = [&seen](HeadlessPlatform& p) { seen.push_back(p.reports().size()); };
    on_each_wait({
        [&](HeadlessPlatform& p) { reports(p), p.type("d"); },
        [&](HeadlessPlatform& p) { reports(p), p.enter(); },
        [&](HeadlessPlatform& p) { reports(p), p.space(); },
        [&](HeadlessPlatform& p) { reports(p), p.type("d"); },
        [&](HeadlessPlatform& p) { reports(p), p.enter(); },
        [&](HeadlessPlatform& p) { reports(p), p.space(); },
        [&](HeadlessPlatform& p) { reports(p); },
    });
    EXPECT_EQ(play(lisorama::main_menu), Ended::WaitingForKey);
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 0, 0, 1, 1, 1, 2}));
    ASSERT_EQ(platform.reports().size(), 2u);
    EXPECT_EQ(platform.reports()[0], con::ActivityReport::done());
    EXPECT_EQ(platform.reports()[0].score, -1);
    EXPECT_TRUE(platform.reports()[0].lines.empty());
}

}  // namespace
