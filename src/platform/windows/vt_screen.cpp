#include "platform/windows/vt_screen.hpp"

#include <memory>
#include <string_view>

#include "platform/windows/console_text.hpp"
#include "platform/windows/console_window.hpp"

namespace prismola {
namespace {

// The output mode while the screen is shown, added to the user's: escape
// sequences interpreted, and line feeds the renderer's own (no carriage
// return with them).
constexpr DWORD screenMode = ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;

// Taking the terminal over: the alternate screen, no autowrap, no cursor
// until the first frame shows it. Only what a pseudo console uses: the keys
// come as the console's key events, whatever the terminal's key modes, and
// the cursor keeps the terminal's own colour, which not every terminal puts
// back once a program has set it.
constexpr std::string_view enterSequence = "\x1b[?1049h\x1b[?7l\x1b[?25l";
// Giving it back: the pen, the scroll region and the cursor's style as the
// terminal starts, autowrap and the cursor on, the user's screen.
constexpr std::string_view leaveSequence = "\x1b[0m\x1b[r\x1b[0 q\x1b[?7h\x1b[?25h\x1b[?1049l";

}  // namespace

bool VtScreen::accepted(HANDLE user) {
    DWORD mode = 0;
    if (!GetConsoleMode(user, &mode) || !SetConsoleMode(user, mode | screenMode)) return false;
    SetConsoleMode(user, mode);
    return true;
}

std::unique_ptr<VtScreen> VtScreen::open(HANDLE user) {
    DWORD mode = 0;
    if (!GetConsoleMode(user, &mode) || !accepted(user)) return nullptr;
    return std::unique_ptr<VtScreen>(new VtScreen(user, mode));
}

std::pair<int, int> VtScreen::windowSize() const { return windowSizeOf(user_); }

// A terminal's window is the user's to size, as on Linux.
bool VtScreen::canShow(int columns, int rows) const {
    const auto [shownColumns, shownRows] = windowSize();
    return shownColumns >= columns && shownRows >= rows;
}

// The mode is set only now, so that what the program writes before (the
// NO87 text, a refusal) goes out as the user's mode has it.
bool VtScreen::take(int, int) {
    if (!SetConsoleMode(user_, foundMode_ | screenMode)) return false;
    taken_ = true;
    write(enterSequence);
    renderer_.invalidate();
    return true;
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
    if (!taken_) return;
    write(leaveSequence);
    SetConsoleMode(user_, foundMode_);
}

}  // namespace prismola
