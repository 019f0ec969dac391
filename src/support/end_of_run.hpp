// The ends of the run that are not faults. Each unwinds to the start-up code,
// which runs the end sequence once, whatever ended the run.
#pragma once

#include "support/run_time_error.hpp"

namespace prismola {

struct RunEnded {
    ErrorNumber lastError;  // 0 for the normal end, 0x800D after the interruption
};

[[noreturn]] inline void normalEnd() { throw RunEnded{0}; }

}  // namespace prismola
