#include "platform/windows/windows_keyboard.hpp"

#include <algorithm>

#include "platform/windows/windows_keys.hpp"

namespace prismola {

std::optional<PcKey> WindowsKeyboard::keyOf(const KEY_EVENT_RECORD& event) {
    if (event.wVirtualKeyCode == VK_MENU) {
        if (event.bKeyDown) {
            // A held Alt repeats its press: the number goes on.
            if (!altHeld_) {
                altHeld_ = true;
                keyCame_ = digitsCame_ = false;
                code_ = 0;
            }
            return std::nullopt;
        }
        const bool keyCame = altHeld_ && keyCame_;
        const bool digitsCame = digitsCame_;
        altHeld_ = keyCame_ = digitsCame_ = false;
        if (digitsCame) return code_ != 0 ? std::optional(characterKey(code_)) : std::nullopt;
        return keyCame ? std::nullopt : pcKeyOf(event);
    }
    const DWORD state = event.dwControlKeyState;
    const bool alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
    const bool ctrl = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
    // Shift, Ctrl and the locks pressed with Alt held neither end a number
    // nor count as a key that came.
    if (event.bKeyDown && alt && !isShiftOrLock(event.wVirtualKeyCode)) {
        keyCame_ = true;
        const std::optional<int> digit = ctrl ? std::nullopt : keypadDigitOf(event);
        if (digit) {
            // Each press of a held digit key counts, as the PC's did.
            for (WORD i = 0; i < std::max<WORD>(event.wRepeatCount, 1); ++i)
                code_ = static_cast<std::uint8_t>(code_ * 10 + *digit);
            digitsCame_ = true;
            return std::nullopt;
        }
        // Any other key ends the number: it is the key of its own.
        digitsCame_ = false;
        code_ = 0;
    }
    return pcKeyOf(event);
}

}  // namespace prismola
