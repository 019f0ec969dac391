// The program's screen as escape sequences, for a pseudo console, whose
// terminal draws the console's colours in its own scheme and ignores the
// console's palette (Windows Terminal, also where Windows 11 hands a
// program started from Explorer to it): the frames go through the terminal
// renderer of the Linux program, with the VGA palette's exact 24-bit
// colours, on the user's buffer switched to virtual-terminal processing,
// and the terminal's alternate screen keeps the user's. Giving it back
// leaves the alternate screen and puts the buffer's mode back.
#pragma once

#include <memory>
#include <string>

#include "platform/vt/terminal_renderer.hpp"
#include "platform/windows/console_screen.hpp"
#include "platform/windows/windows_api.hpp"

namespace prismola {

class VtScreen final : public ConsoleScreen {
public:
    // Whether the console takes the output mode this screen sets; asking
    // leaves the mode as it was.
    static bool accepted(HANDLE user);
    // Nothing where the console does not take that mode (the legacy
    // console, Windows before 10).
    static std::unique_ptr<VtScreen> open(HANDLE user);

    std::pair<int, int> windowSize() const override;
    bool canShow(int columns, int rows) const override;
    bool take(int columns, int rows) override;
    void draw(const Frame& frame) override;
    void invalidate() override { renderer_.invalidate(); }
    void scrollRowsUp(int top, int bottom) override { renderer_.scrollRowsUp(top, bottom); }
    void bell() override { write("\a"); }
    void giveBack() override;

private:
    VtScreen(HANDLE user, DWORD foundMode) : user_(user), foundMode_(foundMode) {}
    // UTF-8 bytes, written as the console's UTF-16 (the console's code page
    // stays as the user has it).
    void write(std::string_view bytes);

    HANDLE user_;
    DWORD foundMode_;
    bool taken_ = false;
    TerminalRenderer renderer_{ColorMode::TrueColor};
    std::string out_;
    std::wstring text_;
};

}  // namespace prismola
