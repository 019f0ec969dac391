// The signals that would leave the terminal broken: ending and fatal ones
// give the terminal back (restoring bytes by write(2), the Linux console's
// own font by ioctl, the saved termios) and then go on to the handler that
// was installed before the program's (a sanitizer's, a crash reporter's),
// or take their default course where there was none; a stop gives the
// terminal back and a continue asks for it again; a resize asks for a
// redraw; SIGINT is Ctrl-Break.
#pragma once

#include <csignal>
#include <string_view>

#include <termios.h>

namespace prismola {

// Says on standard error, after everything else, that the terminal's
// settings could not be put back as they were found; safe in a signal
// handler.
void sayTerminalNotRestored();

// leaveBytes is what gives the screen back; it is written only once the
// screen has been taken (setScreenTaken).
// SIGINT is Ctrl-Break while the keyboard is read (breakKey), otherwise one
// of the signals that end the run.
// False when a handler could not be set up; what was set up is then undone
// by removeTerminalSignals as usual. Without an alternate stack to be had,
// the fault handlers run on the stack they interrupt.
[[nodiscard]] bool installTerminalSignals(int fd, const termios& saved, std::string_view leaveBytes, bool breakKey);
// False when a disposition or the stack found could not be put back.
bool removeTerminalSignals();
void setScreenTaken(bool taken);
// Bytes that set the cursor colour found at the start again, written after
// leaveBytes (at most 128).
void setCursorColourBack(std::string_view bytes);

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

// Readable once a handler has left a request (a resize, a continue,
// Ctrl-Break) since the last drainWakes: a wait for input that also waits on
// it cannot sleep through a request that came just before the wait began.
int wakeDescriptor();
void drainWakes();

}  // namespace prismola
