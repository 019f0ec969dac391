// The ends of the run. Each unwinds to the start-up code, which runs the one
// end sequence (`terminate`), whatever ended the run.
#pragma once

#include "support/errors/run_time_error.hpp"

namespace prismola {

struct RunEnded {
    ErrorNumber lastError;  // 0 for the normal end, 0x800D after the interruption
};

// A low-level fault of class 0x9A: its report, no key prompt, status 255.
struct SystemFault {
    int number;  // the fault R6000 + number
};

// The program's own end after Esc: no message, no prompt, status 0.
[[noreturn]] void normalEnd();
// The interrupt key in the line input: the keys typed ahead are discarded,
// "*Unterbrochen*" is written at the current position, the key prompt follows.
[[noreturn]] void interruptionEnd();
[[noreturn]] void systemFault(int number);

// The exit status the run ends with: 0 for the normal end, a numbered error's
// number, 130 after the interruption (as shells show a run ended by Ctrl-C),
// 1 after the internal and start-up failures, 255 after a low-level fault.
int exitStatusOf(ErrorNumber lastError);

}  // namespace prismola
