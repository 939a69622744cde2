/*
 * Reads at most kSmallFileBytes from a regular file into a string. It returns empty for an empty
 * path, an open or stat failure, a non-regular file, or any read error.
 */
#include "server/small_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vxm {

std::string readSmallFile(const std::string& path) {
    if (path.empty()) return {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {};
    std::string text;
    struct stat info{};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        char buffer[kSmallFileBytes];
        size_t got = 0;
        // Stops when read returns 0 at end of file, or once the buffer is full. A larger file is
        // cut to its first 4096 bytes without error.
        while (got < sizeof buffer) {
            const ssize_t n = ::read(fd, buffer + got, sizeof buffer - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) got = 0;  // an unreadable file reads as empty, never as its first part
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        text.assign(buffer, got);
    }
    ::close(fd);
    return text;
}

}  // namespace vxm
