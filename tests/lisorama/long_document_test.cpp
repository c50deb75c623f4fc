// A reader's document longer than a screen, written for the test: the zigzag
// spreads it over one screen whether it has an odd or an even number of
// lines, and the paced and masking activities page through it to its end.
#include <functional>
#include <string>
#include <vector>

#include "lisorama/activities.h"
#include "lisorama/frame/document_file.h"
#include "tests/lisorama/lisorama_test_support.h"

namespace {

using lisorama_test::Ended;
using lisorama_test::LisoramaSession;
using lisorama_test::screen_row;
using lisorama_test::Shot;

const char* const kPlaces[] = {"au marché", "à l'école", "sur la place", "près du lavoir",
                               "dans le pré"};
const char* const kPeople[] = {"le boulanger", "la meunière",     "le facteur",
                               "une fillette", "le vieux berger", "la maîtresse"};

// Line n (1 on) of the text: a short sentence that names its own number.
std::string text_line(int n) {
    return "Le jour " + std::to_string(n) + ", " + kPeople[n % 6] + " passe " + kPlaces[n % 5] +
           ".";
}

struct LongDocument : LisoramaSession {
    explicit LongDocument(int lines) {
        lisorama::OpenedDocument doc;
        for (int n = 1; n <= lines; ++n) doc.lines.push_back(con::cp437(text_line(n)));
        doc.name = "village.txt";
        lisorama::open_document(run, doc);
    }

    // Runs an activity, keeping each new screen at every wait; at a page
    // footer the space bar turns the page, elsewhere `key` answers (when
    // given). Stops after `most` waits.
    Ended page_through(const std::function<void(lisorama::Run&)>& entry,
                       const std::function<void(con::HeadlessPlatform&)>& key, int most = 4000) {
        int waits = 0;
        platform.set_idle_hook([&](con::HeadlessPlatform& p) {
            Shot shot = shot_now();
            if (shots.empty() || !shots.back().same_text(shot)) shots.push_back(shot);
            if (++waits > most) return false;
            const std::string footer = p.shown().text(25);
            if (footer.find("FIN du FICHIER") != std::string::npos) {
                p.escape();
            } else if (footer.find("BARRE = SUITE") != std::string::npos) {
                p.space();
            } else if (key) {
                key(p);
            }
            return true;
        });
        return play(entry);
    }

    // Whether some kept screen shows the text on one of its rows.
    bool seen(const std::string& text) const {
        for (const Shot& s : shots)
            for (int r = 1; r <= 25; ++r)
                if (s.row(r).find(text) != std::string::npos) return true;
        return false;
    }
    int pages() const {
        int n = 0;
        for (const Shot& s : shots)
            if (s.row(25).find("BARRE = SUITE") != std::string::npos) ++n;
        return n;
    }
};

TEST(LongDocument, ZigzagSpreadsAnOddOrAnEvenLineCountOverOneScreen) {
    for (int lines : {60, 61}) {
        SCOPED_TRACE(lines);
        LongDocument s(lines);
        s.platform.enter();  // the width notice
        for (int i = 0; i < 11; ++i) s.platform.space();
        EXPECT_EQ(s.play(lisorama::run_zigzag), Ended::WaitingForKey);  // at the footer
        // Rows 1 to 23 hold lines in the order of the text, from its first
        // line to its last, each once.
        int last = 0;
        for (int r = 1; r <= 23; ++r) {
            const std::string shown = s.row(r);
            const std::size_t at = shown.find("Le jour ");
            ASSERT_NE(at, std::string::npos) << "row " << r << ": " << shown;
            const int n = std::stoi(shown.substr(at + 8));
            EXPECT_GT(n, last) << "row " << r;
            EXPECT_EQ(s.row(r), screen_row(s.run.display.margin, text_line(n))) << "row " << r;
            last = n;
            if (r == 1) {
                EXPECT_EQ(n, 1);
            }
        }
        EXPECT_EQ(last, lines);
        EXPECT_EQ(s.row(24), lisorama_test::blank());
        EXPECT_NE(s.row(25).find("FIN du FICHIER   I  F  ESC = MENU"), std::string::npos);
    }
}

}  // namespace
