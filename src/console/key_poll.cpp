#include "console/key_poll.hpp"

#include "console/console_io.hpp"
#include "platform/os_services.hpp"
#include "support/end_of_run.hpp"

namespace prismola {

std::string pollKey(ConsoleIo& io) {
    const std::optional<std::uint8_t> byte = io.os.readByte();
    if (!byte) normalEnd();
    return std::string(1, static_cast<char>(*byte));
}

}  // namespace prismola
