// The program's screen in the console's own cells: a screen buffer of the
// program's own, made active while it runs, with the VGA palette where the
// console takes it (the classic console host does), the PC's cursor shapes
// as the console's cursor sizes, and each frame written as CHAR_INFO cells.
// Giving it back makes the user's buffer active again, as it was: its size,
// window, contents and cursor were never touched, and the palette, which
// the console shares between its buffers, is set back.
#pragma once

#include <vector>

#include "platform/windows/console_screen.hpp"
#include "platform/windows/windows_api.hpp"

namespace prismola {

class CellScreen final : public ConsoleScreen {
public:
    // user: the buffer active at the start, found as found says.
    // A console that gives no buffer of the program's own shows nothing:
    // canShow refuses every geometry, and whyNoScreen says why.
    CellScreen(HANDLE user, const CONSOLE_SCREEN_BUFFER_INFOEX& found);
    ~CellScreen() override;
    CellScreen(const CellScreen&) = delete;
    CellScreen& operator=(const CellScreen&) = delete;

    std::pair<int, int> windowSize() const override;
    bool canShow(int columns, int rows) const override;
    std::optional<std::string> whyNot() const override;
    std::optional<std::string> whyNoScreen() const override;
    bool take(int columns, int rows) override;
    void draw(const Frame& frame) override;
    void invalidate() override;
    void scrollRowsUp(int, int) override {}  // only the rows that changed are written anyway
    void bell() override;
    void giveBack() override;

private:
    // The buffer and its window made columns x rows, as far as the console
    // lets them (canShow has told that it can).
    void fit(int columns, int rows);
    void setPalette();
    void drawCursor(const Frame& frame);

    HANDLE user_;
    CONSOLE_SCREEN_BUFFER_INFOEX found_;
    HANDLE buffer_;  // null where the console gave none
    DWORD bufferError_ = 0;
    bool taken_ = false;  // the buffer made the active one, for the program's screen
    int columns_ = 0;
    int rows_ = 0;
    // What the buffer shows, to write only the rows that changed; empty
    // when it is not known.
    std::vector<CHAR_INFO> shown_;
    std::vector<CHAR_INFO> next_;
    CONSOLE_CURSOR_INFO cursor_{};
    bool cursorKnown_ = false;
};

}  // namespace prismola
