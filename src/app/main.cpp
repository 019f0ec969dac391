// The terminal program: on the terminal it runs in, or between pipes on a
// console in memory.
#include <string_view>
#include <vector>

#include "app/command_line.hpp"
#include "app/program.hpp"
#include "platform/posix/posix_os_services.hpp"
#include "platform/terminal/open_terminal_device.hpp"

int main(int argc, char* argv[]) {
    using namespace prismola;
    ProcessOsServices os;
    // An option or a refused argument is answered before anything starts.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (const auto answer = answerCommandLine(arguments)) return giveAnswer(os, *answer);
    return runProgram(os, openTerminalDevice);
}
