#include "console/file_names.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/cp437.h"
#include "console/text_file.h"

namespace con {

namespace {

// The length of the valid UTF-8 sequence at the start of s (overlong forms,
// surrogates and code points past U+10FFFF refused), 0 when there is none.
std::size_t utf8_sequence(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07u;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6) | (byte(i) & 0x3Fu);
    }
    if ((length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

bool valid_utf8(std::string_view s) {
    while (!s.empty()) {
        const std::size_t n = utf8_sequence(s);
        if (n == 0) return false;
        s.remove_prefix(n);
    }
    return true;
}

// Windows-1252's characters for the bytes 0x80 to 0x9F (U+FFFD where it has
// none); the bytes from 0xA0 are Latin-1's, U+00A0 to U+00FF.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// How a code page 437 character is filed: its letters without accent or
// case (one or two), its accent, and its variant (upper case, joined
// letters).
enum Accent { kNone, kAcute, kGrave, kCircumflex, kDiaeresis, kRing, kTilde, kCedilla, kOther };

struct Filing {
    const char* letters = nullptr;  // nullptr: not a letter
    int accent = kNone;
    int variant = 0;  // 0 lower case, 1 upper case, +2 for joined letters
};

Filing filing_of(unsigned char ch) {
    static const char* const kSingle[26] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                            "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                            "s", "t", "u", "v", "w", "x", "y", "z"};
    if (ch >= 'a' && ch <= 'z') return {kSingle[ch - 'a'], kNone, 0};
    if (ch >= 'A' && ch <= 'Z') return {kSingle[ch - 'A'], kNone, 1};
    switch (ch) {
        case 128:
            return {"c", kCedilla, 1};  // Ç
        case 129:
            return {"u", kDiaeresis, 0};  // ü
        case 130:
            return {"e", kAcute, 0};  // é
        case 131:
            return {"a", kCircumflex, 0};  // â
        case 132:
            return {"a", kDiaeresis, 0};  // ä
        case 133:
            return {"a", kGrave, 0};  // à
        case 134:
            return {"a", kRing, 0};  // å
        case 135:
            return {"c", kCedilla, 0};  // ç
        case 136:
            return {"e", kCircumflex, 0};  // ê
        case 137:
            return {"e", kDiaeresis, 0};  // ë
        case 138:
            return {"e", kGrave, 0};  // è
        case 139:
            return {"i", kDiaeresis, 0};  // ï
        case 140:
            return {"i", kCircumflex, 0};  // î
        case 141:
            return {"i", kGrave, 0};  // ì
        case 142:
            return {"a", kDiaeresis, 1};  // Ä
        case 143:
            return {"a", kRing, 1};  // Å
        case 144:
            return {"e", kAcute, 1};  // É
        case 145:
            return {"ae", kNone, 2};  // æ
        case 146:
            return {"ae", kNone, 3};  // Æ
        case 147:
            return {"o", kCircumflex, 0};  // ô
        case 148:
            return {"o", kDiaeresis, 0};  // ö
        case 149:
            return {"o", kGrave, 0};  // ò
        case 150:
            return {"u", kCircumflex, 0};  // û
        case 151:
            return {"u", kGrave, 0};  // ù
        case 152:
            return {"y", kDiaeresis, 0};  // ÿ
        case 153:
            return {"o", kDiaeresis, 1};  // Ö
        case 154:
            return {"u", kDiaeresis, 1};  // Ü
        case 159:
            return {"f", kOther, 0};  // ƒ
        case 160:
            return {"a", kAcute, 0};  // á
        case 161:
            return {"i", kAcute, 0};  // í
        case 162:
            return {"o", kAcute, 0};  // ó
        case 163:
            return {"u", kAcute, 0};  // ú
        case 164:
            return {"n", kTilde, 0};  // ñ
        case 165:
            return {"n", kTilde, 1};  // Ñ
        case 225:
            return {"ss", kNone, 2};  // ß
        default:
            return {};
    }
}

// One element of a text's filing: a letter, a whole number or another sign.
enum Kind { kSign, kNumber, kLetter };

struct Element {
    int kind = kSign;
    int value = 0;       // the sign's byte, or the letter
    std::string digits;  // a number's digits without its leading zeros
    int accent = kNone;
    int variant = 0;  // for a number, its leading zeros
};

std::vector<Element> elements_of(std::string_view text) {
    std::vector<Element> out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch >= '0' && ch <= '9') {
            Element e;
            e.kind = kNumber;
            std::size_t j = i;
            while (j < text.size() && text[j] == '0') ++j;
            e.variant = static_cast<int>(j - i);
            while (j < text.size() && text[j] >= '0' && text[j] <= '9') e.digits += text[j++];
            i = j;
            out.push_back(std::move(e));
            continue;
        }
        const Filing f = filing_of(ch);
        if (f.letters) {
            for (const char* l = f.letters; *l != '\0'; ++l) {
                Element e;
                e.kind = kLetter;
                e.value = static_cast<unsigned char>(*l);
                e.accent = f.accent;
                e.variant = f.variant;
                out.push_back(e);
            }
        } else {
            Element e;
            e.value = ch;
            out.push_back(e);
        }
        ++i;
    }
    return out;
}

int sign(int n) {
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

int compare_primary(const Element& a, const Element& b) {
    if (a.kind != b.kind) return sign(a.kind - b.kind);
    if (a.kind != kNumber) return sign(a.value - b.value);
    if (a.digits.size() != b.digits.size()) return a.digits.size() < b.digits.size() ? -1 : 1;
    return sign(a.digits.compare(b.digits));
}

}  // namespace

std::string file_name_utf8(std::string_view name) {
    std::string out;
    const bool utf8 = valid_utf8(name);
    for (std::size_t i = 0; i < name.size();) {
        const unsigned char ch = static_cast<unsigned char>(name[i]);
        if (utf8) {
            const std::size_t n = utf8_sequence(name.substr(i));
            out.append(name.substr(i, n));
            i += n;
        } else {
            out += ch < 0x80   ? std::string(1, static_cast<char>(ch))
                   : ch < 0xA0 ? utf8_encode(kWindows1252High[ch - 0x80])
                               : utf8_encode(static_cast<char32_t>(ch));
            ++i;
        }
    }
    return out;
}

std::string file_name_cp437(std::string_view name) {
    int unfolded = 0;
    std::string shown = fold_utf8_to_cp437(file_name_utf8(name), unfolded);
    // A control character in a name is shown as "?", never obeyed.
    for (char& ch : shown)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = '?';
    return shown;
}

int french_compare(std::string_view a, std::string_view b) {
    const std::vector<Element> x = elements_of(a), y = elements_of(b);
    const std::size_t common = x.size() < y.size() ? x.size() : y.size();
    for (std::size_t i = 0; i < common; ++i) {
        if (const int c = compare_primary(x[i], y[i])) return c;
    }
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    for (std::size_t i = 0; i < common; ++i) {
        if (x[i].accent != y[i].accent) return sign(x[i].accent - y[i].accent);
    }
    for (std::size_t i = 0; i < common; ++i) {
        if (x[i].variant != y[i].variant) return sign(x[i].variant - y[i].variant);
    }
    return sign(a.compare(b));
}

bool file_name_less(std::string_view a, std::string_view b) {
    const int c = french_compare(file_name_cp437(a), file_name_cp437(b));
    return c != 0 ? c < 0 : a < b;
}

char filing_letter(unsigned char ch) {
    if (ch >= '0' && ch <= '9') return static_cast<char>(ch);
    const Filing f = filing_of(ch);
    return f.letters ? f.letters[0] : '\0';
}

}  // namespace con
