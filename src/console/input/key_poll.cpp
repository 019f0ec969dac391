/*
 * Presents the screen, then takes one key or redirected byte and returns it as a short string,
 * ending the run when the input is gone.
 */
#include "console/input/key_poll.hpp"

#include "console/input/text_io.hpp"
#include "console/input/keyboard_source.hpp"
#include "console/input/standard_streams.hpp"
#include "console/output/text_screen.hpp"
#include "support/run/end_of_run.hpp"

namespace prismola {
namespace {

std::string keyString(const KeyEvent& event) {
    // The braces list two bytes, so the leading 0 is stored: scan 0x4B gives length 2.
    if (event.kind == KeyEvent::Kind::Extended) return std::string{'\0', static_cast<char>(event.code)};
    return std::string(1, static_cast<char>(event.code));
}

}  // namespace

std::string pollKey(TextIo& io) {
    io.screen.present(true);
    if (io.inputRedirected) {
        const std::optional<std::uint8_t> byte = readStandardInput(io.os);
        if (!byte) normalEnd();
        return std::string(1, static_cast<char>(*byte));
    }
    flushStandardOutput(io.os);
    KeyboardSource& keyboard = io.keyboard;
    if (!keyboard.keyWaiting()) keyboard.idle();
    // Repeats only after a dropped Ctrl-Break, without idling again; an idle that brought no key
    // falls through to the empty string.
    while (keyboard.keyWaiting()) {
        const std::optional<KeyEvent> event = keyboard.readKey();
        if (!event) normalEnd();  // the terminal has gone away
        if (event->kind != KeyEvent::Kind::CtrlBreak) return keyString(*event);
    }
    return {};
}

std::string charString(std::int16_t code) {
    // Tested before the cast, which would turn 256 into byte 0.
    if (code < 0 || code > 255) raiseError(illegalFunctionCall);
    return std::string(1, static_cast<char>(code));
}

}  // namespace prismola
