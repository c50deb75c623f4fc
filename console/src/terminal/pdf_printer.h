// The PDF printer: the pages printed in one run become the pages of one PDF
// file, laid out as a printer of the PC would put them on paper (80 columns
// of a monospace font with every code page 437 glyph: DejaVu Sans Mono, on
// A4), through cairo.
//
// The file on disk is a whole PDF after every page: the pages are kept and
// the file is written again, atomically, each time one is finished, so a
// crash loses nothing already printed. A run never overwrites the file of an
// earlier run: when the file asked for exists, the run's pages go to the
// first free numbered name beside it ("cours.pdf", then "cours-2.pdf", ...).
//
// cairo is loaded when the first page is written (a program that never
// prints to PDF never maps it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace con::terminal {

// The name for the n-th file of the same name (n >= 2): "cours.pdf" ->
// "cours-2.pdf", "notes" -> "notes-2".
std::string numbered_pdf_name(const std::string& path, int n);

class PdfPrinter {
  public:
    // Lines on one page (A4, 10 points, single spacing).
    static constexpr int kLinesPerPage = 64;
    static constexpr int kColumns = 80;

    explicit PdfPrinter(std::string path) : asked_(std::move(path)) {}

    // Printer bytes (code page 437, lines ended by CR LF; a form feed starts
    // a new page; a line longer than 80 columns goes on to the next line; a
    // page that is full goes on to the next page). False when the file could
    // not be written at the end of the previous page (the pages are kept and
    // written with the next one) or cairo is missing.
    bool print(std::string_view bytes);

    // The page being printed is finished (the program waits for a key):
    // false when the file could not be written.
    bool end_page();

    // The file the pages go to (empty before the first page is written).
    const std::string& file() const { return file_; }

  private:
    using Page = std::vector<std::string>;  // lines of code page 437 bytes
    Page& page();                           // the page being printed, started when none is
    void put(char byte);
    bool write_file();

    std::string asked_;
    std::string file_;
    std::vector<Page> pages_;
    bool page_open_ = false;    // the last page takes more lines
    int row_ = 0, column_ = 0;  // where the next character goes on it
    bool written_ = true;       // the file holds every finished page
    bool failed_ = false;       // the last write failed: said by the next print
};

}  // namespace con::terminal
