#include "platform/terminal/terminal_keyboard.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/terminal/terminal_signals.hpp"

namespace prismola {
namespace {

constexpr int escapeWait = 30;  // ms after ESC before it counts as the Esc key

}  // namespace

// A signal that lands after the caller looked at the requests and before
// the wait has left a byte in the wake pipe, so the wait ends at once.
bool TerminalKeyboard::readBytes(int milliseconds) {
    pollfd p[] = {{fd_, POLLIN, 0}, {wakeDescriptor(), POLLIN, 0}};
    const int ready = ::poll(p, 2, milliseconds);
    if (ready <= 0) return false;         // nothing yet, or a signal to act on
    if (p[1].revents != 0) drainWakes();  // the caller acts on the request
    if (p[0].revents == 0) return false;
    std::uint8_t buffer[256];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
        if (n == 0 || (errno != EINTR && errno != EAGAIN)) ended_ = true;
        return false;
    }
    decoder_.feed(buffer, static_cast<std::size_t>(n));
    return true;
}

void TerminalKeyboard::read(std::deque<PcKey>& keys, int milliseconds) {
    if (ended_) return;
    if (readBytes(milliseconds)) {
        while (readBytes(0)) {}
    }
    // Bytes that may be the start of a longer sequence wait a moment for the
    // rest; what has not come by then is taken as it is.
    bool timedOut = false;
    for (;;) {
        while (const std::optional<PcKey> key = decoder_.next(timedOut)) keys.push_back(*key);
        if (!decoder_.incomplete() || timedOut || ended_) break;
        timedOut = !readBytes(escapeWait);
    }
}

void TerminalKeyboard::dropTypedAhead() {
    while (!ended_ && readBytes(0)) {}
    while (decoder_.next(true)) {}
    decoder_.clear();
}

}  // namespace prismola
