#include "platform/windows/vt_screen.hpp"

#include <memory>

#include "platform/windows/console_text.hpp"
#include "platform/windows/console_window.hpp"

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

std::pair<int, int> VtScreen::windowSize() const { return windowSizeOf(user_); }

// A terminal's window is the user's to size, as on Linux.
bool VtScreen::canShow(int columns, int rows) const {
    const auto [shownColumns, shownRows] = windowSize();
    return shownColumns >= columns && shownRows >= rows;
}

void VtScreen::take(int, int) {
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
    // A console that has gone takes nothing more: the rest is dropped.
    (void)writeConsoleText(user_, std::wstring_view(text_.data(), static_cast<std::size_t>(units)));
}

void VtScreen::giveBack() {
    write(renderer_.leaveSequence());
    SetConsoleMode(user_, foundMode_);
}

}  // namespace prismola
