/*
 * Joins the dialogue to the opened device: takeOverConsole creates io_, which is null until then,
 * so it must come before run, which dereferences it.
 */
#include "app/program.hpp"

#include "app/dialogue.hpp"

namespace prismola {

RunIo& CosineTableProgram::takeOverConsole(const Environment& environment) {
    io_ = std::make_unique<ProgramIo>(os_, openDevice_(os_, environment));
    return *io_;
}

void CosineTableProgram::run(CodeLocation& statement) { runDialogue(io_->text(), io_->screenControl(), statement); }

int runProgram(OsServices& os, DeviceOpener openDevice) {
    CosineTableProgram program(os, std::move(openDevice));
    return startUp(os, program);
}

}  // namespace prismola
