#include "platform/terminal/terminal_device.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <utility>

#include "platform/toolkit/cp437.hpp"
#include "platform/device/own_texts.hpp"
#include "platform/terminal/linux_console_font.hpp"
#include "platform/terminal/terminal_output.hpp"
#include "platform/terminal/terminal_signals.hpp"

namespace prismola {
namespace {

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
    return open(std::move(fd), traits, keysFromTerminal);
}

std::unique_ptr<TerminalDevice> TerminalDevice::open(UniqueFd fd, const TerminalTraits& traits, bool keysFromTerminal) {
    const std::optional<RawMode> raw = RawMode::of(fd.get(), keysFromTerminal);
    if (!raw) return nullptr;
    auto device = std::unique_ptr<TerminalDevice>(new TerminalDevice(std::move(fd), *raw, traits, keysFromTerminal));
    // A terminal that could not be put into raw mode, or given back at a
    // signal, is not taken: the run goes on as between pipes.
    if (!device->usable_) return nullptr;
    return device;
}

TerminalDevice::TerminalDevice(UniqueFd fd, const RawMode& raw, const TerminalTraits& traits, bool keysFromTerminal)
    : fd_(std::move(fd)),
      raw_(raw),
      renderer_(traits.colors, traits.linuxConsole ? TerminalDialect::LinuxConsole : TerminalDialect::Xterm),
      geometry_(fd_.get(), !traits.whyNoScreen,
                traits.linuxConsole && !traits.whyNoScreen && isLinuxTextConsole(fd_.get())),
      probe_(keysFromTerminal && !traits.cursorColourReset),
      paste_(fd_.get()),
      keyboard_(fd_.get(), traits.lineFeedIsEnter),
      whyNoScreen_(traits.whyNoScreen) {
    usable_ =
        installTerminalSignals(fd_.get(), raw_.found(), renderer_.leaveSequence(), keysFromTerminal) && raw_.enter();
}

TerminalDevice::~TerminalDevice() { restore(); }

void TerminalDevice::write(std::string_view bytes) const { writeToTerminal(fd_.get(), bytes); }

bool TerminalDevice::canShowGeometry(int columns, int rows) { return geometry_.canShow(columns, rows); }

void TerminalDevice::switchTextGeometry(int, int) {
    takeScreen();
    renderer_.invalidate();
}

std::string TerminalDevice::whyRefused(int columns, int rows, int shownColumns, int shownRows) const {
    // A terminal that cannot draw at all (TERM=dumb) says why itself.
    if (whyNoScreen_) return *whyNoScreen_;
    return refusedGeometryLine(columns, rows, shownColumns, shownRows, geometry_.whyTried().value_or(""));
}

void TerminalDevice::takeScreen() {
    if (screenTaken_) return;
    write(probe_.question());
    write(renderer_.enterSequence());
    screenTaken_ = true;
    setScreenTaken(true);
    renderer_.invalidate();
}

void TerminalDevice::actOnOutside(bool redraw) {
    bool redrawn = false;
    if (takeResumeRequest()) {
        // Should raw mode fail to come back, the keys still arrive, only
        // echoed: nothing better is left to do than go on.
        (void)raw_.enter();
        geometry_.resumed();
        if (screenTaken_) write(renderer_.enterSequence());
        paste_.resumed();
        redrawn = true;
    }
    if (takeResizeRequest()) redrawn = true;
    if (!redrawn) return;
    renderer_.invalidate();
    if (redraw && !kept_.empty()) {
        out_.clear();
        renderer_.render(kept_.frame(), out_);
        write(out_);
    }
}

void TerminalDevice::present(const Frame& frame, bool) {
    actOnOutside(false);
    takeScreen();
    out_.clear();
    renderer_.render(frame, out_);
    write(out_);
    kept_.keep(frame);
}

void TerminalDevice::bell() { write("\a"); }

void TerminalDevice::writeThrough(std::string_view cp437Text) { write(glyphText(cp437Text)); }

void TerminalDevice::takeBreak(std::deque<PcKey>& keys) {
    if (takeBreakRequest()) keys.push_back(ctrlBreakKey);
}

// What a signal asked for is acted on before the wait and after it.
bool TerminalDevice::readKeys(std::deque<PcKey>& keys, int milliseconds) {
    const std::size_t before = keys.size();
    actOnOutside(true);
    takeBreak(keys);
    keyboard_.read(keys, keys.size() > before ? 0 : milliseconds);
    probe_.note(keyboard_.decoder());
    actOnOutside(true);
    takeBreak(keys);
    return !keyboard_.ended();
}

// A Ctrl-Break (SIGINT) that came meanwhile, in the key prompt's pause
// say, goes with the keys.
void TerminalDevice::dropTypedAhead() {
    keyboard_.dropTypedAhead();
    probe_.note(keyboard_.decoder());
    (void)takeBreakRequest();
}

// A wait on no descriptor, which a signal ends early (the handlers do not
// restart it).
void TerminalDevice::pause(int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
        ::poll(nullptr, 0, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count()));
        actOnOutside(true);
    }
}

void TerminalDevice::restore() {
    if (restored_) return;
    restored_ = true;
    if (screenTaken_) {
        write(renderer_.leaveSequence());
        probe_.awaitAnswers(keyboard_);
        write(probe_.colourBack());
        setScreenTaken(false);
    }
    geometry_.restore();
    const bool settingsBack = raw_.leave();
    // The dispositions and the stack found matter no more to the terminal:
    // a failure to put them back is nothing the user could act on.
    (void)removeTerminalSignals();
    if (!settingsBack) sayTerminalNotRestored();
}

}  // namespace prismola
