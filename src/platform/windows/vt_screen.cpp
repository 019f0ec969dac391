#include "platform/windows/vt_screen.hpp"

#include <memory>

namespace prismola {

std::unique_ptr<VtScreen> VtScreen::open(HANDLE user) {
    DWORD mode = 0;
    if (!GetConsoleMode(user, &mode)) return nullptr;
    // Asked once here, and put back until the screen is taken: a console that
    // refuses the mode draws the cells instead.
    if (!SetConsoleMode(user, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return nullptr;
    SetConsoleMode(user, mode);
    return std::unique_ptr<VtScreen>(new VtScreen(user, mode));
}

std::pair<int, int> VtScreen::windowSize() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(user_, &info)) return {0, 0};
    return {info.srWindow.Right - info.srWindow.Left + 1, info.srWindow.Bottom - info.srWindow.Top + 1};
}

// A terminal's window is the user's to size, as on Linux.
bool VtScreen::canShow(int columns, int rows) const {
    const auto [shownColumns, shownRows] = windowSize();
    return shownColumns >= columns && shownRows >= rows;
}

void VtScreen::take(int, int) {
    if (taken_) return;
    taken_ = true;
    // Line feeds are the renderer's, not the console's (no return with them).
    SetConsoleMode(
        user_, foundMode_ | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN);
    write(renderer_.enterSequence());
    renderer_.invalidate();
}

void VtScreen::draw(const Frame& frame) {
    out_.clear();
    renderer_.render(frame, out_);
    write(out_);
}

void VtScreen::write(std::string_view bytes) {
    if (bytes.empty()) return;
    const int size = static_cast<int>(bytes.size());
    text_.resize(bytes.size());  // UTF-16 never has more units than UTF-8 has bytes
    const int units = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, text_.data(), size);
    for (int at = 0; at < units;) {
        DWORD written = 0;
        if (!WriteConsoleW(user_, text_.data() + at, static_cast<DWORD>(units - at), &written, nullptr) || written == 0)
            return;  // the console has gone
        at += static_cast<int>(written);
    }
}

void VtScreen::giveBack() {
    if (!taken_) return;
    write(renderer_.leaveSequence());
    SetConsoleMode(user_, foundMode_);
}

}  // namespace prismola
