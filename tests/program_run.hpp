// The program's console on the headless device with fake operating-system
// services, and one whole run of the program on it: start-up, the dialogue,
// the end sequence. Keys come from the headless keyboard, or from the fake
// standard input when it is redirected. Tests of one part of the console
// (the line editor, the key poll) drive io() without a run.
#pragma once

#include <memory>
#include <string>

#include "app/dialogue.hpp"
#include "app/program_console.hpp"
#include "fake_os_services.hpp"
#include "platform/terminal/headless_device.hpp"
#include "screen_fixture.hpp"
#include "support/start_up.hpp"

namespace prismola::testing {

struct ProgramRun : Program {
    FakeOsServices os;
    HeadlessDevice* device;  // owned by the console
    std::unique_ptr<ProgramConsole> console;
    bool inputRedirected;
    bool outputRedirected;
    int status = -1;

    explicit ProgramRun(std::string input = {}, bool inputRedirected_ = false, bool outputRedirected_ = false,
                        int maximumRows = 50)
        : os(std::move(input)), inputRedirected(inputRedirected_), outputRedirected(outputRedirected_) {
        auto owned = std::make_unique<HeadlessDevice>(80, 25, maximumRows);
        device = owned.get();
        console = std::make_unique<ProgramConsole>(os, std::move(owned), inputRedirected, outputRedirected);
    }

    int start() {
        status = startUp(os, *this);
        return status;
    }

    RunConsole& takeOverConsole() override { return *console; }
    void run(CodeLocation& statement) override { runDialogue(console->io(), statement); }

    ConsoleIo& io() { return console->io(); }
    TextScreen& screen() { return console->screen(); }
    std::string row(int r) { return ScreenFixture::textOfRow(screen(), r); }
};

}  // namespace prismola::testing
