#include "app/command_line.hpp"

#include <cstdio>

#include "app/version.hpp"
#include "platform/device/os_services.hpp"

namespace prismola {
namespace {

constexpr std::string_view usage =
    "Usage: prismola\n"
    "       prismola --help | --version\n"
    "\n"
    "Asks for a whole number n and shows a table of cosines for the step angle\n"
    "60 degrees / 2^n up to 90 degrees (120 for n = 0), each to 16 significant\n"
    "digits computed in the 80-bit extended format, on an 80 x 50 text screen\n"
    "(the texts are German). With standard input or output redirected the dialogue\n"
    "goes through them as CP437 bytes:  printf '2\\r\\033' | prismola > table.txt\n"
    "\n"
    "Options: --help (this text) and --version; the program takes no others.\n"
    "\n"
    "Environment:\n"
    "  NO87       set: compute with the program's own software arithmetic (the\n"
    "             same table); its value is written to standard output first\n";

// What differs between the two systems: on Windows the console is known by
// what it is, not from TERM or COLORTERM, there are no signals, and the
// manual is the README.txt beside the program.
#if defined(_WIN32)
constexpr std::string_view usageTerminal = "";
constexpr std::string_view usageSignals = "  129        the console window was closed\n";
constexpr std::string_view usageManual = "The manual: README.txt beside prismola.exe\n";
#else
constexpr std::string_view usageTerminal =
    "  TERM       dumb or unset: no screen can be drawn (status 5); linux and\n"
    "             16-colour types: the 16 ANSI colours; any other: the 256-colour\n"
    "             palette's nearest colours\n"
    "  COLORTERM  truecolor or 24bit: the exact VGA palette in 24-bit colour\n";
constexpr std::string_view usageSignals = "  129, 143   SIGHUP or SIGTERM\n";
constexpr std::string_view usageManual = "The manual: man prismola\n";
#endif

constexpr std::string_view usageStatuses =
    "\n"
    "Exit status:\n"
    "  0          Esc after the table, or the end of redirected input there\n"
    "  5          the terminal cannot show 80 x 50\n"
    "  6, 11      overflow, division by zero (n from 15 on, or below -1018)\n"
    "  7          too little memory\n"
    "  62         redirected input ended inside the line\n"
    "  57, 61, 68, 70  a device error of standard input or output\n"
    "  130        Ctrl-C or Ctrl-Break in the line\n"
    "  141        the reader of standard output went away\n";

constexpr std::string_view usageOthers =
    "  2          an argument the program does not take\n"
    "  1          an internal or start-up failure\n"
    "  255        a low-level fault\n"
    "\n";

std::string usageText() {
    return std::string(usage) + std::string(usageTerminal) + std::string(usageStatuses) + std::string(usageSignals) +
           std::string(usageOthers) + std::string(usageManual);
}

std::string versionText() {
    return std::string("prismola ") + programVersion +
           "\nMIT licence, copyright 2026 the prismola authors; "
           "links GNU MPFR and GMP (LGPL 3 or later)\n";
}

// The argument as it may stand in the one line on standard error: printable
// ASCII as it is, every other byte as \xNN, so that no byte of it reaches
// the terminal as a control (and standard error's CP437 glyphs do not
// garble a UTF-8 argument).
std::string shown(std::string_view argument) {
    std::string text;
    for (const char ch : argument) {
        // Where char is signed, a byte such as 0x84 is negative; without the cast it would compare
        // below 0x20 and print with %02X as FFFFFF84 instead of 84.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte > 0x7E) {
            // Room for the backslash, the x, two hex digits and the terminating null.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        } else {
            text += ch;
        }
    }
    return text;
}

}  // namespace

std::optional<CommandLineAnswer> answerCommandLine(std::span<const std::string_view> arguments) {
    if (arguments.empty()) return std::nullopt;
    for (const std::string_view argument : arguments) {
        if (argument != "--help" && argument != "--version") {
            return CommandLineAnswer{"", "prismola: unknown option '" + shown(argument) + "'; try 'prismola --help'\n",
                                     unknownOptionStatus};
        }
    }
    if (arguments.front() == "--help") return CommandLineAnswer{usageText(), "", 0};
    return CommandLineAnswer{versionText(), "", 0};
}

int giveAnswer(OsServices& os, const CommandLineAnswer& answer) {
    os.writeErrorText(answer.standardError);
    // A refusal ends here with its own status, 2, and leaves standard output alone.
    if (answer.standardOutput.empty()) return answer.status;
    // The flush counts as well as the write, so a failure that shows only when buffered bytes go
    // out still gives 1.
    if (os.writeBytes(answer.standardOutput) != 0 || os.flushOutput() != 0) return 1;
    return answer.status;
}

}  // namespace prismola
