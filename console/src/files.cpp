#include "console/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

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

TextLayout layout_for_file(const std::string& name, TextFiles files) {
    if (files == TextFiles::Cp437) return {false, true};
    TextLayout layout;  // a new file: UTF-8, LF
    int fd;
    do {
        fd = ::open(name.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return layout;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return layout;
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
    if (head.empty()) return layout;
    if (!valid_utf8(head, got < static_cast<std::size_t>(st.st_size))) return {false, true};
    const std::size_t lf = head.find('\n');
    layout.crlf = lf != std::string::npos && lf > 0 && head[lf - 1] == '\r';
    return layout;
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
    if (!layout.utf8 && layout.crlf) return std::string(bytes);  // as the PC wrote it
    std::string text;
    if (layout.utf8) {
        text = utf8_text(bytes);
    } else {
        for (char ch : bytes)
            if (ch != '\r') text += ch;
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

AppendFile::~AppendFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        forget_created();  // nothing was appended: a file made for it goes again
    }
}

bool AppendFile::open(const std::string& name, TextFiles files) {
    return open(name, layout_for_file(name, files));
}

bool AppendFile::open(const std::string& name, TextLayout layout) {
    if (fd_ >= 0) close();
    pending_.clear();
    layout_ = layout;
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return false;
        // A file nobody may write is read-only, whoever runs the program.
        if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) return false;
    }
    return open_fd(name);
}

bool AppendFile::open_fd(const std::string& name) {
    created_ = false;
    // The file is created only when it is missing, so that a failed save
    // knows whether the file is its own to remove.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd;
        do {
            fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            fd_ = fd;
            name_ = name;
            return true;
        }
        if (errno != ENOENT) return false;
        do {
            fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                        0644);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            fd_ = fd;
            name_ = name;
            created_ = true;
            return true;
        }
        if (errno != EEXIST) return false;
        // Made by someone else in between: open it as it is.
    }
    return false;
}

void AppendFile::forget_created() {
    if (created_) ::unlink(name_.c_str());
    created_ = false;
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
    const std::string text = text_in_layout(pending_, layout_);
    pending_.clear();
    bool ok = true;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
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
    if (!ok) forget_created();
    created_ = false;
    return ok;
}

}  // namespace con
