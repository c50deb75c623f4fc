// The cloze: its four rules for hiding words, the summary line, the word
// list, the reader's answers and the page kept for printing.

#include <string>
#include <vector>

#include "lisorama/display/chosen_words.h"
#include "lisorama/display/cloze_state.h"
#include "lisorama_test_support.h"

namespace {

using namespace lisorama_test;

class ClozeTest : public LisoramaSessionTest {
  protected:
    // Runs the cloze until it returns (true) or the script ends (false).
    Ended play() { return LisoramaSession::play(lisorama::run_cloze); }
    // Enter a list of words in the word-list mode (an empty word ends it).
    void type_word_list(const std::vector<std::string>& words) {
        platform.type("m");
        for (const std::string& w : words) platform.type(w).enter();
        platform.enter();
    }
};

// Automatic mode: only words of six characters or more count, and every sixth
// of them is hidden, starting with the sixth. Each answer as the reader sees
// it: right in yellow, Enter alone leaves plots in light cyan, a wrong answer
// is asked again. The page buffer keeps the plots whatever the answer.
TEST_F(ClozeTest, AutomaticModeHidesEverySixthLongWordAndTakesTheAnswers) {
    platform.type("a").type("x").enter();  // mode, summary line, width notice
    platform.type("dépourvue").enter();    // right at once
    platform.type("Voisine").enter();      // wrong (case), same length
    platform.enter();                      // then given up
    platform.enter();                      // nouvelle: given up at once
    platform.type("preteuse").enter();     // wrong (accent)
    platform.type("prêteuse").enter();     // right
    platform.enter();                      // chantais: given up
    EXPECT_EQ(play(), Ended::WaitingForKey);

    const std::vector<std::string> page = {
        "La cigale et la fourmi.",
        "",
        "La cigale ayant chanté",
        "Tout l'été,",
        "Se trouva fort dépourvue",
        "Quand la bise fut venue.",
        "Pas un seul petit morceau",
        "De mouche ou de vermisseau.",
        "Elle alla crier famine",
        "Chez la fourmi sa ■■■■■■■,",
        "La priant de lui prêter",
        "Quelque grain pour subsister",
        "Jusqu'à la saison ■■■■■■■■.",
        "« Je vous paierai, lui dit-elle,",
        "Avant l'oût, foi d'animal,",
        "Intérêt et principal. »",
        "La fourmi n'est pas prêteuse :",
        "C'est là son moindre défaut.",
        "« Que faisiez-vous au temps chaud ?",
        "Dit-elle à cette emprunteuse.",
        "- Nuit et jour à tout venant",
        "Je ■■■■■■■■, ne vous déplaise.",
        "- Vous chantiez ? J'en suis fort aise :",
    };
    for (std::size_t i = 0; i < page.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        EXPECT_EQ(row(r), page[i].empty() ? blank() : at_margin(page[i])) << r;
    }
    EXPECT_EQ(fg(5, 35, 9), "EEEEEEEEE");  // dépourvue, found
    EXPECT_EQ(fg(10, 38, 8), "BBBBBBB7");  // plots, then the comma
    EXPECT_EQ(fg(13, 38, 8), "BBBBBBBB");
    EXPECT_EQ(fg(17, 40, 8), "EEEEEEEE");
    EXPECT_EQ(fg(22, 23, 8), "BBBBBBBB");
    EXPECT_EQ(fg(5, 20, 15), std::string(15, '7'));  // shown words in light grey
    // The footer waits before the first word of the 24th line.
    EXPECT_EQ(row(25), at_margin("BARRE = SUITE  I  F  ESC = MENU"));

    EXPECT_EQ(run.page.page_buffer[5], con::cp437("Se trouva fort ■■■■■■■■■"));
    EXPECT_EQ(run.page.page_buffer[10], con::cp437("Chez la fourmi sa ■■■■■■■,"));
    EXPECT_EQ(run.page.page_buffer[17], con::cp437("La fourmi n'est pas ■■■■■■■■ :"));
    EXPECT_EQ(run.page.page_buffer[22], con::cp437("Je ■■■■■■■■, ne vous déplaise."));
    EXPECT_EQ(run.page.page_buffer[2], "");
    EXPECT_EQ(run.page.excerpt_title, con::cp437(" ■ closures (masquage de mots) 5 / 5)"));
}

// The printed page is an exercise sheet: plots where words were hidden.
TEST_F(ClozeTest, PrintedPageKeepsThePlots) {
    platform.type("a").type("x").enter();
    platform.type("dépourvue").enter();
    for (int i = 0; i < 4; ++i) platform.enter();
    platform.type("i");
    EXPECT_EQ(play(), Ended::WaitingForKey);

    std::string expected = "\r\nExtrait de LISORAMA (demo) MERU Kesi\r\n\r\n";
    expected += con::cp437("Fichier  ■■■■■■  ■ closures (masquage de mots) 5 / 5)") + "\r\n\r\n";
    const std::vector<std::string> rows = {
        "La cigale et la fourmi.",
        "",
        "La cigale ayant chanté",
        "Tout l'été,",
        "Se trouva fort ■■■■■■■■■",
        "Quand la bise fut venue.",
        "Pas un seul petit morceau",
        "De mouche ou de vermisseau.",
        "Elle alla crier famine",
        "Chez la fourmi sa ■■■■■■■,",
        "La priant de lui prêter",
        "Quelque grain pour subsister",
        "Jusqu'à la saison ■■■■■■■■.",
        "« Je vous paierai, lui dit-elle,",
        "Avant l'oût, foi d'animal,",
        "Intérêt et principal. »",
        "La fourmi n'est pas ■■■■■■■■ :",
        "C'est là son moindre défaut.",
        "« Que faisiez-vous au temps chaud ?",
        "Dit-elle à cette emprunteuse.",
        "- Nuit et jour à tout venant",
        "Je ■■■■■■■■, ne vous déplaise.",
        "- Vous chantiez ? J'en suis fort aise :",
        "",  // the 24th line has its row open, nothing in it yet
    };
    for (const std::string& r : rows) expected += con::cp437(r) + "\r\n";
    expected += "\r\n";
    EXPECT_EQ(platform.printed(), expected);
}

// The summary line of the typed numbers (and of the automatic mode), with the
// excerpt title built from the same numbers.
// An interval that no count of shown words can equal hides no word.
TEST_F(ClozeTest, AFractionalIntervalHidesNoWord) {
    platform.type("n").type("2.5").enter().type("0").enter();  // numbers typed
    platform.type("x").enter();                                // summary line, width notice
    EXPECT_EQ(play(), Ended::WaitingForKey);
    ASSERT_NE(row(25).find("BARRE = SUITE"), std::string::npos) << console.screen().dump();
    EXPECT_EQ(row(3), at_margin("La cigale ayant chanté"));
    for (int r = 1; r <= 23; ++r) {
        EXPECT_EQ(row(r).find("■"), std::string::npos) << r << ": " << row(r);
        EXPECT_EQ(run.page.page_buffer[static_cast<std::size_t>(r)].find('\xfe'), std::string::npos)
            << r;
    }
}

TEST_F(ClozeTest, SummaryLineInAllItsForms) {
    struct Case {
        std::string keys;  // after the mode key
        bool typed;
        std::string summary;  // row 23 from column 1
        std::string title_end;
    };
    const std::vector<Case> cases = {
        {"", false, "Closure  tous les 5  mots de plus de 5 lettres.", "5 / 5)"},
        {"1\r0\r", true, "Closure  un mot sur deux.", " 1 /  0)"},
        {"1\r3\r", true, "Closure  tous les mots de plus de 3 lettres.", " 1 /  3)"},
        {"0\r0\r", true, "Closure  tous les mots ", " 0 /  0)"},
        {"2\r1\r", true, "Closure  tous les 2  mots de plus de 1 lettre.", " 2 /  1)"},
        {"-4\r-2\r", true, "Closure  tous les mots ", "-4 / -2)"},
        {"2.5\r0\r", true, "Closure  tous les 2.5  mots ", " 2.5 /  0)"},
    };
    for (const Case& k : cases) {
        LisoramaSession session;
        session.platform.type(k.typed ? "n" : "a").type(k.keys);
        EXPECT_EQ(session.play(lisorama::run_cloze), Ended::WaitingForKey);
        const std::string& s = k.summary;
        EXPECT_EQ(session.row(23), screen_row(1, s)) << s;
        EXPECT_EQ(session.fg(23).substr(0, s.size()), std::string(s.size(), 'E')) << s;
        EXPECT_EQ(session.run.page.excerpt_title,
                  con::cp437(" ■ closures (masquage de mots) ") + k.title_end);
        if (k.typed) {
            const std::string interval = k.keys.substr(0, k.keys.find('\r'));
            EXPECT_EQ(session.row(22), screen_row(5, "Closure tous les ... mots : " + interval));
        }
    }
}

// The random mode draws an interval of 0 to 19 and a minimum of 0 to 9, and
// the excerpt title names them.
TEST_F(ClozeTest, RandomModeDrawsItsNumbersAndNamesThem) {
    platform.type("l");
    EXPECT_EQ(play(), Ended::WaitingForKey);
    const long long interval = lisorama::cloze_state(run).cloze_interval;
    const long long length = lisorama::cloze_state(run).cloze_min_length;
    EXPECT_GE(interval, 0);
    EXPECT_LE(interval, 19);
    EXPECT_GE(length, 0);
    EXPECT_LE(length, 9);
    EXPECT_EQ(run.page.excerpt_title, con::cp437(" ■ closures (masquage de mots)  ") +
                                          std::to_string(interval) + " /  " +
                                          std::to_string(length) + ")");
    EXPECT_EQ(cells(row(23), 1, 8), "Closure ");
}

// Interval 1 with no minimum hides every second word; interval 0 hides every
// word, a guillemet standing alone included.
TEST_F(ClozeTest, IntervalOneHidesEverySecondWordAndZeroHidesAll) {
    platform.type("n").type("1").enter().type("0").enter().type("x").enter();
    for (int i = 0; i < 5; ++i) platform.enter();
    EXPECT_EQ(play(), Ended::WaitingForKey);
    EXPECT_EQ(row(1), at_margin("La ■■■■■■ et ■■ fourmi."));
    EXPECT_EQ(row(3), at_margin("■■ cigale ■■■■■ chanté"));
    EXPECT_EQ(row(4), at_margin("■■■■ l'■■■,"));  // the last plots wait for their answer

    LisoramaSession session;
    session.platform.type("n").type("0").enter().type("0").enter().type("x").enter();
    for (int i = 0; i < 200; ++i) session.platform.enter();  // the spare ones fall on the footer
    session.play(lisorama::run_cloze);
    EXPECT_EQ(session.row(1), at_margin("■■ ■■■■■■ ■■ ■■ ■■■■■■."));
    EXPECT_EQ(session.row(14), at_margin("■ ■■ ■■■■ ■■■■■■■, ■■■ ■■■-■■■■,"));
    EXPECT_EQ(session.row(23), at_margin("- ■■■■ ■■■■■■■■ ? ■'■■ ■■■■ ■■■■ ■■■■ :"));
}

// The word list hides exactly the typed words: the case counts, and the
// apostrophe and the hyphen split words ("J'en", "dit-elle").
TEST_F(ClozeTest, WordListMatchesExactlyAndSplitsAtApostropheAndHyphen) {
    type_word_list({"la", "J", "en", "dit", "elle"});
    platform.enter();  // width notice
    for (int i = 0; i < 30; ++i) platform.enter();
    EXPECT_EQ(play(), Ended::WaitingForKey);
    EXPECT_EQ(run.page.excerpt_title, con::cp437(" ■ closures (masquage de mots) choisis)"));
    EXPECT_EQ(lisorama::chosen_words(run).count, 5);
    EXPECT_EQ(row(1), at_margin("La cigale et ■■ fourmi."));
    EXPECT_EQ(row(14), at_margin("« Je vous paierai, lui ■■■-■■■■,"));
    EXPECT_EQ(row(20), at_margin("Dit-■■■■ à cette emprunteuse."));
    EXPECT_EQ(row(23), at_margin("- Vous chantiez ? ■'■■ suis fort aise :"));
    EXPECT_EQ(row(13), at_margin("Jusqu'à ■■ saison nouvelle."));
}

// At most 20 typed words: the 21st ends the list and is not kept. An empty
// first entry does not end the list.
TEST_F(ClozeTest, WordListKeepsAtMostTwentyWords) {
    platform.type("m").enter();  // nothing kept yet: asked again
    for (int i = 1; i <= 21; ++i) platform.type("w" + std::to_string(i)).enter();
    EXPECT_EQ(play(), Ended::WaitingForKey);
    EXPECT_EQ(lisorama::chosen_words(run).count, 20);
    EXPECT_EQ(lisorama::chosen_words(run).entries[20], "w20");
    // The list flows on from row 14, column 11.
    std::string list;
    for (int i = 1; i <= 20; ++i) list += "w" + std::to_string(i) + " ";
    EXPECT_EQ(row(14), std::string(10, ' ') + list.substr(0, 70));
    EXPECT_EQ(row(15), screen_row(1, list.substr(70)));
    // The display has begun: the width notice is on row 25.
    EXPECT_EQ(cells(row(25), 1, 20), "Ligne la plus longue");
    EXPECT_EQ(cells(row(20), 20, 34), "Taper le(s) mot(s) puis valider : ");
    // The word that ended the list is still where it was typed.
    EXPECT_EQ(row(20).substr(53), "w21" + std::string(24, ' '));
}

// A typed word longer than the rest of the input row runs on into row 21; the
// next prompt blanks it there too, leaving the input row clean.
TEST_F(ClozeTest, WordListLongWordIsBlankedOnBothRowsItCovered) {
    const std::string long_word = "anticonstitutionnellementextraordinaire";  // 39 letters
    std::string input_row, row_below;
    platform.type("m").type(long_word).enter();
    platform.set_idle_hook([&](con::HeadlessPlatform&) {
        input_row = row(20);
        row_below = row(21);
        return false;
    });
    EXPECT_EQ(play(), Ended::WaitingForKey);
    EXPECT_EQ(input_row, screen_row(20, "Taper le(s) mot(s) puis valider : "));
    EXPECT_EQ(row_below, blank());
    EXPECT_EQ(row(14), screen_row(11, long_word + " "));
}

// On a monochrome display the key letters stand out in black on light grey,
// and G at the width notice does not give 40 columns.
TEST(MonochromeCloze, KeyLettersInBlackOnGreyAndTheDisplayStaysAtEightyColumns) {
    LisoramaSession session(con::HeadlessPlatform::Display::Monochrome);
    std::string fg8, bg8;
    session.platform.set_idle_hook([&](con::HeadlessPlatform& hp) {
        if (!fg8.empty()) return false;
        fg8 = session.fg(8);
        bg8 = session.bg(8);
        hp.type("a").type("x").type("g");  // mode, summary line, width notice
        return true;
    });
    EXPECT_EQ(session.play(lisorama::run_cloze), Ended::WaitingForKey);
    EXPECT_EQ(fg8.substr(6, 11), "0BBBBBBBBBB");  // "automatique", its a
    EXPECT_EQ(bg8.substr(6, 11), "70000000000");
    EXPECT_EQ(fg8.substr(25, 9), "B0BBBBBBB");  // "aléatoire", its l
    EXPECT_EQ(bg8.substr(25, 9), "070000000");
    EXPECT_EQ(fg8.substr(44, 13), "BBBBBB0BBBBBB");
    EXPECT_EQ(bg8.substr(44, 13), "0000007000000");
    EXPECT_EQ(fg8.substr(63, 10), "BBBBBB0BBB");
    EXPECT_EQ(bg8.substr(63, 10), "0000007000");
    EXPECT_EQ(session.screen().width, 80);
    EXPECT_FALSE(session.run.display.forty_columns);
    EXPECT_EQ(session.row(1), at_margin("La cigale et la fourmi."));
    EXPECT_EQ(session.row(5), at_margin("Se trouva fort ■■■■■■■■■"));
}

// The end of the document and Escape at a footer both lead back to the
// option screen, drawn afresh; Escape there returns to the menu. The item is
// then visited.
TEST_F(ClozeTest, FooterLeadsBackToTheOptionScreen) {
    type_word_list({"zzz"});
    platform.enter();  // width notice
    platform.space();  // page 2
    int stage = 0;
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        if (stage == 0) {
            EXPECT_EQ(row(1), at_margin("Eh bien, dansez maintenant ! »"));
            EXPECT_EQ(row(25), at_margin("FIN du FICHIER   I  F  ESC = MENU"));
            p.space();
        } else if (stage == 1) {
            EXPECT_EQ(row(4), screen_row(20, "Closures du document  ■■■■■■"));
            EXPECT_EQ(cells(row(8), 7, 11), "automatique");
            EXPECT_EQ(cells(row(8), 26, 9), "aléatoire");
            EXPECT_EQ(cells(row(8), 45, 13), "choix nombres");
            EXPECT_EQ(cells(row(8), 64, 10), "choix mots");
            EXPECT_EQ(fg(8, 7, 11), "FBBBBBBBBBB");  // the key letter in the hotkey colours
            EXPECT_EQ(fg(8, 26, 9), "BFBBBBBBB");
            EXPECT_EQ(fg(8, 45, 13), "BBBBBBFBBBBBB");
            EXPECT_EQ(fg(8, 64, 10), "BBBBBBFBBB");
            p.type("m").type("zzz").enter().enter();
            p.enter();  // width already chosen: this one is ignored by the footer
        } else if (stage == 2) {
            // The second pass fills its page from row 1 again.
            EXPECT_EQ(run.page.page_buffer[1], con::cp437("La cigale et la fourmi."));
            EXPECT_EQ(run.page.page_buffer[3], con::cp437("La cigale ayant chanté"));
            EXPECT_EQ(run.page.page_row, 24);
            p.escape();  // leave at the first footer
        } else if (stage == 3) {
            EXPECT_EQ(row(4), screen_row(20, "Closures du document  ■■■■■■"));
            p.escape();  // leave the option screen
        } else {
            return false;
        }
        ++stage;
        return true;
    });
    EXPECT_EQ(play(), Ended::Returned);
    EXPECT_EQ(stage, 4);
    EXPECT_TRUE(visit_counted());
}

}  // namespace
