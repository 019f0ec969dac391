#include "platform/terminal/raw_mode.hpp"

#include <unistd.h>

namespace prismola {

std::optional<RawMode> RawMode::of(int fd, bool keysFromTerminal) {
    termios found{};
    if (::tcgetattr(fd, &found) != 0) return std::nullopt;
    return RawMode(fd, found, keysFromTerminal);
}

RawMode::RawMode(int fd, const termios& found, bool keysFromTerminal) : fd_(fd), found_(found), raw_(found) {
    // Keys arrive byte by byte, unechoed and untranslated; output goes out as written.
    raw_.c_iflag &= static_cast<tcflag_t>(~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON));
    raw_.c_oflag &= static_cast<tcflag_t>(~OPOST);
    raw_.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL | ICANON | IEXTEN));
    // Ctrl-C and Ctrl-\ are keys, the terminal's suspend key still stops
    // the run (and fg continues it).
    if (keysFromTerminal) {
        raw_.c_cc[VINTR] = _POSIX_VDISABLE;
        raw_.c_cc[VQUIT] = _POSIX_VDISABLE;
    }
    raw_.c_cflag &= static_cast<tcflag_t>(~(CSIZE | PARENB));
    raw_.c_cflag |= CS8;
    raw_.c_cc[VMIN] = 1;
    raw_.c_cc[VTIME] = 0;
}

bool RawMode::enter() const { return ::tcsetattr(fd_, TCSANOW, &raw_) == 0; }

bool RawMode::leave() const { return ::tcsetattr(fd_, TCSADRAIN, &found_) == 0; }

}  // namespace prismola
