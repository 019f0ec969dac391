// What the program asks of the operating system: standard input and output
// as byte streams, whether each is a terminal, and the environment. The
// process implementation uses the real descriptors; tests give their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prismola {

class OsServices {
public:
    virtual ~OsServices() = default;

    virtual bool inputIsTerminal() const = 0;
    virtual bool outputIsTerminal() const = 0;

    // One byte of standard input; nothing at its end.
    virtual std::optional<std::uint8_t> readByte() = 0;

    // Standard output. Bytes may be held until flushOutput.
    virtual void writeBytes(std::string_view bytes) = 0;
    virtual void flushOutput() = 0;

    // The environment strings, in order, as NAME=VALUE.
    virtual std::vector<std::string> environment() const = 0;
};

// The running process: descriptors 0 and 1, and environ.
class ProcessOsServices final : public OsServices {
public:
    ProcessOsServices();
    ~ProcessOsServices() override;

    bool inputIsTerminal() const override { return inputIsTerminal_; }
    bool outputIsTerminal() const override { return outputIsTerminal_; }
    std::optional<std::uint8_t> readByte() override;
    void writeBytes(std::string_view bytes) override;
    void flushOutput() override;
    std::vector<std::string> environment() const override;

private:
    bool inputIsTerminal_;
    bool outputIsTerminal_;
    std::string output_;
    std::vector<std::uint8_t> input_;
    std::size_t inputPosition_ = 0;
    bool inputEnded_ = false;
};

}  // namespace prismola
