/*
 * Lays printed bytes out on pages of a fixed grid and writes all the pages so far as one PDF file
 * through cairo, which is loaded at run time. print handles the control characters and gives the
 * other bytes to put, which asks page() for the open page. end_page closes that page and has
 * write_file render the whole document again, earlier pages included, so the pages stay in memory.
 * After a failed write the next end_page tries again with all of them. The first write that
 * succeeds fixes the name in file_, and later ones replace that same file.
 */
#include "pdf_printer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "console/files.h"
#include "shared_library.h"
#include "write_all.h"

namespace con::terminal {

namespace {

constexpr const char* kCairoLibrary = "libcairo.so.2";
constexpr const char* kFont = "DejaVu Sans Mono";
constexpr double kPageWidth = 595.276;  // A4, in points
constexpr double kPageHeight = 841.89;
constexpr double kFontSize = 10;

// The few cairo functions the printer uses, looked up when the first page is
// written.
struct Cairo {
    decltype(&cairo_pdf_surface_create_for_stream) pdf_surface_create_for_stream = nullptr;
    decltype(&cairo_pdf_surface_set_metadata) pdf_surface_set_metadata = nullptr;  // may lack
    decltype(&cairo_create) create = nullptr;
    decltype(&cairo_destroy) destroy = nullptr;
    decltype(&cairo_status) status = nullptr;
    decltype(&cairo_surface_finish) surface_finish = nullptr;
    decltype(&cairo_surface_status) surface_status = nullptr;
    decltype(&cairo_surface_destroy) surface_destroy = nullptr;
    decltype(&cairo_select_font_face) select_font_face = nullptr;
    decltype(&cairo_set_font_size) set_font_size = nullptr;
    decltype(&cairo_font_extents) font_extents = nullptr;
    decltype(&cairo_set_source_rgb) set_source_rgb = nullptr;
    decltype(&cairo_move_to) move_to = nullptr;
    decltype(&cairo_show_text) show_text = nullptr;
    decltype(&cairo_show_page) show_page = nullptr;
    // Stays false when the library or one of the required functions is missing; the pointers may
    // be called only when it is true.
    bool ok = false;
};

// Loaded once for the process and kept: cairo's own caches (fonts) live as
// long as the program.
const Cairo& cairo() {
    // The first call does the loading, and its outcome holds for the whole process: a failed load
    // is not tried again.
    static const Cairo loaded = [] {
        Cairo c;
        void* library = dlopen(kCairoLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) return c;
        c.ok = look_up(library, "cairo_pdf_surface_create_for_stream",
                       c.pdf_surface_create_for_stream) &&
               look_up(library, "cairo_create", c.create) &&
               look_up(library, "cairo_destroy", c.destroy) &&
               look_up(library, "cairo_status", c.status) &&
               look_up(library, "cairo_surface_finish", c.surface_finish) &&
               look_up(library, "cairo_surface_status", c.surface_status) &&
               look_up(library, "cairo_surface_destroy", c.surface_destroy) &&
               look_up(library, "cairo_select_font_face", c.select_font_face) &&
               look_up(library, "cairo_set_font_size", c.set_font_size) &&
               look_up(library, "cairo_font_extents", c.font_extents) &&
               look_up(library, "cairo_set_source_rgb", c.set_source_rgb) &&
               look_up(library, "cairo_move_to", c.move_to) &&
               look_up(library, "cairo_show_text", c.show_text) &&
               look_up(library, "cairo_show_page", c.show_page);
        // Left out of ok on purpose: a cairo without this function still prints, and render then
        // skips the title and creator.
        look_up(library, "cairo_pdf_surface_set_metadata", c.pdf_surface_set_metadata);
        return c;
    }();
    return loaded;
}

// Cairo hands over the document in pieces, in order; closure is the string that render passed when
// it made the surface.
cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

const char* program_name() {
    const char* name = program_invocation_short_name;
    return name && *name ? name : "console";
}

// The pages as one PDF document, in memory; empty when cairo failed.
std::string render(const Cairo& c, const std::vector<std::vector<std::string>>& pages,
                   const std::string& title) {
    std::string pdf;
    cairo_surface_t* surface =
        c.pdf_surface_create_for_stream(&append_to_string, &pdf, kPageWidth, kPageHeight);
    // Cairo reports a failed creation through the surface's status, not a null pointer, and even a
    // failed surface has to be released.
    if (c.surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        c.surface_destroy(surface);
        return {};
    }
    if (c.pdf_surface_set_metadata) {
        c.pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
        c.pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, program_name());
    }
    cairo_t* cr = c.create(surface);
    c.select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    c.set_font_size(cr, kFontSize);
    cairo_font_extents_t font{};
    c.font_extents(cr, &font);
    // 80 columns and the page's lines, centred on the sheet.
    const double line_height = font.height > 0 ? font.height : kFontSize * 1.2;
    // The font has a fixed pitch, so its widest advance is the width of one column.
    const double left = (kPageWidth - PdfPrinter::kColumns * font.max_x_advance) / 2;
    const double top = (kPageHeight - PdfPrinter::kLinesPerPage * line_height) / 2;
    c.set_source_rgb(cr, 0, 0, 0);
    for (const auto& page : pages) {
        for (std::size_t r = 0; r < page.size(); ++r) {
            if (page[r].find_first_not_of(' ') == std::string::npos) continue;
            // move_to sets the baseline, so the ascent is added to bring the top of row 0 to the
            // top margin.
            c.move_to(cr, left, top + font.ascent + static_cast<double>(r) * line_height);
            c.show_text(cr, utf8_text(page[r]).c_str());
        }
        // Called for a page without text too, which comes out as a blank sheet.
        c.show_page(cr);
    }
    // A cairo context keeps its first error, so one check after all the drawing covers every call
    // before it.
    const bool drawn = c.status(cr) == CAIRO_STATUS_SUCCESS;
    c.destroy(cr);
    // Finishing sends the last of the document to pdf, so its status is read afterwards and pdf is
    // complete only from here on.
    c.surface_finish(surface);
    const bool finished = c.surface_status(surface) == CAIRO_STATUS_SUCCESS;
    c.surface_destroy(surface);
    if (!drawn || !finished) return {};
    return pdf;
}

std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    // A bare name needs "." here: with an empty folder, the temporary file's path would start at
    // the root.
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// fontconfig, which cairo asks for the font, keeps a few blocks of its
// configuration for the life of the process: not a leak of this program.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

// "out/report.pdf" with 2 gives "out/report-2.pdf". A dot in a folder's name or at the start of
// the file name begins no extension: "a.b/report" gives "a.b/report-2" and ".pdf" gives ".pdf-2".
std::string numbered_pdf_name(const std::string& path, int n) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    const bool has_extension =
        dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash + 1);
    const std::string number = "-" + std::to_string(n);
    if (!has_extension) return path + number;
    return path.substr(0, dot) + number + path.substr(dot);
}

// Opens a page only when something needs one, and clears written_ so that the next end_page writes
// the file again.
PdfPrinter::Page& PdfPrinter::page() {
    if (!page_open_) {
        pages_.emplace_back();
        page_open_ = true;
        row_ = 0;
        column_ = 0;
        written_ = false;
    }
    return pages_.back();
}

void PdfPrinter::put(char byte) {
    Page* p = &page();
    // The wrap waits for the next byte, so a line of exactly 80 characters followed by a newline
    // leaves no empty line below it.
    if (column_ >= kColumns) {  // a long line goes on below
        ++row_;
        column_ = 0;
    }
    if (row_ >= kLinesPerPage) {  // a full page goes on to the next
        page_open_ = false;
        // Adding a page can move the others in memory, so the pointer must be taken again.
        p = &page();
    }
    if (p->size() <= static_cast<std::size_t>(row_)) p->resize(static_cast<std::size_t>(row_) + 1);
    std::string& line = (*p)[static_cast<std::size_t>(row_)];
    // Fills the gap with spaces when the column lies beyond the end of the line, keeping one byte
    // for each column.
    if (line.size() < static_cast<std::size_t>(column_))
        line.resize(static_cast<std::size_t>(column_), ' ');
    if (line.size() == static_cast<std::size_t>(column_))
        line += byte;
    else
        line[static_cast<std::size_t>(column_)] = byte;  // printed over
    ++column_;
}

// The result tells whether an earlier end_page failed, and tells it once; the new bytes are laid
// out either way.
bool PdfPrinter::print(std::string_view bytes) {
    if (!cairo().ok) return false;
    const bool failed = failed_;
    failed_ = false;
    for (char ch : bytes) {
        switch (ch) {
            case '\r':
                page();
                column_ = 0;
                break;
            case '\n':
                page();
                // Only the row moves. put opens the next page when a byte arrives, so a newline
                // after the last line adds no blank page.
                ++row_;
                column_ = 0;
                break;
            case '\f':
                // With no page open this changes nothing, so two form feeds in a row make a single
                // break.
                page_open_ = false;
                break;
            case '\t':
                page();
                // Puts at least one space, then goes on to the next multiple of 8: from column 3,
                // five spaces lead to column 8.
                do put(' ');
                while (column_ % 8 != 0 && column_ < kColumns);
                break;
            default:
                put(ch);
        }
    }
    return !failed;
}

bool PdfPrinter::end_page() {
    page_open_ = false;
    // Any page opened since the last successful write has cleared written_, so true here means the
    // file is up to date.
    if (written_) return true;
    if (write_file()) {
        written_ = true;
        return true;
    }
    failed_ = true;
    return false;
}

bool PdfPrinter::write_file() {
    const Cairo& c = cairo();
    if (!c.ok) return false;
    // A FIFO, a device or a folder by the name asked is no PDF file: the
    // print fails at once (nothing is ever opened on it).
    struct stat st {};
    // A name that does not exist yet passes, and a symbolic link is judged by what it points to.
    if (::stat(asked_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    const std::string& target = file_.empty() ? asked_ : file_;
    const auto slash = target.rfind('/');
    const std::string title = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string pdf = render(c, pages_, title);
    if (pdf.empty()) return false;

    // Written beside the file, then put in its place in one step.
    std::string temporary = folder_of(asked_) + "/.pdf-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    // mkstemp creates the file readable by its owner alone.
    fchmod(fd, 0644);
    // The data reaches the disk before the file gets its final name, so a crash should not leave
    // that name on a partial document.
    const bool wrote = write_all(fd, pdf) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!wrote || !closed) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (!file_.empty()) {
        if (::rename(temporary.c_str(), file_.c_str()) == 0) return true;
        ::unlink(temporary.c_str());
        return false;
    }
    // The run's first page: the first name no earlier run has taken.
    for (int n = 1; n <= 9999; ++n) {
        const std::string name = n == 1 ? asked_ : numbered_pdf_name(asked_, n);
        // link fails when the name exists, where rename would replace the file, so testing and
        // taking the name are one step.
        if (::link(temporary.c_str(), name.c_str()) == 0) {
            ::unlink(temporary.c_str());
            file_ = name;
            return true;
        }
        if (errno == EEXIST) continue;
        // A file system without hard links: take the name, then fill it.
        const int taken = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (taken < 0 && errno == EEXIST) continue;
        if (taken < 0) break;
        ::close(taken);
        if (::rename(temporary.c_str(), name.c_str()) == 0) {
            file_ = name;
            return true;
        }
        ::unlink(name.c_str());
        break;
    }
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace con::terminal
