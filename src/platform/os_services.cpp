#include "platform/os_services.hpp"

#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <csignal>

#include "platform/cp437_glyphs.hpp"

extern char** environ;

namespace prismola {
namespace {

constexpr std::size_t outputBufferSize = 64 * 1024;

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;  // a closed reader: the output is lost, the run goes on
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

}  // namespace

ProcessOsServices::ProcessOsServices()
    : inputIsTerminal_(::isatty(0) == 1), outputIsTerminal_(::isatty(1) == 1) {
    // A reader that goes away must not kill the run with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    output_.reserve(outputBufferSize);
}

ProcessOsServices::~ProcessOsServices() { flushOutput(); }

std::optional<std::uint8_t> ProcessOsServices::readByte() {
    if (inputPosition_ == input_.size()) {
        if (inputEnded_) return std::nullopt;
        // A pipe or file is read in blocks; a terminal one read at a time so
        // that nothing typed ahead is taken from it before it is wanted.
        input_.resize(inputIsTerminal_ ? 1 : 4096);
        ssize_t got;
        do {
            got = ::read(0, input_.data(), input_.size());
        } while (got < 0 && errno == EINTR);
        if (got <= 0) {
            inputEnded_ = true;
            input_.clear();
            inputPosition_ = 0;
            return std::nullopt;
        }
        input_.resize(static_cast<std::size_t>(got));
        inputPosition_ = 0;
    }
    return input_[inputPosition_++];
}

void ProcessOsServices::writeBytes(std::string_view bytes) {
    // On a terminal the CP437 text (reports, messages) is shown by its
    // glyphs; control bytes and ASCII go out as they are.
    std::string glyphs;
    if (outputIsTerminal_ && std::any_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; })) {
        for (const char c : bytes) {
            const auto b = static_cast<std::uint8_t>(c);
            if (b < 0x80) {
                glyphs += c;
            } else {
                glyphs += cp437Glyph(b);
            }
        }
        bytes = glyphs;
    }
    if (output_.size() + bytes.size() > outputBufferSize) flushOutput();
    if (bytes.size() > outputBufferSize) {
        writeAll(1, bytes.data(), bytes.size());
        return;
    }
    output_.append(bytes);
}

void ProcessOsServices::flushOutput() {
    writeAll(1, output_.data(), output_.size());
    output_.clear();
}

std::vector<std::string> ProcessOsServices::environment() const {
    std::vector<std::string> strings;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) strings.emplace_back(*entry);
    return strings;
}

}  // namespace prismola
