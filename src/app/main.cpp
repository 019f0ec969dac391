#include "app/dialogue.hpp"
#include "console/console_io.hpp"
#include "console/redirected_output.hpp"
#include "console/text_screen.hpp"
#include "platform/open_console_device.hpp"
#include "platform/os_services.hpp"
#include "screen/screen_control.hpp"
#include "support/start_up.hpp"

int main() {
    using namespace prismola;
    ProcessOsServices os;
    return startUp(os, [&os] {
        // The console lives inside the program: however the run ends, the
        // terminal is given back before the start-up code writes a report.
        const std::unique_ptr<ConsoleDevice> device = openConsoleDevice(os);
        TextScreen screen(*device);
        ScreenControl screenControl(screen);
        RedirectedOutput redirected(os);
        const bool outputRedirected = !os.outputIsTerminal();
        PrintTarget& output = outputRedirected ? static_cast<PrintTarget&>(redirected) : screen;
        ConsoleIo io{os, output, !os.inputIsTerminal(), outputRedirected, &screen, &screenControl};
        runDialogue(io);
    });
}
