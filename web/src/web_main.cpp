// The program on a web page: the same start-up, dialogue and console as the
// terminal build, with the page's canvas and keyboard as the console device.
// The page (prismola.js) starts a fresh instance of the module for every run
// and is told how the run ended.
#include <emscripten.h>

#include <memory>

#include "app/dialogue.hpp"
#include "app/program_console.hpp"
#include "platform/os_services.hpp"
#include "platform/web/web_device.hpp"
#include "support/start_up.hpp"
#include "web_page.hpp"

namespace prismola {
namespace {

class WebProgram final : public Program {
public:
    WebProgram(OsServices& os, PageConnection& page) : os_(os), page_(page) {}

    // The keyboard and the screen are the page's: neither stream is redirected.
    RunConsole& takeOverConsole() override {
        console_ = std::make_unique<ProgramConsole>(os_, std::make_unique<WebDevice>(page_), false, false);
        return *console_;
    }
    void run(CodeLocation& statement) override { runDialogue(console_->io(), statement); }

private:
    OsServices& os_;
    PageConnection& page_;
    std::unique_ptr<ProgramConsole> console_;
};

}  // namespace
}  // namespace prismola

int main() {
    using namespace prismola;
    ProcessOsServices os;
    WebPage page;
    WebProgram program(os, page);
    const int status = startUp(os, program);
    runEnded(status);
    return status;
}
