// The Windows console as the program's device: the screen through a
// ConsoleScreen (the console's cells, or escape sequences for a pseudo
// console, whose terminal draws its own colours), keys read as the console's key events
// (ReadConsoleInputW), Ctrl-C and Ctrl-Break as keys while the keyboard is
// read, a resize drawn again. The console is opened as CONIN$ and CONOUT$,
// so that it serves while standard input or output is redirected, and given
// back as it was found on every way out: at the end, at a control event
// that ends the run, at a fault.
#pragma once

#include <chrono>
#include <deque>
#include <memory>

#include "platform/device/console_device.hpp"
#include "platform/device/frame_pacing.hpp"
#include "platform/device/kept_frame.hpp"
#include "platform/windows/console_screen.hpp"
#include "platform/windows/windows_api.hpp"
#include "platform/windows/windows_keyboard.hpp"

namespace prismola {

class WindowsConsole final : public ConsoleDevice {
public:
    // Nothing when the process has no console. With keysFromConsole false
    // (standard input redirected) the keyboard is not read and Ctrl-C and
    // Ctrl-Break end the run.
    static std::unique_ptr<WindowsConsole> open(bool keysFromConsole);
    ~WindowsConsole() override;
    WindowsConsole(const WindowsConsole&) = delete;
    WindowsConsole& operator=(const WindowsConsole&) = delete;

    int startColumns() const override { return startColumns_; }
    int startRows() const override { return startRows_; }
    std::pair<int, int> displaySize() override;
    bool canShowGeometry(int columns, int rows) override;
    void switchTextGeometry(int columns, int rows) override;
    void scrollRowsUp(int top, int bottom) override;
    void present(const Frame& frame, bool urgent) override;
    bool frameDue(bool urgent) override;
    void bell() override;
    bool screenShown() const override { return screenTaken_; }
    void writeThrough(std::string_view cp437Text) override;
    bool keyReady() override;
    void waitForKey(int milliseconds) override;
    std::optional<PcKey> takeKey() override;
    void flushKeys() override;
    void pause(int milliseconds) override;
    void restore() override;
    std::optional<std::string> whyNoScreen() const override { return whyNoScreen_; }
    std::optional<std::string> whyGeometryRefused() const override { return whyRefused_; }

private:
    WindowsConsole(HANDLE input, DWORD inputMode, HANDLE user, const CONSOLE_SCREEN_BUFFER_INFOEX& found,
                   bool keysFromConsole);

    static void giveBackHook(void* console);
    void giveBack();
    void draw();
    void readEvents();
    void gatherKeys(DWORD milliseconds);

    HANDLE input_;  // CONIN$
    HANDLE user_;   // CONOUT$: the screen buffer active at the start
    HANDLE wake_;   // set by the control events' thread
    DWORD foundInputMode_;
    bool keysFromConsole_;
    std::unique_ptr<ConsoleScreen> screen_;
    // The screen taken instead where screen_, taken, does not show the
    // program's as asked; none once the screen is taken.
    std::unique_ptr<ConsoleScreen> otherScreen_;
    int startColumns_ = 80;
    int startRows_ = 25;
    bool screenTaken_ = false;
    bool givenBack_ = false;
    bool restored_ = false;
    std::optional<std::string> whyNoScreen_;
    std::optional<std::string> whyRefused_;

    // The last frame drawn, kept for a redraw after a resize.
    KeptFrame kept_;
    FramePacing pacing_;

    WindowsKeyboard keyboard_;
    std::deque<PcKey> keys_;  // translated, not yet taken
    bool inputEnded_ = false;
};

}  // namespace prismola
