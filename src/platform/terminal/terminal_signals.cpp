#include "platform/terminal/terminal_signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <vector>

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

// The dispositions found, put back when the terminal is given back.
constexpr std::array handledSignals = {SIGTERM, SIGHUP, SIGINT,  SIGQUIT, SIGSEGV, SIGBUS,
                                       SIGFPE,  SIGILL, SIGABRT, SIGTSTP, SIGCONT, SIGWINCH};
std::array<struct sigaction, handledSignals.size()> foundActions;

void writeAll(const char* bytes, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::write(terminalFd, bytes + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

void giveTerminalBack() {
    if (screenTaken) {
        writeAll(leaveBytes.data(), leaveBytes.size());
        writeAll(colourBack.data(), static_cast<std::size_t>(colourBackLength));
    }
    // The Linux console's own font, while the 8-line one is loaded (also
    // before the screen is taken); after a stop the device loads it again.
    putConsoleFontBackAndBlank();
    if (::tcsetattr(terminalFd, TCSANOW, &savedTermios) != 0) sayTerminalNotRestored();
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
    for (const int s : endingSignals) ok = install(s, onEnding, SA_RESETHAND) && ok;
    for (const int s : faultSignals) ok = install(s, onEnding, SA_RESETHAND | onStack) && ok;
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

void sayTerminalNotRestored() {
    // UTF-8, one line; nothing more can be done about it.
    constexpr std::string_view line =
        "Die Einstellungen des Terminals konnten nicht wiederhergestellt werden; \"stty sane\" stellt sie "
        "zur\u00fcck.\n";
    (void)!::write(2, line.data(), line.size());
}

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
