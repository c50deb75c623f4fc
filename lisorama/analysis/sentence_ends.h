// Where a sentence ends, one rule for every activity that counts or shows
// sentences: the first of ".;:!?" after a letter ends a sentence; the marks
// that follow before the next letter ("...", "?!", "Quoi ? !") end nothing
// more; and the full stops inside a word at the start of a line ("M.Dupont",
// "3.5") are not sentence ends: the search for them stops at the first full
// stop that ends the line or is followed by a space.
//
// Texts are code page 437 bytes.
#pragma once

#include <string>
#include <vector>

namespace lisorama {

inline const std::string kSentenceTerminators = ".;:!?";

inline bool is_sentence_terminator(char c) {
    return kSentenceTerminators.find(c) != std::string::npos;
}

// A letter of the word scan: a to z and A to Z, and the twelve accented
// small letters "éàçïëôâêèîûù".
inline bool is_scan_letter(unsigned char c) {
    static const std::string kAccented = "\x82\x85\x87\x8b\x89\x93\x83\x88\x8a\x8c\x96\x97";
    if (c >= 'A' && c <= 'Z') return true;
    if (c >= 'a' && c <= 'z') return true;
    return kAccented.find(static_cast<char>(c)) != std::string::npos;
}

// The positions of a line that end a sentence. `ended` runs from line to
// line: true from a sentence end until the next letter.
inline std::vector<bool> sentence_ends(const std::string& line, bool& ended) {
    std::vector<bool> ends(line.size(), false);
    // The full stops inside words at the start of the line.
    std::size_t last = line.size();
    while (last > 0 && line[last - 1] == ' ') --last;
    std::vector<bool> inner(line.size(), false);
    for (std::size_t stop = line.find('.'); stop != std::string::npos && stop < last;
         stop = line.find('.', stop + 1)) {
        if (stop + 1 == last || line[stop + 1] == ' ') break;
        inner[stop] = true;
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (!ended && !inner[i] && is_sentence_terminator(static_cast<char>(c))) {
            ended = true;
            ends[i] = true;
        }
        if (is_scan_letter(c)) ended = false;
    }
    return ends;
}

}  // namespace lisorama
