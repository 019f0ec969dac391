#include "platform/windows/open_windows_console.hpp"

#include "platform/device/memory_device.hpp"
#include "platform/windows/console_events.hpp"
#include "platform/windows/windows_console.hpp"

namespace prismola {

// The console says itself which screen it takes (console_host.hpp): no
// variable of the environment is read for it.
OpenedDevice openWindowsConsole(const OsServices& os, const Environment&) {
    if (os.inputIsTerminal() || os.outputIsTerminal()) {
        if (auto console = WindowsConsole::open(os.inputIsTerminal()))
            return {std::move(console), !os.inputIsTerminal(), !os.outputIsTerminal()};
    }
    endRunOnConsoleEvents();
    return {std::make_unique<MemoryDevice>(), true, true};
}

}  // namespace prismola
