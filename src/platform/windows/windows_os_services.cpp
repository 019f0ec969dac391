#include "platform/windows/windows_os_services.hpp"

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/toolkit/cp437.hpp"
#include "platform/windows/console_text.hpp"
#include "platform/windows/windows_environment.hpp"

namespace prismola {
namespace {

// The errno a failed read or write of a stream stands for, by its Windows
// error code: a pipe without a reader is EPIPE, a full disk ENOSPC.
int errnoOfWindowsError(DWORD error) {
    switch (error) {
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:  // the pipe is being closed
        case ERROR_PIPE_NOT_CONNECTED: return EPIPE;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;  // a quota used up too
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return EACCES;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_NOT_READY:
        case ERROR_BAD_UNIT:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_DEVICE_NOT_CONNECTED: return ENODEV;
        default: return EIO;
    }
}

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// 0, or the errno of the write that failed.
int writeAll(HANDLE handle, const char* data, std::size_t size) {
    while (size > 0) {
        DWORD written = 0;
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30));
        if (!WriteFile(handle, data, piece, &written, nullptr)) return errnoOfWindowsError(GetLastError());
        data += written;
        size -= written;
    }
    return 0;
}

// 0, or the errno of the write that failed.
int writeConsole(HANDLE handle, std::string_view cp437Text) {
    return writeConsoleText(handle, consoleText(cp437Text)) ? 0 : errnoOfWindowsError(GetLastError());
}

}  // namespace

WindowsOsServices::WindowsOsServices()
    : WindowsOsServices(GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                        GetStdHandle(STD_ERROR_HANDLE)) {}

WindowsOsServices::WindowsOsServices(HANDLE input, HANDLE output, HANDLE error)
    : BufferedStreams(isConsole(input), isConsole(output)),
      input_(input),
      output_(output),
      error_(error),
      errorIsConsole_(isConsole(error)) {}

WindowsOsServices::~WindowsOsServices() { (void)flushOutput(); }

BufferedStreams::Transfer WindowsOsServices::readInput(std::span<std::uint8_t> into) {
    DWORD got = 0;
    if (ReadFile(input_, into.data(), static_cast<DWORD>(into.size()), &got, nullptr)) return {got, 0};
    const DWORD error = GetLastError();
    // The writer of a pipe has gone, or there is no standard input at all:
    // the input has ended, as a closed pipe's does on Linux.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF || error == ERROR_INVALID_HANDLE) return {0, 0};
    return {0, errnoOfWindowsError(error)};
}

int WindowsOsServices::writeOutput(std::string_view bytes) {
    if (outputIsTerminal()) return writeConsole(output_, bytes);
    return writeAll(output_, bytes.data(), bytes.size());
}

void WindowsOsServices::writeErrorText(std::string_view cp437Text) {
    if (errorIsConsole_) {
        (void)writeConsole(error_, cp437Text);
        return;
    }
    // A file or a pipe gets what the Linux program writes there: UTF-8, with
    // line feeds only.
    std::string text = glyphText(cp437Text);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    (void)writeAll(error_, text.data(), text.size());
}

Environment WindowsOsServices::environment() const {
    wchar_t* const block = GetEnvironmentStringsW();
    if (block == nullptr) return {};
    Environment environment = environmentOf(block);
    FreeEnvironmentStringsW(block);
    return environment;
}

}  // namespace prismola
