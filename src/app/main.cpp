#include <memory>
#include <string_view>
#include <vector>

#include "app/command_line.hpp"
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

int main(int argc, char* argv[]) {
    using namespace prismola;
    ProcessOsServices os;
    // An option or a refused argument is answered before anything starts.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (const auto answer = answerCommandLine(arguments)) return giveAnswer(os, *answer);
    CosineTableProgram program(os);
    return startUp(os, program);
}
