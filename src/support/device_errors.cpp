/*
 * Turns an errno from failed device I/O into a numbered error, or into OutputGone for a closed
 * pipe.
 */
#include "support/device_errors.hpp"

#include <cerrno>

namespace prismola {

ErrorNumber deviceErrorNumber(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return 61;  // "Diskette/Festplatte voll"
        case EACCES:
        case EPERM:
        case EROFS:
            return 70;  // "Zugriff nicht gestattet"
        case ENXIO:
        case ENODEV:
            return 68;  // "Gerät nicht verfügbar"
        default:
            return 57;  // "Geräte-E/A-Fehler"
    }
}

void checkOutput(int error) {
    if (error == 0) [[likely]]
        return;
    // EPIPE has to be tested before the mapping, whose default case would turn it into 57.
    if (error == EPIPE) throw OutputGone{};
    raiseError(deviceErrorNumber(error));
}

}  // namespace prismola
