// Which screen a Windows console gets, known from what the console is rather
// than from a variable (Windows 11 hands a program started from Explorer to
// Windows Terminal without setting WT_SESSION). The console host (conhost,
// its legacy mode, wine's console) draws the console's cells itself and
// takes their palette; a pseudo console (Windows Terminal, Visual Studio
// Code, any ConPTY host) hands the cells to a terminal that draws them in
// its own colour scheme and sizes its window itself, so there the screen
// goes out as escape sequences with the exact colours.
#pragma once

#include <optional>
#include <string>

#include "platform/windows/windows_api.hpp"

namespace prismola {

enum class ScreenPath {
    // A screen buffer of the program's own, its cells written as they are.
    Cells,
    // Escape sequences on the user's buffer.
    EscapeSequences,
    // The cells, unless the window does not take the screen's size once the
    // program's buffer is active: a pseudo console sizes its window after
    // the terminal's, whatever the buffer asks; then the escape sequences.
    CellsUnlessTheWindowRefuses,
};

// What the console says of itself.
struct ConsoleAnswers {
    // The class of the window GetConsoleWindow gives; none where it gives none.
    std::optional<std::wstring> windowClass;
    // Whether the output mode of the escape-sequence screen was accepted
    // (the legacy console and Windows before 10 refuse it).
    bool takesEscapeSequences = false;
};

ScreenPath screenPathFor(const ConsoleAnswers& answers);

// Asks the console the process is attached to; user is its output buffer.
ConsoleAnswers askConsole(HANDLE user);

}  // namespace prismola
