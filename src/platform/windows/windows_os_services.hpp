// The operating-system services of a Windows process: its standard handles
// and its environment. The bytes pass unchanged (no CR LF translation, no
// code page), so that a run between pipes gives what it gives on Linux; a
// console is told from a pipe, a file or NUL by GetConsoleMode, which only
// a console answers, and shown UTF-16 glyphs.
#pragma once

#include "platform/toolkit/buffered_streams.hpp"
#include "platform/windows/windows_api.hpp"

namespace prismola {

class WindowsOsServices final : public BufferedStreams {
public:
    WindowsOsServices();
    ~WindowsOsServices() override;

    void writeErrorText(std::string_view cp437Text) override;
    Environment environment() const override;
    // There is no signal to end by: the status is the process's exit code.
    int endAsBrokenPipe(int status) override { return status; }

private:
    WindowsOsServices(HANDLE input, HANDLE output, HANDLE error);

    Transfer readInput(std::span<std::uint8_t> into) override;
    int writeOutput(std::string_view bytes) override;

    HANDLE input_;
    HANDLE output_;
    HANDLE error_;
    bool errorIsConsole_;
};

}  // namespace prismola
