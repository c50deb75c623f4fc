/*
 * Builds the fixed French texts that the screens write, most of them passed through con::cp437 so
 * that they match the code page 437 bytes of the display. One character is then one byte, and
 * callers can use size() as a width in columns. The strings are built during static
 * initialisation, so a global of another source file must not read them in its own initialiser.
 * The header has to be included here: its extern declarations give these constants external
 * linkage, which a namespace-scope const lacks by default.
 */
#include "soniverb/screen_texts.h"

#include "console/cp437.h"

namespace soniverb::texts {

// The two trailing spaces count when the title is centred: 14 characters leave 66 columns, so it
// starts at column 33; without them it would start at 34.
const std::string kTitle = con::cp437("« SONIVERB »  ");
const std::string kSubtitle = con::cp437("L'ECHOTRACE pour guider l'écoute.");
const std::string kDate = con::cp437("janv. 1995");
const std::string kCreditAssociation =
    con::cp437("Association Val-de-Brune pour l'Écoute et la Lecture");
const std::string kCreditInstitution =
    con::cp437("Institut des Langues de Val-de-Brune, atelier des applications pédagogiques");
const std::string kCreditExchange = con::cp437("Réseau ÉCHANGES - applications d'enseignement");

const std::string kForMenu = con::cp437(" POUR MENU");
const std::string kPrinterKey = con::cp437(" I ");
const std::string kForPrinter = con::cp437(" POUR IMPRIMANTE");
const std::string kForNext = con::cp437(" POUR SUITE");
const std::string kSpaceKey = con::cp437(" BARRE ");
const std::string kContinued = con::cp437("  (suite)");
const std::string kPrintedFrom = con::cp437("Texte extrait de ");

const std::string kOpeningHeader = con::cp437("ValSon          « SONIVERB »  [Démonstration]");
const std::string kOpeningCredit =
    con::cp437("Conception et réalisation : l'équipe de l'atelier ValSon");
const std::string kOpeningKeys = con::cp437("BARRE = SUITE  ESC = FIN");

const std::string kTypingKeys = con::cp437("VALider = RÉPonse  ESCape = SORTIE");
// Entry n - 1 is assigned to function key n when a session starts, so the order must stay that of
// the legends below.
const std::string kFunctionKeyChars[10] = {
    con::cp437("é"), con::cp437("à"), con::cp437("è"), con::cp437("ù"), con::cp437("û"),
    con::cp437("î"), con::cp437("â"), con::cp437("ê"), con::cp437("ô"), con::cp437("ç"),
};
// Each legend is six characters wide, which is why F10 has no leading space. Five of them written
// from column 4 end at column 33, within the 40-column screen.
const std::string kFunctionKeyLegends[10] = {
    con::cp437(" F1 é "), con::cp437(" F2 à "), con::cp437(" F3 è "), con::cp437(" F4 ù "),
    con::cp437(" F5 û "), con::cp437(" F6 î "), con::cp437(" F7 â "), con::cp437(" F8 ê "),
    con::cp437(" F9 ô "), con::cp437("F10 ç "),
};

const std::string kExerciseHeader = con::cp437("ValSon          « SONIVERB »  [Exercice]");
const std::string kTestHeader = con::cp437("ValSon          « SONIVERB »  [Test]");
const std::string kNoSound = con::cp437("Pas de sortie son : l'enregistrement avance en silence.");
const std::string kNamePrompt = con::cp437("Nom de l'apprenant : ");
const std::string kNameKeys = con::cp437("Tapez votre nom, puis Entrée.  ESC = FIN");
const std::string kTestKeys = con::cp437("TEST  * = FIN");

const std::string kEndSpaceKey = con::cp437(" BARRE ");
const std::string kEndNext = con::cp437("  SUITE  ");
const std::string kEndEscapeKey = con::cp437("ESCape");
const std::string kEndLeave = con::cp437(" POUR FIN ");
const std::string kEndOfText = con::cp437("FIN DU FICHIER ");
const std::string kDuration = con::cp437("Durée ");
// Follows the file name and closes its French quotes, so the opening quote has to be written
// before the name.
const std::string kWriteFailed = con::cp437(" » : écriture impossible.");
const std::string kRetry = con::cp437("R=réessayer N=autre nom A=abandon");
const std::string kUnsaved = con::cp437("Résultat non enregistré : R, N ou A.");
const std::string kNewName = con::cp437("Nouveau nom : ");
const std::string kDropAsk = con::cp437("Abandonner ce résultat ? O/N");
const std::string kNameCut = con::cp437("(30 caractères au plus)");

}  // namespace soniverb::texts

namespace soniverb::texts {

// The digit must agree with the key tested in menu_choice.
const std::string kMenuClassResults = con::cp437("3.  Bilan de la classe");
const std::string kClassResultsTitle = con::cp437("BILAN DE LA CLASSE");
const std::string kFileKey = con::cp437(" F ");
const std::string kForFile = con::cp437(" POUR FICHIER");
// The braces make a string of three characters, already in code page 437, so no conversion is
// needed.
const std::string kLeftArrowGlyph = std::string{'\x11', '-', '-'};
const std::string kForBack = con::cp437(" RETOUR");
const std::string kPrinted = con::cp437("Bilan imprimé.");
const std::string kPrintFailed =
    con::cp437("Imprimante absente ou en erreur : rien n'est perdu, I pour réessayer.");
const std::string kSaveName = con::cp437("Nom du fichier (Entrée : bilan-classe.txt) : ");
// Plain ASCII, the same in code page 437. The prompt above spells this name out too, so change
// both together.
const std::string kDefaultSaveName = "bilan-classe.txt";
const std::string kSaveNameRefused =
    con::cp437("Nom refusé : le nom d'un fichier seul, sans dossier.");
const std::string kSaveRefused = con::cp437(" : refusé (hors du dossier ou pas un fichier).");
const std::string kSaveFailed = con::cp437(" : non enregistré, F pour réessayer.");
const std::string kSaved = con::cp437("Bilan ajouté à ");

}  // namespace soniverb::texts
