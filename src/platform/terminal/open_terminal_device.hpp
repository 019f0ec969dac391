// Chooses the console for the run: the terminal when standard input or
// output is one and it can be opened, otherwise (pipelines) a console in
// memory, so that a run between pipes never touches or needs a terminal.
// What the terminal can show is read from its environment (TERM, COLORTERM,
// the variables alacritty sets).
#pragma once

#include <optional>
#include <string_view>

#include "platform/device/opened_device.hpp"
#include "platform/terminal/terminal_traits.hpp"

namespace prismola {

// Without a terminal to draw on, both streams count as redirected (see
// openConsoleOrMemory).
OpenedDevice openTerminalDevice(const OsServices& os, const Environment& environment);

// The environment variables that tell which terminal the program runs in
// (nothing: not set).
struct TerminalEnvironment {
    std::optional<std::string_view> term = {};
    std::optional<std::string_view> colorTerm = {};
    std::optional<std::string_view> alacrittyWindowId = {};  // ALACRITTY_WINDOW_ID
    std::optional<std::string_view> windowId = {};           // WINDOWID
};

TerminalEnvironment terminalEnvironment(const Environment& environment);

// What a terminal can show and how its keyboard differs, by its environment.
TerminalTraits terminalTraits(const TerminalEnvironment& environment);

}  // namespace prismola
