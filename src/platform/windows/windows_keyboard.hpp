// The keys of the console's stream of key events, each as pcKeyOf has it,
// and the character codes typed with Alt on the keypad as the PC entered
// them: the digits pressed while Alt is held make a number, and Alt's
// release enters that number modulo 256 as the CP437 character of that code
// (0 enters nothing). Windows makes a character of the number through a
// code page instead (the OEM page, 850 on a German Windows; the ANSI page
// for a number with a leading 0) and reports it with Alt's release: that
// character is the key only where no key at all came while Alt was held,
// as when a pasted character that no key types comes as Alt's release.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/device/pc_key.hpp"
#include "platform/windows/windows_api.hpp"

namespace prismola {

class WindowsKeyboard {
public:
    // The key the event completes, in the order the console reports them.
    std::optional<PcKey> keyOf(const KEY_EVENT_RECORD& event);

private:
    bool altHeld_ = false;
    // Since Alt was pressed: a key came, and the digits of a number.
    bool keyCame_ = false;
    bool digitsCame_ = false;
    // The number so far, modulo 256, as the PC's one byte kept it.
    std::uint8_t code_ = 0;
};

}  // namespace prismola
