/*
 * Measures a console window in cells, from its edges or by asking the console about a buffer.
 */
#include "platform/windows/console_window.hpp"

namespace prismola {

std::pair<int, int> windowSizeOf(const SMALL_RECT& window) {
    // Left 0 and Right 79 make 79 - 0 + 1 = 80 columns.
    return {window.Right - window.Left + 1, window.Bottom - window.Top + 1};
}

std::pair<int, int> windowSizeOf(HANDLE buffer) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(buffer, &info)) return {0, 0};
    return windowSizeOf(info.srWindow);
}

}  // namespace prismola
