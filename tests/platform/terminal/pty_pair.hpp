// A pseudo-terminal pair for the terminal's parts: the program's side (the
// far end, which the parts open by name as they would /dev/tty) and the
// user's side, which reads what the program wrote, types, and sees the
// settings the program's side has.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/terminal/unique_fd.hpp"

namespace prismola::testing {

class PtyPair {
public:
    explicit PtyPair(int columns = 80, int rows = 50) : user_(::posix_openpt(O_RDWR | O_NOCTTY)) {
        if (!user_ || ::grantpt(user_.get()) != 0 || ::unlockpt(user_.get()) != 0) return;
        if (const char* name = ::ptsname(user_.get())) programSide_ = name;
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        ::ioctl(user_.get(), TIOCSWINSZ, &size);
    }

    bool ok() const { return user_ && !programSide_.empty(); }

    // The program's side, opened as the device opens a terminal.
    UniqueFd openProgramSide() const { return UniqueFd(::open(programSide_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)); }

    // The settings of the program's side, as the user's side sees them.
    termios settings() const {
        termios t{};
        ::tcgetattr(user_.get(), &t);
        return t;
    }

    // Typed on the keyboard.
    void type(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t n = ::write(user_.get(), bytes.data(), bytes.size());
            if (n <= 0) return;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // Reads what the program wrote until `done` holds of all read so far,
    // or the deadline has passed, or the program's side is closed.
    template <class Done>
    bool readUntil(Done&& done, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        const auto until = std::chrono::steady_clock::now() + deadline;
        while (!done(output)) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) return done(output);
        }
        return true;
    }
    bool readUntilContains(std::string_view text) {
        return readUntil([text](const std::string& out) { return out.find(text) != std::string::npos; });
    }
    // Whatever the program's side has written and is still to be read.
    void readWhatIsThere() {
        while (readSome(0)) {}
    }

    // All that the program wrote, as read so far.
    std::string output;

private:
    bool readSome(int milliseconds) {
        pollfd p{user_.get(), POLLIN, 0};
        if (::poll(&p, 1, milliseconds) <= 0) return false;
        char buffer[4096];
        const ssize_t n = ::read(user_.get(), buffer, sizeof buffer);
        if (n <= 0) return false;  // EIO: the program's side is closed everywhere
        output.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    UniqueFd user_;
    std::string programSide_;
};

// Whether the terminal settings are the same in everything a program sets.
inline bool sameSettings(const termios& a, const termios& b) {
    if (a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_cflag != b.c_cflag || a.c_lflag != b.c_lflag)
        return false;
    for (std::size_t i = 0; i < NCCS; ++i)
        if (a.c_cc[i] != b.c_cc[i]) return false;
    return true;
}

}  // namespace prismola::testing
