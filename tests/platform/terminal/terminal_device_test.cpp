// The terminal device on a pseudo-terminal pair: the settings come back
// after the restore and after a stop and continue; a late answer to the
// cursor colour's question is not left for the shell to read; an ending
// signal in the middle of a frame still leaves the frame and then the whole
// leave sequence; a fatal signal goes on to the handler installed before,
// or to its default action. The runs that are stopped or killed run in a
// child process of their own.
#include "platform/terminal/terminal_device.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/device/key_queue.hpp"
#include "pty_pair.hpp"

namespace prismola {
namespace {

using testing::PtyPair;
using testing::sameSettings;

// An 80 x 50 screen that says "prismola" on its first row. Colourful, its
// cells change colour at every cell, so that its frame is far longer than a
// pseudo-terminal holds (some 160 KB in 24-bit colour); else it is black on
// grey, a few KB.
struct Screen {
    std::vector<Cell> cells = std::vector<Cell>(80 * 50);
    explicit Screen(bool colourful = false) {
        for (std::size_t i = 0; i < cells.size(); ++i)
            cells[i] = Cell{static_cast<std::uint8_t>('A' + i % 26),
                            static_cast<TextAttribute>(colourful ? (i * 7) % 128 : 0x70)};
        for (std::size_t i = 0; i < 8; ++i) cells[i] = Cell{static_cast<std::uint8_t>("prismola"[i]), 0x70};
    }
    Frame frame() const {
        Frame f;
        f.width = 80;
        f.height = 50;
        f.cells = cells.data();
        return f;
    }
};

TerminalTraits xterm(ColorMode colors = ColorMode::Palette256) {
    TerminalTraits traits;
    traits.colors = colors;
    return traits;
}

std::string enterBytes(const TerminalTraits& traits) { return TerminalRenderer(traits.colors).enterSequence(); }
std::string leaveBytes(const TerminalTraits& traits) { return TerminalRenderer(traits.colors).leaveSequence(); }

// A child that something holds up ends by itself in the end, not left behind.
void endInAMinuteAtTheLatest() { ::alarm(60); }

int waitFor(pid_t child, int options = 0) {
    int status = 0;
    while (::waitpid(child, &status, options) < 0 && errno == EINTR) {}
    return status;
}

TEST(TerminalDevice, SettingsComeBackAfterTheRestore) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const termios found = pty.settings();
    auto device = TerminalDevice::open(pty.openProgramSide(), xterm(), true);
    ASSERT_NE(device, nullptr);
    const termios raw = pty.settings();
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(raw.c_cc[VINTR], _POSIX_VDISABLE);  // Ctrl-C is a key
    const Screen screen;
    device->present(screen.frame(), true);
    device->restore();
    EXPECT_TRUE(sameSettings(pty.settings(), found));
    device.reset();
    pty.readWhatIsThere();
    EXPECT_TRUE(pty.output.starts_with(enterBytes(xterm())));
    EXPECT_TRUE(pty.output.ends_with(leaveBytes(xterm())));
}

// SIGINT stands for Ctrl-Break while the keyboard is read: a key, which
// goes with the keys typed ahead when they are dropped (at the key prompt,
// after its pause).
TEST(TerminalDevice, CtrlBreakIsAKeyAndGoesWithWhatWasTypedAhead) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    auto device = TerminalDevice::open(pty.openProgramSide(), xterm(), true);
    ASSERT_NE(device, nullptr);
    std::deque<PcKey> keys;
    ::raise(SIGINT);
    EXPECT_TRUE(device->readKeys(keys, 0));
    EXPECT_EQ(keys, std::deque<PcKey>{ctrlBreakKey});
    keys.clear();
    ::raise(SIGINT);
    device->dropTypedAhead();
    device->readKeys(keys, 0);
    EXPECT_TRUE(keys.empty());
}

// Stopped (Ctrl-Z, or kill -TSTP) the program gives the terminal back as it
// was found; continued, it takes it again and draws the screen again.
TEST(TerminalDevice, SettingsComeBackAtAStopAndRawModeAtTheContinue) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const termios found = pty.settings();
    const Screen screen;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        endInAMinuteAtTheLatest();
        // A group of its own that the test's session holds: a stop stops it.
        ::setpgid(0, 0);
        auto device = TerminalDevice::open(pty.openProgramSide(), xterm(), true);
        if (!device) ::_exit(10);
        device->present(screen.frame(), true);
        KeyQueue keys(*device);
        while (const std::optional<PcKey> key = keys.takeKey())
            if (*key == characterKey('q')) break;
        device->restore();
        ::_exit(0);
    }
    const std::string enter = enterBytes(xterm());
    ASSERT_TRUE(pty.readUntilContains("prismola"));
    const termios raw = pty.settings();
    EXPECT_FALSE(sameSettings(raw, found));

    ::kill(child, SIGTSTP);
    ASSERT_TRUE(WIFSTOPPED(waitFor(child, WUNTRACED)));
    EXPECT_TRUE(sameSettings(pty.settings(), found));
    EXPECT_TRUE(pty.readUntilContains(leaveBytes(xterm())));

    const std::size_t stoppedAt = pty.output.size();
    ::kill(child, SIGCONT);
    EXPECT_TRUE(pty.readUntil([&](const std::string& out) {
        const std::size_t again = out.find(enter, stoppedAt);
        return again != std::string::npos && out.find("prismola", again) != std::string::npos;
    }));
    EXPECT_TRUE(sameSettings(pty.settings(), raw));

    pty.type("q");
    const int status = waitFor(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(sameSettings(pty.settings(), found));
}

// st answers the questions only as the program gives the terminal back (a
// slow terminal, or one far away): the answers are awaited and taken in,
// and what the shell reads next is what the user types next.
TEST(TerminalDevice, ALateAnswerToTheCursorColourIsNotLeftForTheShell) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    TerminalTraits st = xterm();
    st.cursorColourReset = false;
    auto device = TerminalDevice::open(pty.openProgramSide(), st, true);
    ASSERT_NE(device, nullptr);
    const Screen screen;
    device->present(screen.frame(), true);
    const std::string leave = leaveBytes(st);
    std::thread terminal([&] {
        pty.readUntilContains(leave);
        pty.type("\x1b]12;rgb:cccc/cccc/cccc\a\x1b[?6c");
    });
    device->restore();
    terminal.join();
    EXPECT_TRUE(pty.output.starts_with("\x1b]12;?\a\x1b[c" + enterBytes(st))) << "asked once, as the screen is taken";

    // The shell reads a line in the settings found.
    const UniqueFd shell = pty.openProgramSide();
    pty.type("marker\n");
    pollfd readable{shell.get(), POLLIN, 0};
    ASSERT_EQ(::poll(&readable, 1, 10000), 1);
    char line[256];
    const ssize_t n = ::read(shell.get(), line, sizeof line);
    EXPECT_EQ(std::string(line, static_cast<std::size_t>(std::max<ssize_t>(n, 0))), "marker\n");
    pty.readWhatIsThere();
    EXPECT_NE(pty.output.find(leave + "\x1b]12;rgb:cccc/cccc/cccc\a"), std::string::npos)
        << "the colour found is set back after the leave bytes";
}

// Whether the process is inside a write(2) now.
bool isWriting(pid_t pid) {
    std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    return call >> number && number == SYS_write;
}

// SIGTERM while a frame is written, the terminal slow to take it: the frame
// is written to its end, then the leave bytes whole, then the run ends by
// the signal.
TEST(TerminalDevice, ASigtermInTheMiddleOfAFrameLeavesAWholeLeaveSequence) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const TerminalTraits traits = xterm(ColorMode::TrueColor);
    const Screen screen(true);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        endInAMinuteAtTheLatest();
        auto device = TerminalDevice::open(pty.openProgramSide(), traits, true);
        if (!device) ::_exit(10);
        device->present(screen.frame(), true);
        KeyQueue keys(*device);
        (void)keys.takeKey();
        ::_exit(0);
    }
    // Nothing is read: the pseudo-terminal fills, and the frame's write waits.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!isWriting(child) && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    ASSERT_TRUE(isWriting(child)) << "the frame's write did not wait for the terminal";
    ::kill(child, SIGTERM);
    pty.readUntil([](const std::string&) { return false; });  // to the end: the child's side closes
    const int status = waitFor(child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;

    std::string frame;
    TerminalRenderer(traits.colors).render(screen.frame(), frame);
    ASSERT_GT(frame.size(), 100'000u);
    const std::string expected = enterBytes(traits) + frame + leaveBytes(traits);
    EXPECT_EQ(pty.output.size(), expected.size());
    EXPECT_TRUE(pty.output == expected) << "the frame cut, or the leave bytes inside it";
}

// The handler found before the program's, in the child: it ends the run
// with a status of its own.
constexpr int foundHandlerStatus = 42;
void foundHandler(int) { ::_exit(foundHandlerStatus); }

void touchAPageThatMayNotBeWritten() {
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile char*>(page) = 1;
}

TEST(TerminalDevice, FatalSignalsGoOnToTheHandlerFoundOrTheDefault) {
    enum class How { Kill, Raise, Fault, Abort };
    const struct {
        const char* name;
        int signal;
        How how;
        bool handlerFound;
    } cases[] = {
        {"SIGTERM by kill, no handler found", SIGTERM, How::Kill, false},
        {"SIGSEGV by raise, a handler found", SIGSEGV, How::Raise, true},
        {"SIGSEGV by a fault, a handler found", SIGSEGV, How::Fault, true},
        {"SIGSEGV by a fault, no handler found", SIGSEGV, How::Fault, false},
        {"SIGABRT by abort, no handler found", SIGABRT, How::Abort, false},
    };
    for (const auto& c : cases) {
        PtyPair pty;
        ASSERT_TRUE(pty.ok());
        const Screen screen;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            endInAMinuteAtTheLatest();
            struct sigaction action {};
            action.sa_handler = c.handlerFound ? foundHandler : SIG_DFL;
            sigemptyset(&action.sa_mask);
            ::sigaction(c.signal, &action, nullptr);
            auto device = TerminalDevice::open(pty.openProgramSide(), xterm(), true);
            if (!device) ::_exit(10);
            device->present(screen.frame(), true);
            switch (c.how) {
                case How::Kill: ::kill(::getpid(), c.signal); break;
                case How::Raise: ::raise(c.signal); break;
                case How::Fault: touchAPageThatMayNotBeWritten(); break;
                case How::Abort: std::abort();
            }
            ::_exit(11);  // the signal did not end the run
        }
        pty.readUntil([](const std::string&) { return false; });
        const int status = waitFor(child);
        EXPECT_TRUE(pty.output.ends_with(leaveBytes(xterm()))) << c.name;
        if (c.handlerFound) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == foundHandlerStatus) << c.name << ": " << status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.name << ": " << status;
        }
    }
}

}  // namespace
}  // namespace prismola
