#include "console/key_poll.hpp"

#include "console/console_io.hpp"
#include "console/text_screen.hpp"
#include "platform/os_services.hpp"
#include "support/end_of_run.hpp"

namespace prismola {
namespace {

// How long one poll may wait for the keyboard before it reports no key: the
// caller's loop asks again, without spinning the processor.
constexpr int pollWait = 100;

}  // namespace

std::string pollKey(ConsoleIo& io) {
    if (io.screen) io.screen->present(true);
    if (io.inputRedirected || !io.screen) {
        const std::optional<std::uint8_t> byte = io.os.readByte();
        if (!byte) normalEnd();
        return std::string(1, static_cast<char>(*byte));
    }
    io.os.flushOutput();
    ConsoleDevice& keyboard = io.screen->device();
    if (!keyboard.keyReady()) keyboard.waitForKey(pollWait);
    if (!keyboard.keyReady()) return {};
    const int key = keyboard.takeKey();
    if (key == keyboardEnded) normalEnd();
    // A key sent as a sequence is an extended key: 0 and a scan code.
    if (key == extendedKey) return std::string("\0\xFF", 2);
    return std::string(1, static_cast<char>(key));
}

}  // namespace prismola
