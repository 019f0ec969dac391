#include "platform/windows/console_host.hpp"

#include <string_view>

#include "platform/windows/vt_screen.hpp"

namespace prismola {
namespace {

// The hidden window every pseudo console gives GetConsoleWindow.
constexpr std::wstring_view pseudoConsoleClass = L"PseudoConsoleWindow";
// The windows of the console hosts that draw the cells: Windows' own, and
// wine's (in its own window or in a Unix terminal).
constexpr std::wstring_view consoleHostClasses[] = {L"ConsoleWindowClass", L"WineConsoleClass"};

// Window class names are at most 256 characters.
constexpr int longestClassName = 256;

}  // namespace

ScreenPath screenPathFor(const ConsoleAnswers& answers) {
    if (!answers.takesEscapeSequences) return ScreenPath::Cells;
    if (answers.windowClass == pseudoConsoleClass) return ScreenPath::EscapeSequences;
    for (const std::wstring_view host : consoleHostClasses)
        if (answers.windowClass == host) return ScreenPath::Cells;
    return ScreenPath::CellsUnlessTheWindowRefuses;
}

ConsoleAnswers askConsole(HANDLE user) {
    ConsoleAnswers answers;
    answers.takesEscapeSequences = VtScreen::accepted(user);
    if (HWND window = GetConsoleWindow()) {
        wchar_t name[longestClassName + 1] = {};
        const int length = GetClassNameW(window, name, longestClassName + 1);
        if (length > 0) answers.windowClass = std::wstring(name, static_cast<std::size_t>(length));
    }
    return answers;
}

}  // namespace prismola
