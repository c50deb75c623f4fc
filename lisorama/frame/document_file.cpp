/*
 * Reads a reader's document into an OpenedDocument, directly from a path or through a list of a
 * folder's files. The list screen is drawn by a callback given to the console's list picker, and
 * the name chosen goes through the same load_document_file as a path does. Failures travel as
 * Outcome values with a ready message; in the picker the message is kept and painted on the next
 * drawing of the list, so the reader can choose again. File names are kept in two forms, the
 * system's spelling for opening and code page 437 for showing.
 */
#include "lisorama/frame/document_file.h"

#include "console/colour.h"
#include "console/cp437.h"
#include "console/file_names.h"
#include "console/list_picker.h"
#include "console/text_file.h"

namespace lisorama {

namespace {

namespace colour = con::colour;

// The picker's layout: a box of the option screens' double lines, the names
// inside it, the help row under it and a message row.
constexpr int kBoxLeft = 20, kBoxRight = 60;
// Names go on the rows strictly between these two, 6 to 21, which gives sixteen visible at a time.
constexpr int kBoxTop = 5, kBoxBottom = 22;
constexpr int kHelpRow = 23, kMessageRow = 24;

// The count of characters without an equivalent is dropped here: it matters for a document, not
// for a message.
std::string folded(const std::string& utf8) {
    int unfolded = 0;
    return con::fold_utf8_to_cp437(utf8, unfolded);
}

void draw_picker_screen(con::Console& c, const std::string& folder_name) {
    c.set_colours(colour::LightGrey, colour::Black);
    c.clear_screen();
    c.set_colours(colour::LightCyan);
    c.move_cursor(1, 1);
    c.write_text(con::cp437("     « LISORAMA »"));
    c.set_colours(colour::White);
    c.write_text("       un programme pour lire plus et plus loin...");

    c.move_cursor(3, kBoxLeft);
    c.set_colours(colour::LightMagenta, colour::Black);
    c.write_text("Choix du document  ");
    c.set_colours(colour::LightCyan);
    // The label before it is 19 characters long, so the folder's name starts at column 39 and its
    // 41 characters at most end at column 79.
    c.write_text(folder_name.substr(0, static_cast<std::size_t>(80 - kBoxLeft - 19)));

    c.set_colours(colour::LightGreen);
    const int inner = kBoxRight - kBoxLeft - 1;
    // 39 horizontal strokes fill columns 21 to 59, between the corners at 20 and 60. The box is
    // written as raw code page 437 bytes, so it must not pass through con::cp437.
    const std::string run(static_cast<std::size_t>(inner), static_cast<char>(205));
    c.move_cursor(kBoxTop, kBoxLeft);
    c.write_text(std::string(1, static_cast<char>(201)) + run + static_cast<char>(187));
    for (int row = kBoxTop + 1; row < kBoxBottom; ++row) {
        c.move_cursor(row, kBoxLeft);
        c.write_text(std::string(1, static_cast<char>(186)));
        c.move_cursor(row, kBoxRight);
        c.write_text(std::string(1, static_cast<char>(186)));
    }
    c.move_cursor(kBoxBottom, kBoxLeft);
    c.write_text(std::string(1, static_cast<char>(200)) + run + static_cast<char>(188));

    c.set_colours(colour::Yellow, colour::Black);
    c.move_cursor(kHelpRow, 5);
    // The two bytes are the up and down arrows of code page 437, added after the conversion of the
    // text around them.
    c.write_text(con::cp437("  Pour choisir, les flèches ") + '\x18' + ' ' + '\x19' +
                 con::cp437(" puis VALIDER   Esc = Fin"));
    c.set_colours(colour::LightGrey);
}

}  // namespace

std::string document_name_for(const std::string& path) {
    // The cut comes before the trimming, so that a cut falling just after a space leaves no blank
    // at the end of the name.
    std::string name = con::file_name_cp437(con::base_name(path)).substr(0, kDocumentNameLength);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

con::Outcome<OpenedDocument> load_document_file(const std::string& path,
                                                const std::string& encoding,
                                                const std::string& shown_name) {
    con::TextOptions options;
    options.encoding = encoding;
    options.wrap_width = kDocumentWrapWidth;
    options.max_lines = kDocumentLineLimit;
    con::TextRead read = con::read_text_file(path, options);
    // An unknown encoding is reported by its own name, since the file is not at fault; other
    // failures name the file.
    if (!read.ok())
        return con::Failure{con::failure_message(
            read, read.failure == con::TextFailure::unknown_encoding
                      ? encoding
                      : con::file_name_utf8(shown_name.empty() ? path : shown_name))};
    OpenedDocument doc;
    doc.lines = std::move(read.lines);
    doc.name = document_name_for(path);
    doc.unfolded = read.unfolded;
    return doc;
}

con::Outcome<std::vector<std::string>> list_documents(const std::string& folder) {
    con::FolderListing listing = con::list_folder_files(folder, ".txt");
    if (!listing.ok())
        return con::Failure{con::failure_message(listing, con::file_name_utf8(folder))};
    return std::move(listing.names);
}

std::vector<bool> opened_documents(const std::vector<std::string>& names) {
    // The single name is accepted before its extension is looked at. An empty list gives an empty
    // result.
    if (names.size() == 1) return {true};
    std::vector<bool> documents;
    for (const std::string& name : names) documents.push_back(con::listed_file_name(name, ".txt"));
    return documents;
}

// Loops until a document loads or the reader leaves with Escape. shown and names run in parallel,
// so the index picked in the one finds the real file name in the other.
std::optional<OpenedDocument> pick_document(con::Console& c, const std::string& folder,
                                            const std::vector<std::string>& names,
                                            const std::string& encoding, std::size_t start,
                                            std::size_t* picked_at) {
    std::vector<std::string> shown;
    for (const std::string& name : names) shown.push_back(con::file_name_cp437(name));
    con::ListPickerStyle style;
    style.first_row = kBoxTop + 1;
    style.last_row = kBoxBottom - 1;
    style.column = kBoxLeft + 2;
    style.width = kBoxRight - kBoxLeft - 4;
    style.name_fg = colour::LightCyan;
    style.name_bg = colour::Black;
    style.chosen_fg = colour::Black;
    style.chosen_bg = colour::LightGrey;
    style.mark_fg = colour::Yellow;
    style.mark_bg = colour::Black;
    const std::string folder_name = con::file_name_cp437(con::base_name(folder));
    std::string message;
    // The lambda refers to message and folder_name in this function, so it sees the message set
    // after a failed load and must not outlive the call.
    style.draw_screen = [&](con::Console& screen) {
        draw_picker_screen(screen, folder_name);
        if (!message.empty()) {
            screen.set_colours(colour::LightRed, colour::Black);
            screen.move_cursor(kMessageRow, 1);
            screen.write_text(message.substr(0, 79));
            screen.set_colours(colour::LightGrey);
        }
    };
    // A slash is added only when the folder lacks one; an empty folder leaves the names as they
    // are.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (;;) {
        const std::optional<std::size_t> picked = con::pick_from_list(c, shown, style, start);
        if (!picked) return std::nullopt;
        // Set before the load is tried, so after a failure followed by Escape it still holds the
        // last name tried.
        if (picked_at) *picked_at = *picked;
        con::Outcome<OpenedDocument> load =
            load_document_file(prefix + names[*picked], encoding, names[*picked]);
        if (load) return std::move(*load);
        message = folded(load.message());  // shown when the list is drawn again
        // The list opens again on the file that failed, not at the top.
        start = *picked;
    }
}

}  // namespace lisorama
