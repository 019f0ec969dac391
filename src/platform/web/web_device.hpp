// The console device of the web page: an 80 x 50 screen that the page draws
// on a canvas, and the browser's keyboard events as PC keys. Every wait goes
// back to the browser's event loop, so an idle page does nothing at all.
#pragma once

#include <deque>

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
    int startColumns() const override { return columns; }
    int startRows() const override { return startingRows; }
    bool canShowGeometry(int c, int r) override { return c == columns && (r == rows || r == startingRows); }
    void switchTextGeometry(int, int) override {}
    void scrollRowsUp(int, int) override {}

    bool frameDue(bool urgent) override;
    void present(const Frame& frame, bool urgent) override;
    void bell() override { page_.bell(); }
    bool screenShown() const override { return shown_; }
    void writeThrough(std::string_view) override {}

    bool keyReady() override;
    void waitForKey(int milliseconds) override;
    std::optional<PcKey> takeKey() override;  // the page's keyboard never ends
    void flushKeys() override;
    void pause(int milliseconds) override { sleep(milliseconds, false); }
    void restore() override {}

    static constexpr int columns = 80;
    static constexpr int rows = 50;
    static constexpr int startingRows = 25;

private:
    // The page's events turned into keys, up to the first key there is.
    void takeInput();
    // Every wait gives the browser its event loop: the time of output
    // before the next yield counts from its end.
    void sleep(int milliseconds, bool wakeOnInput);

    PageConnection& page_;
    std::deque<PcKey> keys_;
    bool shown_ = false;
    int asksLeft_ = 0;
    double lastYield_ = 0;
};

}  // namespace prismola
