// A fault the run cannot continue from. raiseError only builds and throws it:
// to the line input's trap while that is armed, otherwise to the start-up
// code, which writes the report and runs the end sequence.
#pragma once

#include <cstdint>

namespace prismola {

using ErrorNumber = std::uint16_t;

// Where a fault happened, shown in the report as SSSS:OOOO. Each statement of
// the dialogue that can fail has a fixed pair (the dialogue's table of them).
struct CodeLocation {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
};

struct RunTimeError {
    ErrorNumber number;
    CodeLocation location;
};

// What an armed trap receives instead of a report.
struct TrappedError {
    ErrorNumber number;
};

// The location of the statement now running, recorded with every raised error.
CodeLocation currentLocation();
void setCurrentLocation(CodeLocation location);

// The number of the event that ends the run: 0 until then and for the normal
// end, the raised number after a report, 0x800D after the interruption.
ErrorNumber lastError();
void setLastError(ErrorNumber number);

[[noreturn]] void raiseError(ErrorNumber number);

// Armed for its lifetime: every error raised meanwhile goes to the trap's
// holder as a TrappedError, without a report and without ending the run.
class ErrorTrap {
public:
    ErrorTrap();
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

private:
    bool wasArmed_;
};

}  // namespace prismola
