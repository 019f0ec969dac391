#include "support/run/start_up.hpp"

#include <cerrno>
#include <new>
#include <string>

#include "platform/device/os_services.hpp"
#include "support/arithmetic/arithmetic.hpp"
#include "support/errors/device_errors.hpp"
#include "support/run/end_of_run.hpp"
#include "support/errors/error_report.hpp"
#include "support/errors/message_table.hpp"
#include "support/run/run_state.hpp"

namespace prismola {
namespace {

constexpr ErrorNumber outOfMemoryAtStart = 0x9802;
constexpr ErrorNumber outOfStringSpace = 7;
// Any other exception is a fault of the program itself: it ends as a
// failure of the run-time set-up does, without location and key prompt.
constexpr ErrorNumber internalFailure = 0x9801;
constexpr int brokenPipeStatus = 128 + 13;

void endWithReport(RunState& run, ErrorNumber number) {
    run.lastError = number;
    run.report = errorReport(number, run.statement);
}

// Console output; without a console (start-up failed before it was taken
// over) through standard output.
void writeOut(OsServices& os, RunIo* console, std::string_view bytes) {
    if (console) {
        console->consoleOut(bytes);
    } else {
        writeWhereSeen(os, bytes);
    }
}

// What the dialogue wrote and is still held must reach standard output
// before the end; a failure there is the run's error after all.
void finishOutput(OsServices& os, RunState& run) {
    if (run.outputGone) return;
    const int error = os.flushOutput();
    if (error == 0 || !run.report.empty()) return;
    if (error == EPIPE) {
        run.outputGone = true;
        return;
    }
    endWithReport(run, deviceErrorNumber(error));
}

void keyPrompt(OsServices& os, RunIo& console) {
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

int terminate(OsServices& os, RunState& run) {
    RunIo* const console = run.console;
    finishOutput(os, run);
    if (run.outputGone) {
        // The reader has gone: no report, no prompt, the terminal given back.
        if (console) console->restore();
        stopArithmetic();
        return os.endAsBrokenPipe(brokenPipeStatus);
    }
    if (run.lastError == interruptedMark && console) {
        console->discardTypedKeys();
        writeOut(os, console, *lookupMessage(interruptedMark));
    }
    if (!run.report.empty()) {
        resetArithmetic();
        writeOut(os, console, run.report);
    }
    const bool reportOnOwnScreen = !run.report.empty() && console && console->consoleOutOnOwnScreen();
    if (console) {
        // A start-up failure (0x98 on) shows no prompt; the console is given back all the same.
        const bool prompt =
            run.lastError != 0 && run.lastError < 0x9800 && !console->inputRedirected() && !console->outputRedirected();
        if (prompt) keyPrompt(os, *console);
        console->restore();
    }
    stopArithmetic();
    // The program's screen has gone with the restore: the report stays
    // readable in the shell.
    if (reportOnOwnScreen) os.writeErrorText(reportLine(run.report));
    if (console) console->explainEnd(run.lastError);
    (void)os.flushOutput();
    return run.status();
}

}  // namespace

int startUp(OsServices& os, Program& program) {
    const Environment environment = os.environment();
    if (const std::string no87Text = startArithmetic(environment); !no87Text.empty()) {
        // A failed write stays with the output and is reported when the
        // flush below finds it, before anything else is written.
        (void)os.writeBytes(no87Text);
        (void)os.writeBytes("\r\n");
    }
    RunState run;
    try {
        // The NO87 text reaches the user's screen before the console is taken over.
        checkOutput(os.flushOutput());
        try {
            run.console = &program.takeOverConsole(environment);
        } catch (const std::bad_alloc&) {
            raiseError(outOfMemoryAtStart);
        }
        resetArithmetic();
        try {
            program.run(run.statement);
        } catch (const std::bad_alloc&) {
            raiseError(outOfStringSpace);
        }
    } catch (const RunEnded& end) {
        run.lastError = end.lastError;
    } catch (const RunTimeError& error) {
        endWithReport(run, error.number);
    } catch (const SystemFault& fault) {
        // lastError stays 0, so no key prompt is shown.
        run.report = systemFaultReport(fault.number);
        run.lowLevelFault = true;
    } catch (const OutputGone&) {
        run.outputGone = true;
    } catch (...) {
        endWithReport(run, internalFailure);
    }
    return terminate(os, run);
}

}  // namespace prismola
