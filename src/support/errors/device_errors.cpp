#include "support/errors/device_errors.hpp"

#include <cerrno>

#include "platform/device/os_services.hpp"

namespace prismola {

ErrorNumber deviceErrorNumber(int error) {
    switch (error) {
        case ENOSPC:
#ifdef EDQUOT  // a quota used up (POSIX; Windows reports it as a full disk)
        case EDQUOT:
#endif
            return 61;  // "Diskette/Festplatte voll"
        case EACCES:
        case EPERM:
        case EROFS: return 70;  // "Zugriff nicht gestattet"
        case ENXIO:
        case ENODEV: return 68;  // "Gerät nicht verfügbar"
        default: return 57;      // "Geräte-E/A-Fehler"
    }
}

void checkOutput(int error) {
    if (error == 0) [[likely]]
        return;
    if (error == EPIPE) throw OutputGone{};
    raiseError(deviceErrorNumber(error));
}

void writeWhereSeen(OsServices& os, std::string_view bytes) {
    if (os.outputFailed() || os.writeBytes(bytes) != 0 || os.flushOutput() != 0) os.writeErrorText(bytes);
}

}  // namespace prismola
