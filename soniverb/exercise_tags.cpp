/*
 * Rewrites an exercise's bytes with new time tags and puts the result on disk. Retagging works
 * purely in memory: it walks the old bytes line by line and returns either the new bytes or a
 * failure, touching no file. Writing is a separate step that takes both the old and the new bytes,
 * checks where the backup would land, saves the old bytes there, and only then replaces the
 * exercise. Failures come back as French sentences for display.
 */
#include "soniverb/exercise_tags.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "console/files.h"
#include "console/text_file.h"

namespace soniverb {

namespace {

std::string two_digits(long n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The reason of a failed write, for a person.
std::string write_reason(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "écriture refusée";
        case EROFS:
            return "disque en lecture seule";
        case ENOSPC:
        case EDQUOT:
            return "disque plein";
        default:
            return "erreur d'écriture";
    }
}

// Where a file beside the exercise may be written: an ordinary file or a new
// one inside its folder. Empty when it may; the reason otherwise.
std::string beside_problem(const std::string& folder, const std::string& name) {
    const con::PathInside at = con::path_inside_folder(folder, name);
    switch (at.verdict) {
        case con::InsideFolder::file:
        case con::InsideFolder::new_file:
            return std::string();
        case con::InsideFolder::outside:
            return "mène hors du dossier de l'exercice";
        case con::InsideFolder::not_file:
            return "n'est pas un fichier ordinaire";
        case con::InsideFolder::unusable:
            break;
    }
    return "est inaccessible";
}

}  // namespace

std::string time_tag(double seconds) {
    // Rounding happens once, on the whole time in hundredths, so a carry reaches the minutes:
    // 59.996 gives 6000, hence "[01:00.00]" and not "[00:60.00]". Negative times count as zero.
    const long hundredths = std::lround(std::max(0.0, seconds) * 100);
    const long minutes = hundredths / 6000;
    const long rest = hundredths % 6000;
    return "[" + two_digits(minutes) + ":" + two_digits(rest / 100) + "." + two_digits(rest % 100) +
           "]";
}

con::Outcome<std::string> retagged_bytes(std::string_view bytes, const std::vector<LineTag>& tags,
                                         const std::vector<int>& drop) {
    if (bytes.size() >= 2 &&
        ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF')))
        return con::Failure{"fichier en UTF-16 : enregistrez-le en UTF-8 pour y poser les repères"};
    std::string out;
    // Ten bytes is the length of a tag such as "[01:02.35]".
    out.reserve(bytes.size() + tags.size() * 10);
    std::size_t at = 0;
    for (int line = 1; at < bytes.size(); ++line) {
        // The line and its end, as the text reader cuts them.
        std::size_t end = bytes.find_first_of("\r\n", at);
        // `end` stops the text and `next` starts the following line; CR LF counts as one end, or
        // every later line number would shift away from those in `tags` and `drop`.
        std::size_t next = end;
        if (end == std::string_view::npos) {
            end = next = bytes.size();
        } else if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') {
            next = end + 2;
        } else {
            next = end + 1;
        }
        bool dropped = false;
        for (int d : drop) dropped = dropped || d == line;
        const LineTag* tag = nullptr;
        // No early exit: if two tags name the same line, the last one wins.
        for (const LineTag& t : tags)
            if (t.line == line) tag = &t;
        if (dropped) {
            at = next;
            continue;
        }
        std::string_view text = bytes.substr(at, end - at);
        // A UTF-8 byte order mark must stay the first bytes of the file, so it is copied ahead of
        // the tag.
        if (line == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") {
            out += text.substr(0, 3);
            text.remove_prefix(3);
        }
        if (tag) {
            // The tags the line had go; the new one takes their place.
            while (text.size() > 1 && text[0] == '[' && text[1] >= '0' && text[1] <= '9') {
                const std::size_t close = text.find(']');
                if (close == std::string_view::npos) break;
                text.remove_prefix(close + 1);
            }
            out += time_tag(tag->seconds);
        }
        out += text;
        // The original line end is copied, empty for an unterminated last line.
        out += bytes.substr(end, next - end);
        at = next;
    }
    return out;
}

std::string backup_name(const std::string& path) {
    return path + ".bak";
}

con::Outcome<> write_tagged_exercise(const std::string& path, std::string_view old_bytes,
                                     std::string_view new_bytes) {
    namespace fs = std::filesystem;
    // The file itself when it is a symbolic link: the link stays.
    std::string target = path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    const std::string folder = fs::path(target).parent_path().string();
    const std::string name = con::base_name(target);
    const std::string backup = backup_name(name);
    // A bare file name has no parent folder, so "." stands in for it. This check precedes both
    // writes.
    if (const std::string why = beside_problem(folder.empty() ? "." : folder, backup); !why.empty())
        return con::Failure{"« " + backup + " » " + why + " : rien n'est écrit."};
    // The backup goes first: if it fails, the exercise has not been touched.
    if (!con::replace_file(backup_name(target), old_bytes))
        return con::Failure{"« " + backup + " » : copie impossible (" + write_reason(errno) +
                            ") : rien n'est écrit."};
    if (!con::replace_file(target, new_bytes))
        return con::Failure{"« " + name + " » : non écrit (" + write_reason(errno) +
                            ") : il est resté tel qu'il était."};
    return {};
}

}  // namespace soniverb
