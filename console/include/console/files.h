// Text files opened for appending, as the programs' excerpt file uses them.
//
// A save is all or nothing: what is written between open and close is kept in
// memory and appended at close; when the append fails part-way the file is
// cut back to what it held before, so a failed save never damages it.
#pragma once

#include <string>
#include <string_view>

namespace con {

class AppendFile {
  public:
    AppendFile() = default;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    ~AppendFile();

    // Opens (creating it when missing) a file for appending. Fails for an
    // empty name, a folder, a missing folder, a file without write
    // permission (even for the superuser, like a read-only file on a PC
    // disk) or any other refusal of the system.
    bool open(const std::string& name);
    bool write(std::string_view bytes);
    // Appends what was written and closes; false when that failed (the file
    // then holds what it held before the open).
    bool close();
    bool is_open() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
    std::string pending_;
};

}  // namespace con
