// Bracketed paste, on while a line is edited: pasted text then arrives
// marked, and the decoder takes it as typed characters rather than keys.
#pragma once

#include <string_view>

#include "platform/terminal/terminal_output.hpp"

namespace prismola {

class BracketedPaste {
public:
    explicit BracketedPaste(int fd) : fd_(fd) {}

    void set(bool on) {
        if (on == on_) return;
        on_ = on;
        writeToTerminal(fd_, on ? onBytes : offBytes);
    }
    // After a continue: the stop's leave bytes ended it too; a line still
    // being edited needs it again.
    void resumed() const {
        if (on_) writeToTerminal(fd_, onBytes);
    }

private:
    static constexpr std::string_view onBytes = "\x1b[?2004h";
    static constexpr std::string_view offBytes = "\x1b[?2004l";

    int fd_;
    bool on_ = false;
};

}  // namespace prismola
