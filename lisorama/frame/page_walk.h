// The walk of an activity that opens on an option screen: the options drawn
// and the reader's choice read, then the pages shown for that choice (each
// page ended by page_footer_goes_on), then the option screen again, until
// Escape there leads back to the main menu.
#pragma once

#include <type_traits>

#include "lisorama/activities.h"

namespace lisorama {

// choose() draws the option screen and reads the reader's choice: false for
// Escape (the walk ends), true once a choice is set. show() shows the pages
// of that choice and returns when the reader has left them at a footer or
// they have ended; it returns nothing when every showing counts as a visit,
// or its own ActivityEnd when some do not (a showing abandoned midway). The
// visit is done once one showing has counted, whatever comes after.
template <class Choose, class Show>
ActivityEnd walk_from_options(Choose choose, Show show) {
    ActivityEnd end = ActivityEnd::left_early;
    while (choose()) {
        if constexpr (std::is_void_v<std::invoke_result_t<Show&>>) {
            show();
            end = ActivityEnd::done;
        } else if (show() == ActivityEnd::done) {
            end = ActivityEnd::done;
        }
    }
    return end;
}

}  // namespace lisorama
