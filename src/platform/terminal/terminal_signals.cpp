#include "platform/terminal/terminal_signals.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <cstring>
#include <vector>

namespace prismola {
namespace {

constexpr std::array endingSignals = {SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array faultSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the handlers use is fixed before they are installed.
int terminalFd = -1;
termios savedTermios;
char leaveBuffer[128];
std::size_t leaveLength = 0;
volatile std::sig_atomic_t screenTaken = 0;
volatile std::sig_atomic_t resizeRequested = 0;
volatile std::sig_atomic_t resumeRequested = 0;
volatile std::sig_atomic_t breakRequested = 0;
bool installed = false;
std::vector<char> alternateStack;
stack_t foundStack{};

// The dispositions found, put back when the terminal is given back.
constexpr std::array handledSignals = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGSEGV, SIGBUS,
                                       SIGFPE,  SIGILL,  SIGABRT, SIGTSTP, SIGCONT, SIGWINCH};
std::array<struct sigaction, handledSignals.size()> foundActions;

void giveTerminalBack() {
    if (screenTaken) {
        std::size_t done = 0;
        while (done < leaveLength) {
            const ssize_t n = ::write(terminalFd, leaveBuffer + done, leaveLength - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
    }
    ::tcsetattr(terminalFd, TCSANOW, &savedTermios);
}

void onEnding(int signal) {
    const int savedErrno = errno;
    giveTerminalBack();
    // SA_RESETHAND has put back the default action: the signal, raised again
    // and blocked while this runs, takes its course on return. A fault sent
    // with kill would not happen again by itself.
    ::raise(signal);
    errno = savedErrno;
}

// The terminal's interrupt character is an ordinary key while the program
// runs; SIGINT sent from outside stands for Ctrl-Break.
void onBreak(int) { breakRequested = 1; }

void onStop(int) {
    const int savedErrno = errno;
    giveTerminalBack();
    std::signal(SIGTSTP, SIG_DFL);
    ::raise(SIGTSTP);  // delivered once this handler returns
    errno = savedErrno;
}

void install(int signal, void (*handler)(int), unsigned flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (const int s : endingSignals) sigaddset(&action.sa_mask, s);
    sigaddset(&action.sa_mask, SIGINT);
    action.sa_flags = static_cast<int>(flags);
    ::sigaction(signal, &action, nullptr);
}

void onContinue(int) {
    install(SIGTSTP, onStop, SA_RESTART);
    resumeRequested = 1;
}

void onResize(int) { resizeRequested = 1; }

}  // namespace

void installTerminalSignals(int fd, const termios& saved, std::string_view leaveBytes, bool breakKey) {
    terminalFd = fd;
    savedTermios = saved;
    leaveLength = std::min(leaveBytes.size(), sizeof leaveBuffer);
    std::memcpy(leaveBuffer, leaveBytes.data(), leaveLength);

    // A fault from a blown stack still needs a stack to run the handler on.
    alternateStack.resize(64 * 1024);
    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    ::sigaltstack(&stack, &foundStack);

    for (std::size_t i = 0; i < handledSignals.size(); ++i) ::sigaction(handledSignals[i], nullptr, &foundActions[i]);
    for (const int s : endingSignals) install(s, onEnding, SA_RESETHAND);
    for (const int s : faultSignals) install(s, onEnding, SA_RESETHAND | SA_ONSTACK);
    install(SIGTSTP, onStop, SA_RESTART);
    install(SIGCONT, onContinue, SA_RESTART);
    install(SIGWINCH, onResize, 0);  // not restarted: a wait for a key wakes up to redraw
    if (breakKey) {
        install(SIGINT, onBreak, 0);  // not restarted either: the key is taken at once
    } else {
        install(SIGINT, onEnding, SA_RESETHAND);
    }
    installed = true;
}

void removeTerminalSignals() {
    if (!installed) return;
    for (std::size_t i = 0; i < handledSignals.size(); ++i) ::sigaction(handledSignals[i], &foundActions[i], nullptr);
    // The stack found at start (a sanitizer's, for one) is put back; none is
    // left in place that points into memory about to be freed.
    if (foundStack.ss_flags & SS_DISABLE) {
        stack_t none{};
        none.ss_flags = SS_DISABLE;
        ::sigaltstack(&none, nullptr);
    } else {
        ::sigaltstack(&foundStack, nullptr);
    }
    installed = false;
}

void setScreenTaken(bool taken) { screenTaken = taken ? 1 : 0; }

bool takeResizeRequest() {
    if (!resizeRequested) return false;
    resizeRequested = 0;
    return true;
}

bool takeBreakRequest() {
    if (!breakRequested) return false;
    breakRequested = 0;
    return true;
}

bool takeResumeRequest() {
    if (!resumeRequested) return false;
    resumeRequested = 0;
    return true;
}

EndingSignalsBlocked::EndingSignalsBlocked() {
    sigset_t block;
    sigemptyset(&block);
    for (const int s : endingSignals) sigaddset(&block, s);
    sigaddset(&block, SIGINT);
    sigaddset(&block, SIGTSTP);
    ::sigprocmask(SIG_BLOCK, &block, &previous_);
}

EndingSignalsBlocked::~EndingSignalsBlocked() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace prismola
