// What the program asks of the operating system: standard input and output
// as byte streams, whether each is a terminal, standard error for the lines
// that must outlive the program's screen, and the environment. Each platform
// implements it over its own streams; tests give their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/environment.hpp"
#include "platform/device/output_buffer.hpp"

namespace prismola {

class OsServices {
public:
    virtual ~OsServices() = default;

    virtual bool inputIsTerminal() const = 0;
    virtual bool outputIsTerminal() const = 0;

    // One byte of standard input; nothing at its end or after a failed read,
    // which readError then tells apart (its errno, 0 for a plain end).
    virtual std::optional<std::uint8_t> readByte() = 0;
    virtual int readError() const = 0;
    // Whether readByte has a byte at hand, so that it will not wait.
    virtual bool inputBuffered() const = 0;

    // Standard output. Bytes may be held until flushOutput. Each returns 0,
    // or the errno of a write that failed; what could not be written is then
    // dropped, and outputFailed stays true for the rest of the run.
    [[nodiscard]] virtual int writeBytes(std::string_view bytes) = 0;
    [[nodiscard]] virtual int flushOutput() = 0;
    virtual bool outputFailed() const = 0;

    // Room for size bytes at the end of the output buffer, for a writer of
    // many short pieces (the print output) that copies them there itself:
    // what it then commits (at most size bytes) is held as writeBytes holds
    // it. Null where the implementation has no such room: on a terminal,
    // after a failed write, when size does not fit before the next flush,
    // in the test fakes unless they are asked for it. Not virtual: a print
    // item costs a few instructions here, which two calls through the
    // table would double.
    char* reserve(std::size_t size) const { return output_ != nullptr ? output_->reserve(size) : nullptr; }
    void commit(std::size_t size) { output_->commit(size); }

    // Standard error, unbuffered, best effort; CP437 text is shown by its
    // glyphs and CR LF becomes the line end of the platform.
    virtual void writeErrorText(std::string_view cp437Text) = 0;

    // The environment as the process was given it; start-up reads it once.
    virtual Environment environment() const = 0;

    // Ends the process as a filter ends whose reader has gone (by SIGPIPE);
    // returns the status only where the process cannot end so (tests).
    virtual int endAsBrokenPipe(int status) = 0;

protected:
    // The buffer that the implementation holds standard output in and that
    // reserve gives room in; none: reserve never gives room.
    void holdOutputIn(OutputBuffer* buffer) { output_ = buffer; }

private:
    OutputBuffer* output_ = nullptr;
};

}  // namespace prismola
