// What the console device needs of the web page it is shown on: the page
// draws the frames and hands over the keyboard's events; waiting gives the
// browser its event loop back. The page build implements it in JavaScript;
// tests give their own.
#pragma once

#include <optional>
#include <string>

#include "platform/device/console_device.hpp"

namespace prismola {

// One event of the page's keyboard, in the order it arrived.
struct PageInput {
    enum class Kind { Key, Paste, Break };
    Kind kind = Kind::Key;
    std::string code;  // Key: KeyboardEvent.code
    std::string text;  // Key: KeyboardEvent.key; Paste: the pasted text (UTF-8)
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool altGraph = false;
};

class PageConnection {
public:
    virtual ~PageConnection() = default;

    // The page takes a copy of the frame and draws what changed at its next
    // animation frame; an urgent frame (the program is about to wait for a
    // key) at once, unless the page has drawn within the last frame time.
    virtual void show(const Frame& frame, bool urgent) = 0;
    virtual void bell() = 0;
    // The next event not taken yet; never waits.
    virtual std::optional<PageInput> nextInput() = 0;
    // Returns to the browser's event loop for the given time (forever when
    // negative); with wakeOnInput, the next event ends the wait early.
    virtual void sleep(int milliseconds, bool wakeOnInput) = 0;
    // Milliseconds on a steady clock.
    virtual double now() = 0;
};

}  // namespace prismola
