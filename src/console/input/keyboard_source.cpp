#include "console/input/keyboard_source.hpp"

#include "platform/device/key_queue.hpp"

namespace prismola {
namespace {

// The idle wait has no time limit: it ends when a key is ready or the
// device has acted on a signal (a redraw after a resize or a continue,
// Ctrl-Break), and the caller's loop then asks again.
constexpr int untilSomethingHappens = -1;

}  // namespace

// Runs of the PC's scan codes: Ctrl-2; Shift-Tab and the top letter row
// with Alt; the two rows below it with Alt; F1-F10; Home, Up, PgUp; Left;
// Right; and from End on everything up to Alt-F12 (Down, PgDn, Ins, Del,
// the F keys' Shift, Ctrl and Alt forms, Ctrl-PrtSc, Ctrl with the cursor
// keys, Alt with the digits, minus and equals, F11, F12 and their forms).
bool isKnownExtendedKey(std::uint8_t scan) {
    struct Run {
        std::uint8_t first, last;
    };
    constexpr std::uint8_t ctrl2 = asciiKey(0).scan;
    constexpr Run known[] = {
        {ctrl2, ctrl2},
        {scanOf(NamedKey::Tab, shiftModifier), altKey('p')->scan},
        {altKey('a')->scan, altKey('l')->scan},
        {altKey('z')->scan, altKey('m')->scan},
        {scanOf(NamedKey::F1), scanOf(NamedKey::F10)},
        {scanOf(NamedKey::Home), scanOf(NamedKey::PgUp)},
        {scanOf(NamedKey::Left), scanOf(NamedKey::Left)},
        {scanOf(NamedKey::Right), scanOf(NamedKey::Right)},
        {scanOf(NamedKey::End), scanOf(NamedKey::F12, altModifier)},
    };
    for (const Run& run : known)
        if (scan >= run.first && scan <= run.last) return true;
    return false;
}

std::optional<KeyEvent> keyEventOf(PcKey key) {
    if (key.character != 0) {
        if (key.character == 253) return std::nullopt;
        return KeyEvent::character(key.character);
    }
    if (key.scan == 0) return KeyEvent::ctrlBreak();
    if (!isKnownExtendedKey(key.scan)) return std::nullopt;
    return KeyEvent::extended(key.scan);
}

bool KeyboardSource::keyWaiting() {
    if (slot_ || ended_) return true;
    if (!keys_.keyReady()) return false;
    const std::optional<PcKey> key = keys_.takeKey();
    if (!key) {
        ended_ = true;
        return true;
    }
    slot_ = keyEventOf(*key);
    return slot_.has_value();
}

std::optional<KeyEvent> KeyboardSource::readKey() {
    if (slot_) {
        const KeyEvent event = *slot_;
        slot_.reset();
        return event;
    }
    while (!ended_) {
        const std::optional<PcKey> key = keys_.takeKey();
        if (!key) break;
        if (const std::optional<KeyEvent> event = keyEventOf(*key)) return event;
    }
    ended_ = true;
    return std::nullopt;
}

void KeyboardSource::idle() {
    if (!slot_ && !ended_) keys_.waitForKey(untilSomethingHappens);
}

void KeyboardSource::discardTyped() {
    slot_.reset();
    keys_.flushKeys();
}

}  // namespace prismola
