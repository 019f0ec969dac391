#include "support/start_up.hpp"

#include <cerrno>
#include <new>
#include <string>

#include "platform/os_services.hpp"
#include "support/arithmetic/arithmetic.hpp"
#include "support/device_errors.hpp"
#include "support/end_of_run.hpp"
#include "support/error_report.hpp"
#include "support/message_table.hpp"

namespace prismola {
namespace {

constexpr ErrorNumber outOfMemoryAtStart = 0x9802;
constexpr ErrorNumber outOfStringSpace = 7;
constexpr int brokenPipeStatus = 128 + 13;

// How the run ended, as the end sequence needs it.
struct Ending {
    ErrorNumber lastError = 0;
    std::string report;  // written before the key prompt
    bool lowLevelFault = false;
    bool outputGone = false;

    int status() const { return lowLevelFault ? 255 : exitStatusOf(lastError); }
};

Ending endingOf(const RunTimeError& error) { return {error.number, errorReport(error)}; }

// Console output; without a console (start-up failed before it was taken
// over) through standard output.
void writeOut(OsServices& os, RunConsole* console, std::string_view bytes) {
    if (console) {
        console->consoleOut(bytes);
    } else {
        writeWhereSeen(os, bytes);
    }
}

// What the dialogue wrote and is still held must reach standard output
// before the end; a failure there is the run's error after all.
void finishOutput(OsServices& os, Ending& ending) {
    if (ending.outputGone) return;
    const int error = os.flushOutput();
    if (error == 0 || !ending.report.empty()) return;
    if (error == EPIPE) {
        ending.outputGone = true;
        return;
    }
    setLastError(deviceErrorNumber(error));
    ending = endingOf(RunTimeError{lastError(), currentLocation()});
}

void keyPrompt(OsServices& os, RunConsole& console) {
    writeOut(os, &console, "\r\n");
    writeOut(os, &console, *lookupMessage(pressAnyKey));
    console.pauseBriefly();
    console.discardTypedKeys();
    console.waitForAnyKey();
    writeOut(os, &console, "\r\n");
}

// The report's line, without its line breaks.
std::string_view reportLine(std::string_view report) {
    while (report.starts_with("\r\n")) report.remove_prefix(2);
    return report;
}

int terminate(OsServices& os, RunConsole* console, Ending ending) {
    finishOutput(os, ending);
    if (ending.outputGone) {
        // The reader has gone: no report, no prompt, the terminal given back.
        if (console) console->restore();
        stopArithmetic();
        return os.endAsBrokenPipe(brokenPipeStatus);
    }
    if (ending.lastError == interruptedMark && console) {
        console->discardTypedKeys();
        writeOut(os, console, *lookupMessage(interruptedMark));
    }
    if (!ending.report.empty()) {
        resetArithmetic();
        writeOut(os, console, ending.report);
    }
    const bool reportOnOwnScreen = !ending.report.empty() && console && console->consoleOutOnOwnScreen();
    if (console) {
        // A start-up failure (0x98 on) shows no prompt; the console is given back all the same.
        const bool prompt = ending.lastError != 0 && ending.lastError < 0x9800 && !console->inputRedirected() &&
                            !console->outputRedirected();
        if (prompt) keyPrompt(os, *console);
        console->restore();
    }
    stopArithmetic();
    // The program's screen has gone with the restore: the report stays
    // readable in the shell.
    if (reportOnOwnScreen) os.writeErrorText(reportLine(ending.report));
    if (console) console->explainEnd(ending.lastError);
    (void)os.flushOutput();
    return ending.status();
}

}  // namespace

int startUp(OsServices& os, Program& program) {
    if (const std::string no87Text = startArithmetic(os.environment()); !no87Text.empty()) {
        // A failed write stays with the output and is reported when the
        // flush below finds it, before anything else is written.
        (void)os.writeBytes(no87Text);
        (void)os.writeBytes("\r\n");
    }
    RunConsole* console = nullptr;
    Ending ending;
    try {
        // The NO87 text reaches the user's screen before the console is taken over.
        checkOutput(os.flushOutput());
        try {
            console = &program.takeOverConsole();
        } catch (const std::bad_alloc&) {
            raiseError(outOfMemoryAtStart);
        }
        resetArithmetic();
        try {
            program.run();
        } catch (const std::bad_alloc&) {
            raiseError(outOfStringSpace);
        }
    } catch (const RunEnded& end) {
        ending.lastError = end.lastError;
    } catch (const RunTimeError& error) {
        ending = endingOf(error);
    } catch (const SystemFault& fault) {
        // lastError is left as it was, so no key prompt is shown.
        ending = {lastError(), systemFaultReport(fault.number), true};
    } catch (const OutputGone&) {
        ending.outputGone = true;
    }
    return terminate(os, console, std::move(ending));
}

}  // namespace prismola
