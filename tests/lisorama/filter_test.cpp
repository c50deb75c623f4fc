// The word-length filter through the scripted screen: the help, the mode and
// length prompts, the masked passes, the page-full prompt and the widening
// passes up to their ends.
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

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

struct FilterSession {
    con::HeadlessPlatform platform;
    con::Console console{platform};
    lisorama::Run run{console};

    FilterSession() { lisorama::start_up(run); }

    void play() {
        try {
            lisorama::run_filter(run);
        } catch (const con::ScriptEnded&) {
        }
    }
    std::string row(int r) const { return rtrim(console.screen().text(r)); }
    std::string fg(int r) const { return console.screen().fg_codes(r); }
};

const std::string kMargin(19, ' ');

TEST(Filter, HelpTextThenModeChoice) {
    FilterSession s;
    s.platform.type("c");
    s.play();
    // One help item a row from row 5, an item "=" giving an empty row.
    const std::string indent(7, ' ');
    EXPECT_EQ(s.row(5), indent + "        Affichage et filtrage des mots d'après leur lon-");
    EXPECT_EQ(s.row(8), indent + "pectés. Les codes de transcription n'apparaissent pas.");
    EXPECT_EQ(s.row(9), "");
    EXPECT_EQ(s.row(10), indent + "     Il est possible  de relire  plusieurs fois  le même");
    EXPECT_EQ(s.row(13), indent + "«MOTS DE PLUS» et « 9 » , seuls les mots de 9 lettres et");
    EXPECT_EQ(s.row(15), indent + "mots de 8 lettres viendront s'ajouter aux précédents etc.");
    EXPECT_EQ(s.row(16), "");
    EXPECT_EQ(s.row(17), indent + "     ■  Observation de la différence mot court/mot long");
    EXPECT_EQ(s.row(21), indent + "     ■  Repérage et explication du vocabulaire difficile");
    EXPECT_EQ(s.row(22), "");
    EXPECT_EQ(s.fg(5).substr(7, 5), "BBBBB");

    FilterSession m;
    m.platform.enter();
    m.play();
    EXPECT_EQ(m.row(24), "Taper A pour voir les mots de 2 3 4 5 6 7 8 9  lettres et moins.");
    EXPECT_EQ(m.fg(24).substr(0, 46), "EEEEEEBEEEEEEEEEEEEEEEEEEEEEEEBBBBBBBBBBBBBBBE");
    EXPECT_EQ(m.row(25), "Taper B pour voir les mots de  1 2 3 4 5 6 7 8 9 lettres et plus.");
    EXPECT_EQ(m.fg(25).substr(0, 49), "EEEEEEBEEEEEEEEEEEEEEEEEEEEEEEBBBBBBBBBBBBBBBBBBE");
}

TEST(Filter, EscapeAtTheModeChoiceReturnsWithoutVisit) {
    FilterSession s;
    s.platform.enter().type("z").escape();
    lisorama::run_filter(s.run);
    EXPECT_FALSE(s.run.menu.items[4].visited);
}

TEST(Filter, UpToTwoRefusesShorterLengths) {
    FilterSession s;
    s.platform.enter().type("a").type("1");
    s.play();
    EXPECT_EQ(s.row(24), "Taper le nombre :     mots de 2 3 4 5 6 7 8 9  lettres et moins.");
    EXPECT_EQ(s.row(25), "");

    FilterSession t;
    t.platform.enter().type("A").type("1").type("x").type("2").enter();
    t.play();
    EXPECT_EQ(t.run.analysis.filter.filter_length, 2);
    EXPECT_EQ(t.row(1), kMargin + "La ■■■■■■ et la ■■■■■■.");
    EXPECT_EQ(t.fg(1).substr(19, 5), "77777");
    EXPECT_EQ(t.row(4), kMargin + "■■■■ l'■■■,");
    EXPECT_EQ(t.row(22), kMargin + "Je ■■■■■■■■, ne ■■■■ ■■■■■■■■.");
    EXPECT_EQ(t.row(23), "");
    EXPECT_EQ(t.row(24), kMargin + "R pour retour au début ou autre touche");
    EXPECT_EQ(t.fg(24).substr(19, 3), "EEE");
}

TEST(Filter, AtLeastNineThenRBackToTheStart) {
    FilterSession s;
    s.platform.enter().type("b").type("9").enter().type("r");
    std::vector<std::string> first_pass, second_pass;
    s.platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        std::vector<std::string>& rows = first_pass.empty() ? first_pass : second_pass;
        if (!second_pass.empty()) return false;
        for (int r = 1; r <= 25; ++r) rows.push_back(s.row(r));
        // A new pass, its page-full prompt passed with Space, then Escape
        // at the end of it.
        if (&rows == &first_pass) {
            p.space().space();
        } else {
            p.escape();
        }
        return true;
    });
    lisorama::run_filter(s.run);
    ASSERT_EQ(first_pass.size(), 25u);
    ASSERT_EQ(second_pass.size(), 25u);
    // The pass was cut short: the next pass is offered at 8 and more.
    EXPECT_EQ(first_pass[23], kMargin + "ESCape = FIN   autre touche pour voir");
    EXPECT_EQ(first_pass[24], kMargin + "les mots de 8 caractère(s) et plus");
    EXPECT_EQ(first_pass[4], kMargin + "■■ ■■■■■■ ■■■■ dépourvue");
    EXPECT_EQ(first_pass[7], kMargin + "■■ ■■■■■■ ■■ ■■ vermisseau.");
    EXPECT_EQ(first_pass[13], kMargin + "■ ■■ ■■■■ ■■■■■■■, ■■■ ■■■-■■■■,");
    EXPECT_EQ(first_pass[15], kMargin + "■■■■■■■ ■■ principal. ■");
    EXPECT_EQ(first_pass[19], kMargin + "■■■-■■■■ ■ ■■■■■ emprunteuse.");
    EXPECT_EQ(first_pass[22], "");

    // The second pass, words of 8 and more, on its second page.
    EXPECT_EQ(second_pass[0], kMargin + "- ■■■■ chantiez ? ■'■■ ■■■■ ■■■■ ■■■■ :");
    EXPECT_EQ(second_pass[1], kMargin + "■■ ■■■■, ■■■■■■ maintenant ! ■");
    EXPECT_EQ(second_pass[2], "");
    EXPECT_EQ(second_pass[23], kMargin + "ESCape = FIN   autre touche pour voir");
    EXPECT_EQ(second_pass[24], kMargin + "les mots de 7 caractère(s) et plus");
    EXPECT_TRUE(s.run.menu.items[4].visited);
}

TEST(Filter, AtLeastOneShowsEverythingAndEnds) {
    FilterSession s;
    s.platform.enter().type("b").type("1").enter().space().type("x");
    lisorama::run_filter(s.run);  // the key after the last pass ends it
    EXPECT_TRUE(s.run.menu.items[4].visited);
    EXPECT_EQ(s.row(1), kMargin + "- Vous chantiez ? J'en suis fort aise :");
    EXPECT_EQ(s.row(2), kMargin + "Eh bien, dansez maintenant ! »");
    EXPECT_EQ(s.row(24), "");
}

TEST(Filter, UpToPassesGoOnToLengthTwentyFive) {
    FilterSession s;
    s.platform.enter().type("a").type("9").enter();
    std::vector<std::string> offers;
    s.platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        if (s.row(24).find("ESCape = FIN") != std::string::npos) {
            offers.push_back(s.row(25));
            p.space();
        } else {
            p.type("r");
        }
        return offers.size() < 40;
    });
    lisorama::run_filter(s.run);
    ASSERT_EQ(offers.size(), 16u);
    EXPECT_EQ(offers.front(), kMargin + "les mots de 10 caractère(s) et moins");
    EXPECT_EQ(offers.back(), kMargin + "les mots de 25 caractère(s) et moins");
    EXPECT_TRUE(s.run.menu.items[4].visited);
}

TEST(Filter, FortyColumnsAfterTheWidthOffer) {
    FilterSession s;
    s.platform.enter().type("b").type("5").type("g");
    s.play();
    EXPECT_EQ(s.console.screen().width, 40);
    EXPECT_EQ(s.row(1), "■■ cigale ■■ ■■ fourmi.");
    EXPECT_EQ(s.row(24), "R pour retour au début ou autre touche");
}

}  // namespace
