// The terminal's settings: those found, which the end of the run and a stop
// give back, and the raw ones the run reads its keys in.
#pragma once

#include <optional>

#include <termios.h>

namespace prismola {

class RawMode {
public:
    // The settings fd has now, and the raw ones made from them; nothing
    // where fd is no terminal. With keysFromTerminal false (standard input
    // redirected) nothing reads the keyboard: the terminal keeps its
    // interrupt and quit characters, so SIGINT ends the run as it ends any
    // program.
    static std::optional<RawMode> of(int fd, bool keysFromTerminal);

    const termios& found() const { return found_; }
    // False where the terminal refused them.
    [[nodiscard]] bool enter() const;
    // Drained first: what was written reaches the terminal with the settings
    // it was written for.
    [[nodiscard]] bool leave() const;

private:
    RawMode(int fd, const termios& found, bool keysFromTerminal);

    int fd_;
    termios found_;
    termios raw_;
};

}  // namespace prismola
