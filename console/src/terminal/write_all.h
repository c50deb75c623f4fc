// Writing every byte to a file descriptor, through interrupted and partial
// writes.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace con::terminal {

// False when a write fails. With limit_ms >= 0 the descriptor may be
// non-blocking: a write that would block waits at most limit_ms for room
// each time, then fails.
inline bool write_all(int fd, std::string_view bytes, int limit_ms = -1) {
    const char* data = bytes.data();
    std::size_t n = bytes.size();
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN && limit_ms >= 0) {
                struct pollfd p {
                    fd, POLLOUT, 0
                };
                const int r = ::poll(&p, 1, limit_ms);
                if (r < 0 && errno == EINTR) continue;
                if (r <= 0) return false;
                continue;
            }
            return false;
        }
        if (w == 0) return false;
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace con::terminal
