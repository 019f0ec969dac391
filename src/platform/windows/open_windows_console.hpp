// Chooses the console for the run on Windows: the Windows console when
// standard input or output is one, otherwise (pipes, files) a console in
// memory, so that a run between pipes never touches or needs a console.
#pragma once

#include "platform/device/opened_device.hpp"

namespace prismola {

// Without a console to draw on, both streams count as redirected: the
// console in memory has no keyboard that could be waited for.
OpenedDevice openWindowsConsole(const OsServices& os, const Environment& environment);

}  // namespace prismola
