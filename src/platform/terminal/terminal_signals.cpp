#include "platform/terminal/terminal_signals.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <vector>

namespace prismola {
namespace {

constexpr std::array endingSignals = {SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array faultSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The signals whose handlers only leave a request for the waiting code.
constexpr std::array wakingSignals = {SIGINT, SIGWINCH, SIGCONT};

// A handler is given nothing but the signal's number, so what the handlers
// use lives here at namespace scope: the one run state the program keeps
// outside the start-up's. Everything is fixed before they are installed; the
// leave bytes are held whole, however long the sequence grows.
int terminalFd = -1;
termios savedTermios;
std::vector<char> leaveBytes;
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
        while (done < leaveBytes.size()) {
            const ssize_t n = ::write(terminalFd, leaveBytes.data() + done, leaveBytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
    }
    if (::tcsetattr(terminalFd, TCSANOW, &savedTermios) != 0)
        (void)!::write(2, terminalNotRestoredLine.data(), terminalNotRestoredLine.size());  // nothing more to do about it here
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

bool install(int signal, void (*handler)(int), unsigned flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (const int s : endingSignals) sigaddset(&action.sa_mask, s);
    sigaddset(&action.sa_mask, SIGINT);
    action.sa_flags = static_cast<int>(flags);
    return ::sigaction(signal, &action, nullptr) == 0;
}

void onContinue(int) {
    // Cannot fail: the same handler that was installed at the start.
    (void)install(SIGTSTP, onStop, SA_RESTART);
    resumeRequested = 1;
}

void onResize(int) { resizeRequested = 1; }

}  // namespace

bool installTerminalSignals(int fd, const termios& saved, std::string_view leave, bool breakKey) {
    terminalFd = fd;
    savedTermios = saved;
    leaveBytes.assign(leave.begin(), leave.end());

    // A fault from a blown stack still needs a stack to run the handler on.
    alternateStack.resize(64 * 1024);
    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    if (::sigaltstack(&stack, &foundStack) != 0) return false;
    installed = true;  // from here on removeTerminalSignals has something to undo

    bool ok = true;
    for (std::size_t i = 0; i < handledSignals.size(); ++i)
        ok = ::sigaction(handledSignals[i], nullptr, &foundActions[i]) == 0 && ok;
    if (!ok) return false;  // without the dispositions found, none may be replaced
    for (const int s : endingSignals) ok = install(s, onEnding, SA_RESETHAND) && ok;
    for (const int s : faultSignals) ok = install(s, onEnding, SA_RESETHAND | SA_ONSTACK) && ok;
    ok = install(SIGTSTP, onStop, SA_RESTART) && ok;
    ok = install(SIGCONT, onContinue, SA_RESTART) && ok;
    ok = install(SIGWINCH, onResize, 0) && ok;  // not restarted: a wait for a key wakes up to redraw
    if (breakKey) {
        ok = install(SIGINT, onBreak, 0) && ok;  // not restarted either: the key is taken at once
    } else {
        ok = install(SIGINT, onEnding, SA_RESETHAND) && ok;
    }
    return ok;
}

bool removeTerminalSignals() {
    if (!installed) return true;
    installed = false;
    bool ok = true;
    for (std::size_t i = 0; i < handledSignals.size(); ++i)
        ok = ::sigaction(handledSignals[i], &foundActions[i], nullptr) == 0 && ok;
    // The stack found at start (a sanitizer's, for one) is put back; none is
    // left in place that points into memory about to be freed.
    if (foundStack.ss_flags & SS_DISABLE) {
        stack_t none{};
        none.ss_flags = SS_DISABLE;
        ok = ::sigaltstack(&none, nullptr) == 0 && ok;
    } else {
        ok = ::sigaltstack(&foundStack, nullptr) == 0 && ok;
    }
    return ok;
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

WakingSignalsHeld::WakingSignalsHeld() {
    sigset_t block;
    sigemptyset(&block);
    for (const int s : wakingSignals) sigaddset(&block, s);
    ::sigprocmask(SIG_BLOCK, &block, &previous_);
    waitMask_ = previous_;
    for (const int s : wakingSignals) sigdelset(&waitMask_, s);
}

WakingSignalsHeld::~WakingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace prismola
