#include "platform/windows/open_windows_console.hpp"

#include "platform/device/memory_device.hpp"
#include "platform/windows/windows_console.hpp"

namespace prismola {

bool wantsVirtualTerminal(const Environment& environment) {
    const std::optional<std::string_view> session = environment.value("WT_SESSION");
    const std::optional<std::string_view> colorTerm = environment.value("COLORTERM");
    return (session && !session->empty()) || colorTerm == "truecolor" || colorTerm == "24bit";
}

OpenedDevice openWindowsConsole(const OsServices& os, const Environment& environment) {
    if (os.inputIsTerminal() || os.outputIsTerminal()) {
        if (auto console = WindowsConsole::open(os.inputIsTerminal(), wantsVirtualTerminal(environment)))
            return {std::move(console), !os.inputIsTerminal(), !os.outputIsTerminal()};
    }
    return {std::make_unique<MemoryDevice>(), true, true};
}

}  // namespace prismola
