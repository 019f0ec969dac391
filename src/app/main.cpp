#include <memory>

#include "app/dialogue.hpp"
#include "app/program_console.hpp"
#include "platform/os_services.hpp"
#include "support/start_up.hpp"

namespace prismola {
namespace {

class CosineTableProgram final : public Program {
public:
    explicit CosineTableProgram(OsServices& os) : os_(os) {}

    RunConsole& takeOverConsole() override {
        console_ = std::make_unique<ProgramConsole>(os_);
        return *console_;
    }
    void run(CodeLocation& statement) override { runDialogue(console_->io(), statement); }

private:
    OsServices& os_;
    std::unique_ptr<ProgramConsole> console_;
};

}  // namespace
}  // namespace prismola

int main() {
    using namespace prismola;
    ProcessOsServices os;
    CosineTableProgram program(os);
    return startUp(os, program);
}
