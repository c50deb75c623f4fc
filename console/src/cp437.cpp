/*
 * Translates between code page 437 bytes, Unicode characters and UTF-8 text. One glyph table
 * serves both directions: it is indexed by byte one way, and searched through a map built from it
 * the other way. cp437 decodes UTF-8 and puts "?" for what it cannot decode or place, while
 * utf8_from_cp437 turns bytes into glyphs; byte 0 comes back from that round trip as 32, since its
 * glyph is a space. Escaping controls and lowering letters work without the table.
 */
#include "console/cp437.h"

#include <array>
#include <unordered_map>

namespace con {

namespace {

// The glyph of every code page 437 byte, as the PC's character generator
// draws it (0 shows as a blank, 1 to 31 as their symbols, 127 as a house).
constexpr std::array<char32_t, 256> kGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

}  // namespace

char32_t cp437_glyph(std::uint8_t code) {
    // The index is a single byte, so it cannot run past the 256 entries.
    return kGlyphs[code];
}

int cp437_from_unicode(char32_t ch) {
    // Printable ASCII needs no lookup. U+007F is left out on purpose of range: byte 127 stands for
    // the house glyph, so the character itself finds no match and gives -1.
    if (ch >= 32 && ch < 127) return static_cast<int>(ch);
    if (ch < 32) return static_cast<int>(ch);  // control codes pass through as themselves
    // The map is built once, on the first call that gets this far, and kept for later ones.
    static const std::unordered_map<char32_t, int> reverse = [] {
        std::unordered_map<char32_t, int> m;
        // Byte 0 is skipped because its glyph is the plain space. Counting down means that the
        // lower byte would win if two shared a glyph.
        for (int i = 255; i >= 1; --i) m[kGlyphs[static_cast<std::size_t>(i)]] = i;
        // Common look-alikes typed on today's keyboards.
        m[U'\u00A0'] = 255;  // no-break space
        // These entries go one way only: beta becomes 225, but 225 turns back into sharp s.
        m[U'\u03B2'] = 225;  // beta for sharp s
        m[U'\u2205'] = 237;  // empty set for phi
        m[U'\u2208'] = 238;  // element of for epsilon
        m[U'\u03A9'] = 234;
        m[U'\u00B5'] = 230;
        return m;
    }();
    auto it = reverse.find(ch);
    // A result of -1 means that the code page has no such character; cp437 turns it into "?".
    return it == reverse.end() ? -1 : it->second;
}

std::string utf8_encode(char32_t ch) {
    std::string out;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        // Each byte after the first carries six bits. U+00E9 gives 0xC3 from its top bits and 0xA9
        // from its low six. The caller is expected to pass a valid code point.
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return out;
}

std::string cp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        // The high bits of the first byte give the length of the sequence, and its remaining bits
        // start the character.
        auto b = static_cast<unsigned char>(utf8[i]);
        char32_t ch = 0;
        std::size_t len = 1;
        if (b < 0x80) {
            ch = b;
        } else if ((b & 0xE0) == 0xC0) {
            ch = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            ch = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            ch = b & 0x07;
            len = 4;
        } else {
            // A byte that cannot start a sequence costs one "?", and reading goes on with the next
            // byte.
            out += '?';
            ++i;
            continue;
        }
        // This check must come before the loop below, which reads all the bytes that the first one
        // announces.
        if (i + len > utf8.size()) {
            out += '?';
            break;
        }
        bool bad = false;
        for (std::size_t k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(utf8[i + k]);
            if ((c & 0xC0) != 0x80) bad = true;
            // Six bits are added per byte: 0xC3 0xA9 gives 3, then 3 * 64 + 41 = 233, which is é
            // and becomes byte 130.
            ch = (ch << 6) | (c & 0x3F);
        }
        // After a broken sequence only the first byte is skipped, so what follows is read afresh:
        // 0xC3 followed by "A" gives "?A".
        i += bad ? 1 : len;
        int code = bad ? -1 : cp437_from_unicode(ch);
        out += code < 0 ? '?' : static_cast<char>(code);
    }
    return out;
}

std::string utf8_from_cp437(std::string_view bytes) {
    std::string out;
    // Only a starting size: some glyphs take three bytes, and the string grows as needed.
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        auto code = static_cast<unsigned char>(c);
        // Bytes outside printable ASCII become glyphs, control codes included: a line feed, byte
        // 10, comes out as the symbol U+25D9 and no longer breaks the line.
        if (code >= 32 && code < 127)
            out += c;
        else
            out += utf8_encode(cp437_glyph(code));
    }
    return out;
}

std::string escape_controls(std::string_view utf8) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size());
    const auto escaped = [&](unsigned char b) {
        // Writes the byte as a backslash, an x and two capital hex digits: 0x1B becomes \x1B.
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 15];
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7F)
                escaped(b);
            else
                out += static_cast<char>(b);
            ++i;
            continue;
        }
        // One whole, shortest-form sequence, or else this byte alone.
        const std::size_t len = b >= 0xC2 && b <= 0xDF   ? 2
                                : b >= 0xE0 && b <= 0xEF ? 3
                                : b >= 0xF0 && b <= 0xF4 ? 4
                                                         : 0;
        char32_t ch = len == 2 ? b & 0x1Fu : len == 3 ? b & 0x0Fu : b & 0x07u;
        // A length of 0 or a sequence running past the end fails here, and the loop below then
        // reads nothing.
        bool whole = len > 0 && i + len <= utf8.size();
        for (std::size_t k = 1; whole && k < len; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + k]);
            if ((c & 0xC0) != 0x80) whole = false;
            ch = (ch << 6) | (c & 0x3Fu);
        }
        // The first byte alone does not rule out every bad form: 0xE0 0x80 0x80 has the right
        // shape but decodes to 0, which is below 0x800. Surrogates and values past 0x10FFFF are
        // refused here too.
        if (whole && ((len == 3 && (ch < 0x800 || (ch >= 0xD800 && ch <= 0xDFFF))) ||
                      (len == 4 && (ch < 0x10000 || ch > 0x10FFFF))))
            whole = false;
        if (!whole) {
            // Only this byte is escaped; the ones after it are examined again as possible starts.
            escaped(b);
            ++i;
        } else if (ch >= 0x80 && ch <= 0x9F) {
            // A C1 control (CSI, OSC...) as its code.
            escaped(static_cast<unsigned char>(ch));
            // The whole sequence is replaced by one code: 0xC2 0x9B comes out as \x9B, not as two
            // escapes.
            i += len;
        } else {
            out.append(utf8.substr(i, len));
            i += len;
        }
    }
    return out;
}

std::uint8_t cp437_small_letter(std::uint8_t ch) {
    // ASCII capitals lie 32 below their small letters.
    if (ch >= 'A' && ch <= 'Z') return static_cast<std::uint8_t>(ch + 32);
    static constexpr std::string_view kCapitals = "\x80\x90\x8E\x8F\x92\x99\x9A\xA5";
    static constexpr std::string_view kSmall = "\x87\x82\x84\x86\x91\x94\x81\xA4";
    const std::size_t at = kCapitals.find(static_cast<char>(ch));
    // The two strings pair up by position, so they must keep the same length and order: 0x90,
    // second in the first, gives 0x82, second in the other. A byte not listed is returned
    // unchanged.
    return at == std::string_view::npos ? ch : static_cast<std::uint8_t>(kSmall[at]);
}

}  // namespace con
