#include "console/line_input.hpp"

#include "console/console_io.hpp"
#include "console/number_input.hpp"
#include "platform/os_services.hpp"
#include "support/message_table.hpp"
#include "support/run_time_error.hpp"

namespace prismola {
namespace {

constexpr std::size_t maximumLine = 255;

// The control characters that are typed characters in the line (shown as
// their glyphs); the other codes below 32 are editing keys.
bool isTypedControl(std::uint8_t b) {
    switch (b) {
        case 1: case 4: case 15: case 16: case 17: case 19: case 22: case 23: case 24: case 25: case 26:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string readRedirectedLine(ConsoleIo& io) {
    std::string line;
    for (;;) {
        const std::optional<std::uint8_t> byte = io.os.readByte();
        if (!byte) raiseError(62);
        const std::uint8_t b = *byte;
        if (b == 13) return line;
        if (b >= 32 || isTypedControl(b)) {
            if (b != 253 && line.size() < maximumLine) line += static_cast<char>(b);
        } else if (b == 27 || b == 21) {
            line.clear();
        } else if (b == 8 && !line.empty()) {
            line.pop_back();
        }
    }
}

std::int16_t inputInteger(ConsoleIo& io, std::string_view prompt) {
    PrintTarget& out = io.output;
    for (;;) {
        out.putText(prompt);
        out.putText("? ");
        const std::string line = readRedirectedLine(io);
        out.putText(line);
        out.newLine();
        try {
            if (const std::optional<std::int16_t> n = parseInputNumber(line)) return *n;
        } catch (const RunTimeError& error) {
            out.newLine();
            out.putText(errorText(error.number));
        }
        out.newLine();
        out.putText(*lookupMessage(correctTheInput));
        out.newLine();
    }
}

}  // namespace prismola
