// Text files the programs write for people to read (the excerpt file, the
// printer's text file), and how their text is laid out on disk.
//
// Inside the programs a text is code page 437 bytes with lines ended by CR
// LF, as the PC wrote them. On disk a text file is UTF-8 with LF line ends,
// unless it is an older PC file (code page 437 bytes, CR LF), which keeps
// its own bytes so that it is never mixed; a setting may ask for the PC's
// bytes in every file.
//
// A save is all or nothing: what is written between open and close is kept in
// memory and appended at close; when the append fails part-way the file is
// cut back to what it held before, so a failed save never damages it, and a
// file the save had created is removed again.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace con {

// How text files are written: UTF-8 (new files, and files that are already
// UTF-8) or the PC's own code page 437 bytes with CR LF everywhere.
enum class TextFiles { Utf8, Cp437 };

// The characters of a file on disk.
enum class Charset { Utf8, Cp437, Windows1252 };

// The characters and line ends of one file.
struct TextLayout {
    Charset charset = Charset::Utf8;
    bool crlf = false;  // lines ended by CR LF, or else by LF
    bool operator==(const TextLayout&) const = default;
};

// The layout in which to append to a file holding these bytes (its start, or
// all of it): no bytes get UTF-8 with LF; valid UTF-8 is UTF-8; other bytes
// are Windows-1252 when their accented letters sit where that character set
// puts them (é as 0xE9 beside letters), else a PC file (code page 437). A
// UTF-8 or Windows-1252 file keeps the line ends it has; a PC file gets CR
// LF. With TextFiles::Cp437 always code page 437 with CR LF. `cut` says the
// bytes are the start of a longer file.
TextLayout layout_for_bytes(std::string_view bytes, TextFiles files, bool cut = false);

// The same for the named file (missing, empty or not a regular file: a new
// file's layout).
TextLayout layout_for_file(const std::string& name, TextFiles files);

// Whether the bytes are valid UTF-8 (a sequence cut short at the very end is
// allowed when `cut` says the bytes are the start of something longer).
bool valid_utf8(std::string_view bytes, bool cut = false);

// Code page 437 text (lines ended by CR LF) as UTF-8 for a person: each byte
// as its glyph (0 as a space), CR LF as LF (every CR is dropped), tab and
// form feed kept.
std::string utf8_text(std::string_view bytes);

// Code page 437 text (lines ended by CR LF) in a file's layout.
std::string text_in_layout(std::string_view bytes, TextLayout layout);

// A file name typed in the program (code page 437) as the name on disk: its
// letters beyond ASCII (é, à, ...) in UTF-8, the rest unchanged.
std::string file_name_on_disk(std::string_view cp437_name);

// Puts these bytes in place of the file's (a new file when there is none),
// all or nothing: they are written to a new file beside it, brought to the
// disk, then renamed over it, so the file is either as it was or whole. An
// existing file keeps its permissions. False (errno set) when that failed:
// the file is then untouched and nothing is left beside it.
bool replace_file(const std::string& path, std::string_view bytes);

class AppendFile {
  public:
    AppendFile() = default;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    ~AppendFile();

    // Opens (creating it when missing) a file for appending, its text laid
    // out as layout_for_bytes says of the file at the moment of the append,
    // or in the layout given. A symbolic link is followed (the link stays).
    // Fails at once for an empty name, a folder, a device, a FIFO, a socket,
    // a missing folder, a file without write permission (even for the
    // superuser, like a read-only file on a PC disk) or any other refusal of
    // the system.
    bool open(const std::string& name, TextFiles files = TextFiles::Utf8);
    bool open(const std::string& name, TextLayout layout);
    // Code page 437 text, lines ended by CR LF.
    bool write(std::string_view bytes);
    // Code page 437 text written before the rest when the file is empty at
    // the moment of the append (a CSV file's header line).
    void write_if_empty(std::string_view bytes) { header_ = bytes; }
    // What is appended starts a line of its own: a file whose last line has
    // no line end gets one first (a CSV file saved without it).
    void start_on_a_new_line() { new_line_ = true; }
    // Appends what was written and closes; false when that failed (the file
    // then holds what it held before, and is gone again if the open created
    // it and nobody else wrote to it meanwhile).
    bool close();
    bool is_open() const { return fd_ >= 0; }

  private:
    bool open_fd();
    bool lock();
    enum class Replaced { Done, Failed, NotHere };
    Replaced replace(const std::string& before, const std::string& text, const struct stat& was);
    void remove_leftovers();
    void forget_created();

    int fd_ = -1;
    bool locked_ = false;
    std::string name_;                  // as given
    std::string target_;                // the file itself, symbolic links followed
    bool created_ = false;              // the open created the file
    std::optional<TextLayout> layout_;  // none: the file's own at the append
    TextFiles files_ = TextFiles::Utf8;
    std::string header_;
    bool new_line_ = false;
    std::string pending_;
};

}  // namespace con
