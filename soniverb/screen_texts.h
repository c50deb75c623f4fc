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

// End prompt.
extern const std::string kEndSpaceKey;   // " BARRE "
extern const std::string kEndNext;       // "  SUITE  "
extern const std::string kEndEscapeKey;  // "ESCape"
extern const std::string kEndLeave;      // " POUR FIN "
extern const std::string kEndOfText;     // "FIN DU FICHIER "

}  // namespace soniverb::texts
