// The silhouette's pen: the graphics mode in use (0 when the display refused
// both graphics modes and the drawing goes to the text layer), the pen in
// pixels, and the pen's text row in the text layer.
#pragma once

#include "lisorama/frame/run_state.h"

namespace lisorama {

struct SilhouetteState {
    int graphics_mode = 0;
    int pen_x = 0;
    int pen_y = 8;
    int left_edge = 99;
    int text_row = 1;
};

inline SilhouetteState& silhouette_state(Run& run) {
    return run.records.of<SilhouetteState>();
}

}  // namespace lisorama
