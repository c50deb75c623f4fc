// What the tests of lisorama share: a scripted session of a fresh run after
// its start-up, rows as the reader sees them, the fable as written, and a
// temporary folder for excerpt files.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "lisorama/activities.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"
#include "tests/support/scripted_session.h"

namespace lisorama_test {

using testsupport::blank;
using testsupport::cells;
using testsupport::Ended;
using testsupport::read_bytes;
using testsupport::screen_row;
using testsupport::Shot;
using testsupport::Step;
using testsupport::TempDir;

// A document line at the 80-column margin (column 20).
inline std::string at_margin(const std::string& utf8) {
    return screen_row(20, utf8);
}

// The fable as the reader sees it (UTF-8): slot n holds line n, 1 to 24;
// slot 0 is empty. Written out here, not read from the program, so that a
// test still catches a wrong document.
inline const std::vector<std::string>& fable() {
    static const std::vector<std::string> lines = {
        "",
        "La cigale et la fourmi.",
        "",
        "La cigale ayant chanté",
        "Tout l'été,",
        "Se trouva fort dépourvue",
        "Quand la bise fut venue.",
        "Pas un seul petit morceau",
        "De mouche ou de vermisseau.",
        "Elle alla crier famine",
        "Chez la fourmi sa voisine,",
        "La priant de lui prêter",
        "Quelque grain pour subsister",
        "Jusqu'à la saison nouvelle.",
        "« Je vous paierai, lui dit-elle,",
        "Avant l'oût, foi d'animal,",
        "Intérêt et principal. »",
        "La fourmi n'est pas prêteuse :",
        "C'est là son moindre défaut.",
        "« Que faisiez-vous au temps chaud ?",
        "Dit-elle à cette emprunteuse.",
        "- Nuit et jour à tout venant",
        "Je chantais, ne vous déplaise.",
        "- Vous chantiez ? J'en suis fort aise :",
        "Eh bien, dansez maintenant ! »",
    };
    return lines;
}

// The fable's non-empty lines, in document order.
inline std::vector<std::string> fable_text_lines() {
    std::vector<std::string> out;
    for (std::size_t n = 1; n < fable().size(); ++n)
        if (!fable()[n].empty()) out.push_back(fable()[n]);
    return out;
}

// A fresh run of lisorama after its start-up, on a colour display unless
// told otherwise.
struct LisoramaSession : testsupport::ScriptedSession {
    explicit LisoramaSession(Display display = Display::Colour) : ScriptedSession(display) {
        lisorama::start_up(run);
    }

    // Runs an activity (or the menu) until it returns or the key script ends;
    // or any other entry, given as a function of no argument. An activity's
    // outcome is kept in `activity_end` when it returns (none while it waits).
    using ScriptedSession::play;
    Ended play(const std::function<void(lisorama::Run&)>& entry) {
        return ScriptedSession::play([&] { entry(run); });
    }
    Ended play(lisorama::ActivityEntry activity) {
        activity_end.reset();
        return ScriptedSession::play([&] { activity_end = activity(run); });
    }

    // A page buffer row as UTF-8.
    std::string page_row_text(int r) const {
        return con::utf8_from_cp437(run.page.page_buffer[static_cast<std::size_t>(r)]);
    }
    // Replaces the document by these lines (UTF-8).
    void use_document(const std::vector<std::string>& lines) {
        std::vector<std::string> encoded;
        for (const std::string& line : lines) encoded.push_back(con::cp437(line));
        lisorama::load_document(run.doc, encoded);
    }

    // Whether the activity last played returned with a visit that counts (the
    // menu then marks its item).
    bool visit_counted() const { return activity_end == lisorama::ActivityEnd::done; }

    lisorama::Run run{console};
    std::optional<lisorama::ActivityEnd> activity_end;
};

// The same as a test fixture.
class LisoramaSessionTest : public ::testing::Test, public LisoramaSession {
  protected:
    explicit LisoramaSessionTest(Display display = Display::Colour) : LisoramaSession(display) {}
};

}  // namespace lisorama_test
