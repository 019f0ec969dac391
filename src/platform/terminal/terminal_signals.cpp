#include "platform/terminal/terminal_signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/toolkit/cp437.hpp"
#include "platform/device/own_texts.hpp"
#include "platform/posix/write_all.hpp"
#include "platform/terminal/linux_console_font.hpp"

namespace prismola {
namespace {

constexpr std::array endingSignals = {SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array faultSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// A handler is given nothing but the signal's number, so what the handlers
// use lives here at namespace scope: the one run state the program keeps
// outside the start-up's. Everything is fixed before they are installed; the
// leave bytes are held whole, however long the sequence grows.
int terminalFd = -1;
termios savedTermios;
std::vector<char> leaveBytes;
// The cursor colour found, set again after the leave bytes once known; the
// length is set only when the bytes are all in place.
std::array<char, 128> colourBack;
volatile std::sig_atomic_t colourBackLength = 0;
volatile std::sig_atomic_t screenTaken = 0;
volatile std::sig_atomic_t resizeRequested = 0;
volatile std::sig_atomic_t resumeRequested = 0;
volatile std::sig_atomic_t breakRequested = 0;
bool installed = false;
// The handlers that leave a request also write a byte here, so that a wait
// for input that began after the requests were looked at ends at once.
int wakeRead = -1;
int wakeWrite = -1;
std::vector<char> alternateStack;
bool ownStack = false;  // alternateStack is in use
stack_t foundStack{};

// The line for standard error when the settings could not be put back,
// made before the handlers are installed.
std::string notRestoredLine;

// The dispositions found, put back when the terminal is given back.
constexpr std::array handledSignals = {SIGTERM, SIGHUP, SIGINT,  SIGQUIT, SIGSEGV, SIGBUS,
                                       SIGFPE,  SIGILL, SIGABRT, SIGTSTP, SIGCONT, SIGWINCH};
std::array<struct sigaction, handledSignals.size()> foundActions;

const struct sigaction& foundAction(int signal) {
    const auto at = std::find(handledSignals.begin(), handledSignals.end(), signal);
    return foundActions[static_cast<std::size_t>(at - handledSignals.begin())];
}

bool hasHandler(const struct sigaction& action) {
    if (action.sa_flags & SA_SIGINFO) return action.sa_sigaction != nullptr;
    return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

// A fault the processor raised: the instruction that caused it runs again
// once the handler returns, and faults again.
bool isRaisedByTheFault(int signal, const siginfo_t* info) {
    return std::find(faultSignals.begin(), faultSignals.end(), signal) != faultSignals.end() && info != nullptr &&
           info->si_code > 0;
}

void toTerminal(std::string_view bytes) { (void)writeAll(terminalFd, bytes); }

void giveTerminalBack() {
    if (screenTaken) {
        toTerminal({leaveBytes.data(), leaveBytes.size()});
        toTerminal({colourBack.data(), static_cast<std::size_t>(colourBackLength)});
    }
    // The Linux console's own font, while the 8-line one is loaded (also
    // before the screen is taken); after a stop the device loads it again.
    putConsoleFontBackAndBlank();
    if (::tcsetattr(terminalFd, TCSANOW, &savedTermios) != 0) sayTerminalNotRestored();
}

// The terminal given back, what was there before the program's handler
// takes the signal on: the handler installed before (a sanitizer's, a crash
// reporter's), or the default action where there was none. A fault the
// processor raised happens again on return; one sent (kill, raise, abort)
// is sent again, and arrives once this handler has returned.
void onEnding(int signal, siginfo_t* info, void*) {
    const int savedErrno = errno;
    giveTerminalBack();
    struct sigaction next = foundAction(signal);
    if (!hasHandler(next)) {
        next = {};
        next.sa_handler = SIG_DFL;
        sigemptyset(&next.sa_mask);
    }
    ::sigaction(signal, &next, nullptr);
    if (!isRaisedByTheFault(signal, info)) ::raise(signal);
    errno = savedErrno;
}

// The terminal's interrupt character is an ordinary key while the program
// runs; SIGINT sent from outside stands for Ctrl-Break.
void wakeTheWait() {
    const int savedErrno = errno;
    const char byte = 0;
    (void)!::write(wakeWrite, &byte, 1);  // a full pipe wakes the wait just as well
    errno = savedErrno;
}

void onBreak(int) {
    breakRequested = 1;
    wakeTheWait();
}

void onStop(int) {
    const int savedErrno = errno;
    giveTerminalBack();
    std::signal(SIGTSTP, SIG_DFL);
    ::raise(SIGTSTP);  // delivered once this handler returns
    errno = savedErrno;
}

bool install(int signal, struct sigaction action, unsigned flags) {
    sigemptyset(&action.sa_mask);
    for (const int s : endingSignals) sigaddset(&action.sa_mask, s);
    sigaddset(&action.sa_mask, SIGINT);
    action.sa_flags = static_cast<int>(flags);
    return ::sigaction(signal, &action, nullptr) == 0;
}

bool install(int signal, void (*handler)(int), unsigned flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    return install(signal, action, flags);
}

bool install(int signal, void (*handler)(int, siginfo_t*, void*), unsigned flags) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    return install(signal, action, flags | SA_SIGINFO);
}

void onContinue(int) {
    // Cannot fail: the same handler that was installed at the start.
    (void)install(SIGTSTP, onStop, SA_RESTART);
    resumeRequested = 1;
    wakeTheWait();
}

void onResize(int) {
    resizeRequested = 1;
    wakeTheWait();
}

bool openWakePipe() {
    int ends[2];
    if (::pipe(ends) != 0) return false;
    wakeRead = ends[0];
    wakeWrite = ends[1];
    bool ok = true;
    for (const int end : ends) {
        ok = ::fcntl(end, F_SETFD, FD_CLOEXEC) == 0 && ok;
        ok = ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK) == 0 && ok;
    }
    return ok;
}

void closeWakePipe() {
    for (int* end : {&wakeRead, &wakeWrite}) {
        if (*end >= 0) ::close(*end);
        *end = -1;
    }
}

}  // namespace

bool installTerminalSignals(int fd, const termios& saved, std::string_view leave, bool breakKey) {
    terminalFd = fd;
    savedTermios = saved;
    leaveBytes.assign(leave.begin(), leave.end());
    notRestoredLine = glyphText(terminalNotRestoredLine());

    // What is found is read first: without it, nothing may be replaced.
    for (std::size_t i = 0; i < handledSignals.size(); ++i)
        if (::sigaction(handledSignals[i], nullptr, &foundActions[i]) != 0) return false;
    if (!openWakePipe()) {
        closeWakePipe();
        return false;
    }
    // A fault from a blown stack still needs a stack to run the handler on.
    // Where there is none to be had (wasm), the handlers run on the stack
    // they interrupt, which serves every fault but that one.
    alternateStack.resize(64 * 1024);
    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    ownStack = ::sigaltstack(&stack, &foundStack) == 0;
    if (!ownStack) alternateStack = {};
    installed = true;  // from here on removeTerminalSignals has everything to undo

    bool ok = true;
    const unsigned onStack = ownStack ? SA_ONSTACK : 0u;
    for (const int s : endingSignals) ok = install(s, onEnding, 0) && ok;
    for (const int s : faultSignals) ok = install(s, onEnding, onStack) && ok;
    ok = install(SIGTSTP, onStop, SA_RESTART) && ok;
    ok = install(SIGCONT, onContinue, SA_RESTART) && ok;
    ok = install(SIGWINCH, onResize, 0) && ok;  // not restarted: a wait for a key wakes up to redraw
    if (breakKey) {
        ok = install(SIGINT, onBreak, 0) && ok;  // not restarted either: the key is taken at once
    } else {
        ok = install(SIGINT, onEnding, 0) && ok;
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
    if (ownStack && (foundStack.ss_flags & SS_DISABLE)) {
        stack_t none{};
        none.ss_flags = SS_DISABLE;
        ok = ::sigaltstack(&none, nullptr) == 0 && ok;
    } else if (ownStack) {
        ok = ::sigaltstack(&foundStack, nullptr) == 0 && ok;
    }
    closeWakePipe();  // no handler is left to write to it
    colourBackLength = 0;
    return ok;
}

// One line; nothing more can be done about it.
void sayTerminalNotRestored() { (void)writeAll(2, notRestoredLine); }

void setScreenTaken(bool taken) { screenTaken = taken ? 1 : 0; }

void setCursorColourBack(std::string_view bytes) {
    if (bytes.size() > colourBack.size()) return;  // no colour's name is that long
    colourBackLength = 0;
    std::copy(bytes.begin(), bytes.end(), colourBack.begin());
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the bytes before their length, for a handler
    colourBackLength = static_cast<std::sig_atomic_t>(bytes.size());
}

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

int wakeDescriptor() { return wakeRead; }

void drainWakes() {
    char bytes[64];
    while (::read(wakeRead, bytes, sizeof bytes) > 0) {}
}

}  // namespace prismola
