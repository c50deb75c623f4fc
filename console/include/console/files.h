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

#include <string>
#include <string_view>

namespace con {

// How text files are written: UTF-8 (new files, and files that are already
// UTF-8) or the PC's own code page 437 bytes with CR LF everywhere.
enum class TextFiles { Utf8, Cp437 };

// The characters and line ends of one file.
struct TextLayout {
    bool utf8 = true;   // UTF-8, or else code page 437 bytes
    bool crlf = false;  // lines ended by CR LF, or else by LF
    bool operator==(const TextLayout&) const = default;
};

// The layout in which to append to the named file: a missing or empty file
// gets UTF-8 with LF; a file that is not valid UTF-8 is a PC file (code page
// 437, CR LF); a UTF-8 file keeps the line ends it has. With TextFiles::Cp437
// always code page 437 with CR LF.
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

class AppendFile {
  public:
    AppendFile() = default;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    ~AppendFile();

    // Opens (creating it when missing) a file for appending, its text laid
    // out as layout_for_file says, or in the layout given. Fails for an empty
    // name, a folder, a missing folder, a file without write permission
    // (even for the superuser, like a read-only file on a PC disk) or any
    // other refusal of the system.
    bool open(const std::string& name, TextFiles files = TextFiles::Utf8);
    bool open(const std::string& name, TextLayout layout);
    // Code page 437 text, lines ended by CR LF.
    bool write(std::string_view bytes);
    // Appends what was written and closes; false when that failed (the file
    // then holds what it held before the open, and is gone again if the
    // open created it).
    bool close();
    bool is_open() const { return fd_ >= 0; }

  private:
    bool open_fd(const std::string& name);
    void forget_created();

    int fd_ = -1;
    std::string name_;
    bool created_ = false;  // the open created the file
    TextLayout layout_;
    std::string pending_;
};

}  // namespace con
