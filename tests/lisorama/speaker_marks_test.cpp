// The speaker marks: the words of a person list in colour, every other word
// as plots, spaces and signs kept.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "lisorama/activities.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run.h"

namespace {

std::size_t glyph_count(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char ch : utf8) n += (ch & 0xC0) != 0x80;
    return n;
}

std::string row_from(int column, const std::string& utf8) {
    std::string row = std::string(static_cast<std::size_t>(column - 1), ' ') + utf8;
    const std::size_t n = glyph_count(row);
    return n < 80 ? row + std::string(80 - n, ' ') : row;
}

// `length` characters of a UTF-8 screen row from the column on.
std::string cells(const std::string& utf8, int column, int length) {
    std::size_t start = 0, glyph = 0;
    while (start < utf8.size() && glyph < static_cast<std::size_t>(column - 1)) {
        ++start;
        while (start < utf8.size() && (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80)
            ++start;
        ++glyph;
    }
    std::size_t end = start;
    for (int n = 0; n < length && end < utf8.size(); ++n) {
        ++end;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    }
    return utf8.substr(start, end - start);
}

std::string at_margin(const std::string& utf8) {
    return row_from(20, utf8);
}

struct Session {
    Session() { lisorama::start_up(run); }
    // Runs the activity until it returns (true) or the script ends (false).
    bool play() {
        try {
            lisorama::run_speaker_marks(run);
            return true;
        } catch (const con::ScriptEnded&) {
            return false;
        }
    }
    std::string row(int r) const { return console.screen().text(r); }
    std::string fg(int r) const { return console.screen().fg_codes(r); }

    con::HeadlessPlatform platform;
    con::Console console{platform};
    lisorama::Run run{console};
};

// The fable's line « Je vous paierai, lui dit-elle, (its 14th, on row 15:
// the first line is on row 2) with each list, and the typed list matched
// exactly. Marked words in light cyan, the rest in light grey.
TEST(SpeakerMarksTest, EachListMarksItsWords) {
    struct Case {
        std::string keys;
        std::string line14;
        std::string colours14;  // from the margin
        std::string line22;     // "Je chantais, ne vous déplaise." on row 23
        std::string title;
    };
    const std::string grey(32, '7');
    const std::vector<Case> cases = {
        {"j", "■ Je ■■■■ ■■■■■■■, ■■■ ■■■-■■■■,", "77BB" + std::string(28, '7'),
         "Je ■■■■■■■■, ■■ ■■■■ ■■■■■■■■.", " ■ marques personnelles du locuteur."},
        {"I", "■ ■■ ■■■■ ■■■■■■■, lui ■■■-elle,",
         std::string(19, '7') + "BBB" + std::string(5, '7') + "BBBB7",
         "■■ ■■■■■■■■, ■■ ■■■■ ■■■■■■■■.", " ■ marques du référent."},
        {"t", "■ ■■ vous ■■■■■■■, ■■■ ■■■-■■■■,", "77777BBBB" + std::string(23, '7'),
         "■■ ■■■■■■■■, ■■ vous ■■■■■■■■.", " ■ marques personnelles de l'interlocuteur."},
        {"cVous\r\r", "■ ■■ ■■■■ ■■■■■■■, ■■■ ■■■-■■■■,", grey, "■■ ■■■■■■■■, ■■ ■■■■ ■■■■■■■■.",
         " ■ marques choisies."},
    };
    for (const Case& k : cases) {
        Session s;
        s.platform.type(k.keys).enter();  // the list, the width notice
        EXPECT_FALSE(s.play());
        EXPECT_EQ(s.row(15), at_margin(k.line14)) << k.keys;
        EXPECT_EQ(s.fg(15).substr(19, 32), k.colours14) << k.keys;
        EXPECT_EQ(s.row(23), at_margin(k.line22)) << k.keys;
        EXPECT_EQ(s.run.page.page_buffer[14], con::cp437(k.line14)) << k.keys;
        EXPECT_EQ(s.run.page.excerpt_title, con::cp437(k.title));
        EXPECT_EQ(s.row(1), std::string(80, ' '));
        // The page ends after the 22nd line, on row 23: the footer waits.
        EXPECT_EQ(s.row(25), at_margin("BARRE = SUITE  I  F  ESC = MENU"));
    }
}

// "On" is both a second- and a third-person mark; the lists are those of the
// built-in texts, read whole.
TEST(SpeakerMarksTest, ListsLoadFromTheBuiltInTexts) {
    const std::vector<std::pair<std::string, int>> lists = {{"j", 28}, {"t", 24}, {"i", 29}};
    for (const auto& [key, count] : lists) {
        Session s;
        s.run.doc.doc_lines[1] = "On dit : on vient.";
        s.platform.type(key).enter();
        EXPECT_FALSE(s.play());
        EXPECT_EQ(s.run.hiding.chosen_count, count) << key;
        EXPECT_EQ(s.row(2), at_margin(key == "j" ? "■■ ■■■ : ■■ ■■■■■." : "On ■■■ : on ■■■■■."))
            << key;
    }
}

// Leaving the display (end of document, or Escape at a footer) clears the
// chosen words, sets the item visited and draws the options afresh; Escape
// there returns to the menu.
TEST(SpeakerMarksTest, LeavingTheDisplayEmptiesTheListAndShowsTheOptions) {
    Session s;
    s.platform.type("c").type("fourmi").enter().enter();  // one typed word
    s.platform.enter();                                   // width notice
    s.platform.space();                                   // page 2
    int stage = 0;
    s.platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        if (stage == 0) {
            EXPECT_EQ(s.row(1), at_margin("- ■■■■ ■■■■■■■■ ? ■'■■ ■■■■ ■■■■ ■■■■ :"));
            EXPECT_EQ(s.row(2), at_margin("■■ ■■■■, ■■■■■■ ■■■■■■■■■■ ! ■"));
            EXPECT_EQ(s.row(25), at_margin("FIN du FICHIER   I  F  ESC = MENU"));
            p.space();
        } else if (stage == 1) {
            EXPECT_EQ(s.run.hiding.chosen_count, 0);
            EXPECT_EQ(s.run.hiding.chosen_words.entries[1], "");
            EXPECT_TRUE(s.run.menu.items[16].visited);
            EXPECT_EQ(s.row(4), row_from(20, "Marques d'énonciation du document  ■■■■■■"));
            EXPECT_EQ(cells(s.row(8), 7, 11), "moi je nous");
            EXPECT_EQ(cells(s.row(8), 26, 11), "toi tu vous");
            EXPECT_EQ(cells(s.row(8), 45, 12), "il elle etc.");
            EXPECT_EQ(cells(s.row(8), 64, 10), "(au choix)");
            const std::string colours = s.fg(8);
            EXPECT_EQ(colours.substr(6, 11),
                      "BBBBFBBBBBB");  // the key letter in the hotkey colours
            EXPECT_EQ(colours.substr(25, 11), "BBBBFBBBBBB");
            EXPECT_EQ(colours.substr(44, 12), "FBBBBBBBBBBB");
            EXPECT_EQ(colours.substr(63, 10), "BBBBFBBBBB");
            p.type("i").escape();  // leave at the first footer
        } else if (stage == 2) {
            EXPECT_EQ(s.row(4), row_from(20, "Marques d'énonciation du document  ■■■■■■"));
            EXPECT_EQ(s.run.hiding.chosen_count, 0);
            p.escape();
        } else {
            return false;
        }
        ++stage;
        return true;
    });
    EXPECT_TRUE(s.play());
    EXPECT_EQ(stage, 3);
}

}  // namespace
