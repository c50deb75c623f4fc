// The records of the activities that show the shape or the order of the text:
// shuffled words, block order, zigzag, silhouette.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace lisorama {

struct ShapeState {
    // Shuffled words: the words of the current line in reading order (a
    // space never belongs to a word; "'", ",", "-" and "." after a word are
    // words of their own) and the reader's typed answer.
    std::vector<std::string> line_words;
    int line_word_count = 0;
    std::string answer;
    // The words of each line shuffled at random instead of sorted by
    // length (chosen on the menu, with a document of the reader's).
    bool random_disorder = false;

    // Zigzag: the screen rows and document lines of the next line from the
    // start and from the end, and how far each end moves per key.
    int upper_row = 1;
    int lower_row = 23;
    int upper_line = 1;
    int lower_line = 0;
    int line_step = 1;

    // Silhouette: the graphics mode in use (0 when the display refused both
    // graphics modes and the drawing goes to the text layer), the pen in
    // pixels, and the pen's text row in the text layer.
    int graphics_mode = 0;
    int pen_x = 0;
    int pen_y = 8;
    int left_edge = 99;
    int text_row = 1;
};

}  // namespace lisorama
