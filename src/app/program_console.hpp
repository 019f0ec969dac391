// The console the program runs on, taken over as found at start-up: the
// device (the terminal, or a console in memory between pipes), the text
// screen with its set-up, the keyboard, the redirected output, and what the
// end of the run needs of them.
#pragma once

#include <memory>

#include "console/console_io.hpp"
#include "console/keyboard_source.hpp"
#include "console/redirected_output.hpp"
#include "console/text_screen.hpp"
#include "platform/terminal/console_device.hpp"
#include "screen/screen_control.hpp"
#include "support/start_up.hpp"

namespace prismola {

class ProgramConsole final : public RunConsole {
public:
    // Opens the terminal the run has, if any.
    explicit ProgramConsole(OsServices& os);
    // A given device (tests): keys from it unless standard input is redirected.
    ProgramConsole(OsServices& os, std::unique_ptr<ConsoleDevice> device, bool inputRedirected, bool outputRedirected);

    ConsoleIo& io() { return io_; }
    ConsoleDevice& device() { return *device_; }
    TextScreen& screen() { return screen_; }

    bool inputRedirected() const override { return io_.inputRedirected; }
    bool outputRedirected() const override { return io_.outputRedirected; }
    void consoleOut(std::string_view bytes) override;
    bool consoleOutOnOwnScreen() const override { return onOwnScreen_; }
    void pauseBriefly() override;
    void discardTypedKeys() override;
    void waitForAnyKey() override;
    void restore() override;
    void explainEnd(ErrorNumber lastError) override;

private:
    ProgramConsole(OsServices& os, struct OpenedConsole opened);

    OsServices& os_;
    std::unique_ptr<ConsoleDevice> device_;
    TextScreen screen_;
    ScreenControl screenControl_;
    RedirectedOutput redirected_;
    KeyboardSource keyboard_;
    ConsoleIo io_;
    bool onOwnScreen_ = false;
};

}  // namespace prismola
