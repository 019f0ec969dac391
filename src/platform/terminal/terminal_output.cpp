#include "platform/terminal/terminal_output.hpp"

#include "platform/posix/write_all.hpp"
#include "platform/terminal/terminal_signals.hpp"

namespace prismola {

void writeToTerminal(int fd, std::string_view bytes) {
    if (bytes.empty()) return;  // a frame that changed nothing: no system calls
    const EndingSignalsBlocked blocked;
    (void)writeAll(fd, bytes);
}

}  // namespace prismola
