// The display and keyboard the text screen is shown on, as every back-end
// (the terminal, the page, the Windows console, the console in memory)
// gives them: it draws the frames it is handed and hands over the keys it
// has. When a frame is drawn is decided above it, by the screen's pacing;
// keys typed ahead wait in the one key queue above it (key_queue.hpp).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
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

// Rows top+1 ... bottom moved up by count rows, the rows at the bottom of
// the band new: how a device that can scroll gets from the frame before to
// this one without drawing the band again.
struct RowScroll {
    int top;
    int bottom;
    int count;
    friend bool operator==(const RowScroll&, const RowScroll&) = default;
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
    // The scrolls since the frame handed over before, in order; a device
    // that draws the cells whole may pass them by.
    std::span<const RowScroll> scrolls;
};

class ConsoleDevice {
public:
    virtual ~ConsoleDevice() = default;

    // Geometry. The columns and rows found at start-up, and those the
    // display has now.
    virtual std::pair<int, int> startGeometry() const = 0;
    virtual std::pair<int, int> displaySize() { return startGeometry(); }
    // Whether the display can show columns x rows. A "no" leaves it untouched.
    virtual bool canShowGeometry(int columns, int rows) = 0;
    virtual void switchTextGeometry(int columns, int rows) = 0;
    // The line that tells the user why the display refused columns x rows
    // while it showed shownColumns x shownRows: CP437, ending in CR LF.
    virtual std::string whyRefused(int columns, int rows, int shownColumns, int shownRows) const;

    // Drawing. The frame is drawn, always: inputAwaited says the program
    // waits for a key next (the page then draws it at once, not at its next
    // animation frame).
    virtual void present(const Frame& frame, bool inputAwaited) = 0;
    // How long output runs between the frames handed over while it runs
    // (those before a wait for input are handed over always); nothing: none
    // while output runs (a device that shows nothing, a test's).
    virtual std::optional<std::chrono::milliseconds> frameInterval() const = 0;
    virtual void bell() = 0;
    // Whether the display shows a screen of the program's own (a frame has
    // been drawn); until then teletype output goes straight to the display
    // as it was found.
    virtual bool screenShown() const = 0;
    // CP437 text written as teletype output on the display as it was found.
    virtual void writeThrough(std::string_view cp437Text) = 0;

    // Keys. The keys typed are appended to keys: those there are, or, when
    // there are none, the first that come within the given time (negative:
    // no limit) with what comes with them. Returns early, with none, when
    // the device has acted on something from outside (a resize, a continue
    // after a stop). False once the keyboard has gone for good: no key will
    // come any more.
    virtual bool readKeys(std::deque<PcKey>& keys, int milliseconds) = 0;
    // The keys typed ahead that readKeys has not handed over are dropped.
    virtual void dropTypedAhead() = 0;
    // While on, text pasted into the terminal arrives marked, and is taken
    // as typed characters rather than as keys.
    virtual void setBracketedPaste(bool) {}
    // The given time passes without a key being taken; what comes from
    // outside meanwhile is acted on.
    virtual void pause(int milliseconds) = 0;

    // Give the display back as it was found at start-up.
    virtual void restore() = 0;
};

}  // namespace prismola
