// The command line. The program takes two options, --help and --version;
// with no argument it runs, and anything else is refused. The answer is
// decided before start-up, so that an option or a refusal touches neither
// the arithmetic nor the terminal.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace prismola {

class OsServices;

// What the arguments ask for when they ask for something other than a run:
// a text for standard output or for standard error, and the exit status.
struct CommandLineAnswer {
    std::string standardOutput;
    std::string standardError;
    int status = 0;
};

// The exit status of an argument the program does not take.
inline constexpr int unknownOptionStatus = 2;

// Nothing when the program is to run (no arguments); otherwise the answer.
// Every argument must be --help or --version; of these the first one counts.
std::optional<CommandLineAnswer> answerCommandLine(std::span<const std::string_view> arguments);

// Writes the answer and returns the status to end with: the answer's, or 1
// when its text could not be written.
int giveAnswer(OsServices& os, const CommandLineAnswer& answer);

}  // namespace prismola
