/*
 * Turns the program's arguments into one CommandLine value and builds the texts for help and
 * version. Parsing is a single pass from left to right: the first mistake ends it with a
 * usage_error action, while help and version are only noted and settled after the last argument.
 * Nothing here opens a file, prints or exits; the action, path, encoding and error line are left
 * for the caller to act on. The help text takes its line and width limits from the constants the
 * document loader uses, so the two agree.
 */
#include "lisorama/frame/command_line.h"

#include "lisorama/frame/document_file.h"

namespace lisorama {

CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine cl;
    // Fills in cl and returns a copy of it, so a branch can report and leave in one statement. A
    // path or encoding read before the mistake stays in the result, but the action says not to
    // run.
    auto usage_error = [&](const std::string& why) {
        cl.action = CommandLine::Action::usage_error;
        cl.error = why + " (lisorama --help pour l'aide).";
        return cl;
    };
    // After "--" the option branches are skipped, so a document named "-e" or "--help" can still
    // be opened.
    bool options_done = false;
    bool help = false, version = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!options_done && a == "--") {
            options_done = true;
        } else if (!options_done && (a == "--help" || a == "-h")) {
            // Only noted, so that the remaining arguments are still checked: "--help --foo" ends
            // as a usage error, not as help.
            help = true;
        } else if (!options_done && (a == "--version" || a == "-V")) {
            version = true;
        } else if (!options_done && (a == "--encoding" || a == "-e")) {
            // The next argument is taken as the encoding whatever it looks like, so "-e -V" asks
            // for an encoding named "-V". The index moves past it, or it would be read again as an
            // option or a path.
            if (i + 1 >= args.size() || args[i + 1].empty())
                return usage_error("il manque le nom du codage après " + a);
            cl.encoding = args[++i];
        } else if (!options_done && a.rfind("--encoding=", 0) == 0) {
            // 11 is the length of "--encoding=". When the encoding is given more than once, the
            // last one stands.
            cl.encoding = a.substr(11);
            if (cl.encoding.empty())
                return usage_error("il manque le nom du codage après --encoding=");
        } else if (!options_done && a.size() > 1 && a[0] == '-') {
            // The size test lets a lone "-" through to the branches below, where it becomes the
            // path.
            return usage_error("option inconnue : « " + a + " »");
        } else if (!cl.path.empty()) {
            // A path that is not empty doubles as the mark that a document was already named,
            // which is why the empty argument is refused below instead of being stored.
            return usage_error("un seul document ou dossier à la fois");
        } else if (a.empty()) {
            return usage_error("le nom du document est vide");
        } else {
            cl.path = a;
        }
    }
    // Help wins over version when both are given, in either order. With neither, the action keeps
    // its default, run.
    if (help)
        cl.action = CommandLine::Action::help;
    else if (version)
        cl.action = CommandLine::Action::version;
    return cl;
}

std::string help_text() {
    const std::string limit = std::to_string(kDocumentLineLimit);
    const std::string width = std::to_string(kDocumentWrapWidth);
    return "Usage : lisorama [--encoding CODAGE] [DOCUMENT | DOSSIER]\n"
           "\n"
           "Seize activités de lecture sur un document de texte.\n"
           "\n"
           "  lisorama               la fable intégrée (démonstration) ;\n"
           "  lisorama DOCUMENT      ce document, un fichier de texte simple (" +
           limit +
           " lignes\n"
           "                         au plus ; les lignes de plus de " +
           width +
           " caractères sont\n"
           "                         coupées aux espaces) ;\n"
           "  lisorama DOSSIER       la liste des fichiers .txt du dossier : les flèches\n"
           "                         pour choisir, Entrée pour ouvrir, Échap pour quitter.\n"
           "\n"
           "Options :\n"
           "  -e, --encoding CODAGE  le codage des fichiers : par défaut UTF-8 (ou\n"
           "                         Windows-1252 pour un fichier qui n'est pas en UTF-8) ;\n"
           "                         cp437 pour un fichier écrit sous DOS, latin1, ou tout\n"
           "                         nom que connaît iconv (iconv -l en donne la liste) ;\n"
           "  -h, --help             cette aide ;\n"
           "  -V, --version          la version du programme.\n"
           "\n"
           "Les lettres que l'écran du PC n'a pas sont écrites comme on les tapait :\n"
           "’ devient ', œ devient oe, … devient ..., À devient A ; un signe sans\n"
           "équivalent devient ? et leur nombre est signalé sous le menu.\n"
           "\n"
           "Pages imprimées et extraits :\n"
           "  La touche I d'une page l'envoie à l'imprimante : par défaut elle s'ajoute au\n"
           "  fichier LPT1.TXT du dossier de départ ; CONSOLE_PRINTER=CHEMIN choisit un\n"
           "  autre fichier, CONSOLE_PRINTER=/dev/... un périphérique,\n"
           "  CONSOLE_PRINTER=\"|lp\" une commande d'impression et\n"
           "  CONSOLE_PRINTER=pdf:FICHIER.pdf un PDF des pages imprimées pendant la séance.\n"
           "  La touche F ajoute la page au fichier d'extraits dont on tape le nom (créé\n"
           "  s'il n'existe pas) ; un nom sans dossier désigne un fichier du dossier de\n"
           "  départ.\n"
           "\n"
           "Réglages (variables d'environnement) :\n"
           "  CONSOLE_PRINTER        la sortie de l'imprimante (voir ci-dessus) ;\n"
           "  CONSOLE_FILES          utf8 (par défaut) ou cp437 : le codage des pages\n"
           "                         imprimées et des extraits (cp437 : les octets du PC,\n"
           "                         fins de ligne CR LF) ;\n"
           "  CONSOLE_SOUND          on (par défaut), off, ou wav:CHEMIN ;\n"
           "  CONSOLE_DISPLAY        colour (par défaut ; mono si NO_COLOR est défini), mono\n"
           "                         ou text ;\n"
           "  CONSOLE_FORTY          double ou dec : l'affichage des écrans de 40 colonnes ;\n"
           "  CONSOLE_BLINK          terminal ou soft : le clignotement ;\n"
           "  CONSOLE_SDL_LIBRARY    la bibliothèque SDL2 du son (libSDL2-2.0.so.0) ;\n"
           "  NO_COLOR               défini : l'écran monochrome (sauf CONSOLE_DISPLAY).\n"
           "\n"
           "Code de sortie : 0 en fin normale, 1 hors d'un terminal, 2 pour une erreur\n"
           "d'usage ou un document inutilisable (le message dit pourquoi).\n"
           "\n"
           "Le manuel en dit plus : man lisorama.\n";
}

std::string version_text() {
    // PROGRAM_VERSION has to be a macro that expands to a string literal, since it is joined to
    // its neighbours at compile time.
    return "lisorama " PROGRAM_VERSION "\n";
}

}  // namespace lisorama
