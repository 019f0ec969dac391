// The program on a web page: the same start-up, dialogue and end as the
// terminal program, with the page's canvas and keyboard as the console
// device. The page (prismola.js) starts a fresh instance of the module for
// every run and is told how the run ended.
#include <memory>

#include "app/program.hpp"
#include "platform/posix/posix_os_services.hpp"
#include "platform/web/web_device.hpp"
#include "platform/web/web_page.hpp"

int main() {
    using namespace prismola;
    ProcessOsServices os;
    WebPage page;
    // The keyboard and the screen are the page's: neither stream is redirected.
    const int status = runProgram(os, [&page](const OsServices&, const Environment&) {
        return OpenedDevice{std::make_unique<WebDevice>(page), false, false};
    });
    runEnded(status);
    return status;
}
