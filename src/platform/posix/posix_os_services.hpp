// The operating-system services of a POSIX process: descriptors 0, 1 and 2,
// and environ. The terminal program and the web builds run on them.
#pragma once

#include "platform/toolkit/buffered_streams.hpp"

namespace prismola {

// The running process: descriptors 0, 1 and 2, and environ.
class ProcessOsServices final : public BufferedStreams {
public:
    ProcessOsServices();
    ~ProcessOsServices() override;

    void writeErrorText(std::string_view cp437Text) override;
    Environment environment() const override;
    int endAsBrokenPipe(int status) override;

private:
    Transfer readInput(std::span<std::uint8_t> into) override;
    int writeOutput(std::string_view bytes) override;
};

}  // namespace prismola
