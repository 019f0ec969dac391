// Operating-system services for tests: standard input from a string,
// standard output into a string, and a chosen environment.
#pragma once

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
        if (position_ == input_.size()) return std::nullopt;
        return static_cast<std::uint8_t>(input_[position_++]);
    }
    void writeBytes(std::string_view bytes) override { output.append(bytes); }
    void flushOutput() override {}
    std::vector<std::string> environment() const override { return environment_; }

    std::string output;
    bool inputIsTerminal_ = false;
    bool outputIsTerminal_ = false;

private:
    std::string input_;
    std::size_t position_ = 0;
    std::vector<std::string> environment_;
};

}  // namespace prismola::testing
