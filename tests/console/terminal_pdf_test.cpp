// The PDF printer: the pages of a run as the pages of one PDF, read back
// with poppler's tools (pdfinfo, pdftotext, pdffonts).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/cp437.h"
#include "console/src/terminal/pdf_printer.h"
#include "console/src/terminal/printer.h"
#include "console/src/terminal/settings.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using con::terminal::PdfPrinter;
using testsupport::read_bytes;

// What a command writes on its output.
std::string run(const std::string& command) {
    std::string out;
    if (std::FILE* f = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            out.append(buffer, n);
        pclose(f);
    }
    return out;
}

std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// The page count pdfinfo reads, or -1 when it does not read a valid PDF.
int pages_of(const fs::path& pdf) {
    const std::string info = run("pdfinfo " + quoted(pdf) + " 2>/dev/null");
    const auto at = info.find("Pages:");
    if (at == std::string::npos) return -1;
    return std::stoi(info.substr(at + 6));
}

// The text of the PDF as laid out (pdftotext -layout), pages apart.
std::string text_of(const fs::path& pdf) {
    return run("pdftotext -layout -enc UTF-8 " + quoted(pdf) + " - 2>/dev/null");
}

class PdfFixture : public ::testing::Test {
  protected:
    testsupport::TempDir temp_{"console_pdf"};
    const fs::path dir_ = temp_.path();
};

// Two pages printed: after each one the file is a whole PDF with that many
// pages, in DejaVu Sans Mono, its text as printed.
TEST_F(PdfFixture, EachPageEndsAWholePdf) {
    const fs::path file = dir_ / "cours.pdf";
    PdfPrinter p(file.string());
    EXPECT_TRUE(p.print(con::cp437("Élève ╔═╗ «oui» ░▒▓█ ■") + "\r\n"));
    EXPECT_TRUE(p.print(con::cp437("ligne 2") + "\r\n"));
    EXPECT_FALSE(fs::exists(file));  // the page is not finished yet
    EXPECT_TRUE(p.end_page());
    EXPECT_EQ(p.file(), file.string());
    EXPECT_EQ(pages_of(file), 1);
    EXPECT_TRUE(p.print("page 2\r\n"));
    EXPECT_TRUE(p.end_page());
    EXPECT_EQ(pages_of(file), 2);
    EXPECT_TRUE(p.end_page());  // nothing new: nothing written
    EXPECT_EQ(pages_of(file), 2);

    const std::string text = text_of(file);
    EXPECT_NE(text.find("Élève ╔═╗ «oui» ░▒▓█ ■\nligne 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\fpage 2\n"), std::string::npos) << text;  // on the second page
    EXPECT_NE(run("pdffonts " + quoted(file)).find("DejaVuSansMono"), std::string::npos);
    const std::string pdf = read_bytes(file);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
}

// Every glyph of the code page that a printer shows (all but the line
// controls) comes back as printed, in 80 columns: a longer line goes on
// below, a full page on the next page, a form feed starts one.
TEST_F(PdfFixture, EveryGlyphIn80ColumnsAndPagesAsTheyFill) {
    const fs::path file = dir_ / "glyphes.pdf";
    PdfPrinter p(file.string());
    std::string bytes, expected;
    for (int b = 1; b < 255; ++b) {  // (255 is a no-break space: a blank)
        if (b == '\t' || b == '\n' || b == '\f' || b == '\r' || b == ' ') continue;
        bytes += static_cast<char>(b);
    }
    ASSERT_GT(bytes.size(), 160u);
    p.print(bytes + "\r\n");
    int lines = 0;
    for (std::size_t at = 0; at < bytes.size(); at += 80, ++lines)
        expected += con::utf8_from_cp437(bytes.substr(at, 80)) + "\n";
    for (int i = lines + 1; i <= PdfPrinter::kLinesPerPage; ++i)
        p.print("ligne " + std::to_string(i) + "\r\n");
    p.print("suite\r\n");  // one line more than a page holds
    p.print("feuille\f");
    p.print("nouvelle");
    p.end_page();
    EXPECT_EQ(pages_of(file), 3);
    const std::string text = text_of(file);
    EXPECT_EQ(text.rfind(expected, 0), 0u) << text.substr(0, 600);
    EXPECT_NE(
        text.find("ligne " + std::to_string(PdfPrinter::kLinesPerPage) + "\n\fsuite\nfeuille"),
        std::string::npos);
    EXPECT_NE(text.find("\fnouvelle"), std::string::npos);
}

// A later run starts a numbered file beside the earlier one and never writes
// over it.
TEST_F(PdfFixture, ALaterRunNeverOverwritesTheFile) {
    const fs::path file = dir_ / "cours.pdf";
    std::ofstream(file) << "the earlier run's pages";
    for (int run_number = 2; run_number <= 3; ++run_number) {
        PdfPrinter p(file.string());
        p.print("page\r\n");
        EXPECT_TRUE(p.end_page());
        const fs::path numbered = dir_ / ("cours-" + std::to_string(run_number) + ".pdf");
        EXPECT_EQ(p.file(), numbered.string());
        EXPECT_EQ(pages_of(numbered), 1);
        p.print("page\r\n");
        EXPECT_TRUE(p.end_page());
        EXPECT_EQ(pages_of(numbered), 2);  // a run's pages stay in its own file
    }
    EXPECT_EQ(read_bytes(file), "the earlier run's pages");
    using con::terminal::numbered_pdf_name;
    EXPECT_EQ(numbered_pdf_name("cours.pdf", 2), "cours-2.pdf");
    EXPECT_EQ(numbered_pdf_name("/a.b/notes", 3), "/a.b/notes-3");
    EXPECT_EQ(numbered_pdf_name(".pdf", 2), ".pdf-2");
    // Nothing but the run's files is left in the folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
    EXPECT_EQ(entries, 3);
}

// A file that cannot be written is said by the next print; the pages are
// kept and go out with the next page once the folder is there.
TEST_F(PdfFixture, AFailedWriteIsReportedAndNothingIsLost) {
    const fs::path folder = dir_ / "plus-tard";
    PdfPrinter p((folder / "cours.pdf").string());
    EXPECT_TRUE(p.print("page 1\r\n"));
    EXPECT_FALSE(p.end_page());
    EXPECT_FALSE(p.print("page 2\r\n"));  // said once
    fs::create_directories(folder);
    EXPECT_TRUE(p.end_page());
    EXPECT_EQ(pages_of(folder / "cours.pdf"), 2);
}

// The printer of the terminal backend with CONSOLE_PRINTER=pdf:PATH: the
// pages are its jobs, and the last one is written when it goes.
TEST_F(PdfFixture, TheTerminalPrinterPrintsEachJobAsAPage) {
    const fs::path file = dir_ / "pages.pdf";
    const auto setting = con::terminal::parse_printer("pdf:" + file.string());
    ASSERT_EQ(setting.kind, con::terminal::PrinterSetting::Kind::Pdf);
    {
        con::terminal::Printer printer(setting);
        EXPECT_TRUE(printer.print("un\r\n"));
        printer.end_job();
        EXPECT_EQ(pages_of(file), 1);
        EXPECT_TRUE(printer.print("deux\r\n"));
    }
    EXPECT_EQ(pages_of(file), 2);
}

}  // namespace
