// Chooses the console for the run: the terminal when standard input or
// output is one and it can be opened, otherwise (pipelines) a console in
// memory, so that a run between pipes never touches or needs a terminal.
#pragma once

#include <memory>

#include "platform/terminal/console_device.hpp"

namespace prismola {

class OsServices;

struct OpenedConsole {
    std::unique_ptr<ConsoleDevice> device;
    bool terminal;  // false: the console in memory, no keyboard, nothing to draw on
};

OpenedConsole openConsoleDevice(const OsServices& os);

}  // namespace prismola
