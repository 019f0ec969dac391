#include "platform/terminal/terminal_device.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <utility>

#include "platform/device/cp437.hpp"
#include "platform/terminal/linux_console_font.hpp"
#include "platform/terminal/terminal_signals.hpp"

namespace prismola {
namespace {

constexpr int escapeWait = 30;   // ms after ESC before it counts as the Esc key
constexpr int resizeWait = 300;  // ms for a terminal to act on a resize request
constexpr int resizeCheckInterval = 20;
// The question for the cursor colour; a terminal answers within a few
// milliseconds, or not at all (screen, the Linux console): at the end the
// answer is waited for this long at most.
constexpr std::string_view cursorColourQuestion = "\x1b]12;?\a";
constexpr int answerWait = 50;  // ms
constexpr std::string_view bracketedPasteOn = "\x1b[?2004h";
constexpr std::string_view bracketedPasteOff = "\x1b[?2004l";

// The frame interval is far longer than a tick of the coarse clock, which
// costs a fraction of the precise one.
std::chrono::nanoseconds frameClock() {
#ifdef CLOCK_MONOTONIC_COARSE
    timespec now{};
    if (::clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0)
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
#endif
    return std::chrono::steady_clock::now().time_since_epoch();
}

std::string resizeRequest(int columns, int rows) {
    return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

// The terminal a standard stream is on, for a process without a controlling
// terminal (started by setsid, say): its keyboard is still there.
UniqueFd openStandardTerminal() {
    for (const int stream : {0, 1}) {
        if (::isatty(stream) != 1) continue;
        if (const char* name = ::ttyname(stream)) {
            UniqueFd fd(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
            if (fd) return fd;
        }
        if ((::fcntl(stream, F_GETFL) & O_ACCMODE) == O_RDWR) return UniqueFd(::fcntl(stream, F_DUPFD_CLOEXEC, 3));
    }
    return UniqueFd();
}

}  // namespace

std::unique_ptr<TerminalDevice> TerminalDevice::open(const TerminalTraits& traits, bool keysFromTerminal) {
    UniqueFd fd(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!fd) fd = openStandardTerminal();
    if (!fd) return nullptr;
    termios saved{};
    if (::tcgetattr(fd.get(), &saved) != 0) return nullptr;
    auto device = std::unique_ptr<TerminalDevice>(new TerminalDevice(std::move(fd), saved, traits, keysFromTerminal));
    // A terminal that could not be put into raw mode, or given back at a
    // signal, is not taken: the run goes on as between pipes. Whatever was
    // set up by then is undone as the device goes.
    if (!device->usable_) return nullptr;
    return device;
}

TerminalDevice::TerminalDevice(UniqueFd fd, const termios& saved, const TerminalTraits& traits, bool keysFromTerminal)
    : fd_(std::move(fd)),
      saved_(saved),
      raw_(saved),
      renderer_(traits.colors, traits.linuxConsole ? TerminalDialect::LinuxConsole : TerminalDialect::Xterm),
      whyNoScreen_(traits.whyNoScreen),
      virtualConsole_(traits.linuxConsole && !traits.whyNoScreen && isLinuxTextConsole(fd_.get())),
      // Only a program that reads the terminal takes in the answer; else it
      // would be left for the shell to read.
      asksCursorColour_(keysFromTerminal && !traits.cursorColourReset),
      decoder_(traits.lineFeedIsEnter) {
    // A terminal that cannot draw has no screen to speak of: it counts as
    // the teletype's 80 x 24 whatever its window shows, so that no geometry
    // of the program's is taken for the one already there.
    if (!whyNoScreen_) readSize(startColumns_, startRows_);
    // Keys arrive byte by byte, unechoed and untranslated; output goes out as written.
    raw_.c_iflag &= static_cast<tcflag_t>(~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON));
    raw_.c_oflag &= static_cast<tcflag_t>(~OPOST);
    raw_.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL | ICANON | IEXTEN));
    // Ctrl-C and Ctrl-\ are keys, the terminal's suspend key still stops
    // the run (and fg continues it).
    if (keysFromTerminal) {
        raw_.c_cc[VINTR] = _POSIX_VDISABLE;
        raw_.c_cc[VQUIT] = _POSIX_VDISABLE;
    }
    raw_.c_cflag &= static_cast<tcflag_t>(~(CSIZE | PARENB));
    raw_.c_cflag |= CS8;
    raw_.c_cc[VMIN] = 1;
    raw_.c_cc[VTIME] = 0;
    usable_ = installTerminalSignals(fd_.get(), saved_, renderer_.leaveSequence(), keysFromTerminal) &&
              ::tcsetattr(fd_.get(), TCSANOW, &raw_) == 0;
}

TerminalDevice::~TerminalDevice() { restore(); }

void TerminalDevice::write(std::string_view bytes) {
    if (bytes.empty()) return;  // a frame that changed nothing: no system calls
    const EndingSignalsBlocked blocked;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_.get(), bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return;  // the terminal has gone; there is no one left to show anything to
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool TerminalDevice::readSize(int& columns, int& rows) const {
    winsize size{};
    if (::ioctl(fd_.get(), TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
    columns = size.ws_col;
    rows = size.ws_row;
    return true;
}

void TerminalDevice::takeScreen() {
    if (screenTaken_) return;
    // Asked before the enter bytes set it: the answer is the colour found.
    if (asksCursorColour_) write(cursorColourQuestion);
    write(renderer_.enterSequence());
    screenTaken_ = true;
    setScreenTaken(true);
    renderer_.invalidate();
}

std::pair<int, int> TerminalDevice::displaySize() {
    int c = startColumns_, r = startRows_;
    if (!whyNoScreen_) readSize(c, r);
    return {c, r};
}

bool TerminalDevice::canShowGeometry(int columns, int rows) {
    if (whyNoScreen_) return false;  // nothing sent: it would show the bytes
    int c = 0, r = 0;
    if (!readSize(c, r)) return false;
    if (c >= columns && r >= rows) return true;
    // A Linux console does not grow on request; it gains rows with a
    // smaller font.
    if (virtualConsole_) return showByEightLineFont(columns, rows);
    // Ask the terminal to grow (many ignore it: tmux panes, tiled windows),
    // and look again.
    write(resizeRequest(std::max(c, columns), std::max(r, rows)));
    for (int waited = 0; waited < resizeWait; waited += resizeCheckInterval) {
        ::poll(nullptr, 0, resizeCheckInterval);
        if (readSize(c, r) && c >= columns && r >= rows) {
            resized_ = true;
            return true;
        }
    }
    return false;
}

// The 8-line font stays only if the console then shows enough: a "no"
// leaves the console with its own font.
bool TerminalDevice::showByEightLineFont(int columns, int rows) {
    const EndingSignalsBlocked blocked;
    if (const std::optional<FontRefusal> refusal = loadEightLineFont(fd_.get())) {
        whyRefused_ = fontRefusalText(*refusal);
        return false;
    }
    int c = 0, r = 0;
    errno = 0;
    const bool sized = readSize(c, r);
    const int sizeError = errno;  // still 0 where the console answered a size of 0
    if (sized && c >= columns && r >= rows) {
        eightLineFont_ = true;
        return true;
    }
    putConsoleFontBack();
    whyRefused_ = fontRefusalText(sized ? FontRefusal{FontRefusal::Step::StillTooSmall, 0, c, r}
                                        : FontRefusal{FontRefusal::Step::ReadSize, sizeError});
    return false;
}

void TerminalDevice::switchTextGeometry(int, int) {
    takeScreen();
    renderer_.invalidate();
}

void TerminalDevice::handleSignals() {
    bool redraw = false;
    if (takeResumeRequest()) {
        // Should raw mode fail to come back, the keys still arrive, only
        // echoed: nothing better is left to do than go on.
        (void)::tcsetattr(fd_.get(), TCSANOW, &raw_);
        // The stop put the console's own font back. Should the console
        // not take the 8-line one again, the screen is drawn on what rows
        // it has: nothing better is left either.
        if (eightLineFont_) {
            const EndingSignalsBlocked blocked;
            (void)loadEightLineFont(fd_.get());
        }
        if (screenTaken_) write(renderer_.enterSequence());
        // The stop's leave bytes ended bracketed paste too; a line still
        // being edited needs it again.
        if (bracketedPaste_) write(bracketedPasteOn);
        redraw = true;
    }
    if (takeResizeRequest()) redraw = true;
    if (takeBreakRequest()) keys_.push_back(ctrlBreakKey);
    if (redraw && !kept_.empty()) {
        renderer_.invalidate();
        draw();
    }
}

bool TerminalDevice::frameDue(bool urgent) {
    // The signals are looked at as often as the clock.
    if (!pacing_.looks(urgent)) return false;
    handleSignals();
    return pacing_.decide(urgent, frameClock());
}

void TerminalDevice::present(const Frame& frame, bool urgent) {
    if (!pacing_.presentDue(urgent, [this](bool u) { return frameDue(u); })) return;
    kept_.keep(frame);
    draw();
    pacing_.drawn();
}

void TerminalDevice::draw() {
    takeScreen();
    out_.clear();
    renderer_.render(kept_.frame(), out_);
    write(out_);
}

void TerminalDevice::bell() { write("\a"); }

void TerminalDevice::writeThrough(std::string_view cp437Text) { write(glyphText(cp437Text)); }

// Waits for bytes from the terminal, or for a signal handler's request.
bool TerminalDevice::readInput(int milliseconds) {
    pollfd p[] = {{fd_.get(), POLLIN, 0}, {wakeDescriptor(), POLLIN, 0}};
    const int ready = ::poll(p, 2, milliseconds);
    if (ready <= 0) return false;         // nothing yet, or a signal to act on
    if (p[1].revents != 0) drainWakes();  // the caller acts on the request
    if (p[0].revents == 0) return false;
    std::uint8_t buffer[256];
    const ssize_t n = ::read(fd_.get(), buffer, sizeof buffer);
    if (n <= 0) {
        if (n == 0 || (errno != EINTR && errno != EAGAIN)) inputEnded_ = true;
        return false;
    }
    decoder_.feed(buffer, static_cast<std::size_t>(n));
    return true;
}

// Bytes that may be the start of a longer sequence (a lone ESC) wait a
// moment for the rest; what has not come by then is taken as it is.
void TerminalDevice::decodeInput() {
    bool timedOut = false;
    for (;;) {
        while (const std::optional<PcKey> key = decoder_.next(timedOut)) keys_.push_back(*key);
        if (!decoder_.incomplete() || timedOut) break;
        timedOut = !readInput(escapeWait);
    }
    noteCursorColour();
}

// The answer names the colour as the terminal does ("rgb:cccc/cccc/cccc",
// "#cccccc"); only such a name is sent back to it.
void TerminalDevice::noteCursorColour() {
    const std::optional<std::string>& colour = decoder_.reportedCursorColour();
    if (!colour || !cursorColourBack_.empty()) return;
    const bool named = colour->starts_with("rgb:") || colour->starts_with('#');
    const bool plain =
        colour->size() <= 64 && colour->find_first_not_of("0123456789abcdefABCDEFrgb:/#") == std::string::npos;
    if (!named || !plain) return;
    cursorColourBack_ = "\x1b]12;" + *colour + "\a";
    setCursorColourBack(cursorColourBack_);
}

// At the end, an answer not read yet is waited for a moment, and whatever
// comes later is not left for the shell to read as typed.
void TerminalDevice::awaitCursorColour() {
    if (!asksCursorColour_ || !cursorColourBack_.empty() || inputEnded_) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(answerWait);
    for (auto now = std::chrono::steady_clock::now(); now < until && cursorColourBack_.empty();
         now = std::chrono::steady_clock::now()) {
        readInput(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count()));
        while (decoder_.next(true)) {}
        noteCursorColour();
    }
    if (cursorColourBack_.empty()) ::tcflush(fd_.get(), TCIFLUSH);
}

// A wait ends at a key, at a signal to act on, or when the time is up. A
// signal that lands after the look at the requests and before the wait
// has left a byte in the wake pipe, so the wait ends at once.
void TerminalDevice::gatherKeys(int milliseconds) {
    handleSignals();
    if (keys_.empty() && readInput(milliseconds)) {
        while (readInput(0)) {}
    }
    decodeInput();
    handleSignals();
}

// Once the terminal has gone, takeKey has its answer at once: nothing.
bool TerminalDevice::keyReady() {
    if (keys_.empty() && !inputEnded_) gatherKeys(0);
    return !keys_.empty() || inputEnded_;
}

void TerminalDevice::waitForKey(int milliseconds) {
    if (keys_.empty() && !inputEnded_) gatherKeys(milliseconds);
}

std::optional<PcKey> TerminalDevice::takeKey() {
    while (keys_.empty()) {
        if (inputEnded_) return std::nullopt;
        gatherKeys(-1);
    }
    const PcKey key = keys_.front();
    keys_.pop_front();
    return key;
}

void TerminalDevice::flushKeys() {
    ::tcflush(fd_.get(), TCIFLUSH);
    decoder_.clear();
    keys_.clear();
}

void TerminalDevice::setBracketedPaste(bool on) {
    if (on == bracketedPaste_) return;
    bracketedPaste_ = on;
    write(on ? bracketedPasteOn : bracketedPasteOff);
}

void TerminalDevice::pause(int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
        ::poll(nullptr, 0, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count()));
        handleSignals();
    }
}

void TerminalDevice::restore() {
    if (restored_ || !fd_) return;  // given back already, or by the device it was moved to
    restored_ = true;
    if (screenTaken_) {
        awaitCursorColour();
        write(renderer_.leaveSequence() + cursorColourBack_);
        setScreenTaken(false);
    }
    // The console's own font and rows, on an empty screen.
    {
        const EndingSignalsBlocked blocked;
        putConsoleFontBackAndBlank();
    }
    if (resized_) write(resizeRequest(startColumns_, startRows_));
    const bool settingsBack = ::tcsetattr(fd_.get(), TCSADRAIN, &saved_) == 0;
    // The dispositions and the stack found matter no more to the terminal:
    // a failure to put them back is nothing the user could act on.
    (void)removeTerminalSignals();
    if (!settingsBack) sayTerminalNotRestored();
}

}  // namespace prismola
