/*
 * Passes reads and flushes to OsServices; a missing byte means the end of input only when
 * readError() is 0, otherwise the matching error is raised.
 */
#include "console/input/standard_streams.hpp"

#include "platform/device/os_services.hpp"
#include "support/errors/device_errors.hpp"

namespace prismola {

std::optional<std::uint8_t> readStandardInput(OsServices& os) {
    if (!os.inputBuffered()) flushStandardOutput(os);
    const std::optional<std::uint8_t> byte = os.readByte();
    if (!byte && os.readError() != 0) raiseError(deviceErrorNumber(os.readError()));
    return byte;
}

void flushStandardOutput(OsServices& os) { checkOutput(os.flushOutput()); }

}  // namespace prismola
