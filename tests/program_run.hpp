// The program on a scripted device with fake operating-system services, and
// one whole run of it: start-up, the dialogue, the end sequence. Keys come
// from the scripted keyboard, or from the fake standard input when it is
// redirected. Tests of one part of the console (the line editor, the key
// poll) take the console over and drive io() without a run.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/program.hpp"
#include "fake_os_services.hpp"
#include "scripted_device.hpp"
#include "screen_fixture.hpp"
#include "support/run/start_up.hpp"

namespace prismola::testing {

struct ProgramRun {
    FakeOsServices os;
    ScriptedDevice* device;  // owned by the program once it has taken over the console
    int status = -1;

    explicit ProgramRun(std::string input = {}, bool inputRedirected = false, bool outputRedirected = false,
                        int maximumRows = 50)
        : ProgramRun(std::move(input), std::make_unique<ScriptedDevice>(80, 25, maximumRows), inputRedirected,
                     outputRedirected) {}

    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Once, on a console not taken over yet.
    int start() {
        EXPECT_FALSE(takenOver_) << "the console was taken over before the run";
        takenOver_ = true;
        status = startUp(os, program_);
        return status;
    }

    ProgramIo& console() {
        if (!takenOver_) takeOver();
        return program_.io();
    }
    TextIo& io() { return console().text(); }
    TextScreen& screen() { return console().screen(); }
    std::string row(int r) { return ScreenFixture::textOfRow(screen(), r); }

private:
    ProgramRun(std::string input, std::unique_ptr<ScriptedDevice> owned, bool inputRedirected, bool outputRedirected)
        : os(std::move(input)),
          device(owned.get()),
          owned_(std::move(owned)),
          program_(os, [this, inputRedirected, outputRedirected](const OsServices&, const Environment&) {
              return OpenedDevice{std::move(owned_), inputRedirected, outputRedirected};
          }) {}

    void takeOver() {
        takenOver_ = true;
        (void)program_.takeOverConsole(Environment());
    }

    std::unique_ptr<ScriptedDevice> owned_;  // until the program opens it
    CosineTableProgram program_;
    bool takenOver_ = false;
};

}  // namespace prismola::testing
