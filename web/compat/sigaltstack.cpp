// Emscripten's C library declares sigaltstack but has no such call: a wasm
// program never runs a signal handler on a stack of its own. The terminal
// code asks for one for its fault handlers; it is told there is none.
#include <cerrno>
#include <csignal>

extern "C" int sigaltstack(const stack_t*, stack_t*) {
    errno = ENOSYS;
    return -1;
}
