// The screen a Windows console gets must follow from what the console is:
// its window's class and whether it takes the escape-sequence mode, never a
// variable of the environment. The answers below are those each console
// gives: the console host's window class and its acceptance of the mode on
// Windows 10 and 11, the legacy console's refusal (error 87), the hidden
// window every pseudo console gives, with or without WT_SESSION (Windows
// Terminal as Windows 11's default terminal sets none), and wine's console
// as measured in a terminal and in its own window.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/windows/console_host.hpp"

namespace prismola {
namespace {

struct Case {
    const char* name;
    ConsoleAnswers answers;
    ScreenPath path;
};

TEST(ConsoleHost, ThePathFollowsWhatTheConsoleIs) {
    const Case cases[] = {
        {"the console host", {L"ConsoleWindowClass", true}, ScreenPath::Cells},
        {"the legacy console", {L"ConsoleWindowClass", false}, ScreenPath::Cells},
        {"a pseudo console, without WT_SESSION too", {L"PseudoConsoleWindow", true}, ScreenPath::EscapeSequences},
        {"a pseudo console refusing the mode", {L"PseudoConsoleWindow", false}, ScreenPath::Cells},
        {"wine's console", {L"WineConsoleClass", true}, ScreenPath::Cells},
        {"a console without a window", {std::nullopt, true}, ScreenPath::CellsUnlessTheWindowRefuses},
        {"a window of a class not known", {L"SomeTerminalClass", true}, ScreenPath::CellsUnlessTheWindowRefuses},
        {"a console without a window refusing the mode", {std::nullopt, false}, ScreenPath::Cells},
    };
    for (const Case& c : cases) EXPECT_EQ(screenPathFor(c.answers), c.path) << c.name;
}

}  // namespace
}  // namespace prismola
