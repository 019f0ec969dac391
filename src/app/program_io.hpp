// The run's input and output, taken over as found at start-up: the device
// (the terminal, the page, or a console in memory between pipes), the text
// screen with its set-up, the keyboard, the redirected output, and what the
// end of the run needs of them.
#pragma once

#include "console/input/keyboard_source.hpp"
#include "console/input/text_io.hpp"
#include "console/output/redirected_output.hpp"
#include "console/output/text_screen.hpp"
#include "platform/device/key_queue.hpp"
#include "platform/device/opened_device.hpp"
#include "screen/screen_control.hpp"
#include "support/run/start_up.hpp"

namespace prismola {

class ProgramIo final : public RunIo {
public:
    // Keys from the device unless standard input is redirected.
    ProgramIo(OsServices& os, OpenedDevice opened);

    TextIo& text() { return text_; }
    ScreenControl& screenControl() { return screenControl_; }
    ConsoleDevice& device() { return *device_; }
    TextScreen& screen() { return screen_; }

    bool inputRedirected() const override { return text_.inputRedirected; }
    bool outputRedirected() const override { return text_.outputRedirected; }
    void consoleOut(std::string_view bytes) override;
    bool consoleOutOnOwnScreen() const override { return onOwnScreen_; }
    void pauseBriefly() override;
    void discardTypedKeys() override;
    void waitForAnyKey() override;
    void restore() override;
    void explainEnd(ErrorNumber lastError) override;

private:
    OsServices& os_;
    std::unique_ptr<ConsoleDevice> device_;
    TextScreen screen_;
    ScreenControl screenControl_;
    RedirectedOutput redirected_;
    KeyQueue keys_;
    KeyboardSource keyboard_;
    TextIo text_;
    bool onOwnScreen_ = false;
};

}  // namespace prismola
