// The console device of the web page: an 80 x 50 screen that the page draws
// on a canvas, and the browser's keyboard events as PC keys. Every wait goes
// back to the browser's event loop, so an idle page does nothing at all.
#pragma once

#include "platform/device/console_device.hpp"
#include "platform/web/page_connection.hpp"

namespace prismola {

class WebDevice final : public ConsoleDevice {
public:
    explicit WebDevice(PageConnection& page) : page_(page) {}

    // The page is made for the 80 x 50 screen and shows nothing else. It
    // starts, as the PC does, in the 25-row mode, which the program leaves
    // before it draws anything; so the switch sets the cursor shapes of the
    // 8-line cell.
    std::pair<int, int> startGeometry() const override { return {columns, startingRows}; }
    bool canShowGeometry(int c, int r) override { return c == columns && (r == rows || r == startingRows); }
    void switchTextGeometry(int, int) override {}

    void present(const Frame& frame, bool inputAwaited) override;
    std::optional<std::chrono::milliseconds> frameInterval() const override { return yieldInterval; }
    void bell() override { page_.bell(); }
    bool screenShown() const override { return shown_; }
    void writeThrough(std::string_view) override {}

    bool readKeys(std::deque<PcKey>& keys, int milliseconds) override;  // the page's keyboard never ends
    void dropTypedAhead() override;
    void pause(int milliseconds) override { page_.sleep(milliseconds, false); }
    void restore() override {}

    static constexpr int columns = 80;
    static constexpr int rows = 50;
    static constexpr int startingRows = 25;

    // While output runs (a long table), a frame is handed to the page and
    // the browser given its event loop about every yieldInterval, so that
    // the table is seen to grow and the page stays responsive. A yield costs
    // up to a frame time (the browser draws first), so it is several frames
    // apart: a quarter of the time at most goes to it. Output shorter than
    // the interval (the table of n = 14) runs through without a yield.
    static constexpr std::chrono::milliseconds yieldInterval{50};

private:
    // The page's events that are there turned into keys.
    void takeInput(std::deque<PcKey>& keys);

    PageConnection& page_;
    bool shown_ = false;
};

}  // namespace prismola
