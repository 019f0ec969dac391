// The controlling terminal (/dev/tty, so it serves while standard output is
// redirected; without one, the terminal of standard input or output) as the
// console: raw mode, the alternate screen while the program draws, frames
// written as the difference to the last one and at most about every 16 ms
// while output runs, keys read as bytes.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <termios.h>

#include "platform/device/console_device.hpp"
#include "platform/device/frame_pacing.hpp"
#include "platform/device/kept_frame.hpp"
#include "platform/terminal/key_decoder.hpp"
#include "platform/vt/terminal_renderer.hpp"
#include "platform/terminal/terminal_traits.hpp"
#include "platform/terminal/unique_fd.hpp"

namespace prismola {

class TerminalDevice final : public ConsoleDevice {
public:
    // Nothing when no terminal can be opened: neither the controlling one nor
    // that of standard input or output. With keysFromTerminal false (standard input redirected) nothing reads
    // the keyboard: the terminal keeps its interrupt character, and SIGINT
    // ends the run as it ends any program, instead of standing for Ctrl-Break.
    // A terminal that cannot draw (traits.whyNoScreen) is still opened: its
    // keyboard answers the key prompt, and it shows nothing but text.
    static std::unique_ptr<TerminalDevice> open(const TerminalTraits& traits, bool keysFromTerminal);
    ~TerminalDevice() override;
    // One owner of the terminal: a moved-from device gives nothing back.
    TerminalDevice(TerminalDevice&&) noexcept = default;
    TerminalDevice& operator=(TerminalDevice&&) = delete;
    TerminalDevice(const TerminalDevice&) = delete;
    TerminalDevice& operator=(const TerminalDevice&) = delete;

    int startColumns() const override { return startColumns_; }
    int startRows() const override { return startRows_; }
    std::pair<int, int> displaySize() override;
    bool canShowGeometry(int columns, int rows) override;
    void switchTextGeometry(int columns, int rows) override;
    void scrollRowsUp(int top, int bottom) override { renderer_.scrollRowsUp(top, bottom); }
    void present(const Frame& frame, bool urgent) override;
    bool frameDue(bool urgent) override;
    void bell() override;
    bool screenShown() const override { return screenTaken_; }
    void writeThrough(std::string_view cp437Text) override;
    bool keyReady() override;
    void waitForKey(int milliseconds) override;
    std::optional<PcKey> takeKey() override;
    void flushKeys() override;
    void setBracketedPaste(bool on) override;
    void pause(int milliseconds) override;
    void restore() override;
    std::optional<std::string> whyNoScreen() const override { return whyNoScreen_; }
    std::optional<std::string> whyGeometryRefused() const override { return whyRefused_; }

private:
    TerminalDevice(UniqueFd fd, const termios& saved, const TerminalTraits& traits, bool keysFromTerminal);

    void takeScreen();
    void write(std::string_view bytes);
    void draw();
    void handleSignals();
    bool readSize(int& columns, int& rows) const;
    bool readInput(int milliseconds);
    void decodeInput();
    void gatherKeys(int milliseconds);
    void noteCursorColour();
    void awaitCursorColour();
    bool showByEightLineFont(int columns, int rows);

    UniqueFd fd_;
    termios saved_;
    termios raw_;
    TerminalRenderer renderer_;
    int startColumns_ = 80;
    int startRows_ = 24;
    bool screenTaken_ = false;
    bool resized_ = false;
    bool restored_ = false;
    bool usable_ = false;  // raw mode on and the signal handlers in place
    std::optional<std::string> whyNoScreen_;
    // A Linux virtual console grows to 50 rows by its 8-line font, which the
    // run keeps (eightLineFont_) and loads again after a stop.
    bool virtualConsole_ = false;
    bool eightLineFont_ = false;
    std::optional<std::string> whyRefused_;
    // Where OSC 112 does not reset the cursor colour, it is asked for when
    // the screen is taken (once: the screen is never taken again), so that
    // the end can set it back by value.
    bool asksCursorColour_ = false;
    std::string cursorColourBack_;  // the bytes that set it again, once answered
    std::string out_;

    // The last frame drawn, kept for redraws after a resize or a stop.
    KeptFrame kept_;
    FramePacing pacing_;  // on frameClock

    KeyDecoder decoder_;
    std::deque<PcKey> keys_;  // decoded, not yet taken
    bool bracketedPaste_ = false;
    bool inputEnded_ = false;
};

}  // namespace prismola
