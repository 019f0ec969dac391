#include "platform/terminal/cursor_colour_probe.hpp"

#include <chrono>
#include <deque>

#include "platform/terminal/key_decoder.hpp"
#include "platform/terminal/terminal_keyboard.hpp"
#include "platform/terminal/terminal_signals.hpp"

namespace prismola {
namespace {

// OSC 12 ; ? asks for the cursor colour, DA (CSI c) for the attributes.
constexpr std::string_view questions = "\x1b]12;?\a\x1b[c";
// A terminal answers within a few milliseconds, across a slow connection
// within a few hundred; the end waits this long at most for what is still
// on its way.
constexpr std::chrono::milliseconds answerWait{500};

}  // namespace

std::string_view CursorColourProbe::question() {
    if (!asks_ || asked_) return {};
    asked_ = true;
    return questions;
}

// The answer names the colour as the terminal does ("rgb:cccc/cccc/cccc",
// "#cccccc"); only such a name is sent back to it.
void CursorColourProbe::note(const KeyDecoder& decoder) {
    if (!asked_) return;
    answered_ = answered_ || decoder.attributesReported();
    const std::optional<std::string>& colour = decoder.reportedCursorColour();
    if (!colour || !colourBack_.empty()) return;
    const bool named = colour->starts_with("rgb:") || colour->starts_with('#');
    const bool plain =
        colour->size() <= 64 && colour->find_first_not_of("0123456789abcdefABCDEFrgb:/#") == std::string::npos;
    if (!named || !plain) return;
    colourBack_ = "\x1b]12;" + *colour + "\a";
    setCursorColourBack(colourBack_);
}

// The keys read meanwhile go: the run is over.
void CursorColourProbe::awaitAnswers(TerminalKeyboard& keyboard) {
    if (!asked_ || answered_ || keyboard.ended()) return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + answerWait;
    std::deque<PcKey> keys;
    for (Clock::time_point now = Clock::now(); now < until && !answered_ && !keyboard.ended(); now = Clock::now()) {
        keyboard.read(keys, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count()));
        note(keyboard.decoder());
        keys.clear();
    }
    // A terminal that answers nothing: what has come is dropped all the same.
    if (!answered_) keyboard.dropTypedAhead();
}

}  // namespace prismola
