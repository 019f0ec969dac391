#include "app/dialogue.hpp"
#include "console/console_io.hpp"
#include "console/redirected_output.hpp"
#include "platform/os_services.hpp"
#include "support/start_up.hpp"

int main() {
    using namespace prismola;
    ProcessOsServices os;
    return startUp(os, [&os] {
        RedirectedOutput output(os);
        ConsoleIo io{os, output, !os.inputIsTerminal(), !os.outputIsTerminal()};
        runDialogue(io);
    });
}
