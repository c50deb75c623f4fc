// Small text helpers shared by the analysis activities.
#pragma once

#include <string>
#include <string_view>

#include "lisorama/frame/frame.h"
#include "lisorama/frame/run.h"

namespace lisorama::analysis_text {

// The integer part of a / b for counts, 0 when b is 0.
inline int whole_ratio(long long a, long long b) {
    return b == 0 ? 0 : static_cast<int>(a / b);
}

// Takes the next document line and puts the cursor at the margin of the
// current row. At the end of the document runs the last page footer and
// gives false.
inline bool begin_next_line(Run& run) {
    next_line(run);
    if (run.cursor.end_of_document) {
        page_footer(run);
        return false;
    }
    run.con.move_cursor(run.con.cursor_row(), run.display.margin);
    return true;
}

}  // namespace lisorama::analysis_text
