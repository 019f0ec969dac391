#include "console/input/keyboard_source.hpp"

#include "platform/device/console_device.hpp"

namespace prismola {
namespace {

// The idle wait has no time limit: it ends when a key is ready or the
// device has acted on a signal (a redraw after a resize or a continue,
// Ctrl-Break), and the caller's loop then asks again.
constexpr int untilSomethingHappens = -1;

}  // namespace

bool isKnownExtendedKey(std::uint8_t scan) {
    return scan == 0x03 || (scan >= 0x0F && scan <= 0x19) || (scan >= 0x1E && scan <= 0x26) ||
           (scan >= 0x2C && scan <= 0x32) || (scan >= 0x3B && scan <= 0x44) || (scan >= 0x47 && scan <= 0x49) ||
           scan == 0x4B || scan == 0x4D || (scan >= 0x4F && scan <= 0x8C);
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
    if (!device_.keyReady()) return false;
    const std::optional<PcKey> key = device_.takeKey();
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
        const std::optional<PcKey> key = device_.takeKey();
        if (!key) break;
        if (const std::optional<KeyEvent> event = keyEventOf(*key)) return event;
    }
    ended_ = true;
    return std::nullopt;
}

void KeyboardSource::idle() {
    if (!slot_ && !ended_) device_.waitForKey(untilSomethingHappens);
}

void KeyboardSource::discardTyped() {
    slot_.reset();
    device_.flushKeys();
}

}  // namespace prismola
