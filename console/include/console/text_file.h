// Reading a person's text file into code page 437 lines.
//
// A file is read whole, decoded with iconv (UTF-8 with or without a
// byte-order mark by default, Windows-1252 when it is not valid UTF-8, or an
// encoding named by the caller), then folded to code page 437 the way a
// French typist on a PC would have typed it: curly quotes become straight
// ones, "oe" is written out, dashes become hyphens, no-break spaces become
// spaces, capital accented letters the PC lacks lose their accent. A
// character without a sensible fold becomes "?" and is counted.
//
// Lines end at CR LF, CR or LF (a last line may have none); trailing spaces
// are removed, tabs become spaces, and long lines can be wrapped at spaces.
// Every failure is a value with its own French message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace con {

enum class TextFailure {
    none,
    missing,           // no such file or folder
    folder,            // a folder where a file was expected
    no_text_files,     // a folder without any file of the extension asked for
    unreadable,        // refused by the system, or not an ordinary file
    empty,             // nothing but blank lines
    not_text,          // NUL bytes, or mostly control characters
    too_long,          // more lines (after wrapping) or bytes than the limit
    unknown_encoding,  // iconv does not know the encoding named
};

struct TextOptions {
    // "" reads UTF-8 (a file that is not valid UTF-8 is read as
    // Windows-1252; a UTF-16 byte-order mark is honoured); any other name is
    // handed to iconv ("cp437", "latin1", "UTF-16"...).
    std::string encoding;
    int wrap_width = 0;  // lines longer than this are wrapped; 0 keeps them whole
    int max_lines = 0;   // more lines than this is too_long; 0 sets no limit
    std::size_t max_bytes =
        16u << 20;  // a larger file is too_long (size_limit set) without being read
};

struct TextRead {
    TextFailure failure = TextFailure::none;
    std::vector<std::string> lines;  // code page 437, without line ends
    int unfolded = 0;                // characters that became "?"
    std::string encoding;            // the encoding the text was decoded from
    int limit = 0;                   // the line limit, for too_long by lines
    std::size_t size_limit = 0;      // the size limit in bytes, for too_long by size
    int system_error = 0;            // errno, for unreadable
    bool ok() const { return failure == TextFailure::none; }
};

// Whether iconv can decode from that encoding.
bool encoding_known(const std::string& encoding);

// Reads and converts a file.
TextRead read_text_file(const std::string& path, const TextOptions& options);

// Converts the bytes of a file already read (every step of read_text_file but
// the reading itself).
TextRead text_from_bytes(std::string_view bytes, const TextOptions& options);

// UTF-8 text (a file name, a line) folded to code page 437 as above; the
// count of characters that became "?" is added to unfolded. Invalid UTF-8
// bytes count as unfolded characters. Control characters pass through.
std::string fold_utf8_to_cp437(std::string_view utf8, int& unfolded);

// One line cut at spaces into pieces of at most width characters; a word
// longer than width is cut. The spaces at each cut are dropped. An empty line
// gives one empty piece.
std::vector<std::string> wrap_line(std::string_view line, int width);

// The French sentence that tells a person why the file can't be used, naming
// it (UTF-8, no line end), e.g. "« notes.txt » : fichier introuvable.".
// For unknown_encoding the name is the encoding's.
std::string failure_message(const TextRead& result, const std::string& name);

enum class PathKind { missing, file, folder, other, inaccessible };
PathKind path_kind(const std::string& path);

struct FolderListing {
    TextFailure failure = TextFailure::none;  // missing, unreadable or no_text_files
    std::vector<std::string> names;           // file names only, sorted
    int system_error = 0;
    bool ok() const { return failure == TextFailure::none; }
};

// Whether a folder's list shows a file of this name: not hidden, and ending
// with the extension (".txt", in any case) after at least one character.
bool listed_file_name(std::string_view name, std::string_view extension);

// The ordinary files of a folder whose name listed_file_name shows, in
// French order (file_names.h).
FolderListing list_folder_files(const std::string& folder, std::string_view extension);

// The sentence for a folder that can't be listed, or holds no file of the
// extension asked for, naming it (UTF-8), as failure_message above.
std::string failure_message(const FolderListing& listing, const std::string& name);

// Where a file named inside another file (an exercise's recording or result
// file) really is, held to the folder of that file.
enum class InsideFolder {
    file,      // an ordinary file inside the folder
    new_file,  // nothing there yet, inside the folder
    outside,   // absolute, with "..", or a symbolic link leading out (or nowhere)
    not_file,  // a folder, a FIFO, a device...
    unusable,  // the folder itself can't be resolved, or the system refuses
};
struct PathInside {
    InsideFolder verdict = InsideFolder::unusable;
    std::string path;  // the path with every symbolic link resolved (file, new_file)
};
// The relative name (a path with "/" allowed, but no ".." and not absolute)
// resolved in the folder, each symbolic link on the way followed and held to
// the folder's own real path.
PathInside path_inside_folder(const std::string& folder, const std::string& relative);

// The file name of a path, without its folder.
std::string base_name(const std::string& path);

}  // namespace con
