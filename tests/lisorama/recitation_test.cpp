// The recitation through the scripted screen: the option screen, the
// line-by-line showing and the three showings by cues.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "lisorama/activities.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run.h"

namespace {

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

struct RecitationSession {
    con::HeadlessPlatform platform;
    con::Console console{platform};
    lisorama::Run run{console};

    RecitationSession() { lisorama::start_up(run); }

    void set_document(std::initializer_list<std::string_view> lines) {
        for (auto& slot : run.doc.doc_lines) slot.clear();
        int n = 0;
        for (std::string_view line : lines)
            run.doc.doc_lines[static_cast<std::size_t>(++n)] = con::cp437(line);
        run.doc.line_count = n + 1;
    }
    void play() {
        try {
            lisorama::run_recitation(run);
        } catch (const con::ScriptEnded&) {
        }
    }
    std::string row(int r) const { return rtrim(console.screen().text(r)); }
    std::string fg(int r) const { return console.screen().fg_codes(r); }
};

const std::string kMargin(19, ' ');

TEST(Recitation, OptionScreen) {
    RecitationSession s;
    s.platform.type("x");  // ignored
    s.play();
    EXPECT_EQ(s.row(4), std::string(19, ' ') + "Récitation du document  ■■■■■■");
    EXPECT_EQ(s.row(8),
              " ║    ligne à ligne ║début/fin de ligne║    premiers mots ║    derniers mots ║");
    const con::Screen& screen = s.console.screen();
    EXPECT_EQ(screen.at(8, 7).bg, 0);
    EXPECT_EQ(screen.at(8, 7).ch, 'l');
    EXPECT_EQ(screen.at(8, 7).fg, 15);
    EXPECT_EQ(screen.at(8, 8).fg, 11);
    EXPECT_EQ(screen.at(8, 22).ch, 'd');
    EXPECT_EQ(screen.at(8, 22).fg, 15);
    EXPECT_EQ(screen.at(8, 45).ch, 'p');
    EXPECT_EQ(screen.at(8, 45).fg, 15);
    EXPECT_EQ(screen.at(8, 64).ch, 'd');
    EXPECT_EQ(screen.at(8, 64).fg, 11);
    EXPECT_EQ(screen.at(8, 66).ch, 'r');
    EXPECT_EQ(screen.at(8, 66).fg, 15);
    EXPECT_FALSE(s.run.menu.items[13].visited);

    // Escape at the end of the showing goes back to the option screen.
    RecitationSession again;
    again.platform.type("R").enter().space().escape();
    again.play();
    EXPECT_TRUE(again.run.menu.items[13].visited);
    EXPECT_EQ(again.row(4), std::string(19, ' ') + "Récitation du document  ■■■■■■");
}

TEST(Recitation, EscapeOnTheOptionScreenReturns) {
    RecitationSession s;
    s.platform.escape();
    lisorama::run_recitation(s.run);  // returns without waiting any more
    EXPECT_FALSE(s.run.menu.items[13].visited);
}

TEST(Recitation, LastWordsOfTheFable) {
    RecitationSession s;
    s.platform.type("R").enter().space();
    s.play();
    // The first page held lines 1 to 23; Space showed the rest.
    EXPECT_EQ(s.row(1), kMargin + "■■ ■■■■, ■■■■■■ maintenant ! »");
    EXPECT_EQ(s.fg(1).substr(19, 30), std::string(30, '7'));
    EXPECT_EQ(s.row(2), "");
    EXPECT_EQ(s.row(25), kMargin + "FIN du FICHIER    ESC = MENU");
    EXPECT_FALSE(s.run.menu.items[13].visited);
}

TEST(Recitation, CuesOfEachModeOnTheFirstPage) {
    struct Case {
        const char* key;
        std::vector<std::pair<int, std::string>> rows;
    };
    const std::vector<Case> cases = {
        {"r",
         {{1, "■■ ■■■■■■ ■■ ■■ fourmi."},
          {2, ""},
          {3, "■■ ■■■■■■ ■■■■■ chanté"},
          {13, "■■■■■'■ ■■ ■■■■■■ nouvelle."},
          {14, "■ ■■ ■■■■ ■■■■■■■, ■■■ dit-elle,"},
          {19, "■ ■■■ ■■■■■■■-■■■■ ■■ ■■■■■ chaud ?"},
          {23, "- ■■■■ ■■■■■■■■ ? ■'■■ ■■■■ ■■■■ aise :"}}},
        {"D",
         {{1, "La ■■■■■■ ■■ ■■ fourmi."},
          {4, "Tout l'été,"},
          {16, "Intérêt ■■ principal. »"},
          {23, "- ■■■■ ■■■■■■■■ ? ■'■■ ■■■■ ■■■■ aise :"}}},
        {"p",
         {{1, "La ■■■■■■ ■■ ■■ ■■■■■■."},
          {4, "Tout ■'■■■,"},
          {20, "Dit-elle ■ ■■■■■ ■■■■■■■■■■■."},
          {23, "- ■■■■ ■■■■■■■■ ? ■'■■ ■■■■ ■■■■ ■■■■ :"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        RecitationSession s;
        s.platform.type(c.key).enter();
        s.play();
        for (const auto& [r, text] : c.rows)
            EXPECT_EQ(s.row(r), text.empty() ? "" : kMargin + text) << r;
        EXPECT_EQ(s.row(24), "");
        EXPECT_EQ(s.row(25), kMargin + "BARRE = SUITE   ESC = MENU");
    }
}

TEST(Recitation, QuotesIndentsAndBlankLines) {
    RecitationSession s;
    s.set_document({"Il dit \"oui\" puis \"non\"", "   Il dit \"oui\" puis \"non\"", "    ",
                    "Chapitre 3.", "Seul"});
    s.platform.type("d").enter();
    s.play();
    EXPECT_EQ(s.row(1), kMargin + "Il ■■■ ■■■■■ ■■■■ «non»");
    EXPECT_EQ(s.row(2), kMargin + "   Il ■■■ ■■■■■ ■■■■ «non»");
    EXPECT_EQ(s.row(3), "");
    EXPECT_EQ(s.row(4), kMargin + "Chapitre 3.");
    EXPECT_EQ(s.row(5), kMargin + "Seul");
    EXPECT_EQ(s.row(25), kMargin + "FIN du FICHIER    ESC = MENU");

    RecitationSession first;
    first.set_document({"Chapitre 3.", "Seul"});
    first.platform.type("p").enter();
    first.play();
    EXPECT_EQ(first.row(1), kMargin + "Chapitre ■.");
    EXPECT_EQ(first.row(2), kMargin + "■■■■");
}

TEST(Recitation, LineByLineThenBackToTheOptions) {
    RecitationSession s;
    s.platform.type("l").enter();
    s.platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        // Check the first two lines, then leave the showing.
        if (s.row(12) == kMargin + "La cigale et la fourmi.") {
            EXPECT_EQ(s.fg(12).substr(19, 2), "BB");
            EXPECT_EQ(s.row(24), "");
            EXPECT_EQ(s.row(25), kMargin + "BARRE = SUITE   ESC = MENU");
            p.space();
            return true;
        }
        if (s.row(12) == kMargin + "La cigale ayant chanté") {
            p.escape();
            return true;
        }
        return false;
    });
    s.play();
    EXPECT_TRUE(s.run.menu.items[13].visited);
    EXPECT_EQ(s.row(4), std::string(19, ' ') + "Récitation du document  ■■■■■■");
}

TEST(Recitation, FortyColumns) {
    RecitationSession s;
    s.platform.type("r").type("g");
    s.play();
    EXPECT_EQ(s.console.screen().width, 40);
    EXPECT_EQ(s.row(1), "■■ ■■■■■■ ■■ ■■ fourmi.");
    EXPECT_EQ(s.row(25), "BARRE = SUITE   ESC = MENU");
}

}  // namespace
