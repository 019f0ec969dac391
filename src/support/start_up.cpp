#include "support/start_up.hpp"

#include <new>

#include "platform/os_services.hpp"
#include "support/arithmetic.hpp"
#include "support/end_of_run.hpp"
#include "support/error_report.hpp"

namespace prismola {

int startUp(OsServices& os, const std::function<void()>& program) {
    startArithmetic(os);
    int status = 0;
    try {
        try {
            program();
        } catch (const std::bad_alloc&) {
            raiseError(7);
        }
    } catch (const RunEnded&) {
        status = 0;
    } catch (const RunTimeError& error) {
        resetArithmetic();
        os.writeBytes(errorReport(error));
        // A run that ends with a report tells its caller so.
        status = error.number <= 255 ? error.number : 1;
    }
    stopArithmetic();
    os.flushOutput();
    return status;
}

}  // namespace prismola
