#include "platform/windows/open_windows_console.hpp"

#include "platform/device/memory_device.hpp"
#include "platform/windows/windows_console.hpp"

namespace prismola {
namespace {

// Whether the screen goes out as escape sequences with 24-bit colours: in
// Windows Terminal (which sets WT_SESSION and draws its own colour scheme
// whatever the console's palette says), or where COLORTERM asks for
// 24-bit colour, as it does on Linux.
bool wantsVirtualTerminal(const Environment& environment) {
    const std::optional<std::string_view> session = environment.value("WT_SESSION");
    const std::optional<std::string_view> colorTerm = environment.value("COLORTERM");
    return (session && !session->empty()) || colorTerm == "truecolor" || colorTerm == "24bit";
}

}  // namespace

OpenedDevice openWindowsConsole(const OsServices& os, const Environment& environment) {
    if (os.inputIsTerminal() || os.outputIsTerminal()) {
        if (auto console = WindowsConsole::open(os.inputIsTerminal(), wantsVirtualTerminal(environment)))
            return {std::move(console), !os.inputIsTerminal(), !os.outputIsTerminal()};
    }
    return {std::make_unique<MemoryDevice>(), true, true};
}

}  // namespace prismola
