// Failed reads and writes of the standard streams, turned into the numbered
// errors a user can read. A reader of standard output that has gone away is
// no error: the run ends quietly, as filters in a pipeline do.
#pragma once

#include <string_view>

#include "support/errors/run_time_error.hpp"

namespace prismola {

class OsServices;

// The numbered error of an errno: 61 a full disk, 70 no access, 68 no such
// device, 57 every other failure.
ErrorNumber deviceErrorNumber(int error);

// Thrown when standard output has lost its reader (EPIPE).
struct OutputGone {};

// Does nothing for 0; otherwise raises the error of the errno, or ends the
// run quietly for EPIPE.
void checkOutput(int error);

// Console output (a report, a prompt) through standard output; where that
// has failed, through standard error, so that it is seen all the same.
void writeWhereSeen(OsServices& os, std::string_view bytes);

}  // namespace prismola
