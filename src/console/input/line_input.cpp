#include "console/input/line_input.hpp"

#include "console/input/text_io.hpp"
#include "console/input/line_editor.hpp"
#include "console/input/number_input.hpp"
#include "console/output/text_screen.hpp"
#include "support/errors/message_table.hpp"
#include "support/errors/run_time_error.hpp"

namespace prismola {

std::int16_t inputInteger(TextIo& io, std::string_view prompt) {
    PrintTarget& out = io.output;
    for (;;) {
        out.putText(prompt);
        out.putText("? ");
        const std::string line = editLine(io);
        if (io.outputRedirected) {
            // The finished line goes to standard output; the screen where
            // it was edited moves on as well, unless nothing was shown.
            out.putText(line);
            out.newLine();
            if (!io.inputRedirected) io.screen.newLine();
        } else {
            out.newLine();
        }
        // The conversion's errors (6 and 13) are its own: a message and a new
        // question, no report.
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
