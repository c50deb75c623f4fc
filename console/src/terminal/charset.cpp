/*
 * Turns characters into bytes that the terminal's codeset can show, one cell for each character.
 * Text is decoded from UTF-8, each character is converted with iconv and cached, and one that the
 * codeset lacks is replaced by an ASCII character of similar shape. For a UTF-8 terminal text
 * passes through unchanged. The line-drawing letters serve the ASCII replacement too, as a way to
 * group shapes.
 */
#include "charset.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstring>
#include <string>

#include "console/cp437.h"

namespace con::terminal {

namespace {

bool names_utf8(std::string name) {
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // An empty name counts as UTF-8, so no converter is opened for it.
    return name.empty() || name == "UTF-8" || name == "UTF8";
}

// The next character of a UTF-8 text (a malformed byte as U+FFFD).
char32_t next_utf8(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    // The lead byte gives the number of bytes to follow: 0xC3 one, 0xE2 two, 0xF0 three. A stray
    // continuation byte such as 0x80 gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0) return U'\uFFFD';
    // The mask drops the length bits of the lead byte. For C3 A9 it leaves 3, and 3 << 6 | 0x29 is
    // U+00E9.
    char32_t c = extra == 0 ? b : static_cast<char32_t>(b & (0x3F >> extra));
    for (; extra > 0; --extra) {
        // The byte that breaks the sequence is not consumed, so it is read again as the start of
        // the next character.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return U'\uFFFD';
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

}  // namespace

std::string terminal_codeset() {
    // This reports the codeset of the current locale, so setlocale has to run first; in the plain
    // C locale glibc answers with the ANSI name tested below.
    const char* set = nl_langinfo(CODESET);
    if (!set || names_utf8(set) || std::strcmp(set, "ANSI_X3.4-1968") == 0) return "";
    return set;
}

TerminalCharset::TerminalCharset(const std::string& codeset) {
    if (!names_utf8(codeset)) cd_ = iconv_open(codeset.c_str(), "UTF-8");
}

TerminalCharset::~TerminalCharset() {
    if (!utf8()) iconv_close(cd_);
}

// An empty result means that the codeset has no such character. It is cached as well, so a failed
// conversion is not tried again.
const std::string& TerminalCharset::exact(char32_t c) const {
    auto found = cache_.find(c);
    if (found != cache_.end()) return found->second;
    std::string in = utf8_encode(c), out;
    if (utf8()) {
        out = in;
    } else {
        char buffer[16];
        char* from = in.data();
        std::size_t from_left = in.size();
        char* to = buffer;
        std::size_t to_left = sizeof buffer;
        // Puts the converter back in its initial state, so that nothing from an earlier or failed
        // conversion affects this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &from, &from_left, &to, &to_left) != static_cast<std::size_t>(-1) &&
            from_left == 0)
            out.assign(buffer, static_cast<std::size_t>(to - buffer));
    }
    return cache_.emplace(c, std::move(out)).first->second;
}

std::string TerminalCharset::one_cell(char32_t c) const {
    const std::string& bytes = exact(c);
    if (!bytes.empty()) return bytes;
    return std::string(1, ascii_stand_in(c));
}

std::string TerminalCharset::text(std::string_view utf8_text) const {
    if (utf8()) return std::string(utf8_text);
    std::string out;
    // next_utf8 moves i on by at least one byte, even for malformed input, so the loop ends.
    for (std::size_t i = 0; i < utf8_text.size();) out += one_cell(next_utf8(utf8_text, i));
    return out;
}

// Gives the letter that stands for the shape in the VT100 line-drawing set, or 0 if there is none.
// That set has single lines only, so double and mixed ones share the letter of the single shape.
char line_drawing_letter(char32_t c) {
    switch (c) {
        case U'┘':
        case U'╝':
        case U'╜':
        case U'╛':
            return 'j';
        case U'┐':
        case U'╗':
        case U'╖':
        case U'╕':
            return 'k';
        case U'┌':
        case U'╔':
        case U'╓':
        case U'╒':
            return 'l';
        case U'└':
        case U'╚':
        case U'╙':
        case U'╘':
            return 'm';
        case U'┼':
        case U'╬':
        case U'╫':
        case U'╪':
            return 'n';
        case U'─':
        case U'═':
            return 'q';
        case U'├':
        case U'╠':
        case U'╟':
        case U'╞':
            return 't';
        case U'┤':
        case U'╣':
        case U'╢':
        case U'╡':
            return 'u';
        case U'┴':
        case U'╩':
        case U'╨':
        case U'╧':
            return 'v';
        case U'┬':
        case U'╦':
        case U'╥':
        case U'╤':
            return 'w';
        case U'│':
        case U'║':
            return 'x';
        case U'▒':
        case U'░':
        case U'▓':
            return 'a';
        case U'◆':
        case U'♦':
            return '`';
        case U'°':
            return 'f';
        case U'±':
            return 'g';
        case U'≤':
            return 'y';
        case U'≥':
            return 'z';
        case U'π':
            return '{';
        case U'≠':
            return '|';
        case U'£':
            return '}';
        case U'·':
        case U'∙':
            return '~';
        default:
            return 0;
    }
}

char ascii_stand_in(char32_t c) {
    if (c < 0x80) return static_cast<char>(c);
    if (c >= 0x2800 && c <= 0x28FF) {
        // A braille cell of the graphics plane: its dots' density.
        unsigned dots = 0;
        // Each set bit is one dot: U+2813 has three, which gives a plus sign.
        for (unsigned bits = c - 0x2800; bits; bits >>= 1) dots += bits & 1;
        return dots == 0 ? ' ' : dots <= 2 ? '.' : dots <= 5 ? '+' : '#';
    }
    // Letters not listed here fall through to the tables below: the middle dot has the letter ~
    // and ends up as a full stop.
    switch (line_drawing_letter(c)) {
        case 'j':
        case 'k':
        case 'l':
        case 'm':
        case 'n':
        case 't':
        case 'u':
        case 'v':
        case 'w':
            return '+';
        case 'q':
            // The letter no longer tells double from single, so the character itself is looked at
            // again.
            return c == U'═' ? '=' : '-';
        case 'x':
            return '|';
        case 'a':
            return c == U'░' ? '.' : ':';
        default:
            break;
    }
    // Letters with accents as the letter (the Latin-1 block and Latin
    // Extended-A's ligatures), the rest by shape.
    static const char kLatin1[] =
        "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTs"   // U+00C0 .. U+00DF
        "aaaaaaaceeeeiiiidnooooo/ouuuuyty";  // U+00E0 .. U+00FF
    // One letter for each code keeps the text one cell wide: U+00E9 is entry 41, an e.
    if (c >= 0xC0 && c <= 0xFF) return kLatin1[c - 0xC0];
    switch (c) {
        case U'Œ':
            return 'O';
        case U'œ':
            return 'o';
        case U'Ÿ':
            return 'Y';
        case U'«':
        case U'‹':
            return '<';
        case U'»':
        case U'›':
            return '>';
        case U'‘':
        case U'’':
        case U'´':
            return '\'';
        case U'“':
        case U'”':
        case U'„':
            return '"';
        case U'–':
        case U'—':
        case U'¬':
        case U'⌐':
            return '-';
        case U'█':
        case U'▀':
        case U'▄':
        case U'▌':
        case U'▐':
        case U'■':
            return '#';
        case U'►':
        case U'▶':
        case U'→':
            return '>';
        case U'◄':
        case U'◀':
        case U'←':
            return '<';
        case U'▲':
        case U'↑':
            return '^';
        case U'▼':
        case U'↓':
            return 'v';
        case U'•':
        case U'◘':
        case U'○':
        case U'◙':
            return 'o';
        case U'·':
        case U'∙':
            return '.';
        case U'÷':
            return '/';
        case U'≡':
            return '=';
        case U'≈':
            return '~';
        case U'√':
            return 'v';
        case U'⌠':
        case U'⌡':
            return '|';
        case U'×':
            return 'x';
        case U'\u00A0':
            return ' ';
        default:
            // U+FFFD, which next_utf8 returns for malformed bytes, ends here too.
            return '?';
    }
}

}  // namespace con::terminal
