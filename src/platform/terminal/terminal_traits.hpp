// What a terminal can show, as the device is told at its opening.
#pragma once

#include <optional>
#include <string>

#include "platform/terminal/terminal_renderer.hpp"

namespace prismola {

struct TerminalTraits {
    ColorMode colors = ColorMode::Palette256;
    bool cursorStyles = true;  // DECSCUSR
    // Set when the terminal cannot draw a screen at all: the line that tells
    // the user so and what works instead (CP437, ending in CR LF).
    std::optional<std::string> whyNoScreen;
};

}  // namespace prismola
