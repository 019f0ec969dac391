// The controlling terminal (/dev/tty, so it serves while standard output is
// redirected; without one, the terminal of standard input or output) as the
// console. The device coordinates parts with one job each: the settings
// (raw mode and their restore), the size (with the Linux console's font),
// the cursor colour's probe, bracketed paste, the keyboard, and the signals
// that would leave the terminal broken. It draws each frame it is handed as
// the difference to the frame before, on the alternate screen.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/device/console_device.hpp"
#include "platform/toolkit/kept_frame.hpp"
#include "platform/terminal/bracketed_paste.hpp"
#include "platform/terminal/cursor_colour_probe.hpp"
#include "platform/terminal/raw_mode.hpp"
#include "platform/terminal/terminal_geometry.hpp"
#include "platform/terminal/terminal_keyboard.hpp"
#include "platform/terminal/terminal_traits.hpp"
#include "platform/terminal/unique_fd.hpp"
#include "platform/vt/terminal_renderer.hpp"

namespace prismola {

class TerminalDevice final : public ConsoleDevice {
public:
    // Nothing when no terminal can be opened: neither the controlling one nor
    // that of standard input or output. With keysFromTerminal false (standard
    // input redirected) nothing reads the keyboard: the terminal keeps its
    // interrupt character, and SIGINT ends the run as it ends any program,
    // instead of standing for Ctrl-Break. A terminal that cannot draw
    // (traits.whyNoScreen) is still opened: its keyboard answers the key
    // prompt, and it shows nothing but text.
    static std::unique_ptr<TerminalDevice> open(const TerminalTraits& traits, bool keysFromTerminal);
    // The same on the terminal fd is open on. Nothing where it is no
    // terminal, or could not be put into raw mode or given back at a signal;
    // whatever was set up by then is undone.
    static std::unique_ptr<TerminalDevice> open(UniqueFd fd, const TerminalTraits& traits, bool keysFromTerminal);
    ~TerminalDevice() override;
    TerminalDevice(const TerminalDevice&) = delete;
    TerminalDevice& operator=(const TerminalDevice&) = delete;

    std::pair<int, int> startGeometry() const override { return geometry_.start(); }
    std::pair<int, int> displaySize() override { return geometry_.now(); }
    bool canShowGeometry(int columns, int rows) override;
    void switchTextGeometry(int columns, int rows) override;
    std::string whyRefused(int columns, int rows, int shownColumns, int shownRows) const override;
    void present(const Frame& frame, bool inputAwaited) override;
    std::optional<std::chrono::milliseconds> frameInterval() const override { return std::chrono::milliseconds(16); }
    void bell() override;
    bool screenShown() const override { return screenTaken_; }
    void writeThrough(std::string_view cp437Text) override;
    bool readKeys(std::deque<PcKey>& keys, int milliseconds) override;
    void dropTypedAhead() override;
    void setBracketedPaste(bool on) override { paste_.set(on); }
    void pause(int milliseconds) override;
    void restore() override;

private:
    TerminalDevice(UniqueFd fd, const RawMode& raw, const TerminalTraits& traits, bool keysFromTerminal);

    void write(std::string_view bytes) const;
    void takeScreen();
    // A continue after a stop, a resize: the terminal taken again and its
    // contents unknown; with redraw, the frame drawn last is drawn again.
    void actOnOutside(bool redraw);
    void takeBreak(std::deque<PcKey>& keys);

    UniqueFd fd_;
    RawMode raw_;
    TerminalRenderer renderer_;
    TerminalGeometry geometry_;
    CursorColourProbe probe_;
    BracketedPaste paste_;
    TerminalKeyboard keyboard_;
    std::optional<std::string> whyNoScreen_;
    // The last frame drawn, kept for redraws after a resize or a stop.
    KeptFrame kept_;
    std::string out_;
    bool screenTaken_ = false;
    bool usable_ = false;  // raw mode on and the signal handlers in place
    bool restored_ = false;
};

}  // namespace prismola
