// Documents of a reader's own, written for the tests (UTF-8): a short poem,
// a two-screen story with dialogue and guillemets, a long text made up line
// by line, and a text with ellipses. Opened as a reader's file is.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "lisorama/frame/document_file.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"
#include "tests/support/test_files.h"

namespace lisorama_test {

// Eleven lines, one stanza break.
inline std::vector<std::string> short_poem() {
    return {
        "Le vent du soir",
        "Garde les prés,",
        "Garde les bois",
        "Et les blés mûrs.",
        "",
        "La nuit descend ; la garde veille.",
        "Le hibou chante : qui va là ?",
        "Rien, sinon le vent du soir...",
        "La lune garde le silence,",
        "Et le village dort encore.",
        "Au matin, le vent repart !",
    };
}

// A story of 55 lines, with dialogue ("- Presque, répondit le fermier.") and
// guillemets, long enough for two screens of every activity.
inline std::vector<std::string> two_screen_story() {
    const std::vector<std::string> paragraph = {
        "Au bord du chemin, dans le grand pré vert,",
        "Douze vaches brunes mâchaient tranquillement, la tête",
        "basse, l'herbe encore mouillée de la nuit.",
        "« As-tu fini de traire ? » demanda l'enfant.",
        "- Presque, répondit le fermier. Il a besoin",
        "de lait frais pour le marché de demain.",
        "",
        "Le chien racontait sa journée au chat, qui dormait.",
        "Les poules picoraient ; le coq chantait : victoire !",
        "« Demain, dit la mère, nous irons en ville. »",
        "",
    };
    std::vector<std::string> lines;
    while (lines.size() < 55)
        for (const std::string& line : paragraph)
            if (lines.size() < 55) lines.push_back(line);
    return lines;
}

// `count` lines made up from a few hundred words, so that the description
// finds five-digit figures when count is near the 2,000 lines allowed: every
// line holds six words and a sentence end, and stays within the 78
// columns a line is wrapped to.
inline std::vector<std::string> long_text(int count) {
    const std::vector<std::string> stems = {"racontait", "chemin", "maison",  "jardin",  "rivière",
                                            "montagne",  "forêt",  "village", "lumière", "nuage"};
    std::vector<std::string> lines;
    for (int n = 0; n < count; ++n) {
        std::string line;
        for (int k = 0; k < 6; ++k) {
            const int w = (n * 6 + k) % 400;
            line += stems[static_cast<std::size_t>(w % 10)] + std::string(1, 'a' + w / 10 % 26) +
                    std::string(1, 'a' + w / 260) + (k == 5 ? "." : ". ");
        }
        lines.push_back(line);
    }
    return lines;
}

// Ellipses written as one character and as three full stops.
inline std::vector<std::string> ellipsis_text() {
    return {
        "Il hésita… puis il entra. La salle était vide...",
        "Personne ? Non. Il attendit !",
    };
}

// Writes the lines to a UTF-8 file `name` in the folder and opens it as the
// reader's document, as the program opens a file named on its command line.
inline void open_reader_document(lisorama::Run& run, testsupport::TempDir& dir,
                                 const std::vector<std::string>& utf8_lines,
                                 const std::string& name) {
    {
        std::ofstream out(dir.file(name), std::ios::binary);
        for (const std::string& line : utf8_lines) out << line << "\n";
    }
    const con::Outcome<lisorama::OpenedDocument> load =
        lisorama::load_document_file(dir.file(name), "");
    ASSERT_TRUE(load) << load.message();
    lisorama::open_document(run, *load);
}

}  // namespace lisorama_test
