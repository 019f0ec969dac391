// The program as every entry point runs it: the cosine table's dialogue on
// the device the entry point opens (the terminal, the page, the Windows
// console, or a test's). Start-up takes over the console through it.
#pragma once

#include <memory>

#include "app/program_io.hpp"
#include "platform/device/opened_device.hpp"
#include "support/run/start_up.hpp"

namespace prismola {

class CosineTableProgram final : public Program {
public:
    CosineTableProgram(OsServices& os, DeviceOpener openDevice) : os_(os), openDevice_(std::move(openDevice)) {}

    RunIo& takeOverConsole(const Environment& environment) override;
    void run(CodeLocation& statement) override;

    // The input and output once the console is taken over.
    ProgramIo& io() { return *io_; }

private:
    OsServices& os_;
    DeviceOpener openDevice_;
    std::unique_ptr<ProgramIo> io_;
};

// The whole run: start-up, the dialogue, the end sequence. Returns the exit
// status.
int runProgram(OsServices& os, DeviceOpener openDevice);

}  // namespace prismola
