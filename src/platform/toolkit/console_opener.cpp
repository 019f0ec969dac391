/*
 * A null result from open falls through to the memory device, so the two flags can be true even
 * where a stream is a terminal.
 */
#include "platform/toolkit/console_opener.hpp"

#include "platform/toolkit/memory_device.hpp"

namespace prismola {

OpenedDevice openConsoleOrMemory(const OsServices& os, const ConsoleOpen& open) {
    if (os.inputIsTerminal() || os.outputIsTerminal()) {
        if (std::unique_ptr<ConsoleDevice> console = open(os.inputIsTerminal()))
            return {std::move(console), !os.inputIsTerminal(), !os.outputIsTerminal()};
    }
    return {std::make_unique<MemoryDevice>(), true, true};
}

}  // namespace prismola
