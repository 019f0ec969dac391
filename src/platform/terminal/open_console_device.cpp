/*
 * Tries a real terminal first, with its abilities read from the environment, and falls back to a
 * console in memory.
 */
#include "platform/terminal/open_console_device.hpp"

#include <cstdlib>
#include <string_view>

#include "platform/terminal/headless_device.hpp"
#include "platform/os_services.hpp"
#include "platform/terminal/terminal_device.hpp"

namespace prismola {
namespace {

// Terminals that take 24-bit colour say so in COLORTERM.
ColorMode colorModeOfTerminal() {
    const char* value = std::getenv("COLORTERM");
    // A string_view must not be built from null; unset reads as empty, hence Ansi16.
    const std::string_view v = value ? value : "";
    return v == "truecolor" || v == "24bit" ? ColorMode::TrueColor : ColorMode::Ansi16;
}

// The Linux console takes no DECSCUSR cursor styles.
bool terminalHasCursorStyles() {
    const char* term = std::getenv("TERM");
    // Matches "linux-16color" too; an unset TERM counts as having the styles.
    return !(term && std::string_view(term).starts_with("linux"));
}

}  // namespace

OpenedConsole openConsoleDevice(const OsServices& os) {
    // One is enough: with input from a file and output on screen, open still runs, its last
    // argument false.
    if (os.inputIsTerminal() || os.outputIsTerminal()) {
        if (auto terminal =
                TerminalDevice::open(colorModeOfTerminal(), terminalHasCursorStyles(), os.inputIsTerminal())) {
            return {std::move(terminal), true};
        }
    }
    // Also reached when open gave null.
    return {std::make_unique<HeadlessDevice>(80, 25, 50), false};
}

}  // namespace prismola
