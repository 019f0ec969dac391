// Emscripten's C library has poll but not ppoll. The terminal code waits
// with ppoll so that a signal cannot slip in between its check and the wait;
// a wasm program gets no signals, so the wait with poll is the same.
#include <poll.h>
#include <signal.h>
#include <time.h>

extern "C" int ppoll(struct pollfd* fds, nfds_t count, const struct timespec* timeout, const sigset_t*) {
    const int milliseconds = timeout ? static_cast<int>(timeout->tv_sec * 1000 + timeout->tv_nsec / 1000000) : -1;
    return poll(fds, count, milliseconds);
}
