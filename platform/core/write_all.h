// Writes all of a buffer to a file descriptor, going on after partial writes and interruptions.
// Header only, so that programs without the platform library use it too.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace kv {

// False on a failed write; errno then tells why.
inline bool writeAll(int fd, const void* data, std::size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        at += n;
        size -= std::size_t(n);
    }
    return true;
}

}  // namespace kv
