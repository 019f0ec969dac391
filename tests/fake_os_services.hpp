// Operating-system services for tests: standard input from a string,
// standard output and standard error into strings, a chosen environment,
// failures on demand, and on request an output buffer that print output
// reserves room in, as in the process's services.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/os_services.hpp"

namespace prismola::testing {

class FakeOsServices final : public OsServices {
public:
    explicit FakeOsServices(std::string input = {}, std::vector<std::string> environment = {})
        : input_(std::move(input)), environment_(std::move(environment)) {}

    bool inputIsTerminal() const override { return inputIsTerminal_; }
    bool outputIsTerminal() const override { return outputIsTerminal_; }
    std::optional<std::uint8_t> readByte() override {
        if (onRead) onRead();
        if (position_ == input_.size()) return std::nullopt;
        return static_cast<std::uint8_t>(input_[position_++]);
    }
    int readError() const override { return position_ == input_.size() ? readErrorAtEnd : 0; }
    bool inputBuffered() const override { return position_ < input_.size(); }
    int writeBytes(std::string_view bytes) override {
        flushRoom();
        return append(bytes);
    }
    int flushOutput() override {
        flushRoom();
        return outputError_;
    }
    bool outputFailed() const override { return outputError_ != 0; }
    void writeErrorText(std::string_view text) override { errorOutput.append(text); }
    Environment environment() const override { return Environment(environment_); }
    int endAsBrokenPipe(int status) override {
        endedAsBrokenPipe = true;
        return status;
    }

    // Gives standard output a buffer of this many bytes to reserve room in;
    // what is committed there joins output when writeBytes or flushOutput
    // takes over. After a failed write no room is given, as in the process.
    // Called once, before any output.
    void bufferOutput(std::size_t size) {
        buffer_.emplace(size);
        buffer_->openRoom(true);
        holdOutputIn(&*buffer_);
    }

    std::string output;
    std::string errorOutput;
    bool inputIsTerminal_ = false;
    bool outputIsTerminal_ = false;
    // Standard output takes this many bytes, then fails with the errno.
    std::size_t outputLimit = std::string::npos;
    int writeErrorBeyondLimit = 0;
    // The errno of a read that fails where the input ends (0: a plain end).
    int readErrorAtEnd = 0;
    bool endedAsBrokenPipe = false;
    // Runs first in every read of standard input (a test throws from there).
    std::function<void()> onRead;

private:
    int append(std::string_view bytes) {
        if (outputError_ != 0) return outputError_;
        if (output.size() + bytes.size() > outputLimit) {
            output.append(bytes.substr(0, outputLimit - output.size()));
            outputError_ = writeErrorBeyondLimit;
            return outputError_;
        }
        output.append(bytes);
        return 0;
    }
    // Hands the bytes committed to the buffer on to output.
    void flushRoom() {
        if (!buffer_) return;
        (void)append(buffer_->held());
        buffer_->clear();
        buffer_->openRoom(outputError_ == 0);
    }

    std::string input_;
    std::size_t position_ = 0;
    std::vector<std::string> environment_;
    int outputError_ = 0;
    std::optional<OutputBuffer> buffer_;
};

}  // namespace prismola::testing
