// What a run holds from its start to its end, in one place: made by startUp,
// handed to the program only as the statement it keeps up to date, and read
// by the end sequence. The terminal's signal handlers keep what they must
// reach at namespace scope in the platform layer: a handler has no other way
// to it.
#pragma once

#include <string>

#include "support/run/end_of_run.hpp"
#include "support/errors/error_report.hpp"
#include "support/errors/run_time_error.hpp"

namespace prismola {

class RunIo;

struct RunState {
    // The console once start-up has taken it over; until then console output
    // goes to standard output.
    RunIo* console = nullptr;
    // The statement now running, which a report names.
    CodeLocation statement;
    // The number of the event that ends the run: 0 for the normal end, the
    // raised number after a report, 0x800D after the interruption.
    ErrorNumber lastError = 0;
    // The report, written before the key prompt; empty when there is none.
    std::string report;
    bool lowLevelFault = false;
    // Standard output has lost its reader.
    bool outputGone = false;

    int status() const { return lowLevelFault ? 255 : exitStatusOf(lastError); }
};

}  // namespace prismola
