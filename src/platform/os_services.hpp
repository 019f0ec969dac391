// What the program asks of the operating system: standard input and output
// as byte streams, whether each is a terminal, standard error for the lines
// that must outlive the program's screen, and the environment. The process
// implementation uses the real descriptors; tests give their own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

    // The free room of the output buffer, lent to a writer of many short
    // pieces (the print output) that copies them there itself and counts
    // them with outputWritten: what it counts is held as writeBytes holds
    // it. Empty where the implementation lends none: on a terminal, after a
    // failed write, in the test fakes unless they are asked to lend.
    std::span<char> outputRoom() { return {room_, roomEnd_}; }
    void outputWritten(std::size_t count) { room_ += count; }

    // Standard error, unbuffered, best effort; CP437 text is shown by its
    // glyphs and CR LF becomes the line end of the platform.
    virtual void writeErrorText(std::string_view cp437Text) = 0;

    // The environment strings, in order, as NAME=VALUE.
    virtual std::vector<std::string> environment() const = 0;

    // Ends the process as a filter ends whose reader has gone (by SIGPIPE);
    // returns the status only where the process cannot end so (tests).
    virtual int endAsBrokenPipe(int status) = 0;

protected:
    // The room outputRoom lends, set by the implementation.
    char* room_ = nullptr;
    char* roomEnd_ = nullptr;
};

// The running process: descriptors 0, 1 and 2, and environ.
class ProcessOsServices final : public OsServices {
public:
    ProcessOsServices();
    ~ProcessOsServices() override;

    bool inputIsTerminal() const override { return inputIsTerminal_; }
    bool outputIsTerminal() const override { return outputIsTerminal_; }
    std::optional<std::uint8_t> readByte() override;
    int readError() const override { return readError_; }
    bool inputBuffered() const override { return inputPosition_ < input_.size(); }
    int writeBytes(std::string_view bytes) override;
    int flushOutput() override;
    bool outputFailed() const override { return outputError_ != 0; }
    void writeErrorText(std::string_view cp437Text) override;
    std::vector<std::string> environment() const override;
    int endAsBrokenPipe(int status) override;

private:
    // Lends the rest of the buffer (outputRoom) while the bytes need no
    // change on their way and no write has failed.
    void lendRoom();

    bool inputIsTerminal_;
    bool outputIsTerminal_;
    // Standard output's bytes held so far: from buffer_ to room_.
    std::unique_ptr<char[]> buffer_;
    std::vector<std::uint8_t> input_;
    std::size_t inputPosition_ = 0;
    bool inputEnded_ = false;
    int readError_ = 0;
    int outputError_ = 0;
};

}  // namespace prismola
