// What a terminal can show, as the device is told at its opening.
#pragma once

#include <optional>
#include <string>

#include "platform/vt/terminal_renderer.hpp"

namespace prismola {

struct TerminalTraits {
    ColorMode colors = ColorMode::Palette256;
    // TERM says the Linux console: its cursor sizes and palette sequences
    // instead of DECSCUSR, and, where the terminal is a virtual console, its
    // font for 50 rows.
    bool linuxConsole = false;
    // Whether OSC 112 gives the cursor its own colour back. Where not (st),
    // the colour is asked for when the screen is taken and set back by value.
    bool cursorColourReset = true;
    // Whether a line feed from the keyboard is the Enter key: where the
    // keypad's Enter sends LF, the byte of Ctrl-J (alacritty), also in
    // keypad transmit mode, and no mode makes it send anything else.
    bool lineFeedIsEnter = false;
    // Set when the terminal cannot draw a screen at all: the line that tells
    // the user so and what works instead (CP437, ending in CR LF).
    std::optional<std::string> whyNoScreen;
};

}  // namespace prismola
