// The operating-system services of a POSIX process: descriptors 0, 1 and 2,
// and environ. The terminal program and the web builds run on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/os_services.hpp"

namespace prismola {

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
    char* reserve(std::size_t size) override {
        return static_cast<std::ptrdiff_t>(size) <= reserveLimit_ - end_ ? end_ : nullptr;
    }
    void commit(std::size_t size) override { end_ += size; }
    bool outputFailed() const override { return outputError_ != 0; }
    void writeErrorText(std::string_view cp437Text) override;
    Environment environment() const override;
    int endAsBrokenPipe(int status) override;

private:
    void placeReserveLimit();

    bool inputIsTerminal_;
    bool outputIsTerminal_;
    // Standard output's bytes held so far: from buffer_ to end_.
    std::unique_ptr<char[]> buffer_;
    char* end_;
    // Room may be reserved up to it (placeReserveLimit).
    char* reserveLimit_;
    std::vector<std::uint8_t> input_;
    std::size_t inputPosition_ = 0;
    bool inputEnded_ = false;
    int readError_ = 0;
    int outputError_ = 0;
};

}  // namespace prismola
