#include "platform/windows/open_windows_console.hpp"

#include "platform/toolkit/console_opener.hpp"
#include "platform/windows/console_events.hpp"
#include "platform/windows/windows_console.hpp"

namespace prismola {

// The console says itself which screen it takes (console_host.hpp): no
// variable of the environment is read for it.
OpenedDevice openWindowsConsole(const OsServices& os, const Environment&) {
    OpenedDevice opened = openConsoleOrMemory(os, [](bool keysFromConsole) -> std::unique_ptr<ConsoleDevice> {
        return WindowsConsole::open(keysFromConsole);
    });
    // The console in memory: a control event ends the run as it ends any program.
    if (opened.inputRedirected && opened.outputRedirected) endRunOnConsoleEvents();
    return opened;
}

}  // namespace prismola
