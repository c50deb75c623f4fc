// The masks: each class of characters hidden, the punctuation exercise, the
// plot chosen here and used everywhere else, the way back to the options.

#include <string>
#include <vector>

#include "lisorama_test_support.h"

namespace {

using namespace lisorama_test;

const std::string kBlankRow = blank();

class MasksTest : public LisoramaSessionTest {
  protected:
    Ended play() { return LisoramaSession::play(lisorama::run_masks); }
};

// Each mode on a line with digits, guillemets, brackets, a capital Ç and a
// capital É: the letters mode hides everything outside the signs, digits and
// guillemets included; the consonant class has no capital Ç and the vowel
// class no capital accented vowels.
TEST_F(MasksTest, EachModeHidesItsClass) {
    struct Case {
        std::string key;
        std::string shown;
        std::string title;
        std::string line3;  // "La cigale ayant chanté"
    };
    const std::vector<Case> cases = {
        {"l", "■ ■■ ■■■■ ■■ ■■■■ (■■■-■■) ! ■", " ■ masquage des lettres.",
         "■■ ■■■■■■ ■■■■■ ■■■■■■"},
        {"C", "« Ça ■ai■ 12 É■É■ (■i■-i■) ! »", " ■ masquage des consonnes.",
         "■a ■i■a■e aya■■ ■■a■■é"},
        {"v", "« Ç■ f■■t 12 ÉTÉS (d■t-■l) ! »", " ■ masquage des voyelles.",
         "L■ c■g■l■ ■■■nt ch■nt■"},
    };
    for (const Case& k : cases) {
        LisoramaSession session;
        session.run.doc.doc_lines[1] = con::cp437("« Ça fait 12 ÉTÉS (dit-il) ! »");
        session.platform.type(k.key).enter();  // mode, width notice
        EXPECT_EQ(session.play(lisorama::run_masks), Ended::WaitingForKey);
        EXPECT_EQ(session.row(1), at_margin(k.shown)) << k.key;
        EXPECT_EQ(session.run.page.page_buffer[1], con::cp437(k.shown)) << k.key;
        EXPECT_EQ(session.run.page.excerpt_title, con::cp437(k.title));
        // The fable's own lines go on below, an empty line as two rows.
        EXPECT_EQ(session.row(2), kBlankRow);
        EXPECT_EQ(session.row(3), kBlankRow);
        EXPECT_EQ(session.run.page.page_buffer[2], "");
        EXPECT_EQ(session.row(4), at_margin(k.line3));
        EXPECT_EQ(session.run.page.page_buffer[3], con::cp437(k.line3));
        // Page full: the footer waits on row 25.
        EXPECT_EQ(session.row(25), at_margin("BARRE = SUITE  I  F  ESC = MENU"));
    }
}

// The punctuation variant asks for every sign but the space, the apostrophe
// and the hyphen; guillemets stay as they are. Right in yellow, Enter alone
// leaves the plot in light cyan, a wrong sign is asked again.
TEST_F(MasksTest, PunctuationVariantAsksEverySignButSpaceApostropheAndHyphen) {
    run.doc.doc_lines[1] = con::cp437("« Tout l'été, dit-elle. »");
    platform.type("p").enter();
    platform.type(",").enter();  // right
    platform.type("x").enter();  // wrong for the full stop
    platform.enter();            // given up
    EXPECT_EQ(play(), Ended::WaitingForKey);
    EXPECT_EQ(row(1), at_margin("« Tout l'été, dit-elle■ »"));
    EXPECT_EQ(fg(1, 32, 1), "E");
    EXPECT_EQ(fg(1, 42, 1), "B");
    EXPECT_EQ(run.page.page_buffer[1], con::cp437("« Tout l'été■ dit-elle■ »"));
    EXPECT_EQ(row(4), at_margin("La cigale ayant chanté"));
    EXPECT_EQ(row(5), at_margin("Tout l'été■"));  // waiting for the comma
    EXPECT_EQ(row(25), at_margin("Taper le signe ou valider directement !"));
    EXPECT_EQ(fg(25, 20, 39), std::string(39, 'E'));
    EXPECT_EQ(run.page.excerpt_title, con::cp437(" ■ masquage de la ponctuation."));
}

// Every page of the punctuation variant opens with the hint line.
TEST_F(MasksTest, PunctuationHintLineOnEveryPage) {
    platform.type("p").enter();
    for (int i = 0; i < 80; ++i) platform.enter();  // the spare ones fall on the footer
    platform.space();
    EXPECT_EQ(play(), Ended::WaitingForKey);
    EXPECT_EQ(row(1), at_margin("- Vous chantiez ■"));
    EXPECT_EQ(row(25), at_margin("Taper le signe ou valider directement !"));
}

// The punctuation variant page by page, every sign given up with Enter: the
// first page holds lines 1 to 22 and the open row of line 23, the second
// page lines 23 and 24 and the final empty line. Each printed page keeps the
// plots, under one activity heading.
TEST_F(MasksTest, PunctuationVariantPagesAsShownAndAsPrinted) {
    auto masked = [](const std::string& line) {
        std::string out;
        for (char ch : line) {
            if (std::string(".,:?!").find(ch) != std::string::npos)
                out += "■";
            else
                out += ch;
        }
        return out;
    };
    std::vector<std::string> first_page, second_page;
    int footers = 0;
    platform.type("p");
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        const std::string footer = row(25);
        if (footer == at_margin("BARRE = SUITE  I  F  ESC = MENU")) {
            if (footers++ == 0) {
                for (int r = 1; r <= 25; ++r) first_page.push_back(row(r));
                p.type("i");
            } else {
                p.space();
            }
        } else if (footer == at_margin("FIN du FICHIER   I  F  ESC = MENU")) {
            if (!second_page.empty()) return false;
            for (int r = 1; r <= 25; ++r) second_page.push_back(row(r));
            p.type("i");
        } else {
            p.enter();  // the width notice, then each sign
        }
        return true;
    });
    EXPECT_EQ(play(), Ended::WaitingForKey);
    ASSERT_EQ(first_page.size(), 25u);
    ASSERT_EQ(second_page.size(), 25u);

    const std::vector<std::string>& doc = fable();
    // Page 1: the title on row 1, the empty line as rows 2 and 3, then line n
    // on row n + 1 up to line 22 on row 23.
    EXPECT_EQ(first_page[0], at_margin(masked(doc[1])));
    EXPECT_EQ(first_page[1], kBlankRow);
    EXPECT_EQ(first_page[2], kBlankRow);
    for (int n = 3; n <= 22; ++n)
        EXPECT_EQ(first_page[static_cast<std::size_t>(n)], at_margin(masked(doc[n]))) << n;
    EXPECT_EQ(first_page[23], kBlankRow);
    // Page 2: its own hint line gave way to the end footer.
    EXPECT_EQ(second_page[0], at_margin(masked(doc[23])));
    EXPECT_EQ(second_page[1], at_margin(masked(doc[24])));
    for (int r = 3; r <= 24; ++r)
        EXPECT_EQ(second_page[static_cast<std::size_t>(r - 1)], kBlankRow) << r;
    EXPECT_EQ(fg(1, 36, 1), "B");  // the question mark given up, in light cyan

    std::string expected = "\r\nExtrait de LISORAMA (demo) MERU Kesi\r\n\r\n";
    expected += con::cp437("Fichier  ■■■■■■  ■ masquage de la ponctuation.") + "\r\n\r\n";
    for (int n = 1; n <= 22; ++n) expected += con::cp437(masked(doc[n])) + "\r\n";
    expected += "\r\n";  // the row line 23 opened before the footer
    expected += "\r\n";  // after the page
    expected += con::cp437(masked(doc[23])) + "\r\n" + con::cp437(masked(doc[24])) + "\r\n";
    expected += "\r\n";  // the final empty line
    expected += "\r\n";
    EXPECT_EQ(platform.printed(), expected);
}

// The end of the document (its final empty line as two rows) and Escape at
// a footer lead back to the option screen, not to the menu.
TEST_F(MasksTest, EndAndEscapeLeadBackToTheOptionScreen) {
    platform.type("l").enter().space();
    int stage = 0;
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        if (stage == 0) {
            EXPECT_EQ(row(1), at_margin("- ■■■■ ■■■■■■■■ ? ■'■■ ■■■■ ■■■■ ■■■■ :"));
            EXPECT_EQ(row(2), at_margin("■■ ■■■■, ■■■■■■ ■■■■■■■■■■ ! ■"));
            EXPECT_EQ(row(3), kBlankRow);
            EXPECT_EQ(row(4), kBlankRow);
            EXPECT_EQ(row(25), at_margin("FIN du FICHIER   I  F  ESC = MENU"));
            EXPECT_EQ(run.page.page_row, 3);
            EXPECT_EQ(run.page.page_buffer[3], "");
            p.space();
        } else if (stage == 1) {
            EXPECT_EQ(row(4), screen_row(20, "Masquage du document  ■■■■■■"));
            EXPECT_EQ(cells(row(8), 7, 13), "les lettres ≡");
            EXPECT_EQ(cells(row(8), 24, 13), "les consonnes");
            EXPECT_EQ(cells(row(8), 45, 12), "les voyelles");
            EXPECT_EQ(cells(row(8), 62, 14), "la ponctuation");
            EXPECT_EQ(fg(8, 7, 13), "BBBBFBBBBBBBB");  // the key letter in the hotkey colours
            EXPECT_EQ(fg(8, 24, 13), "BBBBFBBBBBBBB");
            EXPECT_EQ(fg(8, 45, 12), "BBBBFBBBBBBB");
            EXPECT_EQ(fg(8, 62, 14), "BBBFBBBBBBBBBB");
            p.type("c");
        } else if (stage == 2) {
            // The second pass fills its page from row 1 again.
            EXPECT_EQ(run.page.page_buffer[1], con::cp437("■a ■i■a■e e■ ■a ■ou■■i."));
            EXPECT_EQ(run.page.page_buffer[2], "");
            EXPECT_EQ(run.page.page_buffer[3], con::cp437("■a ■i■a■e aya■■ ■■a■■é"));
            p.escape();  // leave at the first footer
        } else if (stage == 3) {
            EXPECT_EQ(row(4), screen_row(20, "Masquage du document  ■■■■■■"));
            p.escape();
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

// X changes the plot for the rest of the run: the plot line, the menu's help
// and legend, and the cloze use it. An extended key at the prompt is ignored;
// Enter gives back the usual plot.
TEST_F(MasksTest, ChangedPlotIsUsedEverywhere) {
    const std::string plot_line_start = "Pour changer les plots ";
    const std::string plot_line_end = " proposés pour le masquage, taper X ";
    platform.type("m").enter();  // the masks from the menu
    platform.type("x");
    int stage = 0;
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        switch (stage++) {
            case 0:
                EXPECT_EQ(row(22), screen_row(5,
                                              "Taper le signe au clavier ou avec ALT + n° Ascii. "
                                              "Valider pour ■"));
                EXPECT_EQ(row(23), screen_row(5,
                                              "par exemple, 124 = |  126 = ~  205 = ═ 176 = ░  "
                                              "220 = ▄  250 = ·  "));
                p.left().type("~");
                return true;
            case 1:
                EXPECT_EQ(run.chars.plot, "~");
                EXPECT_EQ(row(20), screen_row(5, plot_line_start + "~~~" + plot_line_end));
                EXPECT_EQ(fg(20, 28, 3), "BBB");
                EXPECT_EQ(row(22), kBlankRow);
                EXPECT_EQ(row(23), kBlankRow);
                p.type("x").enter();
                return true;
            case 2:
                EXPECT_EQ(run.chars.plot, "\xFE");
                EXPECT_EQ(row(20), screen_row(5, plot_line_start + "■■■" + plot_line_end));
                p.type("X~").escape();
                return true;
            case 3:  // back in the menu
                EXPECT_EQ(row(20), screen_row(3,
                                              " ≡  itinéraire sans voir les mots. Pour changer "
                                              "les ~~~ passer par masques."));
                p.type("m");
                return true;
            case 4: {
                const std::string help = "Le texte apparaît masqué par des plots ~~~   ";
                EXPECT_EQ(row(24).substr(0, help.size()), help);
            }
                p.escape().type("u").enter();  // cancel, then the cloze
                p.type("a").type("x").enter();
                return true;
            case 5:
                EXPECT_EQ(row(5), at_margin("Se trouva fort ~~~~~~~~~"));
                return false;
            default:
                return false;
        }
    });
    LisoramaSession::play(lisorama::main_menu);
    EXPECT_EQ(stage, 6);
}

}  // namespace
