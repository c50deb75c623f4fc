#include "console/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace con {

AppendFile::~AppendFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool AppendFile::open(const std::string& name) {
    if (fd_ >= 0) close();
    pending_.clear();
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return false;
        // A file nobody may write is read-only, whoever runs the program.
        if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) return false;
    }
    int fd;
    do {
        fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    fd_ = fd;
    return true;
}

bool AppendFile::write(std::string_view bytes) {
    if (fd_ < 0) return false;
    pending_.append(bytes);
    return true;
}

bool AppendFile::close() {
    if (fd_ < 0) return false;
    const int fd = fd_;
    fd_ = -1;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const off_t before = regular ? st.st_size : 0;
    bool ok = true;
    std::size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t n = ::write(fd, pending_.data() + done, pending_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (ok && regular && ::fsync(fd) != 0 && errno != EINVAL) ok = false;
    if (!ok && regular) {
        // Leave the file as it was before this save.
        if (::ftruncate(fd, before) != 0) {
        }
    }
    if (::close(fd) != 0 && errno != EINTR) ok = false;
    pending_.clear();
    return ok;
}

}  // namespace con
