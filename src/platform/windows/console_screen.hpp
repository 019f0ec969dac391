// How the program's screen reaches a Windows console: through the console's
// own cells on a screen buffer of the program's (cell_screen.hpp), or as
// escape sequences with 24-bit colours where the console is a pseudo
// console, whose terminal draws its own colours (vt_screen.hpp; which of
// them, console_host.hpp). The device calls each with the console lock held.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/device/console_device.hpp"

namespace prismola {

class ConsoleScreen {
public:
    virtual ~ConsoleScreen() = default;

    // The columns and rows the console's window shows now.
    virtual std::pair<int, int> windowSize() const = 0;
    // Whether a screen of columns x rows can be shown; asking changes nothing.
    virtual bool canShow(int columns, int rows) const = 0;
    // Why not, where the window's size is not what limits it: one sentence
    // in CP437, no line end.
    virtual std::optional<std::string> whyNot() const { return std::nullopt; }
    // Why no screen of the program's can be shown at all (canShow then
    // refuses every geometry): a line for the user in CP437, ending in CR LF.
    virtual std::optional<std::string> whyNoScreen() const { return std::nullopt; }
    // Takes the console over for a screen of columns x rows (once): false
    // where the console, asked, does not show it so (the window keeps
    // another size, the mode is refused), and another screen may do better.
    virtual bool take(int columns, int rows) = 0;
    virtual void draw(const Frame& frame) = 0;
    // What the console shows is unknown (its window was resized): the next
    // frame is drawn whole.
    virtual void invalidate() = 0;
    // Rows top+1 ... bottom of the frame last drawn moved up one row.
    virtual void scrollRowsUp(int top, int bottom) = 0;
    virtual void bell() = 0;
    // Gives the console back as it was found (once, after take).
    virtual void giveBack() = 0;
};

}  // namespace prismola
