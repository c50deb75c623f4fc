/*
 * Turns text files and UTF-8 strings into lines of code page 437 bytes, and answers questions
 * about the paths they come from. A file is opened, checked and read whole, then its bytes are
 * decoded to UTF-32, accents are joined to their letters, and each character is folded while lines
 * are split, tabs expanded and long lines wrapped. Failures travel as a kind plus the system error
 * or limit behind it, and become French sentences only in failure_message(). The path functions
 * work on names and file status alone and read no contents. No state is kept between calls.
 */
#include "console/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "console/cp437.h"
#include "console/file_names.h"

namespace con {

namespace {

// Marks what could not be decoded. fold_char() turns it into "?" and reports a failure, so each
// such spot is counted as unfolded.
constexpr char32_t kReplacement = 0xFFFD;

// --- Decoding -------------------------------------------------------------

struct Decoded {
    bool known = true;    // iconv knows the encoding
    // Also false for a sequence cut short at the end of the bytes.
    bool valid = true;    // no byte sequence was invalid in it
    std::u32string text;  // invalid sequences as U+FFFD
};

// Decodes with iconv to UTF-32LE. With strict set, decoding stops at the
// first invalid sequence (valid is then false).
Decoded decode(std::string_view bytes, const std::string& encoding, bool strict) {
    // The three results differ: an unknown encoding gives known false and no text, a strict
    // failure gives only the text before the bad sequence, and a lenient one gives the whole text
    // with marks in it.
    Decoded out;
    iconv_t cd = iconv_open("UTF-32LE", encoding.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        out.known = false;
        return out;
    }
    // The size must stay a multiple of 4, as each UTF-32 character fills four bytes. The target is
    // named UTF-32LE, not UTF-32, so that the byte order is fixed and no byte-order mark is
    // written in front.
    std::string buffer(4096, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    // Rebuilds characters from the bytes, lowest first, whatever the machine's own byte order: E9
    // 00 00 00 gives 0xE9. The cast to unsigned char keeps bytes above 127 from being
    // sign-extended.
    auto take = [&](std::size_t produced) {
        for (std::size_t i = 0; i + 3 < produced; i += 4) {
            const auto b = [&](std::size_t k) {
                return static_cast<char32_t>(static_cast<unsigned char>(buffer[i + k]));
            };
            out.text += b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
        }
    };
    // iconv moves in and in_left past what it has converted, so each round goes on where the last
    // one ended, with the buffer free again.
    while (in_left > 0) {
        char* o = buffer.data();
        std::size_t o_left = buffer.size();
        const std::size_t r = iconv(cd, &in, &in_left, &o, &o_left);
        take(buffer.size() - o_left);
        if (r != static_cast<std::size_t>(-1)) continue;
        // Only the output buffer was full: its contents are already taken, so the next round
        // continues.
        if (errno == E2BIG) continue;
        out.valid = false;
        if (strict) break;
        out.text += kReplacement;
        if (errno == EINVAL) break;  // an incomplete sequence at the end
        ++in;                        // skip one byte of an invalid sequence
        --in_left;
    }
    // A call without input makes iconv hand out what it still holds back for a stateful encoding;
    // without it the last characters could be lost.
    char* o = buffer.data();
    std::size_t o_left = buffer.size();
    iconv(cd, nullptr, nullptr, &o, &o_left);
    take(buffer.size() - o_left);
    iconv_close(cd);
    return out;
}

// --- Folding to code page 437 ---------------------------------------------

// Letters with a combining accent written as one precomposed letter.
char32_t compose(char32_t base, char32_t mark) {
    // One row for each accent. Its string is read two characters at a time up to the terminating
    // zero, so the pairs must stay complete: in the row for U+0301, "e" is followed by "é".
    struct Row {
        char32_t mark;
        const char32_t* pairs;  // base, composed, base, composed...
    };
    static const Row rows[] = {
        {0x0300, U"aàeèiìoòuùAÀEÈIÌOÒUÙ"},
        {0x0301, U"aáeéiíoóuúyýAÁEÉIÍOÓUÚYÝ"},
        {0x0302, U"aâeêiîoôuûAÂEÊIÎOÔUÛ"},
        {0x0308, U"aäeëiïoöuüyÿAÄEËIÏOÖUÜYŸ"},
        {0x0327, U"cçCÇ"},
        {0x0303, U"nñNÑaãoõAÃOÕ"},
        {0x030A, U"aåAÅ"},
    };
    for (const Row& row : rows) {
        if (row.mark != mark) continue;
        for (const char32_t* p = row.pairs; p[0] && p[1]; p += 2)
            if (p[0] == base) return p[1];
    }
    // Zero means that no joined letter is listed; the caller then drops the accent.
    return 0;
}

bool is_combining_mark(char32_t ch) {
    return ch >= 0x0300 && ch <= 0x036F;
}

// What a French typist would type for a character code page 437 lacks (or
// has only among its control-code glyphs). Empty: no sensible fold.
const char* typed_as(char32_t ch) {
    // fold_char() asks here before it looks in the code page, so a character listed here never
    // gets its own code page 437 glyph. Capitals the code page does have, such as É, are therefore
    // left out. Some results are longer than one character, which shifts the columns after them.
    switch (ch) {
        case 0x00A0:
        case 0x202F:
        case 0x2000:
        case 0x2001:
        case 0x2002:
        case 0x2003:
        case 0x2004:
        case 0x2005:
        case 0x2006:
        case 0x2007:
        case 0x2008:
        case 0x2009:
        case 0x200A:
        case 0x205F:
        case 0x3000:
            return " ";
        case 0x2018:
        case 0x2019:
        case 0x201A:
        case 0x201B:
        case 0x2032:
        case 0x00B4:
            return "'";
        case 0x201C:
        case 0x201D:
        case 0x201E:
        case 0x201F:
        case 0x2033:
            return "\"";
        case 0x2039:
            return "<";
        case 0x203A:
            return ">";
        case 0x0153:
            return "oe";
        case 0x0152:
            return "OE";
        case 0x2026:
            return "...";
        case 0x2010:
        case 0x2011:
        case 0x2012:
        case 0x2013:
        case 0x2014:
        case 0x2015:
        case 0x2212:
        case 0x2022:
        case 0x2043:
            return "-";
        case 0x00C0:
        case 0x00C1:
        case 0x00C2:
        case 0x00C3:
            return "A";
        case 0x00C8:
        case 0x00CA:
        case 0x00CB:
            return "E";
        case 0x00CC:
        case 0x00CD:
        case 0x00CE:
        case 0x00CF:
            return "I";
        case 0x00D2:
        case 0x00D3:
        case 0x00D4:
        case 0x00D5:
        case 0x00D8:
            return "O";
        case 0x00D9:
        case 0x00DA:
        case 0x00DB:
            return "U";
        case 0x00DD:
        case 0x0178:
            return "Y";
        case 0x00E3:
            return "a";
        case 0x00F5:
        case 0x00F8:
            return "o";
        case 0x00FD:
            return "y";
        case 0x0160:
            return "S";
        case 0x0161:
            return "s";
        case 0x017D:
            return "Z";
        case 0x017E:
            return "z";
        case 0x20AC:
            return "EUR";
        case 0x00A9:
            return "(c)";
        case 0x00AE:
            return "(R)";
        case 0x2122:
            return "TM";
        case 0x00D7:
            return "x";
        case 0x00B9:
            return "1";
        case 0x00B3:
            return "3";
        case 0x00BE:
            return "3/4";
        default:
            return "";
    }
}

// Soft hyphens, zero-width spaces and joiners, byte-order marks.
bool is_invisible(char32_t ch) {
    return ch == 0x00AD || (ch >= 0x200B && ch <= 0x200D) || ch == 0x2060 || ch == 0xFEFF;
}

// A vertical tab is not among them, so it counts as a stray control.
bool is_line_end(char32_t ch) {
    return ch == '\n' || ch == '\r' || ch == '\f' || ch == 0x0085 || ch == 0x2028 || ch == 0x2029;
}

// A control character that has no place in a text (tab, line ends and the
// DOS end-of-file mark are at home there).
bool is_stray_control(char32_t ch) {
    if (ch == '\t' || ch == 0x1A || is_line_end(ch)) return false;
    return ch < 32 || ch == 127 || (ch >= 0x80 && ch < 0xA0);
}

// Appends the code page 437 form of one character; false when it became "?".
bool fold_char(char32_t ch, std::string& out) {
    // ASCII is the same in code page 437 and is copied as it is, tab and line ends included;
    // callers that lay out lines must handle those before calling.
    if (ch < 128 && !is_stray_control(ch)) {
        out += static_cast<char>(ch);
        return true;
    }
    if (is_invisible(ch)) return true;  // nothing to type
    const char* typed = typed_as(ch);
    if (typed[0] != '\0') {
        out += typed;
        return true;
    }
    // Control characters from 0x80 to 0x9F stop here and become "?". Codes below 128 are refused
    // because the glyphs there share their codes with control characters, which would act as such
    // in a text.
    if (ch >= 0xA0 && ch != kReplacement) {
        const int code = cp437_from_unicode(ch);
        if (code >= 128) {
            out += static_cast<char>(code);
            return true;
        }
    }
    out += '?';
    return false;
}

// Combining accents joined to their letter; an accent that can't join is
// dropped, leaving its letter.
std::u32string compose_all(const std::u32string& text) {
    std::u32string out;
    out.reserve(text.size());
    for (char32_t ch : text) {
        if (is_combining_mark(ch)) {
            // The joined letter replaces the one already written, so a second accent is tried on
            // the result: "e" with U+0301 becomes "é", and a further accent finds no pair and is
            // dropped. An accent at the very start has no letter and is dropped too.
            if (!out.empty())
                if (char32_t joined = compose(out.back(), ch)) out.back() = joined;
            continue;
        }
        out += ch;
    }
    return out;
}

// Adds to invalid without resetting it. The marks are counted in the decoded text, so a U+FFFD
// that was really in the input counts as well.
std::u32string utf8_to_u32(std::string_view utf8, int& invalid) {
    Decoded d = decode(utf8, "UTF-8", false);
    if (!d.known) {  // cannot happen with a working iconv; keep the bytes readable
        std::u32string out;
        for (char c : utf8) out += static_cast<char32_t>(static_cast<unsigned char>(c));
        return out;
    }
    for (char32_t ch : d.text)
        if (ch == kReplacement) ++invalid;
    return d.text;
}

// Only spaces are removed; tabs have already become spaces when a line gets here.
void trim_right(std::string& line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
}

std::string lower_ascii(std::string_view s) {
    std::string out(s);
    // tolower() is defined only for unsigned char values and EOF, so a byte above 127 must not
    // reach it as a negative char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool ends_with_ci(std::string_view name, std::string_view ext) {
    // The name must be longer than the extension: ".txt" alone is no match, and the substr() start
    // can't go below zero.
    return name.size() > ext.size() &&
           lower_ascii(name.substr(name.size() - ext.size())) == lower_ascii(ext);
}

}  // namespace

// Hidden names, those starting with a dot, are left out whatever their extension. Only the name is
// looked at; whether it is a file is for the caller to check.
bool listed_file_name(std::string_view name, std::string_view extension) {
    return !name.empty() && name[0] != '.' && ends_with_ci(name, extension);
}

// Asks for the same conversion as decode(), so a name accepted here is one decode() can open.
bool encoding_known(const std::string& encoding) {
    iconv_t cd = iconv_open("UTF-32LE", encoding.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
    return true;
}

// Adds to unfolded the number of characters that became "?"; the caller sets its starting value.
std::string fold_utf8_to_cp437(std::string_view utf8, int& unfolded) {
    int invalid = 0;
    const std::u32string text = compose_all(utf8_to_u32(utf8, invalid));
    std::string out;
    out.reserve(text.size());
    for (char32_t ch : text) {
        // Controls pass through unchanged, unlike in text_from_bytes(), so line ends and tabs
        // survive in the result.
        if (ch < 32 || ch == 127) {
            out += static_cast<char>(ch);
            continue;
        }
        // U+FFFD is skipped here because utf8_to_u32() has counted it already; otherwise each bad
        // sequence would count twice.
        if (!fold_char(ch, out) && ch != kReplacement) ++unfolded;
    }
    unfolded += invalid;
    return out;
}

// Works on folded text, where one byte is one column. A width of zero or less means no wrapping,
// and an empty line gives one empty piece, so blank lines are kept. For "hello world foo" at width
// 11 the space at index 11 ends the first piece, "hello world", and the second is "foo".
std::vector<std::string> wrap_line(std::string_view line, int width) {
    std::vector<std::string> pieces;
    if (width <= 0 || static_cast<int>(line.size()) <= width) {
        pieces.emplace_back(line);
        return pieces;
    }
    const std::size_t w = static_cast<std::size_t>(width);
    std::string_view rest = line;
    bool first = true;
    while (!rest.empty()) {
        // Spaces at a cut are dropped, so a continued piece starts with a word; the first piece
        // keeps its indentation. If only spaces are left, they make no piece of their own.
        if (!first) {
            const std::size_t start = rest.find_first_not_of(' ');
            if (start == std::string_view::npos) break;
            rest.remove_prefix(start);
        }
        first = false;
        if (rest.size() <= w) {
            pieces.emplace_back(rest);
            break;
        }
        // The last space that lets the piece fit (a space just after the
        // width ends a piece of exactly that width).
        std::size_t cut = rest.rfind(' ', w);
        // Steps back over a run of spaces so that the piece doesn't end in blanks. It reaches 0
        // when the only spaces that fit are leading ones; cutting there would give an empty piece.
        std::size_t piece_end = cut;
        if (cut != std::string_view::npos) {
            while (piece_end > 0 && rest[piece_end - 1] == ' ') --piece_end;
        }
        if (cut == std::string_view::npos || piece_end == 0) {
            // No space to cut at (or only leading ones): cut the word.
            pieces.emplace_back(rest.substr(0, w));
            rest.remove_prefix(w);
            continue;
        }
        pieces.emplace_back(rest.substr(0, piece_end));
        // The space at the cut stays in rest and is removed at the top of the next round.
        rest.remove_prefix(cut);
    }
    if (pieces.empty()) pieces.emplace_back();
    return pieces;
}

TextRead text_from_bytes(std::string_view bytes, const TextOptions& options) {
    TextRead result;
    // The DOS end-of-file mark.
    while (!bytes.empty() && bytes.back() == '\x1A') bytes.remove_suffix(1);

    Decoded decoded;
    if (options.encoding.empty()) {
        // A byte-order mark is looked for first: neither FF nor FE can occur in UTF-8, and the
        // "UTF-16" decoder needs the mark to choose the byte order.
        const bool utf16 = bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                                 (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
        if (utf16) {
            result.encoding = "UTF-16";
            decoded = decode(bytes, result.encoding, false);
        } else {
            result.encoding = "UTF-8";
            // Strict, because the failure is the test: accented text in a single-byte encoding is
            // rarely valid UTF-8. An "é" stored as E9 before a space fails here, and the bytes are
            // then decoded again from the start as WINDOWS-1252.
            decoded = decode(bytes, result.encoding, true);
            if (!decoded.valid) {
                result.encoding = "WINDOWS-1252";
                decoded = decode(bytes, result.encoding, false);
            }
        }
    } else {
        result.encoding = options.encoding;
        decoded = decode(bytes, result.encoding, false);
        if (!decoded.known) {
            result.failure = TextFailure::unknown_encoding;
            return result;
        }
    }
    std::u32string text = compose_all(decoded.text);
    // A UTF-8 byte-order mark is decoded like any other character; it is removed before the
    // characters are counted.
    if (!text.empty() && text.front() == 0xFEFF) text.erase(0, 1);

    // Not text: any NUL, or control characters in more than one in four.
    std::size_t controls = 0;
    // ASCII text in UTF-16 without a byte-order mark is also valid UTF-8, but full of NULs, so it
    // is refused here.
    for (char32_t ch : text) {
        if (ch == 0) {
            result.failure = TextFailure::not_text;
            return result;
        }
        if (is_stray_control(ch)) ++controls;
    }
    // Exactly one in four still passes: of 8 characters, 2 controls give 8 > 8, which is false,
    // and 3 give 12 > 8. An empty text passes too and is reported as empty further down.
    if (controls * 4 > text.size()) {
        result.failure = TextFailure::not_text;
        return result;
    }

    std::vector<std::string> lines;
    std::string line;
    // Tells a last line without a line end from nothing at all: "a\nb" gives two lines, while
    // "a\n" gives one and no blank line after it.
    bool line_open = false;
    auto end_line = [&] {
        trim_right(line);
        // Each wrapped piece becomes a line of its own, so max_lines limits the lines shown, not
        // those of the file.
        for (std::string& piece : wrap_line(line, options.wrap_width)) {
            lines.push_back(std::move(piece));
        }
        line.clear();
        line_open = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t ch = text[i];
        if (is_line_end(ch)) {
            // CR LF is one line end; counted as two, it would put a blank line after every line of
            // a DOS file.
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            end_line();
        } else if (ch == '\t') {
            line_open = true;
            // At least one space, then up to the next multiple of 8: from column 3 to 8, and from
            // 8 to 16. Columns are those of the folded line before wrapping.
            do line += ' ';
            while (line.size() % 8 != 0);
        } else if (ch == 0x1A) {
            line_open = true;  // a stray end-of-file mark inside the text: dropped
        } else {
            line_open = true;
            if (!fold_char(ch, line)) ++result.unfolded;
        }
        if (options.max_lines > 0 && lines.size() > static_cast<std::size_t>(options.max_lines))
            break;
    }
    if (line_open) end_line();
    // Blank lines at the end of the file show nothing.
    while (!lines.empty() && lines.back().empty()) lines.pop_back();

    if (lines.empty()) {
        result.failure = TextFailure::empty;
        return result;
    }
    if (options.max_lines > 0 && lines.size() > static_cast<std::size_t>(options.max_lines)) {
        result.failure = TextFailure::too_long;
        result.limit = options.max_lines;
        return result;
    }
    result.lines = std::move(lines);
    return result;
}

TextRead read_text_file(const std::string& path, const TextOptions& options) {
    TextRead result;
    // Returns a copy of result, so whatever else a caller wants in it, such as size_limit, must be
    // set before the call.
    auto fail = [&](TextFailure f, int error = 0) {
        result.failure = f;
        result.system_error = error;
        return result;
    };
    if (path.empty()) return fail(TextFailure::missing);
    // Opened without waiting, then its kind checked on what was opened: a
    // FIFO or a device never holds the program.
    int fd;
    do {
        // O_NONBLOCK lets the open of a FIFO return without a writer, O_NOCTTY keeps a terminal
        // device from becoming the program's controlling terminal, and O_CLOEXEC keeps the
        // descriptor out of programs started later.
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // errno is saved at once, before another call can change it.
        const int e = errno;
        return fail(e == ENOENT || e == ENOTDIR ? TextFailure::missing : TextFailure::unreadable,
                    e);
    }
    struct stat st {};
    // A folder can be opened for reading, so it is recognised only here. The system error stays 0
    // for what is no regular file, which is how failure_message() picks its wording.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        return fail(folder ? TextFailure::folder : TextFailure::unreadable);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const auto too_big = [&] {
        ::close(fd);
        result.size_limit = options.max_bytes;
        return fail(TextFailure::too_long);
    };
    // Refuses a large file before reading any of it; a size equal to max_bytes is still accepted.
    if (static_cast<std::size_t>(st.st_size) > options.max_bytes) return too_big();
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            return fail(TextFailure::unreadable, e);
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
        // Checked again on what was really read, since a file can grow meanwhile or give more than
        // its stated size. At most one chunk beyond the limit is held.
        if (bytes.size() > options.max_bytes) return too_big();
    }
    ::close(fd);
    if (bytes.empty()) return fail(TextFailure::empty);
    return text_from_bytes(bytes, options);
}

std::string failure_message(const TextRead& result, const std::string& name) {
    const std::string quoted = "« " + name + " »";
    switch (result.failure) {
        case TextFailure::none:
            return quoted + " : lu sans erreur.";
        case TextFailure::missing:
            return quoted + " : fichier introuvable.";
        case TextFailure::folder:
            return quoted + " est un dossier, pas un fichier de texte.";
        case TextFailure::no_text_files:
            return "le dossier " + quoted + " ne contient aucun fichier de texte (.txt).";
        case TextFailure::unreadable:
            if (result.system_error == EACCES || result.system_error == EPERM)
                return quoted + " : lecture refusée (droits d'accès).";
            if (result.system_error == 0)
                return quoted + " : lecture impossible (ce n'est pas un fichier ordinaire).";
            return quoted + " : lecture impossible (erreur du système).";
        case TextFailure::empty:
            return quoted + " : le fichier est vide.";
        case TextFailure::not_text:
            return quoted + " : ce n'est pas un fichier de texte.";
        case TextFailure::too_long:
            // Two limits share this failure: read_text_file() sets size_limit in bytes,
            // text_from_bytes() sets limit in lines. With neither above zero, the sentence names
            // no limit.
            if (result.size_limit > 0) {
                // Whole multiples of 1048576 bytes are given in "Mo", others in bytes: 2097152
                // becomes "2 Mo", while 1500000 has low bits left over and becomes "1500000
                // octets".
                const std::size_t mb = result.size_limit >> 20;
                return quoted + " : fichier trop gros (" +
                       (mb > 0 && (result.size_limit & 0xFFFFF) == 0
                            ? std::to_string(mb) + " Mo"
                            : std::to_string(result.size_limit) + " octets") +
                       " au plus).";
            }
            if (result.limit > 0)
                return quoted + " : texte trop long (" + std::to_string(result.limit) +
                       " lignes au plus).";
            return quoted + " : fichier trop gros.";
        case TextFailure::unknown_encoding:
            return "codage inconnu : " + quoted + " (la commande iconv -l donne la liste).";
    }
    return quoted + " : fichier inutilisable.";
}

// Carries the failure and its system error over to a TextRead, so that files and folders share one
// set of sentences.
std::string failure_message(const FolderListing& listing, const std::string& name) {
    TextRead read;
    read.failure = listing.failure;
    read.system_error = listing.system_error;
    return failure_message(read, name);
}

PathKind path_kind(const std::string& path) {
    struct stat st {};
    if (path.empty()) return PathKind::missing;
    // stat() follows links: a link to a file counts as a file, and a link to nothing as missing.
    // Other errors, such as a refused folder on the way, mean that something may be there but
    // can't be examined.
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? PathKind::missing : PathKind::inaccessible;
    if (S_ISDIR(st.st_mode)) return PathKind::folder;
    if (S_ISREG(st.st_mode)) return PathKind::file;
    return PathKind::other;
}

FolderListing list_folder_files(const std::string& folder, std::string_view extension) {
    FolderListing listing;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        listing.system_error = errno;
        listing.failure =
            errno == ENOENT || errno == ENOTDIR ? TextFailure::missing : TextFailure::unreadable;
        return listing;
    }
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    while (const dirent* entry = ::readdir(dir)) {
        // Copied, because the entry may be overwritten by the next readdir().
        const std::string name = entry->d_name;
        // The name is tested first, which saves a stat() for each entry with another extension.
        if (!listed_file_name(name, extension)) continue;
        if (path_kind(prefix + name) != PathKind::file) continue;
        listing.names.push_back(name);
    }
    ::closedir(dir);
    // readdir() gives the names in no particular order.
    std::sort(listing.names.begin(), listing.names.end(), file_name_less);
    if (listing.names.empty()) listing.failure = TextFailure::no_text_files;
    return listing;
}

// Resolves the name one part at a time from the folder's real path. The verdict says whether it
// leads to a file, to something else, to a name not yet taken, or outside; path is filled in only
// once the walk reaches its end or a missing part.
PathInside path_inside_folder(const std::string& folder, const std::string& relative) {
    PathInside result;
    // A NUL is refused because system calls would stop at it and see a shorter name than the one
    // checked.
    if (relative.empty() || relative.front() == '/' || relative.find('\0') != std::string::npos) {
        result.verdict = relative.empty() ? InsideFolder::unusable : InsideFolder::outside;
        return result;
    }
    std::vector<std::string> parts;
    // Splits at the slashes, leaving out empty parts and ".": "a//./b" gives "a" and "b". The <=
    // lets the last part be seen even when it is empty, as in "a/".
    for (std::size_t at = 0; at <= relative.size();) {
        std::size_t slash = relative.find('/', at);
        if (slash == std::string::npos) slash = relative.size();
        const std::string part = relative.substr(at, slash - at);
        // Refused wherever it stands, even where "a/../b" would stay inside. Only a whole part
        // counts, so a name such as "a..b" is accepted.
        if (part == "..") {
            result.verdict = InsideFolder::outside;
            return result;
        }
        if (!part.empty() && part != ".") parts.push_back(part);
        at = slash + 1;
    }
    if (parts.empty()) {
        result.verdict = InsideFolder::not_file;
        return result;
    }
    const auto real = [](const std::string& path) -> std::optional<std::string> {
        // With a null buffer realpath() allocates the result, which must be freed here.
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (!resolved) return std::nullopt;
        std::string out = resolved;
        std::free(resolved);
        return out;
    };
    const std::optional<std::string> root = real(folder.empty() ? "." : folder);
    if (!root) return result;
    // The closing slash makes the comparison stop at a whole folder name: with the root
    // "/srv/doc", the path "/srv/docs/x" doesn't match "/srv/doc/".
    const std::string prefix = *root == "/" ? *root : *root + "/";
    const auto inside = [&](const std::string& path) { return path.rfind(prefix, 0) == 0; };
    // From here on, each part already passed has been resolved, so at holds no link except perhaps
    // the part just added.
    std::string at = *root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        at = (at == "/" ? at : at + "/") + parts[i];
        struct stat st {};
        // lstat() looks at a link itself instead of following it, which is what lets the walk
        // check where each link leads.
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                result.verdict = errno == ENOTDIR ? InsideFolder::not_file : InsideFolder::unusable;
                return result;
            }
            // Nothing there: the rest of the name is new.
            for (std::size_t k = i + 1; k < parts.size(); ++k) at += "/" + parts[k];
            result.verdict = InsideFolder::new_file;
            result.path = at;
            return result;
        }
        if (S_ISLNK(st.st_mode)) {
            // Followed to its end, which must exist (a link to nothing would
            // make a file wherever it points) and be inside.
            const std::optional<std::string> target = real(at);
            if (!target || !inside(*target)) {
                result.verdict = InsideFolder::outside;
                return result;
            }
            // The walk goes on from the link's real target, and st is filled again so that the
            // folder test below judges the target, not the link.
            at = *target;
            if (::stat(at.c_str(), &st) != 0) return result;
        }
        // Only the last part may be something other than a folder.
        if (i + 1 < parts.size() && !S_ISDIR(st.st_mode)) {
            result.verdict = InsideFolder::not_file;
            return result;
        }
    }
    struct stat st {};
    if (::stat(at.c_str(), &st) != 0) return result;
    result.verdict = S_ISREG(st.st_mode) ? InsideFolder::file : InsideFolder::not_file;
    result.path = at;
    return result;
}

// Slashes at the end are dropped first, so "/a/b/" gives "b". The path "/" keeps its slash in that
// step and gives an empty name.
std::string base_name(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    const std::size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

}  // namespace con
