/*
 * Ends a run by throwing, so destructors run on the way out, and turns the last error number into
 * an exit status.
 */
#include "support/run/end_of_run.hpp"

#include "support/errors/message_table.hpp"

namespace prismola {

void normalEnd() { throw RunEnded{0}; }

void interruptionEnd() { throw RunEnded{interruptedMark}; }

void systemFault(int number) { throw SystemFault{number}; }

int exitStatusOf(ErrorNumber lastError) {
    if (lastError <= 255) return lastError;
    if (lastError == interruptedMark) return 130;
    if (lastError >= 0x9A00 && lastError <= 0x9AFF) return 255;
    // For example, 0x9802 ends here.
    return 1;
}

}  // namespace prismola
