// Bytes written to a descriptor until all are out: the one write loop of the
// POSIX side (standard output, the terminal, the signal handlers).
#pragma once

#include <string_view>

namespace prismola {

// 0, or the errno of the write that failed. A write cut short by a signal
// goes on; a descriptor that takes nothing for now (EAGAIN, a non-blocking
// terminal whose output is full) is waited for with poll, not spun on.
// Safe in a signal handler; errno is as it was found.
int writeAll(int fd, std::string_view bytes) noexcept;

}  // namespace prismola
