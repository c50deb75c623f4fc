// The terminal backend's settings in the real program: a value not
// understood is said on standard error, in the terminal, before the
// program's screen covers it; the PDF printer.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/vterm_session.h"

namespace {

TEST(SettingsEndToEnd, ValueNotUnderstoodIsSaidBeforeTheScreenStarts) {
    testsupport::SessionOptions options;
    options.binary = LISORAMA_BINARY;
    options.env = {{"CONSOLE_SOUND", "off"}, {"CONSOLE_DISPLAY", "monochrom"}};
    testsupport::VtermSession s(options);
    ASSERT_TRUE(s.wait_for_text("description")) << s.dump();
    const std::string& out = s.output();
    const std::string said =
        "lisorama : réglage CONSOLE_DISPLAY=monochrom non compris, ignoré (valeurs possibles : "
        "colour, mono, text).";
    const auto at = out.find(said);
    ASSERT_NE(at, std::string::npos) << out.substr(0, 400);
    const auto screen = out.find("\x1b[?1049h");  // the program's own screen
    ASSERT_NE(screen, std::string::npos);
    EXPECT_LT(at, screen);
}

// A setting's value is someone's text: its control characters are shown,
// never sent to the terminal.
TEST(SettingsEndToEnd, AValueWithAnEscapeSequenceIsShownEscaped) {
    testsupport::SessionOptions options;
    options.binary = LISORAMA_BINARY;
    options.env = {{"CONSOLE_SOUND", "off"}, {"CONSOLE_DISPLAY", "\x1b]2;piege\x07mono"}};
    testsupport::VtermSession s(options);
    ASSERT_TRUE(s.wait_for_text("description")) << s.dump();
    const std::string& out = s.output();
    EXPECT_NE(out.find("réglage CONSOLE_DISPLAY=\\x1B]2;piege\\x07mono non compris"),
              std::string::npos)
        << out.substr(0, 400);
    EXPECT_EQ(out.find("\x1b]2;piege"), std::string::npos);
}

// The PDF printer in the real program: a page printed with I is a page of
// the PDF as soon as the program waits for the next key.
TEST(SettingsEndToEnd, PagePrintedToAPdfPrinter) {
    char tmpl[] = "/tmp/lisorama_pdf_e2e_XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(tmpl);
    const auto pdf = dir / "pages.pdf";
    {
        testsupport::SessionOptions options;
        options.binary = LISORAMA_BINARY;
        options.env = {{"CONSOLE_SOUND", "off"}, {"CONSOLE_PRINTER", "pdf:" + pdf.string()}};
        options.working_dir = dir.string();
        testsupport::VtermSession s(options);
        ASSERT_TRUE(s.wait_for_text("description")) << s.dump();
        s.type("d");
        ASSERT_TRUE(s.wait_for_text("Décompte des mots et des phrases")) << s.dump();
        s.enter();
        ASSERT_TRUE(s.wait_for_text("FIN du FICHIER")) << s.dump();
        s.settle();
        s.type("i");
        EXPECT_TRUE(s.wait_until([&] { return std::filesystem::exists(pdf); })) << s.dump();
    }
    std::string text;
    if (std::FILE* f = ::popen(("pdftotext -layout '" + pdf.string() + "' -").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            text.append(buffer, n);
        ::pclose(f);
    }
    EXPECT_NE(text.find("Extrait de LISORAMA"), std::string::npos) << text;
    EXPECT_NE(text.find("RICHESSE du vocabulaire"), std::string::npos) << text;
    std::filesystem::remove_all(dir);
}

}  // namespace
