#include "console/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "console/cp437.h"

namespace con {

namespace {

// How much of an existing file is read to tell its layout.
constexpr std::size_t kLayoutProbeBytes = 1 << 20;

}  // namespace

bool valid_utf8(std::string_view bytes, bool cut) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t more;
        char32_t ch;
        if (b >= 0xc2 && b <= 0xdf) {
            more = 1;
            ch = b & 0x1f;
        } else if (b >= 0xe0 && b <= 0xef) {
            more = 2;
            ch = b & 0x0f;
        } else if (b >= 0xf0 && b <= 0xf4) {
            more = 3;
            ch = b & 0x07;
        } else {
            return false;
        }
        if (i + more >= n) {
            // The sequence runs past the end.
            if (!cut) return false;
            for (std::size_t k = i + 1; k < n; ++k)
                if ((static_cast<std::uint8_t>(bytes[k]) & 0xc0) != 0x80) return false;
            return true;
        }
        for (std::size_t k = 1; k <= more; ++k) {
            const auto c = static_cast<std::uint8_t>(bytes[i + k]);
            if ((c & 0xc0) != 0x80) return false;
            ch = (ch << 6) | (c & 0x3f);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((more == 2 && ch < 0x800) || (more == 3 && (ch < 0x10000 || ch > 0x10ffff)) ||
            (ch >= 0xd800 && ch <= 0xdfff))
            return false;
        i += more + 1;
    }
    return true;
}

namespace {

bool ascii_letter(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

// Whether bytes that are not UTF-8 read better as Windows-1252 (a file a
// spreadsheet saved) than as the PC's code page 437: each byte beyond ASCII
// beside a letter votes for the character set where it is a letter (é is
// 0xE9 there and 0x82 on the PC; 0xC0 to 0xFF are the PC's box lines).
bool looks_windows_1252(std::string_view bytes) {
    int windows = 0, pc = 0;
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if (b < 0x80) continue;
        // Codes Windows-1252 leaves undefined.
        if (b == 0x81 || b == 0x8d || b == 0x8f || b == 0x90 || b == 0x9d) {
            pc += 2;
            continue;
        }
        const bool by_a_letter =
            (i > 0 && ascii_letter(bytes[i - 1])) || (i + 1 < n && ascii_letter(bytes[i + 1]));
        if (!by_a_letter) continue;
        if (b >= 0xc0)
            ++windows;
        else if (b <= 0xa5 && b != 0x80 && b != 0x8c && b != 0x92 && b != 0x9c)
            ++pc;  // (€, Œ, ’ and œ in Windows-1252 say nothing either way)
    }
    return windows > pc;
}

// Windows-1252's characters from 0x80 to 0x9f (0 where it has none).
constexpr char16_t kWindows1252High[32] = {
    0x20ac, 0,      0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017d, 0,      0,      0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0,      0x017e, 0x0178};

// A code page 437 byte as Windows-1252 ("?" for what it lacks: box lines...).
char windows_1252_byte(std::uint8_t b) {
    if (b < 0x80) return static_cast<char>(b);
    const char32_t glyph = cp437_glyph(b);
    if (glyph >= 0xa0 && glyph <= 0xff) return static_cast<char>(glyph);
    for (int k = 0; k < 32; ++k)
        if (kWindows1252High[k] != 0 && kWindows1252High[k] == glyph)
            return static_cast<char>(0x80 + k);
    return '?';
}

bool first_line_ends_in_crlf(std::string_view bytes) {
    const std::size_t lf = bytes.find('\n');
    return lf != std::string_view::npos && lf > 0 && bytes[lf - 1] == '\r';
}

}  // namespace

TextLayout layout_for_bytes(std::string_view bytes, TextFiles files, bool cut) {
    if (files == TextFiles::Cp437) return {Charset::Cp437, true};
    if (bytes.empty()) return {};  // a new file: UTF-8, LF
    if (valid_utf8(bytes, cut)) return {Charset::Utf8, first_line_ends_in_crlf(bytes)};
    if (looks_windows_1252(bytes)) return {Charset::Windows1252, first_line_ends_in_crlf(bytes)};
    return {Charset::Cp437, true};
}

TextLayout layout_for_file(const std::string& name, TextFiles files) {
    if (files == TextFiles::Cp437) return {Charset::Cp437, true};
    int fd;
    do {
        fd = ::open(name.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {};
    }
    std::string head(std::min<std::size_t>(kLayoutProbeBytes, static_cast<std::size_t>(st.st_size)),
                     '\0');
    std::size_t got = 0;
    while (got < head.size()) {
        const ssize_t r = ::read(fd, head.data() + got, head.size() - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<std::size_t>(r);
    }
    ::close(fd);
    head.resize(got);
    return layout_for_bytes(head, files, got < static_cast<std::size_t>(st.st_size));
}

std::string utf8_text(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        const auto b = static_cast<std::uint8_t>(ch);
        if (b == '\r') continue;
        if (b == '\n' || b == '\t' || b == '\f')
            out += static_cast<char>(b);
        else if (b >= 32 && b < 127)
            out += static_cast<char>(b);
        else
            out += utf8_encode(b == 0 ? U' ' : cp437_glyph(b));
    }
    return out;
}

std::string text_in_layout(std::string_view bytes, TextLayout layout) {
    if (layout.charset == Charset::Cp437 && layout.crlf)
        return std::string(bytes);  // as the PC wrote it
    std::string text;
    switch (layout.charset) {
        case Charset::Utf8:
            text = utf8_text(bytes);
            break;
        case Charset::Cp437:
            for (char ch : bytes)
                if (ch != '\r') text += ch;
            break;
        case Charset::Windows1252:
            for (char ch : bytes) {
                const auto b = static_cast<std::uint8_t>(ch);
                if (b == '\r') continue;
                if (b == 0)
                    text += ' ';
                else if (b < 32 && b != '\n' && b != '\t' && b != '\f')
                    text += '?';
                else
                    text += windows_1252_byte(b);
            }
            break;
    }
    if (!layout.crlf) return text;
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char ch : text) {
        if (ch == '\n') out += '\r';
        out += ch;
    }
    return out;
}

std::string file_name_on_disk(std::string_view cp437_name) {
    std::string out;
    for (char ch : cp437_name) {
        const auto b = static_cast<std::uint8_t>(ch);
        if (b < 0x80)
            out += ch;
        else
            out += utf8_encode(cp437_glyph(b));
    }
    return out;
}

namespace {

#ifndef __EMSCRIPTEN__
// How long a save waits for another program's save of the same file (a
// whole class's take milliseconds) before it is reported as failed.
constexpr int kLockWaitMs = 10000;
#endif

bool write_all(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The whole file from its start.
bool read_all(int fd, std::string& out) {
    out.clear();
    char buffer[65536];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
}

bool flush(int fd) {
    return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

// Opens an existing file for reading and writing without ever waiting (a
// FIFO or a device would): -1, errno set, for anything but a writable
// regular file.
int open_regular(const std::string& name, int flags) {
    int fd;
    do {
        fd = ::open(name.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) {
        // Not a file to write in; and a file nobody may write is read-only,
        // whoever runs the program.
        const int error = S_ISREG(st.st_mode) ? EACCES : EINVAL;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

std::string parent_folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string resolved(const std::string& name) {
    char* real = ::realpath(name.c_str(), nullptr);
    if (real == nullptr) return name;
    std::string out = real;
    std::free(real);
    return out;
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

AppendFile::~AppendFile() {
    if (fd_ >= 0) {
        forget_created();  // nothing was appended: a file made for it goes again
        ::close(fd_);
        fd_ = -1;
    }
}

bool AppendFile::open(const std::string& name, TextFiles files) {
    if (!open(name, TextLayout{})) return false;
    files_ = files;
    layout_.reset();  // the file's own, once it is locked
    return true;
}

bool AppendFile::open(const std::string& name, TextLayout layout) {
    if (fd_ >= 0) close();
    pending_.clear();
    header_.clear();
    new_line_ = false;
    layout_ = layout;
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    name_ = name;
    return open_fd();
}

bool AppendFile::open_fd() {
    created_ = false;
    // The file is created only when it is missing, so that a failed save
    // knows whether the file is its own to remove.
    for (int attempt = 0; attempt < 3; ++attempt) {
        fd_ = open_regular(name_, 0);
        if (fd_ >= 0) {
            target_ = resolved(name_);
            return true;
        }
        if (errno != ENOENT) return false;
        fd_ = open_regular(name_, O_CREAT | O_EXCL);
        if (fd_ >= 0) {
            created_ = true;
            target_ = resolved(name_);
            return true;
        }
        if (errno != EEXIST) return false;
        // Made by someone else in between: open it as it is.
    }
    return false;
}

// Locks the file against the other saves, and makes sure the file locked is
// still the one of that name: another save may have put its new file in its
// place, or removed the file it had created, meanwhile.
bool AppendFile::lock() {
    locked_ = false;
#ifdef __EMSCRIPTEN__
    return true;  // one program alone in its page
#else
    for (int waited = 0;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) {
                locked_ = false;  // no locks on this disk: saved unlocked
                return true;
            }
            if (waited >= kLockWaitMs) return false;
            const timespec pause{0, 5'000'000};
            ::nanosleep(&pause, nullptr);
            waited += 5;
            continue;
        }
        struct stat mine {
        }, named{};
        if (::fstat(fd_, &mine) != 0) return false;
        const bool there = ::stat(target_.c_str(), &named) == 0;
        if (there && same_file(mine, named)) {
            locked_ = true;
            return true;
        }
        ::close(fd_);
        fd_ = open_regular(target_, there ? 0 : O_CREAT);
        if (fd_ < 0) return false;
        if (!there) created_ = true;
    }
#endif
}

namespace {

// The name of the new file a save writes beside a file before the rename
// (".name.XXXXXX"): whether `entry` is one.
bool save_in_progress_name(const std::string& entry, const std::string& base) {
    return entry.size() == base.size() + 8 && entry[0] == '.' &&
           entry.compare(1, base.size(), base) == 0 && entry[base.size() + 1] == '.';
}

}  // namespace

// Removes what saves killed before their rename left beside the file (only
// with the lock held: no other save of the file is under way).
void AppendFile::remove_leftovers() {
    if (!locked_) return;
    const std::string folder = parent_folder(target_);
    const std::string base = target_.substr(target_.rfind('/') + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (save_in_progress_name(name, base)) ::unlinkat(::dirfd(dir), name.c_str(), 0);
    }
    ::closedir(dir);
}

// The file's new contents in a new file beside it, which takes its place.
// NotHere when the folder takes no new file or lets no other user's file be
// replaced (a sticky folder): then the caller appends in place.
AppendFile::Replaced AppendFile::replace(const std::string& before, const std::string& text,
                                         const struct stat& was) {
    const std::string folder = parent_folder(target_);
    const std::string base = target_.substr(target_.rfind('/') + 1);
    std::string temp = folder + "/." + base + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return errno == EACCES || errno == EPERM ? Replaced::NotHere : Replaced::Failed;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    // The file's owner where the system allows it (the superuser's saves),
    // else at least its group; then its permissions.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_uid != was.st_uid || st.st_gid != was.st_gid)) {
        if (::fchown(fd, was.st_uid, was.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), was.st_gid) != 0) {
        }
    }
    bool ok = ::fchmod(fd, was.st_mode & 07777) == 0;
    ok = ok && write_all(fd, before) && write_all(fd, text) && flush(fd);
    if (::close(fd) != 0 && errno != EINTR) ok = false;
    Replaced outcome = ok ? Replaced::Done : Replaced::Failed;
    if (ok && ::rename(temp.c_str(), target_.c_str()) != 0)
        outcome = errno == EACCES || errno == EPERM ? Replaced::NotHere : Replaced::Failed;
    if (outcome != Replaced::Done) {
        ::unlink(temp.c_str());
        return outcome;
    }
    // The rename itself on disk.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        flush(dir);
        ::close(dir);
    }
    return Replaced::Done;
}

bool replace_file(const std::string& path, std::string_view bytes) {
    const std::string folder = parent_folder(path);
    const std::size_t slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = folder + "/." + base + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    struct stat was {};
    bool ok = true;
    if (::stat(path.c_str(), &was) == 0 && S_ISREG(was.st_mode)) {
        ok = ::fchmod(fd, was.st_mode & 07777) == 0;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // Readable and writable by its owner whatever the mask says (the
        // browser's file system starts with a mask of 0777).
        ok = ::fchmod(fd, (0666 & ~mask) | 0600) == 0;
    }
    ok = ok && write_all(fd, bytes) && flush(fd);
    if (::close(fd) != 0 && errno != EINTR) ok = false;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        const int error = errno;
        ::unlink(temp.c_str());
        errno = error;
        return false;
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        flush(dir);
        ::close(dir);
    }
    return true;
}

void AppendFile::forget_created() {
    if (!created_ || fd_ < 0) return;
    created_ = false;
    // Only while it is still the empty file this open made.
#ifndef __EMSCRIPTEN__
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return;
#endif
    struct stat mine {
    }, named{};
    if (::fstat(fd_, &mine) == 0 && mine.st_size == 0 && ::stat(target_.c_str(), &named) == 0 &&
        same_file(mine, named))
        ::unlink(target_.c_str());
}

bool AppendFile::write(std::string_view bytes) {
    if (fd_ < 0) return false;
    pending_.append(bytes);
    return true;
}

bool AppendFile::close() {
    if (fd_ < 0) return false;
    bool ok = lock();
    std::string before;
    struct stat st {};
    ok = ok && ::fstat(fd_, &st) == 0 && read_all(fd_, before);
    if (ok) remove_leftovers();
    if (ok) {
        const TextLayout layout = layout_ ? *layout_ : layout_for_bytes(before, files_);
        std::string text;
        if (before.empty())
            text = text_in_layout(header_, layout);
        else if (new_line_ && before.back() != '\n')
            text = text_in_layout("\r\n", layout);
        text += text_in_layout(pending_, layout);
        const Replaced replaced = replace(before, text, st);
        if (replaced != Replaced::Done) {
            ok = false;
            if (replaced == Replaced::NotHere) {
                // A folder that takes no new file here: appended in place,
                // and cut back to what it held if that fails.
                ok = ::lseek(fd_, 0, SEEK_END) == static_cast<off_t>(before.size()) &&
                     write_all(fd_, text) && flush(fd_);
                if (!ok && ::ftruncate(fd_, static_cast<off_t>(before.size())) != 0) {
                }
            }
        }
    }
    if (ok) created_ = false;
    forget_created();
    pending_.clear();
    header_.clear();
    new_line_ = false;
    ::close(fd_);
    fd_ = -1;
    return ok;
}

}  // namespace con
