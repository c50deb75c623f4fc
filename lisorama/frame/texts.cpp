// The built-in texts of the demonstration edition: the fable, the
// grammatical words, the filter's help text and the three lists of person
// marks, in six groups each ended by "*".
#include <string>
#include <vector>

#include "console/cp437.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run.h"

namespace lisorama {

namespace {

const char* const kItems[] = {
    // Group 1: the document.
    "La cigale et la fourmi.", "", "La cigale ayant chanté", "Tout l'été,",
    "Se trouva fort dépourvue", "Quand la bise fut venue.", "Pas un seul petit morceau",
    "De mouche ou de vermisseau.", "Elle alla crier famine", "Chez la fourmi sa voisine,",
    "La priant de lui prêter", "Quelque grain pour subsister", "Jusqu'à la saison nouvelle.",
    "« Je vous paierai, lui dit-elle,", "Avant l'oût, foi d'animal,", "Intérêt et principal. »",
    "La fourmi n'est pas prêteuse :", "C'est là son moindre défaut.",
    "« Que faisiez-vous au temps chaud ?", "Dit-elle à cette emprunteuse.",
    "- Nuit et jour à tout venant", "Je chantais, ne vous déplaise.",
    "- Vous chantiez ? J'en suis fort aise :", "Eh bien, dansez maintenant ! »", "*",
    // Group 2: the grammatical words.
    "Le", "le", "L", "l", "l'", "La", "la", "Les", "les", "Un", "un", "Une", "une", "Des", "des",
    "De", "de", "D", "d", "Du", "du", "Je", "je", "J", "j", "J'", "j'", "Il", "il", "Elle", "elle",
    "Ils", "ils", "Elles", "elles", "Vous", "vous", "Nous", "nous", "Ce", "ce", "C", "c", "C'",
    "c'", "cet", "Cet", "cette", "Cette", "C'est", "c'est", "Se", "se", "S", "s", "S'", "s'", "A",
    "à", "En", "en", "Au", "au", "et", "Est", "est", "a", "ne", "Ne", "N'", "n'", "n", "N", "Que",
    "que", "Qu", "qu", "qu'", "Qu'", "Beaucoup", "beaucoup", "*",
    // Group 3: the help text of the word-length filter.
    "        Affichage et filtrage des mots d'après leur lon-",
    "gueur,  les autres mots apparaissant  sous la forme d'un",
    "masque ■■■ . La ponctuation et les paragraphes sont res-",
    "pectés. Les codes de transcription n'apparaissent pas.", "=",
    "     Il est possible  de relire  plusieurs fois  le même",
    "fichier  en augmentant ou en diminuant  à chaque tour la",
    "longueur  des mots filtrés.  Par exemple, en choisissant",
    "«MOTS DE PLUS» et « 9 » , seuls les mots de 9 lettres et",
    "plus seront  affichés  en clair ;  au tour suivant,  les",
    "mots de 8 lettres viendront s'ajouter aux précédents etc.", "=",
    "     ■  Observation de la différence mot court/mot long", "=",
    "     ■  Formulation d'hypothèses avant lecture ou écoute", "=",
    "     ■  Repérage et explication du vocabulaire difficile", "*",
    // Group 4: first-person marks.
    "Je", "je", "J", "j", "Me", "me", "M", "m", "Moi", "moi", "Mon", "mon", "Ma", "ma", "Mes",
    "mes", "Nous", "nous", "Notre", "notre", "Nos", "nos", "nôtre", "nôtres", "mien", "miens",
    "mienne", "miennes", "*",
    // Group 5: second-person marks.
    "Tu", "tu", "T", "t", "Te", "te", "Toi", "toi", "Ton", "ton", "Ta", "ta", "Tes", "tes", "Vous",
    "vous", "Votre", "Vos", "vos", "vôtre", "vôtres", "tien", "On", "on", "*",
    // Group 6: third-person marks.
    "Il", "il", "Elle", "elle", "Lui", "lui", "Se", "se", "S", "Ils", "ils", "Elles", "elles",
    "Eux", "eux", "Leur", "Son", "son", "Sa", "sa", "leur", "Leurs", "leurs", "sien", "sienne",
    "siens", "siennes", "On", "on", "*"};

// The whole list in code page 437, built once.
const std::vector<std::string>& items() {
    static const std::vector<std::string> table = [] {
        std::vector<std::string> t;
        for (const char* item : kItems) t.push_back(con::cp437(item));
        return t;
    }();
    return table;
}

// The index of the first item of a group.
std::size_t group_start(int group) {
    const auto& list = items();
    std::size_t position = 0;
    for (int g = 1; g < group && position < list.size(); ++position) {
        if (list[position] == "*") ++g;
    }
    return position;
}

}  // namespace

std::vector<std::string> built_in_text_group(int group) {
    const auto& list = items();
    std::vector<std::string> out;
    for (std::size_t i = group_start(group); i < list.size() && list[i] != "*"; ++i)
        out.push_back(list[i]);
    return out;
}

void restart_built_in_texts(Run& run, int group) {
    run.texts.read_position = group_start(group);
}

std::string read_built_in_text(Run& run) {
    const auto& list = items();
    // Past the end every read gives the end marker, so a reader always stops.
    if (run.texts.read_position >= list.size()) return "*";
    return list[run.texts.read_position++];
}

}  // namespace lisorama
