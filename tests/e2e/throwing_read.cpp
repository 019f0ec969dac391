// Preloaded into the program by internal_failure_test.sh: a read of standard
// input throws an exception that the program knows nothing of, as a fault in
// a library could. Other reads go to the system as usual.
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
    if (fd == 0) throw std::runtime_error("thrown where standard input is read");
    return syscall(SYS_read, fd, buffer, size);
}
