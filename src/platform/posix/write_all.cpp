/*
 * Offers the remaining bytes to write again and again until none are left or an error ends the
 * loop.
 */
#include "platform/posix/write_all.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace prismola {

int writeAll(int fd, std::string_view bytes) noexcept {
    // Code interrupted by a signal handler may still have to read its own errno.
    const int savedErrno = errno;
    int error = 0;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) {  // nothing taken and no error: no progress is to be had
            error = EIO;
            break;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd writable{fd, POLLOUT, 0};
            // Waits without limit; a poll failure other than EINTR falls through, so poll's errno
            // is the one returned.
            if (::poll(&writable, 1, -1) >= 0 || errno == EINTR) continue;
        }
        error = errno;
        break;
    }
    errno = savedErrno;
    return error;
}

}  // namespace prismola
