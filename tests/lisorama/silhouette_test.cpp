// Silhouette: the fable drawn as bars and dots in the colour mode and in the
// two-colour mode, the text-layer picture on a display without graphics,
// and the return to text mode.

#include <string>
#include <vector>

#include "lisorama_test_support.h"

namespace {

using namespace lisorama_test;

using Display = con::HeadlessPlatform::Display;

// The pixel row y from x = first, `count` pixels, as colour digits.
std::string pixel_row(const con::Screen& s, int y, int first, int count) {
    std::string out;
    for (int x = first; x < first + count; ++x) out += static_cast<char>('0' + s.pixel(x, y));
    return out;
}

// The two pixel rows (top, bottom) expected for a line drawn from the left
// edge, written as a shape: 'b' a letter, ' ' a gap, '.' a low dot, '\'' a
// top dot, '-' a dash, ':' a tall sign. One column of the left edge comes
// first, then three pixels a character.
struct Rows {
    std::string top, bottom;
};
Rows expected_rows(const std::string& shape, char bar, char sign, char quote, int count) {
    Rows r{"0", "0"};
    for (char ch : shape) {
        std::string t = "000", b = "000";
        switch (ch) {
            case 'b':
                t = b = std::string(3, bar);
                break;
            case '.':
                b[0] = sign;
                break;
            case '\'':
                t[0] = quote;
                break;
            case '-':
                b = std::string(3, sign);
                break;
            case ':':
                t[0] = b[0] = sign;
                break;
            default:
                break;
        }
        r.top += t;
        r.bottom += b;
    }
    r.top.resize(static_cast<std::size_t>(count), '0');
    r.bottom.resize(static_cast<std::size_t>(count), '0');
    return r;
}

// Shapes of some fable lines.
const char* const kTitleShape = "bb bbbbbb bb bb bbbbbb.";      // La cigale et la fourmi.
const char* const kFirstVerseShape = "bb bbbbbb bbbbb bbbbbb";  // La cigale ayant chanté
const char* const kSecondVerseShape = "bbbb b'bbb.";            // Tout l'été,
const char* const kLineFourteenShape =
    ": bb bbbb bbbbbbb. bbb bbb-bbbb.";                                // « Je vous paierai, ...
const char* const kLastVerseShape = "bb bbbb. bbbbbb bbbbbbbbbb : :";  // Eh bien, ... ! »

class SilhouetteTest : public LisoramaSessionTest {
  protected:
    explicit SilhouetteTest(Display display = Display::Colour) : LisoramaSessionTest(display) {}
    Ended play() { return LisoramaSession::play(lisorama::run_silhouette); }
};

TEST_F(SilhouetteTest, TheFableIsDrawnAsBarsAndDotsInTheColourMode) {
    EXPECT_EQ(play(), Ended::WaitingForKey);  // waits at the end footer
    ASSERT_EQ(screen().mode, 1);
    const int left = 99, count = 3 * 40 + 2;
    auto check = [&](const char* shape, int y) {
        SCOPED_TRACE(shape);
        const Rows r = expected_rows(shape, '3', '2', '1', count);
        EXPECT_EQ(pixel_row(screen(), y, left, count), r.top) << "y " << y;
        EXPECT_EQ(pixel_row(screen(), y + 1, left, count), r.bottom) << "y " << y + 1;
    };
    check(kTitleShape, 8);
    check(kFirstVerseShape, 18);
    check(kSecondVerseShape, 23);
    check(kLineFourteenShape, 8 + 5 * 13);
    check(kLastVerseShape, 123);

    // Each document line on its own band, the empty line blank, nothing
    // outside the drawing, nothing left of the edge.
    std::vector<int> lit(200, 0);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (screen().pixel(x, y) != 0) {
                ++lit[static_cast<std::size_t>(y)];
                EXPECT_GT(x, left) << "y " << y;
            }
        }
    }
    for (int y = 0; y < 200; ++y) {
        const int band = (y - 8) / 5, in_band = (y - 8) % 5;
        const bool drawn = y >= 8 && y <= 124 && in_band < 2 && band != 1;
        EXPECT_EQ(lit[static_cast<std::size_t>(y)] > 0, drawn) << "y " << y;
    }

    EXPECT_EQ(cells(row(25), 1, 28), "FIN du FICHIER    ESC = MENU");
    EXPECT_FALSE(visit_counted());
}

TEST_F(SilhouetteTest, TheFooterLeavesToTextModeAtEightyColumns) {
    for (const char* key : {" ", "\x1b"}) {
        SCOPED_TRACE(key[0] == ' ' ? "space" : "escape");
        LisoramaSession session;
        session.platform.enter().bytes(key);  // Enter does nothing at the footer
        session.play(lisorama::run_silhouette);
        EXPECT_EQ(session.screen().mode, 0);
        EXPECT_EQ(session.screen().width, 80);
        EXPECT_EQ(session.screen().fg, 7);
        EXPECT_TRUE(session.visit_counted());
        EXPECT_FALSE(session.run.page.graphics_footer);
        EXPECT_EQ(session.platform.printed(), "");
    }
}

// From the menu: S and Enter draw the silhouette; Space at the footer goes
// back to the menu, redrawn in text mode with the item in its visited colour.
TEST_F(SilhouetteTest, TheMenuStartsItAndGetsItBackInTextMode) {
    platform.type("s").enter();
    bool drawn = false;
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        if (drawn) return false;
        drawn = true;
        EXPECT_EQ(screen().mode, 1);
        EXPECT_EQ(screen().pixel(100, 8), 3);
        p.space();
        return true;
    });
    EXPECT_EQ(LisoramaSession::play(lisorama::main_menu), Ended::WaitingForKey)
        << "the menu returned";
    EXPECT_TRUE(drawn);
    EXPECT_EQ(screen().mode, 0);
    EXPECT_EQ(screen().width, 80);
    EXPECT_TRUE(run.menu.items[1].visited);
    std::string label;
    for (int col = 7; col < 19; ++col) label += static_cast<char>(screen().at(5, col).ch);
    EXPECT_EQ(label, con::cp437("silhouette ≡"));
    EXPECT_EQ(fg(5, 8, 11), std::string(11, 'D'));
}

class MonochromeSilhouetteTest : public SilhouetteTest {
  protected:
    MonochromeSilhouetteTest() : SilhouetteTest(Display::Monochrome) {}
};

TEST_F(MonochromeSilhouetteTest, TheTwoColourModeDrawsFromItsOwnEdgeWithVisibleSigns) {
    EXPECT_EQ(play(), Ended::WaitingForKey);
    ASSERT_EQ(screen().mode, 2);
    const int left = 239, count = 3 * 40 + 2;
    const Rows title = expected_rows(kTitleShape, '1', '1', '1', count);
    EXPECT_EQ(pixel_row(screen(), 8, left, count), title.top);
    EXPECT_EQ(pixel_row(screen(), 9, left, count), title.bottom);
    const Rows last = expected_rows(kLastVerseShape, '1', '1', '1', count);
    EXPECT_EQ(pixel_row(screen(), 123, left, count), last.top);
    EXPECT_EQ(pixel_row(screen(), 124, left, count), last.bottom);
    EXPECT_EQ(cells(row(25), 1, 28), "FIN du FICHIER    ESC = MENU");
}

class TextOnlySilhouetteTest : public SilhouetteTest {
  protected:
    TextOnlySilhouetteTest() : SilhouetteTest(Display::TextOnly) {}
};

std::string text_shape(const std::string& shape) {
    std::string out(19, ' ');
    for (char ch : shape) {
        switch (ch) {
            case 'b':
                out += "▀";
                break;
            case ' ':
                out += " ";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

TEST_F(TextOnlySilhouetteTest, WithoutGraphicsTheShapeIsDrawnInTextCells) {
    EXPECT_EQ(play(), Ended::WaitingForKey);
    EXPECT_EQ(screen().mode, 0);
    EXPECT_EQ(row(1), screen_row(1, text_shape(kTitleShape)));
    EXPECT_EQ(row(2), blank());
    EXPECT_EQ(row(3), screen_row(1, text_shape(kFirstVerseShape)));
    EXPECT_EQ(row(4), screen_row(1, text_shape(kSecondVerseShape)));
    EXPECT_EQ(row(14), screen_row(1, text_shape(kLineFourteenShape)));
    EXPECT_EQ(row(24), screen_row(1, text_shape(kLastVerseShape)));
    // Letters in white, signs in light magenta, the apostrophe in light cyan.
    EXPECT_EQ(fg(1, 20, 2), "FF");
    EXPECT_EQ(fg(1, 42, 1), "D");
    EXPECT_EQ(fg(4, 25, 5), "FBFFF");
    EXPECT_EQ(row(25), screen_row(1, "FIN du FICHIER    ESC = MENU"));
}

TEST_F(TextOnlySilhouetteTest, ALongDocumentTakesMoreThanOnePageOfText) {
    use_document(std::vector<std::string>(29, "ab cd"));
    bool first_page_seen = false;
    platform.set_idle_hook([&](con::HeadlessPlatform& p) {
        if (first_page_seen) return false;
        first_page_seen = true;
        EXPECT_EQ(row(24), screen_row(1, text_shape("bb bb")));
        EXPECT_EQ(row(25), screen_row(1, "BARRE = SUITE   ESC = MENU"));
        p.space();
        return true;
    });
    EXPECT_EQ(play(), Ended::WaitingForKey);
    EXPECT_TRUE(first_page_seen);
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(row(r), screen_row(1, text_shape("bb bb")));
    EXPECT_EQ(row(6), blank());
    EXPECT_EQ(row(25), screen_row(1, "FIN du FICHIER    ESC = MENU"));
}

}  // namespace
