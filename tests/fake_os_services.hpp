// Operating-system services for tests: standard input from a string,
// standard output and standard error into strings, a chosen environment,
// failures on demand, and on request an output buffer lent as the
// process's services lend theirs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/os_services.hpp"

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
    std::vector<std::string> environment() const override { return environment_; }
    int endAsBrokenPipe(int status) override {
        endedAsBrokenPipe = true;
        return status;
    }

    // Lends standard output a buffer of this many bytes (outputRoom); what
    // is counted into it joins output when writeBytes or flushOutput takes
    // over. After a failed write no room is lent, as in the process. Called
    // once, before any output.
    void lendOutputRoom(std::size_t size) {
        lent_.assign(size, '\0');
        flushRoom();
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
    // Hands the bytes counted into the lent buffer on to output, and lends
    // the whole buffer again.
    void flushRoom() {
        if (lent_.empty()) return;
        if (room_ != nullptr) (void)append(std::string_view(lent_.data(), room_));
        const bool lend = outputError_ == 0;
        room_ = lend ? lent_.data() : nullptr;
        roomEnd_ = lend ? lent_.data() + lent_.size() : nullptr;
    }

    std::string input_;
    std::size_t position_ = 0;
    std::vector<std::string> environment_;
    int outputError_ = 0;
    std::vector<char> lent_;
};

}  // namespace prismola::testing
