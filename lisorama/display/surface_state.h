// The records of the activities: colouring, compressions, skimming.
#pragma once

#include <array>
#include <string>

namespace lisorama {

// Colouring walks the text line by line or word by word.
enum class ColourUnit { lines, words };

struct SurfaceState {
    // Colouring: the unit shown before each colour key, and the colours of
    // the last colour key (7 on 0, the normal pair, before each key).
    ColourUnit colour_unit = ColourUnit::lines;
    int chosen_fg = 7;
    int chosen_bg = 0;

    // Compressions: the mode flags, the telegram's sentence end, and the
    // sounds (music-macro texts; empty is silence).
    bool no_punctuation = false;
    bool no_spaces = false;
    bool no_vowels = false;
    bool telex = false;
    bool sentence_end = false;  // the character read last is one of ".;:!?"
    std::string letter_sound;
    std::string stop_sound;
    std::string row_sound;  // played by make_room when a row is full

    // Skimming: the first non-empty line, the sampling step, and the
    // sentence view's state.
    int first_text_line = 0;
    int skim_step = 5;
    bool sentence_hidden = false;
    int sentences_skipped = 0;
};

}  // namespace lisorama
