// What the tests of lisorama share: a fresh run on the headless backend,
// rows as the reader sees them, a temporary folder for excerpt files, and
// the screens the program showed each time it waited.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "lisorama/activities.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run.h"

namespace lisorama_test {

// Characters (not bytes) of a UTF-8 text.
inline std::size_t glyph_count(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char ch : utf8) n += (ch & 0xC0) != 0x80;
    return n;
}

// A blank screen row.
inline std::string blank(int width = 80) {
    return std::string(static_cast<std::size_t>(width), ' ');
}

// A screen row of `width` columns holding the UTF-8 text from the column on.
inline std::string row_from(int column, const std::string& utf8, int width = 80) {
    std::string row = std::string(static_cast<std::size_t>(column - 1), ' ') + utf8;
    const std::size_t n = glyph_count(row);
    return n < static_cast<std::size_t>(width) ? row + std::string(width - n, ' ') : row;
}

// A document line at the 80-column margin (column 20).
inline std::string at_margin(const std::string& utf8) {
    return row_from(20, utf8);
}

// `length` characters of a UTF-8 screen row from the column on.
inline std::string cells(const std::string& utf8, int column, int length) {
    auto skip = [&](std::size_t i) {
        ++i;
        while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
        return i;
    };
    std::size_t start = 0;
    for (int g = 1; g < column && start < utf8.size(); ++g) start = skip(start);
    std::size_t end = start;
    for (int n = 0; n < length && end < utf8.size(); ++n) end = skip(end);
    return utf8.substr(start, end - start);
}

// The fable as the reader sees it (UTF-8): slot n holds line n, 1 to 24;
// slot 0 is empty. Written out here, not read from the program, so that a
// test still catches a wrong document.
inline const std::vector<std::string>& fable() {
    static const std::vector<std::string> lines = {
        "",
        "La cigale et la fourmi.",
        "",
        "La cigale ayant chanté",
        "Tout l'été,",
        "Se trouva fort dépourvue",
        "Quand la bise fut venue.",
        "Pas un seul petit morceau",
        "De mouche ou de vermisseau.",
        "Elle alla crier famine",
        "Chez la fourmi sa voisine,",
        "La priant de lui prêter",
        "Quelque grain pour subsister",
        "Jusqu'à la saison nouvelle.",
        "« Je vous paierai, lui dit-elle,",
        "Avant l'oût, foi d'animal,",
        "Intérêt et principal. »",
        "La fourmi n'est pas prêteuse :",
        "C'est là son moindre défaut.",
        "« Que faisiez-vous au temps chaud ?",
        "Dit-elle à cette emprunteuse.",
        "- Nuit et jour à tout venant",
        "Je chantais, ne vous déplaise.",
        "- Vous chantiez ? J'en suis fort aise :",
        "Eh bien, dansez maintenant ! »",
    };
    return lines;
}

// The fable's non-empty lines, in document order.
inline std::vector<std::string> fable_text_lines() {
    std::vector<std::string> out;
    for (std::size_t n = 1; n < fable().size(); ++n)
        if (!fable()[n].empty()) out.push_back(fable()[n]);
    return out;
}

// A screen row built from texts placed at columns (UTF-8 in, UTF-8 out).
class RowText {
  public:
    explicit RowText(int width = 80) : cells_(static_cast<std::size_t>(width), ' ') {}
    RowText& put(int column, const std::string& utf8) {
        const std::string bytes = con::cp437(utf8);
        cells_.replace(static_cast<std::size_t>(column - 1), bytes.size(), bytes);
        return *this;
    }
    operator std::string() const { return con::utf8_from_cp437(cells_); }

  private:
    std::string cells_;
};

inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of its own for one test, removed afterwards.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lisorama_XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// The screen as the program left it when it went to wait for a key.
struct Shot {
    double time = 0;
    std::array<std::string, 26> rows{};  // rows 1 to 25, UTF-8
    const std::string& row(int r) const { return rows[static_cast<std::size_t>(r)]; }
};

// A fresh run of lisorama after its start-up, on a colour display unless
// the test says otherwise.
class LisoramaTest : public ::testing::Test {
  protected:
    explicit LisoramaTest(
        con::HeadlessPlatform::Display display = con::HeadlessPlatform::Display::Colour)
        : platform(display) {}
    void SetUp() override { lisorama::start_up(run); }

    // Runs an activity (or the menu) until it returns (true) or the key
    // script ends (false).
    bool play(const std::function<void(lisorama::Run&)>& entry) {
        try {
            entry(run);
            return true;
        } catch (const con::ScriptEnded&) {
            return false;
        }
    }

    // Keeps the screen each time the program waits with no key left, then
    // types the next step's keys; the run ends when no step is left.
    void on_each_wait(std::vector<std::function<void(con::HeadlessPlatform&)>> steps) {
        steps_ = std::move(steps);
        next_step_ = 0;
        platform.set_idle_hook([this](con::HeadlessPlatform& p) {
            Shot shot;
            shot.time = p.time();
            for (int r = 1; r <= 25; ++r) shot.rows[static_cast<std::size_t>(r)] = row(r);
            shots.push_back(shot);
            if (next_step_ >= steps_.size()) return false;
            steps_[next_step_++](p);
            return true;
        });
    }

    const con::Screen& screen() const { return console.screen(); }
    std::string row(int r) const { return console.screen().text(r); }
    std::string fg(int r, int column, int length) const {
        return console.screen().fg_codes(r).substr(static_cast<std::size_t>(column - 1),
                                                   static_cast<std::size_t>(length));
    }
    std::string bg(int r, int column, int length) const {
        return console.screen().bg_codes(r).substr(static_cast<std::size_t>(column - 1),
                                                   static_cast<std::size_t>(length));
    }
    // A page buffer row as UTF-8.
    std::string page_row_text(int r) const {
        return con::utf8_from_cp437(run.page.page_buffer[static_cast<std::size_t>(r)]);
    }
    // Replaces the document by these lines (UTF-8).
    void use_document(const std::vector<std::string>& lines) {
        std::vector<std::string> encoded;
        for (const std::string& line : lines) encoded.push_back(con::cp437(line));
        lisorama::load_document(run.doc, encoded);
    }

    con::HeadlessPlatform platform;
    con::Console console{platform};
    lisorama::Run run{console};
    std::vector<Shot> shots;

  private:
    std::vector<std::function<void(con::HeadlessPlatform&)>> steps_;
    std::size_t next_step_ = 0;
};

}  // namespace lisorama_test
