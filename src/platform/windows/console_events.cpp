#include "platform/windows/console_events.hpp"

#include <atomic>
#include <csignal>
#include <mutex>

namespace prismola {
namespace {

// The statuses a run ended from outside has, as the terminal program's:
// 128 + SIGINT for Ctrl-C and Ctrl-Break with the keyboard not read,
// 128 + SIGHUP for the console's window closed.
constexpr UINT interruptedStatus = 130;
constexpr UINT consoleGoneStatus = 129;

// Recursive: a fault or abort() on a thread that holds it (in the middle of
// a frame) takes it once more, where try_lock on a plain mutex its thread
// holds is undefined.
std::recursive_mutex consoleMutex;
GiveBack giveBackHook = nullptr;
void* giveBackContext = nullptr;
bool keysAreRead = false;
HANDLE wakeEvent = nullptr;
std::atomic<bool> breakRequested{false};
std::atomic<bool> interruptRequested{false};
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
void (*previousAbortHandler)(int) = SIG_DFL;

// Gives the console back once; the caller holds the lock or cannot have it.
void giveBackOnce() {
    if (giveBackHook == nullptr) return;
    const GiveBack hook = giveBackHook;
    giveBackHook = nullptr;
    hook(giveBackContext);
}

[[noreturn]] void endRun(UINT status) {
    consoleMutex.lock();  // never let go: the process ends
    giveBackOnce();
    ExitProcess(status);
}

BOOL WINAPI onControlEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            if (!keysAreRead) endRun(interruptedStatus);
            (event == CTRL_C_EVENT ? interruptRequested : breakRequested).store(true);
            SetEvent(wakeEvent);
            return TRUE;
        // Windows sends the log-off and shut-down events to services only
        // (and to no process that has loaded user32, as this one has): the
        // window closed is what comes.
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT: endRun(consoleGoneStatus);
        default: return FALSE;
    }
}

// A fault: the console is given back and the fault takes its course (Windows'
// error reporting, a debugger). The faulting thread may hold the lock; the
// console is given back all the same.
LONG WINAPI onFault(EXCEPTION_POINTERS* fault) {
    const bool locked = consoleMutex.try_lock();
    giveBackOnce();
    if (locked) consoleMutex.unlock();
    return previousFilter != nullptr ? previousFilter(fault) : EXCEPTION_CONTINUE_SEARCH;
}

// abort() (std::terminate) ends the process without a fault.
void onAbort(int) {
    const bool locked = consoleMutex.try_lock();
    giveBackOnce();
    if (locked) consoleMutex.unlock();
}

}  // namespace

void installConsoleEvents(GiveBack giveBack, void* context, bool keysRead, HANDLE wake) {
    giveBackHook = giveBack;
    giveBackContext = context;
    keysAreRead = keysRead;
    wakeEvent = wake;
    SetConsoleCtrlHandler(onControlEvent, TRUE);
    previousFilter = SetUnhandledExceptionFilter(onFault);
    previousAbortHandler = std::signal(SIGABRT, onAbort);
}

void endRunOnConsoleEvents() {
    keysAreRead = false;
    SetConsoleCtrlHandler(onControlEvent, TRUE);
}

void removeConsoleEvents() {
    const std::lock_guard lock(consoleMutex);
    giveBackHook = nullptr;
    SetConsoleCtrlHandler(onControlEvent, FALSE);
    SetUnhandledExceptionFilter(previousFilter);
    std::signal(SIGABRT, previousAbortHandler == SIG_ERR ? SIG_DFL : previousAbortHandler);
}

bool takeBreakRequest() { return breakRequested.exchange(false); }
bool takeInterruptRequest() { return interruptRequested.exchange(false); }

ConsoleLock::ConsoleLock() { consoleMutex.lock(); }
ConsoleLock::~ConsoleLock() { consoleMutex.unlock(); }

}  // namespace prismola
