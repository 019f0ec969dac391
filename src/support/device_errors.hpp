// Failed reads and writes of the standard streams, turned into the numbered
// errors a user can read. A reader of standard output that has gone away is
// no error: the run ends quietly, as filters in a pipeline do.
#pragma once

#include "support/run_time_error.hpp"

namespace prismola {

// The numbered error of an errno: 61 a full disk, 70 no access, 68 no such
// device, 57 every other failure.
ErrorNumber deviceErrorNumber(int error);

// Thrown when standard output has lost its reader (EPIPE).
struct OutputGone {};

// Does nothing for 0; otherwise raises the error of the errno, or ends the
// run quietly for EPIPE.
void checkOutput(int error);

}  // namespace prismola
