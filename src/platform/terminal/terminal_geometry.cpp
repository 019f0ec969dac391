#include "platform/terminal/terminal_geometry.hpp"

#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>

#include "platform/terminal/linux_console_font.hpp"
#include "platform/terminal/terminal_output.hpp"
#include "platform/terminal/terminal_signals.hpp"

namespace prismola {
namespace {

constexpr int resizeWait = 300;  // ms for a terminal to act on a resize request
constexpr int resizeCheckInterval = 20;

std::string resizeRequest(int columns, int rows) {
    return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

}  // namespace

TerminalGeometry::TerminalGeometry(int fd, bool canDraw, bool virtualConsole)
    : fd_(fd), canDraw_(canDraw), virtualConsole_(virtualConsole) {
    if (canDraw_) start_ = read().value_or(start_);
}

std::optional<std::pair<int, int>> TerminalGeometry::read() const {
    winsize size{};
    if (::ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return std::nullopt;
    return std::pair<int, int>{size.ws_col, size.ws_row};
}

std::pair<int, int> TerminalGeometry::now() const { return canDraw_ ? read().value_or(start_) : start_; }

bool TerminalGeometry::canShow(int columns, int rows) {
    if (!canDraw_) return false;  // nothing sent: it would show the bytes
    const auto size = read();
    if (!size) return false;
    const auto fits = [&](std::pair<int, int> s) { return s.first >= columns && s.second >= rows; };
    if (fits(*size)) return true;
    // A Linux console does not grow on request; it gains rows with a
    // smaller font.
    if (virtualConsole_) return showByEightLineFont(columns, rows);
    // Ask the terminal to grow (many ignore it: tmux panes, tiled windows),
    // and look again.
    writeToTerminal(fd_, resizeRequest(std::max(size->first, columns), std::max(size->second, rows)));
    for (int waited = 0; waited < resizeWait; waited += resizeCheckInterval) {
        ::poll(nullptr, 0, resizeCheckInterval);
        if (const auto now = read(); now && fits(*now)) {
            resized_ = true;
            return true;
        }
    }
    return false;
}

// The 8-line font stays only if the console then shows enough: a "no"
// leaves the console with its own font.
bool TerminalGeometry::showByEightLineFont(int columns, int rows) {
    const EndingSignalsBlocked blocked;
    if (const std::optional<FontRefusal> refusal = loadEightLineFont(fd_)) {
        whyTried_ = fontRefusalText(*refusal);
        return false;
    }
    errno = 0;
    const auto size = read();
    const int sizeError = errno;  // still 0 where the console answered a size of 0
    if (size && size->first >= columns && size->second >= rows) {
        eightLineFont_ = true;
        return true;
    }
    putConsoleFontBack();
    whyTried_ = fontRefusalText(size ? FontRefusal{FontRefusal::Step::StillTooSmall, 0, size->first, size->second}
                                     : FontRefusal{FontRefusal::Step::ReadSize, sizeError});
    return false;
}

// Should the console not take the 8-line font again, the screen is drawn on
// what rows it has: nothing better is left to do.
void TerminalGeometry::resumed() {
    if (!eightLineFont_) return;
    const EndingSignalsBlocked blocked;
    (void)loadEightLineFont(fd_);
}

void TerminalGeometry::restore() {
    {
        const EndingSignalsBlocked blocked;
        putConsoleFontBackAndBlank();
    }
    if (resized_) writeToTerminal(fd_, resizeRequest(start_.first, start_.second));
}

}  // namespace prismola
