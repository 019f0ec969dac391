#include "platform/windows/windows_os_services.hpp"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/device/cp437.hpp"
#include "platform/windows/console_text.hpp"

namespace prismola {
namespace {

// A console writes at most this many characters at a time on older Windows
// (its buffer is a 64 KiB heap); the text goes in pieces well below it.
constexpr std::size_t consolePiece = 8192;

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
    const std::wstring text = consoleText(cp437Text);
    for (std::size_t at = 0; at < text.size();) {
        DWORD written = 0;
        const auto piece = static_cast<DWORD>(std::min(text.size() - at, consolePiece));
        if (!WriteConsoleW(handle, text.data() + at, piece, &written, nullptr) || written == 0)
            return errnoOfWindowsError(GetLastError());
        at += written;
    }
    return 0;
}

// An environment string as the PC's text: its CP437 bytes, ? where CP437
// has no glyph for a character.
std::string cp437String(std::wstring_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const wchar_t c : text) {
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else {
            bytes += static_cast<char>(cp437FromCodePoint(static_cast<char32_t>(c)).value_or('?'));
        }
    }
    return bytes;
}

}  // namespace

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
    std::vector<std::string> strings;
    wchar_t* const block = GetEnvironmentStringsW();
    if (block == nullptr) return {};
    // The strings follow each other, each ending in a 0, the last followed
    // by another 0.
    for (const wchar_t* entry = block; *entry != 0;) {
        const std::wstring_view text(entry);
        strings.push_back(cp437String(text));
        entry += text.size() + 1;
    }
    FreeEnvironmentStringsW(block);
    return Environment(std::move(strings));
}

}  // namespace prismola
