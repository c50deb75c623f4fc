// The fixed texts of soniverb's own screens (code page 437).
#pragma once

#include <string>

namespace soniverb::texts {

// Title screen.
extern const std::string kTitle;     // "« SONIVERB »  "
extern const std::string kSubtitle;  // "L'ECHOTRACE pour guider l'écoute."
extern const std::string kDate;      // "janv. 1995"
extern const std::string kCreditAssociation;
extern const std::string kCreditInstitution;
extern const std::string kCreditExchange;

// Footers of the information pages.
extern const std::string kForMenu;      // " POUR MENU"
extern const std::string kPrinterKey;   // " I "
extern const std::string kForPrinter;   // " POUR IMPRIMANTE"
extern const std::string kForNext;      // " POUR SUITE"
extern const std::string kSpaceKey;     // " BARRE "
extern const std::string kContinued;    // "  (suite)"
extern const std::string kPrintedFrom;  // "Texte extrait de "

// Opening screen of a session.
extern const std::string kOpeningHeader;
extern const std::string kOpeningCredit;
extern const std::string kOpeningKeys;  // "BARRE = SUITE  ESC = FIN"

// Typing screen.
extern const std::string kTypingKeys;  // "VALider = RÉPonse  ESCape = SORTIE"
extern const std::string kFunctionKeyChars[10];
extern const std::string kFunctionKeyLegends[10];

// A teacher's exercise: its opening screen and typing screen, and a test.
extern const std::string kExerciseHeader;
extern const std::string kTestHeader;
extern const std::string kNoSound;     // no sound device: the recording goes on silent
extern const std::string kNamePrompt;  // "Nom de l'apprenant : "
extern const std::string kNameKeys;
extern const std::string kTestKeys;  // "TEST  * = FIN", the typing screen's first row

// End prompt.
extern const std::string kEndSpaceKey;   // " BARRE "
extern const std::string kEndNext;       // "  SUITE  "
extern const std::string kEndEscapeKey;  // "ESCape"
extern const std::string kEndLeave;      // " POUR FIN "
extern const std::string kEndOfText;     // "FIN DU FICHIER "
extern const std::string kDuration;      // "Durée ", before a test's duration
extern const std::string kWriteFailed;   // after the result file's name
extern const std::string kRetry;         // R writes the result again, N elsewhere, A drops it
extern const std::string kUnsaved;       // Space or Escape while the result is not written
extern const std::string kNewName;       // before another file's name
extern const std::string kDropAsk;       // A: the result is dropped only on O
extern const std::string kNameCut;       // a learner's name at its longest

// The class's results.
extern const std::string kMenuClassResults;   // "3.  Bilan de la classe", with result files
extern const std::string kClassResultsTitle;  // "BILAN DE LA CLASSE"
extern const std::string kFileKey;            // " F "
extern const std::string kForFile;            // " POUR FICHIER"
extern const std::string kLeftArrowGlyph;     // 17 45 45
extern const std::string kForBack;            // " RETOUR"
extern const std::string kPrinted;
extern const std::string kPrintFailed;
extern const std::string kSaveName;         // before the saved file's name
extern const std::string kDefaultSaveName;  // "bilan-classe.txt"
extern const std::string kSaveNameRefused;  // a name with a folder, or hidden
extern const std::string kSaveRefused;      // after the name: outside the folder, not a file
extern const std::string kSaveFailed;       // after the name: the write failed
extern const std::string kSaved;            // "Bilan ajouté à ", before the name

}  // namespace soniverb::texts
