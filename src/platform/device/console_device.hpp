// The display and keyboard the text screen is shown on. The TextScreen owns
// the cells; a device only presents them, and hands out the keys typed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/device/pc_key.hpp"

namespace prismola {

// One cell colour byte: bits 0-3 foreground, 4-6 background, 7 blink.
using TextAttribute = std::uint8_t;

struct Cell {
    std::uint8_t character = ' ';  // CP437
    TextAttribute attribute = 0x07;

    friend bool operator==(const Cell&, const Cell&) = default;
};

// A cursor shape as start and end scan line of an 8-line cell.
struct CursorShape {
    std::uint8_t start = 7;
    std::uint8_t end = 7;
};

// What the display is to show: the cells row by row and the cursor (1-based).
struct Frame {
    int width = 0;
    int height = 0;
    const Cell* cells = nullptr;
    int cursorRow = 1;
    int cursorColumn = 1;
    bool cursorVisible = false;
    CursorShape cursorShape;
    // The overscan colour (a PC colour number): what a larger terminal shows
    // around the screen, as a monitor showed its border.
    std::uint8_t border = 0;
};

class ConsoleDevice {
public:
    virtual ~ConsoleDevice() = default;

    // The geometry found at start-up.
    virtual int startColumns() const = 0;
    virtual int startRows() const = 0;

    // The columns and rows the display has now.
    virtual std::pair<int, int> displaySize() { return {startColumns(), startRows()}; }
    // Whether the display can show columns x rows. A "no" leaves it untouched.
    virtual bool canShowGeometry(int columns, int rows) = 0;
    virtual void switchTextGeometry(int columns, int rows) = 0;

    // Rows top+1 ... bottom of the frame last presented moved up one row: a
    // hint that lets a device scroll instead of drawing the rows again.
    virtual void scrollRowsUp(int top, int bottom) = 0;

    // Show the frame. Without urgent the device may wait for a later frame
    // (output is running); urgent frames are shown at once.
    virtual void present(const Frame& frame, bool urgent) = 0;
    // Whether present would show a frame now; asked first, so that no frame
    // is put together only to be skipped.
    virtual bool frameDue(bool) { return true; }

    virtual void bell() = 0;

    // Whether the display shows a screen of the program's own (a frame has
    // been drawn); until then teletype output goes straight to the display
    // as it was found.
    virtual bool screenShown() const = 0;
    // CP437 text written as teletype output on the display as it was found.
    virtual void writeThrough(std::string_view cp437Text) = 0;

    // keyReady never waits and does not take the key; waitForKey waits at
    // most the given time for one (a negative time: no limit), without
    // spinning, and returns early when the device has acted on something
    // from outside (a resize, a continue after a stop); takeKey waits for a
    // key and gives nothing once the keyboard has gone away for good.
    virtual bool keyReady() = 0;
    virtual void waitForKey(int milliseconds) = 0;
    virtual std::optional<PcKey> takeKey() = 0;
    // Every key typed ahead is discarded.
    virtual void flushKeys() = 0;
    // While on, text pasted into the terminal arrives marked, and is taken
    // as typed characters rather than as keys.
    virtual void setBracketedPaste(bool) {}
    virtual void pause(int milliseconds) = 0;

    // Give the display back as it was found at start-up.
    virtual void restore() = 0;

    // Why the display cannot show a screen of the program's own at all (it
    // then refuses every geometry): a line for the user, in CP437, ending in
    // CR LF. Nothing when it can.
    virtual std::optional<std::string> whyNoScreen() const { return std::nullopt; }
    // Why the display could not be made to show the geometry it refused,
    // where it tried more than its size (a Linux console that did not take
    // the 8-line font): one sentence in CP437, no line end. Nothing otherwise.
    virtual std::optional<std::string> whyGeometryRefused() const { return std::nullopt; }
};

}  // namespace prismola
