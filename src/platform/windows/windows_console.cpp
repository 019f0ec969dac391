#include "platform/windows/windows_console.hpp"

#include <tuple>
#include <utility>

#include "platform/windows/cell_screen.hpp"
#include "platform/windows/console_events.hpp"
#include "platform/windows/console_host.hpp"
#include "platform/windows/console_text.hpp"
#include "platform/windows/console_window.hpp"
#include "platform/windows/vt_screen.hpp"

namespace prismola {
namespace {

// The console's input events read at a time.
constexpr DWORD eventsPerRead = 64;
// Ctrl-C where it comes as a control event (wine raises it so): the key
// Windows reports it as with processed input off.
constexpr PcKey ctrlCKey = characterKey(3);

HANDLE openConsoleFile(const wchar_t* name) {
    HANDLE handle = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

}  // namespace

std::unique_ptr<WindowsConsole> WindowsConsole::open(bool keysFromConsole) {
    HANDLE input = openConsoleFile(L"CONIN$");
    HANDLE user = openConsoleFile(L"CONOUT$");
    CONSOLE_SCREEN_BUFFER_INFOEX found{};
    found.cbSize = sizeof found;
    DWORD mode = 0;
    if (input == nullptr || user == nullptr || !GetConsoleMode(input, &mode) ||
        !GetConsoleScreenBufferInfoEx(user, &found)) {
        if (input != nullptr) CloseHandle(input);
        if (user != nullptr) CloseHandle(user);
        return nullptr;
    }
    return std::unique_ptr<WindowsConsole>(new WindowsConsole(input, mode, user, found, keysFromConsole));
}

WindowsConsole::WindowsConsole(HANDLE input, DWORD inputMode, HANDLE user, const CONSOLE_SCREEN_BUFFER_INFOEX& found,
                               bool keysFromConsole)
    : input_(input),
      user_(user),
      wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      foundInputMode_(inputMode),
      keysFromConsole_(keysFromConsole),
      inputEnded_(!keysFromConsole) {
    // The screen the console is for, and the one to try where it turns out
    // not to show the program's (the console host's cells are the screen
    // every console can show, if in the wrong colours).
    switch (screenPathFor(askConsole(user_))) {
        case ScreenPath::EscapeSequences:
            screen_ = VtScreen::open(user_);
            if (screen_) otherScreen_ = std::make_unique<CellScreen>(user_, found);
            break;
        case ScreenPath::CellsUnlessTheWindowRefuses: otherScreen_ = VtScreen::open(user_); break;
        case ScreenPath::Cells: break;
    }
    if (!screen_) screen_ = std::make_unique<CellScreen>(user_, found);
    whyNoScreen_ = screen_->whyNoScreen();
    // A console that shows nothing of the program's keeps the PC's 80 x 25
    // as its start, whatever its window, as the console in memory does: the
    // switch to the program's geometry is then asked for, and refused.
    if (!whyNoScreen_) std::tie(startColumns_, startRows_) = windowSizeOf(found.srWindow);
    installConsoleEvents(giveBackHook, this, keysFromConsole_, wake_);
    // Keys as key events, unechoed and unprocessed (Ctrl-C is a key), and
    // the window's resizes; the console's own selection mode stays as the
    // user has it.
    if (keysFromConsole_) SetConsoleMode(input_, ENABLE_WINDOW_INPUT);
}

WindowsConsole::~WindowsConsole() {
    restore();
    screen_.reset();
    CloseHandle(wake_);
    CloseHandle(user_);
    CloseHandle(input_);
}

void WindowsConsole::giveBackHook(void* console) { static_cast<WindowsConsole*>(console)->giveBack(); }

// With the console lock held.
void WindowsConsole::giveBack() {
    if (givenBack_) return;
    givenBack_ = true;
    if (screenTaken_) screen_->giveBack();
    if (keysFromConsole_) SetConsoleMode(input_, foundInputMode_);
}

void WindowsConsole::restore() {
    if (restored_) return;
    restored_ = true;
    {
        const ConsoleLock lock;
        giveBack();
    }
    removeConsoleEvents();
}

std::pair<int, int> WindowsConsole::displaySize() {
    const ConsoleLock lock;
    return screen_->windowSize();
}

bool WindowsConsole::canShowGeometry(int columns, int rows) {
    const ConsoleLock lock;
    if (screen_->canShow(columns, rows)) return true;
    whyRefused_ = screen_->whyNot();
    return false;
}

void WindowsConsole::switchTextGeometry(int columns, int rows) {
    const ConsoleLock lock;
    if (screenTaken_ || givenBack_ || whyNoScreen_) return;
    screenTaken_ = true;
    const bool shown = screen_->take(columns, rows);
    std::unique_ptr<ConsoleScreen> other = std::move(otherScreen_);
    if (shown || !other || !other->canShow(columns, rows)) return;
    screen_->giveBack();
    screen_ = std::move(other);
    screen_->take(columns, rows);
}

void WindowsConsole::scrollRowsUp(int top, int bottom) { screen_->scrollRowsUp(top, bottom); }

bool WindowsConsole::frameDue(bool urgent) {
    if (!pacing_.looks(urgent)) return false;
    return pacing_.decide(urgent, std::chrono::steady_clock::now().time_since_epoch());
}

void WindowsConsole::present(const Frame& frame, bool urgent) {
    if (!pacing_.presentDue(urgent, [this](bool u) { return frameDue(u); })) return;
    kept_.keep(frame);
    if (!screenTaken_) switchTextGeometry(frame.width, frame.height);
    draw();
    pacing_.drawn();
}

void WindowsConsole::draw() {
    const ConsoleLock lock;
    if (givenBack_ || kept_.empty()) return;
    screen_->draw(kept_.frame());
}

void WindowsConsole::bell() {
    const ConsoleLock lock;
    if (!givenBack_) screen_->bell();
}

void WindowsConsole::writeThrough(std::string_view cp437Text) {
    const ConsoleLock lock;
    (void)writeConsoleText(user_, consoleText(cp437Text));  // best effort, as standard error's text
}

// Takes the events the console has, without waiting: keys into the queue,
// a resize drawn again.
void WindowsConsole::readEvents() {
    bool resized = false;
    for (;;) {
        DWORD waiting = 0;
        if (!GetNumberOfConsoleInputEvents(input_, &waiting)) {
            inputEnded_ = true;
            break;
        }
        if (waiting == 0) break;
        INPUT_RECORD events[eventsPerRead];
        DWORD got = 0;
        if (!ReadConsoleInputW(input_, events, std::min(waiting, eventsPerRead), &got) || got == 0) {
            inputEnded_ = true;
            break;
        }
        for (DWORD i = 0; i < got; ++i) {
            if (events[i].EventType == WINDOW_BUFFER_SIZE_EVENT) resized = true;
            if (events[i].EventType != KEY_EVENT) continue;
            const KEY_EVENT_RECORD& event = events[i].Event.KeyEvent;
            if (const std::optional<PcKey> key = keyboard_.keyOf(event))
                keys_.insert(keys_.end(), std::max<WORD>(event.wRepeatCount, 1), *key);
        }
    }
    if (resized) {
        {
            const ConsoleLock lock;
            screen_->invalidate();
        }
        draw();
    }
}

// A wait ends at an input event, at a control event's request, or when the
// time is up.
void WindowsConsole::gatherKeys(DWORD milliseconds) {
    if (keys_.empty() && !inputEnded_) {
        const HANDLE waits[] = {wake_, input_};
        WaitForMultipleObjects(2, waits, FALSE, milliseconds);
    }
    if (keysFromConsole_ && !inputEnded_) readEvents();
    if (takeInterruptRequest()) keys_.push_back(ctrlCKey);
    if (takeBreakRequest()) keys_.push_back(ctrlBreakKey);
}

// Once the keyboard has gone (or is not read), takeKey has its answer at
// once: nothing.
bool WindowsConsole::keyReady() {
    if (keys_.empty() && !inputEnded_) gatherKeys(0);
    return !keys_.empty() || inputEnded_;
}

void WindowsConsole::waitForKey(int milliseconds) {
    if (keys_.empty() && !inputEnded_) gatherKeys(milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds));
}

std::optional<PcKey> WindowsConsole::takeKey() {
    while (keys_.empty()) {
        if (inputEnded_) return std::nullopt;
        gatherKeys(INFINITE);
    }
    const PcKey key = keys_.front();
    keys_.pop_front();
    return key;
}

void WindowsConsole::flushKeys() {
    if (keysFromConsole_) FlushConsoleInputBuffer(input_);
    keys_.clear();
}

void WindowsConsole::pause(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }

}  // namespace prismola
