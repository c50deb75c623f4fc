/*
 * Turns the argument list into one CommandLine, and holds the help and version texts. A first pass
 * only looks for --bilan, because that option changes how plain names are judged; a second pass
 * reads the arguments from left to right. Help, version and the first error end the reading at
 * once, so the checks on options that exclude each other run only after a complete pass. On
 * success at most one of path and result_files is left filled, depending on class_results.
 */
#include "soniverb/command_line.h"

#include <cstdlib>

namespace soniverb {

namespace {

// Starts from a fresh CommandLine, so nothing read before the error reaches the caller: only the
// action and the message are set. The pointer to --help is added here, so callers pass the bare
// reason without a final full stop.
CommandLine failure(std::string problem) {
    CommandLine c;
    c.action = CommandLine::Action::Fail;
    c.problem = std::move(problem) + " (soniverb --help pour l'aide).";
    return c;
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& args) {
    CommandLine c;
    // --bilan anywhere among the options takes every other name as a result file.
    for (const std::string& a : args) {
        // After "--" everything is a name, so a file really called --bilan can be given as "--
        // --bilan" without switching the mode.
        if (a == "--") break;
        if (a == "--bilan") c.class_results = true;
    }
    // Set by the first "--"; from then on even an argument beginning with a dash falls through to
    // the names below.
    bool options_done = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" has size 1 and is therefore taken as a name, not as an option.
        if (!options_done && a.size() > 1 && a[0] == '-') {
            if (a == "--") {
                options_done = true;
            } else if (a == "--help" || a == "-h") {
                // Returning here leaves the later arguments unread, so a mistake after --help goes
                // unreported, while one before it has already returned its failure.
                c.action = CommandLine::Action::Help;
                return c;
            } else if (a == "--version" || a == "-V") {
                c.action = CommandLine::Action::Version;
                return c;
            } else if (a == "--bilan") {
            } else if (a == "--test") {
                c.test = true;
            } else if (a == "--preparer") {
                c.prepare = true;
            } else if (a == "--reaction" || a.rfind("--reaction=", 0) == 0) {
                std::string value;
                if (a == "--reaction") {
                    if (i + 1 >= args.size())
                        return failure("il manque la durée (en secondes) après --reaction");
                    // The separate form takes the next argument whatever it looks like, and moves
                    // i so that the loop doesn't read it again. "--reaction -1" thus gets as far
                    // as the range check and is refused there.
                    value = args[++i];
                } else {
                    // 11 is the length of "--reaction=", as 10 is that of "--results=" below; each
                    // must follow its option's spelling.
                    value = a.substr(11);
                }
                // The French decimal comma is accepted: "0,2" becomes "0.2" before the conversion.
                for (char& ch : value)
                    if (ch == ',') ch = '.';
                char* end = nullptr;
                // With an empty value strtod isn't called and end stays null; the test below looks
                // at value.empty() first, so the null pointer is never read.
                const double seconds = value.empty() ? -1 : std::strtod(value.c_str(), &end);
                // *end refuses trailing text such as "1s". The range is written as a negated
                // "inside" test because strtod also reads "nan", for which every comparison is
                // false: written this way it is refused, whereas "seconds < 0 || seconds > 2"
                // would let it through.
                if (value.empty() || *end != '\0' || !(seconds >= 0 && seconds <= 2))
                    return failure("--reaction : une durée de 0 à 2 secondes attendue (0,2)");
                c.reaction = seconds;
            } else if (a == "--results" || a.rfind("--results=", 0) == 0) {
                std::string value;
                if (a == "--results") {
                    if (i + 1 >= args.size())
                        return failure("il manque le nom du fichier après --results");
                    value = args[++i];
                } else {
                    value = a.substr(10);
                }
                // Catches both "--results=" and an empty argument after --results. An empty name
                // must not get further, since an empty results field means that none was named.
                if (value.empty()) return failure("il manque le nom du fichier après " + a);
                c.results = value;
            } else {
                return failure("option inconnue : « " + a + " »");
            }
            continue;
        }
        // Names are gathered for both modes, and the list that doesn't apply is cleared after the
        // loop. Without --bilan a second name is an error; with it any number may follow. The
        // first pass has already settled which case applies, so --bilan may come after the names.
        c.result_files.push_back(a);
        if (!c.path.empty() && !c.class_results)
            return failure("un seul exercice ou dossier à la fois, « " + a + " » est en trop");
        if (c.path.empty()) c.path = a;
    }
    if (c.action == CommandLine::Action::Run && c.class_results && c.prepare)
        return failure("--bilan et --preparer ne vont pas ensemble");
    // The preparation and the class's results run no session: a test mode
    // or a result file given with them would be ignored without a word.
    if (c.action == CommandLine::Action::Run && (c.prepare || c.class_results)) {
        const char* what = c.prepare ? "--preparer" : "--bilan";
        if (c.test) return failure(std::string(what) + " et --test ne vont pas ensemble");
        if (!c.results.empty())
            return failure(std::string(what) + " et --results ne vont pas ensemble");
    }
    // path also received the first result file, and must not be mistaken for an exercise.
    if (c.class_results) c.path.clear();
    if (!c.class_results) c.result_files.clear();
    // reaction starts at -1, so >= 0 means that the option was given; 0 is a valid delay and has
    // to count as given too.
    if (c.action == CommandLine::Action::Run && !c.prepare && c.reaction >= 0)
        return failure("--reaction va avec --preparer");
    // An empty path otherwise stands for the built-in song, which can't be prepared, so the
    // preparation insists on a name.
    if (c.action == CommandLine::Action::Run && c.prepare && c.path.empty())
        return failure("--preparer : il manque l'exercice à préparer");
    return c;
}

// The option names, the range of 0 to 2 seconds and the defaults are written out by hand here, so
// a change in read_command_line needs the same change in this text.
std::string help_text() {
    return "Usage : soniverb [--test] [--results FICHIER] [EXERCICE | DOSSIER]\n"
           "        soniverb --preparer [--reaction SECONDES] EXERCICE\n"
           "        soniverb --bilan [RÉSULTATS.csv | DOSSIER]...\n"
           "\n"
           "Transcription d'écoute : l'apprenant écoute un enregistrement et tape ce qu'il\n"
           "entend ; le programme vérifie chaque mot.\n"
           "\n"
           "  (sans argument)      la démonstration (« Au clair de la lune »)\n"
           "  EXERCICE             un exercice : fichier texte (UTF-8, ou Windows-1252 pour\n"
           "                       un fichier qui n'est pas en UTF-8) ou paroles .lrc ;\n"
           "                       l'enregistrement est celui que nomme « audio: », sinon\n"
           "                       le fichier de même nom à côté de lui (.ogg .opus .mp3\n"
           "                       .flac .wav)\n"
           "  DOSSIER              la liste des exercices du dossier (.txt et .lrc)\n"
           "  --test               mode test : nom demandé, Entrée et Échap sans effet,\n"
           "                       « * » termine, résultat écrit dans le fichier\n"
           "  --results FICHIER    fichier de résultats (CSV), aussi à l'entraînement\n"
           "                       (par défaut en test : soniverb-resultats.csv)\n"
           "  --preparer EXERCICE  préparer un exercice : ses lignes une à une, Espace au\n"
           "                       début de chaque ligne pendant l'écoute (ou pendant que\n"
           "                       le micro enregistre la lecture s'il n'a pas\n"
           "                       d'enregistrement), Retour arrière annule, Entrée écrit\n"
           "                       les repères [mm:ss.cc] (l'ancien fichier gardé en\n"
           "                       EXERCICE.bak ; l'enregistrement fait : NOM.ogg)\n"
           "  --reaction SECONDES  le délai de réaction ôté de chaque repère (0,2 ; de 0\n"
           "                       à 2 ; touches - et + sur l'écran)\n"
           "  --bilan [FICHIER...] le bilan de la classe : par apprenant les séances, le\n"
           "                       dernier et le meilleur pourcentage, le temps ; puis les\n"
           "                       mots le plus souvent échoués ; d'après les fichiers de\n"
           "                       résultats nommés (un dossier : ses .csv de résultats ;\n"
           "                       sans fichier : ceux du dossier courant) ; I imprime,\n"
           "                       F l'ajoute à un fichier texte à côté des résultats\n"
           "  -h, --help           cette aide\n"
           "  -V, --version        la version du programme\n"
           "\n"
           "Écoute : Bas lecture/pause, Haut réécoute la ligne, PgPréc/PgSuiv 5 s en\n"
           "arrière/en avant, Début retour au début, Inser vitesse 1, 0,75, 0,5.\n"
           "\n"
           "Réglages (variables d'environnement) :\n"
           "  CONSOLE_PRINTER      l'imprimante des pages d'information (touche I) : un\n"
           "                       fichier (par défaut LPT1.TXT du dossier de départ),\n"
           "                       /dev/..., \"|lp\", ou pdf:FICHIER.pdf (un PDF des pages)\n"
           "  CONSOLE_FILES        utf8 (par défaut) ou cp437 : le codage des pages\n"
           "                       imprimées (cp437 : octets du PC, fins de ligne CR LF)\n"
           "  CONSOLE_SOUND        on (par défaut), off, ou wav:FICHIER (le son en WAV)\n"
           "  CONSOLE_DISPLAY      colour (par défaut ; mono si NO_COLOR est défini), mono\n"
           "                       ou text\n"
           "  CONSOLE_FORTY        double ou dec : l'affichage des écrans de 40 colonnes\n"
           "  CONSOLE_BLINK        terminal ou soft : le clignotement\n"
           "  CONSOLE_SDL_LIBRARY  la bibliothèque SDL2 du son (libSDL2-2.0.so.0)\n"
           "  NO_COLOR             défini : l'écran monochrome (sauf CONSOLE_DISPLAY)\n"
           "\n"
           "Code de sortie : 0 en fin normale, 1 hors d'un terminal, 2 pour une erreur\n"
           "d'usage ou un exercice inutilisable (le message dit pourquoi).\n"
           "\n"
           "Le format des exercices est décrit dans le manuel (man soniverb) et le README.\n";
}

// PROGRAM_VERSION is joined to its neighbours as adjacent string literals, so it must expand to a
// quoted string, not to a number or a variable.
std::string version_text() {
    return "soniverb " PROGRAM_VERSION "\n";
}

}  // namespace soniverb
