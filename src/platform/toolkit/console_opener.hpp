// The step every back-end's opener shares: its own console when standard
// input or output is one and it can be opened, otherwise (pipelines) the
// console in memory, so that a run between pipes never touches or needs a
// terminal.
#pragma once

#include <functional>
#include <memory>

#include "platform/device/console_device.hpp"
#include "platform/device/opened_device.hpp"
#include "platform/device/os_services.hpp"

namespace prismola {

// open is given whether the keys are to come from the console (standard
// input is one) and gives nothing where there is no console to open.
// Without one to draw on, both streams count as redirected: the console in
// memory has no keyboard that could be waited for.
using ConsoleOpen = std::function<std::unique_ptr<ConsoleDevice>(bool keysFromConsole)>;
OpenedDevice openConsoleOrMemory(const OsServices& os, const ConsoleOpen& open);

}  // namespace prismola
