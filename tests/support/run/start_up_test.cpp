// The end sequence, whatever ended the run: the report, the key prompt in
// its order, the console given back, the exit status.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

#include "fake_os_services.hpp"
#include "program_run.hpp"
#include "support/errors/device_errors.hpp"
#include "support/run/end_of_run.hpp"
#include "support/run/start_up.hpp"

namespace prismola {
namespace {

using testing::FakeOsServices;
using testing::ProgramRun;

// Notes every call the end sequence makes on the console, in order.
class RecordingIo final : public RunIo {
public:
    // By default nothing is redirected and the console has its own screen, the state in which an
    // error report is followed by the key prompt. A test changes just the flag it is about.
    bool inputIsRedirected = false;
    bool outputIsRedirected = false;
    bool ownScreen = true;
    // One string takes the calls of every kind, so a single comparison checks their order as well
    // as their text. "restore" is noted without a trailing space, so an expected string ending in
    // it also proves that nothing follows.
    std::string calls;

    bool inputRedirected() const override { return inputIsRedirected; }
    bool outputRedirected() const override { return outputIsRedirected; }
    // The brackets mark where each call begins and ends: a text sent in two pieces gives "[a][b]"
    // and no longer matches "[ab]".
    void consoleOut(std::string_view bytes) override {
        calls += '[';
        calls += bytes;
        calls += ']';
    }
    bool consoleOutOnOwnScreen() const override { return ownScreen; }
    void pauseBriefly() override { calls += "pause "; }
    void discardTypedKeys() override { calls += "discard "; }
    void waitForAnyKey() override { calls += "key "; }
    void restore() override { calls += "restore"; }
};

// Lets a test choose how the run ends: body is called as the program's whole run and is expected
// to throw or raise something. It must be set before startUp unless failTakeOver is true, since
// calling an empty std::function throws std::bad_function_call.
struct ScriptedProgram final : Program {
    RecordingIo console;
    std::function<void()> body;
    bool failTakeOver = false;

    RunIo& takeOverConsole(const Environment&) override {
        if (failTakeOver) throw std::bad_alloc();
        return console;
    }
    // The location is left untouched, which is why reports from these tests name address
    // 0000:0000.
    void run(CodeLocation&) override { body(); }
};

// What follows a report when a key can be waited for. Keys are discarded after the pause and
// before the wait, so one typed ahead or during the pause cannot answer the prompt. The literal is
// split after \x81 because the c of "cken" is a hex digit and would be read as part of the escape.
const std::string prompt =
    "[\r\n][Beliebige Taste zum Fortsetzen dr\x81"
    "cken]pause discard key [\r\n]restore";

// The end for exceptions of unexpected types: no module, no address and no key prompt, even with
// the keyboard available.
const std::string internalFailure = "[\r\nFehler w\x84hrend der Laufzeitinitialisierung\r\n]restore";

TEST(EndOfRun, EveryEnd) {
    // The report arrives as one call, with its line breaks inside the brackets. Its closing line
    // break and the separate one that opens the prompt together leave one blank row between the
    // two texts.
    const std::string report6 =
        "[\r\n\x9A"
        "berlauf in Modul PRISMOLA an Adresse 0000:0000\r\n]";
    // The rows differ in whether the prompt follows. Error 6 has it only while input is not
    // redirected; the start-up failure, the low-level fault and the foreign exceptions go without
    // it although input is not redirected. The interruption discards keys before its message and
    // then prompts as well.
    const struct {
        const char* name;
        std::function<void()> body;
        bool inputRedirected;
        std::string calls;
        int status;
    } cases[] = {
        {"normal end", [] { normalEnd(); }, false, "restore", 0},
        {"a report", [] { raiseError(6); }, false, report6 + prompt, 6},
        {"a report, input redirected", [] { raiseError(6); }, true, report6 + "restore", 6},
        {"the interruption", [] { interruptionEnd(); }, false, "discard [*Unterbrochen*]" + prompt, 130},
        {"a start-up failure", [] { raiseError(0x9802); }, false,
         "[\r\nSpeicherkapazit\x84t reicht nicht aus\r\n]restore", 1},
        {"an internal fault", [] { raiseError(0x9000); }, true,
         "[\r\nZeichenkettenbereich besch\x84"
         "digt in Modul PRISMOLA an Adresse 0000:0000\r\n]restore",
         1},
        {"a low-level fault", [] { systemFault(2); }, false,
         "[\r\nLaufzeitfehler R6002\r\n- Gleitkomma nicht geladen\r\n]restore", 255},
        {"out of memory", [] { throw std::bad_alloc(); }, true,
         "[\r\nSpeicherkapazit\x84t reicht nicht aus in Modul PRISMOLA an Adresse 0000:0000\r\n]restore", 7},
        {"a foreign exception", [] { throw std::runtime_error("lost"); }, false, internalFailure, 1},
        {"not even an exception class", [] { throw 42; }, false, internalFailure, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh objects for each case, because the recorded calls and the output accumulate.
        FakeOsServices os;
        ScriptedProgram program;
        program.body = c.body;
        program.console.inputIsRedirected = c.inputRedirected;
        EXPECT_EQ(startUp(os, program), c.status);
        EXPECT_EQ(program.console.calls, c.calls);
        // With a console taken over, the report must go through it alone and not to standard
        // output too.
        EXPECT_EQ(os.output, "");
    }
}

// Input is still the keyboard here, so redirected output by itself is enough to suppress the
// prompt.
TEST(EndOfRun, NoKeyPromptWithOutputRedirected) {
    FakeOsServices os;
    ScriptedProgram program;
    program.body = [] { raiseError(62); };
    program.console.outputIsRedirected = true;
    EXPECT_EQ(startUp(os, program), 62);
    EXPECT_EQ(program.console.calls, "[\r\nEingabe nach Dateiende in Modul PRISMOLA an Adresse 0000:0000\r\n]restore");
}

TEST(EndOfRun, ReportRepeatedOnStandardErrorOnlyWhenItsScreenIsGone) {
    for (const bool ownScreen : {true, false}) {
        FakeOsServices os;
        ScriptedProgram program;
        program.body = [] { raiseError(11); };
        program.console.ownScreen = ownScreen;
        startUp(os, program);
        // The repeated text lacks the line break that opens the report on the console, but keeps
        // the closing one.
        EXPECT_EQ(os.errorOutput, ownScreen ? "Division durch Null in Modul PRISMOLA an Adresse 0000:0000\r\n" : "");
    }
}

TEST(EndOfRun, StartUpFailureWithoutConsole) {
    FakeOsServices os;
    ScriptedProgram program;
    // The exception comes before there is a console to write to, so the report is expected on
    // standard output. The same std::bad_alloc thrown from run gives status 7 and a report with
    // module and address; here it is 1 and the bare text.
    program.failTakeOver = true;
    EXPECT_EQ(startUp(os, program), 1);
    EXPECT_EQ(os.output, "\r\nSpeicherkapazit\x84t reicht nicht aus\r\n");
    EXPECT_EQ(program.console.calls, "");
}

TEST(EndOfRun, ExitStatuses) {
    // Numbers up to 255 are passed on unchanged, while larger ones would not fit an exit status
    // and are mapped by class. 130 is the shell convention for an interrupted program, 128 + 2 for
    // SIGINT.
    const std::pair<ErrorNumber, int> cases[] = {{0, 0},
                                                 {5, 5},
                                                 {62, 62},
                                                 {255, 255},
                                                 {0x800D, 130},
                                                 // clang-format off
                                                 {0x9000, 1}, {0x9802, 1}, {0x99FF, 1}, {0x9A02, 255}};
    // clang-format on
    for (const auto& [number, status] : cases) EXPECT_EQ(exitStatusOf(number), status) << number;
}

TEST(EndOfRun, TheReportNamesTheStatementRunning) {
    struct Statement final : Program {
        RecordingIo console;
        RunIo& takeOverConsole(const Environment&) override { return console; }
        void run(CodeLocation& statement) override {
            // The location is written through the reference before the error is raised, so it is
            // still there for the report after run has been left by the exception.
            statement = {0x0E4B, 0x00A7};
            raiseError(11);
        }
    } program;
    FakeOsServices os;
    EXPECT_EQ(startUp(os, program), 11);
    EXPECT_TRUE(
        program.console.calls.starts_with("[\r\nDivision durch Null in Modul PRISMOLA an Adresse 0E4B:00A7\r\n]"));
}

TEST(DeviceErrors, Numbers) {
    // A vector rather than an array, so that the platform-dependent case can be appended below.
    std::vector<std::pair<int, ErrorNumber>> cases = {{ENOSPC, 61}, {EACCES, 70}, {EPERM, 70}, {EROFS, 70},
                                                      {ENXIO, 68},  {ENODEV, 68}, {EIO, 57},   {EBADF, 57}};
#ifdef EDQUOT  // a quota used up: POSIX has it, Windows not
    cases.emplace_back(EDQUOT, 61);
#endif
    for (const auto& [error, number] : cases) EXPECT_EQ(deviceErrorNumber(error), number) << error;
}

// The whole program on the headless console.

TEST(EndOfRunOnTheScreen, ReportAndPromptBelowTheTable) {
    ProgramRun run("");
    // 13 is the Enter key. The 15 starts the table that overflows, and the x waits in the queue
    // until the end sequence.
    run.device->typeKeys({'1', '5', 13, 'x'});
    EXPECT_EQ(run.start(), 6);
    EXPECT_EQ(run.row(6), " cos .0018310546875 \xF8            =  .9999999994893453");
    EXPECT_EQ(run.row(7), "");
    EXPECT_EQ(run.row(8),
              "\x9A"
              "berlauf in Modul PRISMOLA an Adresse 0E4B:0161");
    EXPECT_EQ(run.row(9), "");
    EXPECT_EQ(run.row(10),
              "Beliebige Taste zum Fortsetzen dr\x81"
              "cken");
    EXPECT_EQ(run.screen().cursorRow(), 11);
    // One pause and an emptied queue show that the prompt's whole sequence ran on the device, not
    // just that its text was printed.
    EXPECT_EQ(run.device->pauses, 1);
    EXPECT_TRUE(run.device->keys.empty());  // the x typed ahead was discarded
    EXPECT_TRUE(run.device->restored);
    EXPECT_EQ(run.os.errorOutput,
              "\x9A"
              "berlauf in Modul PRISMOLA an Adresse 0E4B:0161\r\n");
    EXPECT_EQ(run.os.output, "");
}

TEST(EndOfRunOnTheScreen, ReportAtTheBottomScrollsThePrintRegion) {
    // Sixteen bad lines bring the input of 15 to the bottom of the print
    // region: the report and the prompt scroll it, nothing is written over,
    // and the last row stays blank.
    ProgramRun run("");
    for (int i = 0; i < 16; ++i) run.device->typeKeys({'x', 13});
    run.device->typeKeys({'1', '5', 13});
    EXPECT_EQ(run.start(), 6);
    EXPECT_EQ(run.row(43), " cos 0\xF8            = 1.0000000000000000");
    EXPECT_EQ(run.row(44), " cos .0018310546875 \xF8            =  .9999999994893453");
    EXPECT_EQ(run.row(45), "");
    EXPECT_EQ(run.row(46),
              "\x9A"
              "berlauf in Modul PRISMOLA an Adresse 0E4B:0161");
    EXPECT_EQ(run.row(47), "");
    EXPECT_EQ(run.row(48),
              "Beliebige Taste zum Fortsetzen dr\x81"
              "cken");
    EXPECT_EQ(run.row(49), "");
    EXPECT_EQ(run.row(50), "");
    // The prompt stands in row 48 and its closing line break moves the cursor to column 1 of row
    // 49, without scrolling once more.
    EXPECT_EQ(run.screen().cursorRow(), 49);
    EXPECT_EQ(run.screen().cursorColumn(), 1);
}

TEST(EndOfRunOnTheScreen, RedirectedOutputFailures) {
    const struct {
        const char* name;
        int error;
        int status;
        bool brokenPipe;
        // Here standard error gets the full report, opening line break included, because standard
        // output is what failed. A vanished reader is no reported error: it ends silently with
        // 141, 128 + 13 for SIGPIPE.
        const char* errorOutput;
    } cases[] = {
        {"full", ENOSPC, 61, false, "\r\nDiskette/Festplatte voll in Modul PRISMOLA an Adresse 0E4B:01D2\r\n"},
        {"no access", EACCES, 70, false, "\r\nZugriff nicht gestattet in Modul PRISMOLA an Adresse 0E4B:01D2\r\n"},
        {"no device", ENXIO, 68, false, "\r\nGer\x84t nicht verf\x81gbar in Modul PRISMOLA an Adresse 0E4B:01D2\r\n"},
        {"reader gone", EPIPE, 141, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two flags redirect input and output. The input is 14, Enter and Escape.
        ProgramRun run("14\r\x1b", true, true);
        // The first 1000 bytes are accepted and the write going beyond them fails with the case's
        // error. The size check below shows that the accepted part is kept and nothing is added
        // after the failure.
        run.os.outputLimit = 1000;
        run.os.writeErrorBeyondLimit = c.error;
        EXPECT_EQ(run.start(), c.status);
        EXPECT_EQ(run.os.output.size(), 1000u);
        EXPECT_EQ(run.os.errorOutput, c.errorOutput);
        EXPECT_EQ(run.os.endedAsBrokenPipe, c.brokenPipe);
    }
}

TEST(EndOfRunOnTheScreen, AnExceptionInsideTheDialogue) {
    // Thrown while the line editor reads the first byte of standard input.
    const struct {
        const char* name;
        std::function<void()> thrower;
        int status;
        // Given without its line breaks, which are added in the comparison.
        const char* report;
    } cases[] = {
        {"a foreign exception", [] { throw std::logic_error("lost"); }, 1,
         "Fehler w\x84hrend der Laufzeitinitialisierung"},
        {"out of memory", [] { throw std::bad_alloc(); }, 7,
         "Speicherkapazit\x84t reicht nicht aus in Modul PRISMOLA an Adresse 0E4B:0079"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run("5\r", true);
        // The exception comes out of the read call itself, so it has to pass through the
        // dialogue's own code before startUp turns it into a status.
        run.os.onRead = c.thrower;
        EXPECT_EQ(run.start(), c.status);
        EXPECT_TRUE(run.device->restored);
        // Nothing of the screen was shown yet: the report stands on the console as found.
        EXPECT_EQ(run.device->passedThrough, "\r\n" + std::string(c.report) + "\r\n");
    }
}

TEST(EndOfRunOnTheScreen, ReadErrorOfRedirectedInput) {
    // The input ends without an Enter, so the editor must read on after the 1 and meets EIO, which
    // becomes error 57. Output still works, so the report is expected at its end.
    ProgramRun run("1", true, true);
    run.os.readErrorAtEnd = EIO;
    EXPECT_EQ(run.start(), 57);
    EXPECT_TRUE(run.os.output.ends_with("\r\nGer\x84te-E/A-Fehler in Modul PRISMOLA an Adresse 0E4B:0079\r\n"));
}

}  // namespace
}  // namespace prismola
