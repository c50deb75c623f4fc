// The page buffer: the rows of the page on the screen as an activity lays
// them out, kept for printing and for the excerpt file, with the settings of
// the page footer. Rows are numbered 1 to 25 like the screen's; a row beyond
// them is never kept, so every write checks its row here and nowhere else.
//
// Texts are code page 437 bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace lisorama {

struct PageBuffer {
    static constexpr int kRows = 25;

    std::array<std::string, kRows + 1> page_buffer{};  // rows 1 to 25; slot 0 unused
    int page_row = 0;                                  // the row being filled
    std::string row_text;
    // The activity's page settings, put in place by use_page_settings or
    // show_activity_frame.
    bool print_enabled = false;
    bool page_rows_frozen = false;
    bool graphics_footer = false;
    bool type_prompt_wanted = false;
    std::string type_word = "mot";
    std::string excerpt_title;
    bool back_to_menu = false;
    // The reader pressed Escape on an empty entry: the next page_footer shows
    // the footer at once, as at the end of the page.
    bool footer_asked = false;
    bool printed_this_run = false;
    bool saved_this_run = false;
    bool printer_heading_done = false;
    bool file_heading_done = false;
    std::string mask_text;  // plots being built by guess_masked_word

    // Whether the page has that row (1 to 25).
    static bool has_row(int row) { return row >= 1 && row <= kRows; }

    // A row's text; an empty text for a row the page does not have.
    const std::string& row(int row) const {
        static const std::string kNone;
        return has_row(row) ? page_buffer[static_cast<std::size_t>(row)] : kNone;
    }

    // Writes to a row; a row the page does not have is dropped.
    void set_row(int row, std::string_view text) {
        if (has_row(row)) page_buffer[static_cast<std::size_t>(row)] = text;
    }
    void append_to_row(int row, std::string_view text) {
        if (has_row(row)) page_buffer[static_cast<std::size_t>(row)] += text;
    }

    // The same for the row being filled.
    const std::string& current_row() const { return row(page_row); }
    void set_current_row(std::string_view text) { set_row(page_row, text); }
    void append_to_current_row(std::string_view text) { append_to_row(page_row, text); }

    // The number of rows filled so far, at most the page's rows.
    int filled_rows() const { return std::clamp(page_row, 0, kRows); }

    // Empties every row (the row being filled stays where it is).
    void clear() {
        for (std::string& text : page_buffer) text.clear();
    }

    // Empties the rows filled so far and starts the next page at row 1.
    void next_page() {
        for (int r = 1; r <= filled_rows(); ++r) page_buffer[static_cast<std::size_t>(r)].clear();
        page_row = 1;
    }
};

}  // namespace lisorama
