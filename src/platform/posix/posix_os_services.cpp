#include "platform/posix/posix_os_services.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "platform/toolkit/cp437.hpp"
#include "platform/posix/write_all.hpp"

extern char** environ;

namespace prismola {
namespace {

bool holdsHighBytes(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
}

}  // namespace

ProcessOsServices::ProcessOsServices() : BufferedStreams(::isatty(0) == 1, ::isatty(1) == 1) {
    // A reader that goes away shows as EPIPE on the write, so that the run
    // can give the terminal back before it ends.
    std::signal(SIGPIPE, SIG_IGN);
}

ProcessOsServices::~ProcessOsServices() { (void)flushOutput(); }

BufferedStreams::Transfer ProcessOsServices::readInput(std::span<std::uint8_t> into) {
    ssize_t got;
    do {
        got = ::read(0, into.data(), into.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) return {0, errno};
    return {static_cast<std::size_t>(got), 0};
}

int ProcessOsServices::writeOutput(std::string_view bytes) {
    // On a terminal the CP437 text (the NO87 text, a report) is shown by its glyphs.
    if (outputIsTerminal() && holdsHighBytes(bytes)) {
        const std::string glyphs = glyphText(bytes);
        return writeAll(1, glyphs);
    }
    return writeAll(1, bytes);
}

void ProcessOsServices::writeErrorText(std::string_view cp437Text) {
    std::string text = glyphText(cp437Text);
    // The terminal is cooked again by now: a plain line feed ends a line.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    (void)writeAll(2, text);
}

Environment ProcessOsServices::environment() const {
    std::vector<std::string> strings;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) strings.emplace_back(*entry);
    return Environment(std::move(strings));
}

int ProcessOsServices::endAsBrokenPipe(int status) {
    std::signal(SIGPIPE, SIG_DFL);
    ::raise(SIGPIPE);
    return status;
}

}  // namespace prismola
