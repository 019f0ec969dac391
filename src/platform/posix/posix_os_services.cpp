#include "platform/posix/posix_os_services.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "platform/device/cp437.hpp"

extern char** environ;

namespace prismola {
namespace {

constexpr std::size_t outputBufferSize = 64 * 1024;

// 0, or the errno of the write that failed.
int writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

bool holdsHighBytes(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
}

}  // namespace

ProcessOsServices::ProcessOsServices()
    : inputIsTerminal_(::isatty(0) == 1),
      outputIsTerminal_(::isatty(1) == 1),
      buffer_(new char[outputBufferSize]),
      end_(buffer_.get()) {
    placeReserveLimit();
    // A reader that goes away shows as EPIPE on the write, so that the run
    // can give the terminal back before it ends.
    std::signal(SIGPIPE, SIG_IGN);
}

void ProcessOsServices::placeReserveLimit() {
    // On a terminal the bytes may need their glyphs; after a failure every
    // write must see it: there the limit is the buffer's start, below any room.
    const bool reservable = !outputIsTerminal_ && outputError_ == 0;
    reserveLimit_ = reservable ? buffer_.get() + outputBufferSize : buffer_.get();
}

ProcessOsServices::~ProcessOsServices() { (void)flushOutput(); }

std::optional<std::uint8_t> ProcessOsServices::readByte() {
    if (inputPosition_ == input_.size()) {
        if (inputEnded_) return std::nullopt;
        // A pipe or file is read in blocks; a terminal one byte at a time so
        // that nothing typed ahead is taken from it before it is wanted.
        input_.resize(inputIsTerminal_ ? 1 : 4096);
        ssize_t got;
        do {
            got = ::read(0, input_.data(), input_.size());
        } while (got < 0 && errno == EINTR);
        if (got <= 0) {
            if (got < 0) readError_ = errno;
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

int ProcessOsServices::writeBytes(std::string_view bytes) {
    if (outputError_ != 0) return outputError_;
    // On a terminal the CP437 text (the NO87 text, a report) is shown by its glyphs.
    std::string glyphs;
    if (outputIsTerminal_ && holdsHighBytes(bytes)) {
        glyphs = glyphText(bytes);
        bytes = glyphs;
    }
    if (bytes.size() > static_cast<std::size_t>(buffer_.get() + outputBufferSize - end_)) {
        if (const int error = flushOutput()) return error;
    }
    if (bytes.size() > outputBufferSize) {
        outputError_ = writeAll(1, bytes.data(), bytes.size());
        placeReserveLimit();
        return outputError_;
    }
    end_ = std::copy(bytes.begin(), bytes.end(), end_);
    return 0;
}

int ProcessOsServices::flushOutput() {
    if (outputError_ == 0) outputError_ = writeAll(1, buffer_.get(), static_cast<std::size_t>(end_ - buffer_.get()));
    end_ = buffer_.get();
    placeReserveLimit();
    return outputError_;
}

void ProcessOsServices::writeErrorText(std::string_view cp437Text) {
    std::string text = glyphText(cp437Text);
    // The terminal is cooked again by now: a plain line feed ends a line.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    (void)writeAll(2, text.data(), text.size());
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
