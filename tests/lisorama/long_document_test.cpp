// A reader's document longer than a screen, written for the test: the zigzag
// spreads it over one screen whether it has an odd or an even number of
// lines, and the paced and masking activities page through it to its end.
#include <cctype>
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
    // Whether some kept screen shows line n's number (its words may be
    // masked).
    bool seen_line(int n) const {
        const std::string number = "jour " + std::to_string(n);
        for (const Shot& shot : shots)
            for (int r = 1; r <= 24; ++r) {
                const std::string text = shot.row(r);
                const std::size_t at = text.find(number);
                if (at != std::string::npos &&
                    (at + number.size() >= text.size() ||
                     !std::isdigit(static_cast<unsigned char>(text[at + number.size()]))))
                    return true;
            }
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

// The prompter turns its pages by itself, the words of row 23 carried to the
// top of the next one; the text never reaches row 24, and the end screen
// comes after the last line.
TEST(LongDocument, ThePrompterPagesThroughTheWholeText) {
    LongDocument s(64);
    s.platform.enter().enter();  // the start prompt, the width notice
    auto at_end = [](con::HeadlessPlatform& p) {
        if (p.shown().text(25).find("MENU") != std::string::npos) p.enter();
    };
    EXPECT_EQ(s.page_through(lisorama::run_prompter, at_end), Ended::Returned);
    for (int n : {1, 23, 24, 30, 47, 64}) EXPECT_TRUE(s.seen_line(n)) << n;
    for (const Shot& shot : s.shots) EXPECT_EQ(shot.row(24), lisorama_test::blank());
}

// Cursor-paced reading: pages of 23 lines, each ended by its footer, the last
// one by the end-of-document footer.
TEST(LongDocument, CursorPacedReadingShowsPagesOfTwentyThreeLines) {
    LongDocument s(64);
    s.platform.enter();  // the width notice
    EXPECT_EQ(s.page_through(lisorama::run_cursor_reading, nullptr), Ended::Returned);
    std::vector<int> filled;  // the rows of text on each page at its footer
    for (const Shot& shot : s.shots) {
        if (shot.row(25).find("BARRE = SUITE") == std::string::npos &&
            shot.row(25).find("FIN du FICHIER") == std::string::npos)
            continue;
        int rows = 0;
        for (int r = 1; r <= 24; ++r)
            if (shot.row(r) != lisorama_test::blank()) rows = r;
        filled.push_back(rows);
    }
    // 64 lines and the document's closing empty line: 23, 23 and 18 rows.
    EXPECT_EQ(filled, (std::vector<int>{23, 23, 18}));
}

// Cloze and masks: the page footer turns the page until the end of the text;
// every line of it is met on a screen.
TEST(LongDocument, ClozeAndMasksPageThroughToTheEnd) {
    struct Case {
        const char* name;
        lisorama::ActivityEntry entry;
        const char* mode;
    };
    for (const Case& c :
         {Case{"cloze", lisorama::run_cloze, "ax"}, Case{"masks", lisorama::run_masks, "p"}}) {
        SCOPED_TRACE(c.name);
        LongDocument s(64);
        s.platform.type(c.mode).enter();  // the mode, the width notice
        auto answer = [](con::HeadlessPlatform& p) {
            if (p.shown().text(14).find("ESCape = Menu") != std::string::npos)
                p.escape();  // back on the option screen
            else
                p.enter();  // each hidden word or sign given up
        };
        EXPECT_EQ(s.page_through(c.entry, answer), Ended::Returned);
        for (int n = 1; n <= 64; ++n) EXPECT_TRUE(s.seen_line(n)) << n;
        EXPECT_GE(s.pages(), 2);
        bool end_seen = false;
        for (const Shot& shot : s.shots)
            end_seen = end_seen || shot.row(25).find("FIN du FICHIER") != std::string::npos;
        EXPECT_TRUE(end_seen);
    }
}

}  // namespace
