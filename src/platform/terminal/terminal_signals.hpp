// The signals that would leave the terminal broken: ending and fatal ones
// give the terminal back (restoring bytes by write(2), the saved termios)
// and then take their default course; a stop gives it back and a continue
// asks for it again; a resize asks for a redraw; SIGINT is Ctrl-Break.
#pragma once

#include <csignal>
#include <string_view>

#include <termios.h>

namespace prismola {

// leaveBytes is what gives the screen back; it is written only once the
// screen has been taken (setScreenTaken).
// SIGINT is Ctrl-Break while the keyboard is read (breakKey), otherwise one
// of the signals that end the run.
void installTerminalSignals(int fd, const termios& saved, std::string_view leaveBytes, bool breakKey);
void removeTerminalSignals();
void setScreenTaken(bool taken);

// Set by the handlers, cleared by whoever acts on them.
bool takeResizeRequest();
bool takeResumeRequest();
bool takeBreakRequest();

// Holds back the ending signals while a frame is written, so that no escape
// sequence is cut in half.
class EndingSignalsBlocked {
public:
    EndingSignalsBlocked();
    ~EndingSignalsBlocked();
    EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
    EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

private:
    sigset_t previous_;
};

}  // namespace prismola
