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
#include "support/run/end_of_run.hpp"
#include "support/run/start_up.hpp"

namespace prismola {
namespace {

using testing::FakeOsServices;
using testing::ProgramRun;

// Notes every call the end sequence makes on the console, in order.
class RecordingIo final : public RunIo {
public:
    // Set before startUp is called. Redirected input suppresses the whole key prompt: in EveryEnd
    // the same raiseError(6) ends in report6 + prompt without it and in report6 + "restore" with
    // it.
    bool inputIsRedirected = false;
    bool outputIsRedirected = false;
    // Tells the end sequence that the report was written to a screen that vanishes when the
    // console is given back. While this is true, an ordinary report is expected a second time on
    // standard error.
    bool ownScreen = true;
    // One string holds the whole sequence, so a single comparison checks content, order and
    // absence of extra calls. Since "restore" ends the expected strings, a call made after the
    // console was given back would show up behind it.
    std::string calls;

    bool inputRedirected() const override { return inputIsRedirected; }
    bool outputRedirected() const override { return outputIsRedirected; }
    // The brackets keep separate writes apart: two writes give "[a][b]", one write of the same
    // bytes "[ab]". The expected strings therefore also fix how the output is split into calls.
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

// Lets a test choose how a run ends: startUp gets the recording console from takeOverConsole and
// then calls run, which executes body. The console is a member, so the reference handed out stays
// valid and the log can still be read after startUp has returned.
struct ScriptedProgram final : Program {
    RecordingIo console;
    // Must be set unless failTakeOver is: calling an empty std::function throws
    // std::bad_function_call, which would look like a foreign exception instead of the end under
    // test.
    std::function<void()> body;
    bool failTakeOver = false;

    RunIo& takeOverConsole(const Environment&) override {
        if (failTakeOver) throw std::bad_alloc();
        return console;
    }
    // The location is left untouched, which is why the reports of these scripted runs show the
    // address 0000:0000.
    void run(CodeLocation&) override { body(); }
};

// Typed keys are discarded after the pause and before the wait, so that a key hit earlier cannot
// answer the prompt. The literal is split after \x81 because a hex escape takes in every hex digit
// that follows, and the c of "cken" is one.
const std::string prompt =
    "[\r\n][Beliebige Taste zum Fortsetzen dr\x81"
    "cken]pause discard key [\r\n]restore";

// Expected for exceptions the program does not know. It has neither module nor address, and no key
// prompt follows even when neither stream is redirected.
const std::string internalFailure = "[\r\nFehler w\x84hrend der Laufzeitinitialisierung\r\n]restore";

TEST(EndOfRun, EveryEnd) {
    const std::string report6 =
        "[\r\n\x9A"
        "berlauf in Modul PRISMOLA an Adresse 0000:0000\r\n]";
    // Statuses follow the kind of end: error 6 gives 6, the interruption 130 (128 + 2, as a shell
    // reports SIGINT), the low-level fault 255. std::bad_alloc thrown by the running program gives
    // 7 and a report with an address, while raising 0x9802 gives 1 and the same text without one.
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
    // A fresh os and program for each case, since the call log and the captured output only grow.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOsServices os;
        ScriptedProgram program;
        program.body = c.body;
        program.console.inputIsRedirected = c.inputRedirected;
        EXPECT_EQ(startUp(os, program), c.status);
        EXPECT_EQ(program.console.calls, c.calls);
        // The report went through the console, so nothing may appear on standard output as well.
        EXPECT_EQ(os.output, "");
    }
}

// Input is not redirected here, so the missing prompt is due to the output flag alone; either
// redirection is enough to suppress it.
TEST(EndOfRun, NoKeyPromptWithOutputRedirected) {
    FakeOsServices os;
    ScriptedProgram program;
    program.body = [] { raiseError(62); };
    program.console.outputIsRedirected = true;
    EXPECT_EQ(startUp(os, program), 62);
    EXPECT_EQ(program.console.calls, "[\r\nEingabe nach Dateiende in Modul PRISMOLA an Adresse 0000:0000\r\n]restore");
}

// The copy on standard error lacks the line break that opens the report on the console. The
// expected text thus starts directly with "Division".
TEST(EndOfRun, ReportRepeatedOnStandardErrorOnlyWhenItsScreenIsGone) {
    for (const bool ownScreen : {true, false}) {
        FakeOsServices os;
        ScriptedProgram program;
        program.body = [] { raiseError(11); };
        program.console.ownScreen = ownScreen;
        startUp(os, program);
        EXPECT_EQ(os.errorOutput, ownScreen ? "Division durch Null in Modul PRISMOLA an Adresse 0000:0000\r\n" : "");
    }
}

// takeOverConsole throws before there is a console, so the report has to go to standard output
// through os, and the log stays empty. The same std::bad_alloc thrown later, from run, gives
// status 7 instead of 1.
TEST(EndOfRun, StartUpFailureWithoutConsole) {
    FakeOsServices os;
    ScriptedProgram program;
    program.failTakeOver = true;
    EXPECT_EQ(startUp(os, program), 1);
    EXPECT_EQ(os.output, "\r\nSpeicherkapazit\x84t reicht nicht aus\r\n");
    EXPECT_EQ(program.console.calls, "");
}

// The README's exit statuses of the ends not in EveryEnd, each reached the
// way a user reaches it.
TEST(EndOfRun, ExitStatusesAsTheReadmeGivesThem) {
    const struct {
        const char* name;
        const char* input;
        // The tallest screen the terminal offers. With 25 rows the 50-row mode cannot be set and
        // the run ends with error 5.
        int maximumRows;
        int status;
    } cases[] = {
        {"Esc after the table", "2\r\x1b", 50, 0},
        {"the end of redirected input at the key wait", "2\r", 50, 0},
        {"a terminal that cannot show 80 x 50", "2\r\x1b", 25, 5},
        {"n = 1080: overflow", "1080\r\x1b", 50, 6},
        {"n = -16445: overflow", "-16445\r\x1b", 50, 6},
        {"n = 1081: division by zero", "1081\r\x1b", 50, 11},
        {"n = -16446: division by zero", "-16446\r\x1b", 50, 11},
        {"redirected input ended inside the line", "12", 50, 62},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run(c.input, true, false, c.maximumRows);
        EXPECT_EQ(run.start(), c.status);
    }
}

// The location is passed by reference, so what run stored before raising is still there for the
// report once run has been left. Its two halves print as four hex digits each, here 0E4B:00A7.
TEST(EndOfRun, TheReportNamesTheStatementRunning) {
    struct Statement final : Program {
        RecordingIo console;
        RunIo& takeOverConsole(const Environment&) override { return console; }
        void run(CodeLocation& statement) override {
            statement = {0x0E4B, 0x00A7};
            raiseError(11);
        }
    } program;
    FakeOsServices os;
    EXPECT_EQ(startUp(os, program), 11);
    EXPECT_TRUE(
        program.console.calls.starts_with("[\r\nDivision durch Null in Modul PRISMOLA an Adresse 0E4B:00A7\r\n]"));
}

// A failed read or write of the standard streams, by its errno, as the
// README states it: 61 a full disk, 70 no access, 68 no such device, 57
// any other I/O error, each with its report; a reader that went away ends
// the run quietly as by SIGPIPE.
struct DeviceError {
    const char* name;
    int error;
    int status;
    const char* report;  // nothing for a quiet end
};
// Returned by value, so a caller can append its own cases. Each entry here needs a report text:
// RedirectedInputFails builds a std::string from it unconditionally, which a null pointer would
// break. The quiet EPIPE case is therefore added in StandardOutputFails.
std::vector<DeviceError> deviceErrors() {
    std::vector<DeviceError> errors = {
        {"disk full", ENOSPC, 61, "Diskette/Festplatte voll"},
        {"no access", EACCES, 70, "Zugriff nicht gestattet"},
        {"not permitted", EPERM, 70, "Zugriff nicht gestattet"},
        {"read-only file system", EROFS, 70, "Zugriff nicht gestattet"},
        {"no such device or address", ENXIO, 68, "Ger\x84t nicht verf\x81gbar"},
        {"no such device", ENODEV, 68, "Ger\x84t nicht verf\x81gbar"},
        {"I/O error", EIO, 57, "Ger\x84te-E/A-Fehler"},
        {"bad file descriptor", EBADF, 57, "Ger\x84te-E/A-Fehler"},
        {"invalid argument", EINVAL, 57, "Ger\x84te-E/A-Fehler"},
    };
#ifdef EDQUOT  // a quota used up: POSIX has it, Windows not
    errors.push_back({"quota used up", EDQUOT, 61, "Diskette/Festplatte voll"});
#endif
    return errors;
}

TEST(DeviceErrors, StandardOutputFails) {
    std::vector<DeviceError> errors = deviceErrors();
    // 141 is 128 + 13, the status a shell shows for a process ended by SIGPIPE. The null report
    // stands for the quiet end and also selects the endedAsBrokenPipe expectation below.
    errors.push_back({"the reader went away", EPIPE, 141, nullptr});
    for (const DeviceError& e : errors) {
        SCOPED_TRACE(e.name);
        ProgramRun run("14\r\x1b", true, true);
        // The limit has to lie below what the table for 14 writes, or the failure would never
        // occur. Exactly 1000 bytes are expected afterwards, so the report must not reach the
        // failed stream.
        run.os.outputLimit = 1000;
        run.os.writeErrorBeyondLimit = e.error;
        EXPECT_EQ(run.start(), e.status);
        EXPECT_EQ(run.os.output.size(), 1000u);
        // The report goes to standard error, where it is seen.
        EXPECT_EQ(run.os.errorOutput,
                  e.report ? "\r\n" + std::string(e.report) + " in Modul PRISMOLA an Adresse 0E4B:01D2\r\n" : "");
        EXPECT_EQ(run.os.endedAsBrokenPipe, e.report == nullptr);
    }
}

// The read fails after the "1", where input would otherwise simply end; a plain end inside a line
// is error 62 instead. Standard output still works, so the report goes there and is not repeated
// on standard error.
TEST(DeviceErrors, RedirectedInputFails) {
    for (const DeviceError& e : deviceErrors()) {
        SCOPED_TRACE(e.name);
        ProgramRun run("1", true, true);
        run.os.readErrorAtEnd = e.error;
        EXPECT_EQ(run.start(), e.status);
        EXPECT_TRUE(
            run.os.output.ends_with("\r\n" + std::string(e.report) + " in Modul PRISMOLA an Adresse 0E4B:0079\r\n"))
            << run.os.output;
        EXPECT_EQ(run.os.errorOutput, "");
    }
}

// The whole program on the headless console.

TEST(EndOfRunOnTheScreen, ReportAndPromptBelowTheTable) {
    ProgramRun run("");
    // The x is queued behind the input that overflows, as if typed while the table was still being
    // printed. Keys must be queued before start(), which returns only when the run is over.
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
    // The prompt stands on row 10, and the line break written after the key moves the cursor to
    // row 11.
    EXPECT_EQ(run.screen().cursorRow(), 11);
    EXPECT_EQ(run.device->pauses, 1);
    EXPECT_TRUE(run.device->keys.empty());  // the x typed ahead was discarded
    EXPECT_TRUE(run.device->restored);
    // The table's screen is given back at the end, so the report is repeated where it stays
    // visible. The prompt is not repeated.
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
    // One row below the prompt on row 48, at its first column: the closing line break has been
    // written, and rows 49 and 50 are still blank.
    EXPECT_EQ(run.screen().cursorRow(), 49);
    EXPECT_EQ(run.screen().cursorColumn(), 1);
}

// Both exceptions pass through the dialogue with the console already taken over, so it must be
// restored in either case. The out-of-memory report carries 0E4B:0079, the address
// RedirectedInputFails also expects, because the same input statement is running. Input is
// redirected, so no prompt follows.
TEST(EndOfRunOnTheScreen, AnExceptionInsideTheDialogue) {
    // Thrown while the line editor reads the first byte of standard input.
    const struct {
        const char* name;
        std::function<void()> thrower;
        int status;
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
        run.os.onRead = c.thrower;
        EXPECT_EQ(run.start(), c.status);
        EXPECT_TRUE(run.device->restored);
        // Nothing of the screen was shown yet: the report stands on the console as found.
        EXPECT_EQ(run.device->passedThrough, "\r\n" + std::string(c.report) + "\r\n");
    }
}

}  // namespace
}  // namespace prismola
