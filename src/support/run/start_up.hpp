// The start of the process and the one end sequence every run goes through.
#pragma once

#include <string_view>

#include "platform/device/environment.hpp"
#include "support/errors/error_report.hpp"
#include "support/errors/run_time_error.hpp"

namespace prismola {

class OsServices;

// The run's input and output as start-up took them over (the console, and
// standard input and output): what the end of the run needs of them.
class RunIo {
public:
    virtual ~RunIo() = default;

    // Standard input / output not the console (decided once at start-up).
    virtual bool inputRedirected() const = 0;
    virtual bool outputRedirected() const = 0;

    // Console output of the report, the key prompt and the interruption
    // message: teletype output at the position after the last character
    // written, or standard output when that is redirected.
    virtual void consoleOut(std::string_view bytes) = 0;
    // Whether console output so far stands on a screen of the program's own,
    // which restore takes away.
    virtual bool consoleOutOnOwnScreen() const = 0;

    // The key prompt's steps: the short pause, the keys typed ahead
    // discarded, one key awaited and not shown.
    virtual void pauseBriefly() = 0;
    virtual void discardTypedKeys() = 0;
    virtual void waitForAnyKey() = 0;

    // The console as it was found, Ctrl-C checking included.
    virtual void restore() = 0;
    // What the user should still read once the console is given back
    // (standard error): nothing, or a line about why the run ended.
    virtual void explainEnd(ErrorNumber lastError) { (void)lastError; }
};

// The program start-up runs: it takes over the console, then runs.
class Program {
public:
    virtual ~Program() = default;
    // Takes over the console as found, reading what it needs of the
    // environment that start-up read.
    virtual RunIo& takeOverConsole(const Environment& environment) = 0;
    // Keeps `statement` at the statement now running, which a report names.
    // Returns only by ending the run (an exception of end_of_run.hpp, a
    // RunTimeError); any other exception ends it as an internal failure.
    virtual void run(CodeLocation& statement) = 0;
};

// Starts the arithmetic (writing the NO87 text before anything else), takes
// over the console, runs the program, and ends the run however it ended:
// the report, the key prompt, the console given back, the arithmetic
// stopped. Returns the exit status.
int startUp(OsServices& os, Program& program);

}  // namespace prismola
