// The Windows program: on the console it runs in, or between pipes on a
// console in memory.
#include <string_view>
#include <vector>

#include "app/command_line.hpp"
#include "app/program.hpp"
#include "platform/windows/open_windows_console.hpp"
#include "platform/windows/windows_os_services.hpp"

int main(int argc, char* argv[]) {
    using namespace prismola;
    WindowsOsServices os;
    // An option or a refused argument is answered before anything starts.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (const auto answer = answerCommandLine(arguments)) return giveAnswer(os, *answer);
    return runProgram(os, openWindowsConsole);
}
