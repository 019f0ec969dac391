// Chooses the console for the run: the terminal when standard input or
// output is one, otherwise (pipelines) a console in memory, so that a run
// between pipes never touches or needs a terminal.
#pragma once

#include <memory>

#include "platform/console_device.hpp"

namespace prismola {

class OsServices;

std::unique_ptr<ConsoleDevice> openConsoleDevice(const OsServices& os);

}  // namespace prismola
