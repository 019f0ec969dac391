// A fault the run cannot continue from. raiseError only builds and throws it;
// the start-up code catches it, writes the report and ends the run.
#pragma once

#include <cstdint>

namespace prismola {

using ErrorNumber = std::uint16_t;

// Where a fault happened, shown in the report as SSSS:OOOO. Each statement of
// the dialogue that can fail has a fixed pair; see code_location.hpp.
struct CodeLocation {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
};

struct RunTimeError {
    ErrorNumber number;
    CodeLocation location;
};

// The location of the statement now running, recorded with every raised error.
CodeLocation currentLocation();
void setCurrentLocation(CodeLocation location);

[[noreturn]] void raiseError(ErrorNumber number);

}  // namespace prismola
