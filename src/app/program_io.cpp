#include "app/program_io.hpp"

#include "platform/device/os_services.hpp"
#include "support/errors/device_errors.hpp"

namespace prismola {
namespace {

// The pause before the key prompt waits, so that a key still being typed
// when the report came is not taken as the answer.
constexpr int promptPause = 150;

}  // namespace

ProgramIo::ProgramIo(OsServices& os, OpenedDevice opened)
    : os_(os),
      device_(std::move(opened.device)),
      screen_(*device_),
      screenControl_(screen_),
      redirected_(os),
      keys_(*device_),
      keyboard_(keys_),
      text_{os,
            opened.outputRedirected ? static_cast<PrintTarget&>(redirected_) : screen_,
            screen_,
            keyboard_,
            *device_,
            opened.inputRedirected,
            opened.outputRedirected} {}

void ProgramIo::consoleOut(std::string_view bytes) {
    if (text_.outputRedirected) {
        writeWhereSeen(os_, bytes);
        return;
    }
    if (!device_->screenShown()) {
        // Nothing of the program's screen has been drawn (the screen set-up
        // failed): the text stands on the terminal's own screen.
        device_->writeThrough(bytes);
        return;
    }
    for (const char c : bytes) screen_.teletype(static_cast<std::uint8_t>(c));
    screen_.present(true);
    onOwnScreen_ = true;
}

void ProgramIo::pauseBriefly() { device_->pause(promptPause); }

void ProgramIo::discardTypedKeys() { keyboard_.discardTyped(); }

void ProgramIo::waitForAnyKey() {
    (void)keys_.takeKey();  // any key at all, not shown
}

void ProgramIo::restore() { device_->restore(); }

// A terminal too small for the screen: error 5 alone does not tell the user
// what to change.
void ProgramIo::explainEnd(ErrorNumber lastError) {
    const auto refused = screenControl_.refusedGeometry();
    if (lastError != illegalFunctionCall || !refused) return;
    os_.writeErrorText(device_->whyRefused(refused->columns, refused->rows, refused->shownColumns, refused->shownRows));
}

}  // namespace prismola
