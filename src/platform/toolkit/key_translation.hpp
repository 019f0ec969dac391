// Keys that back-ends report by the character they type, turned into PC
// keys: a character key with its modifiers, a key of the numeric keypad.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/device/pc_key.hpp"

namespace prismola {

// A character key reported with its modifiers (xterm's modifyOtherKeys and
// the CSI u form, the browser's and the console's key events): the code
// point of the unmodified key.
std::optional<PcKey> modifiedCharacter(std::uint32_t codePoint, Modifiers modifiers);

// A key of the numeric keypad, by the character it types, with modifiers:
// as the typewriter key of that character, except Alt with the keypad's
// Enter, which the PC tells apart from Alt-Enter.
std::optional<PcKey> keypadKey(std::uint8_t typed, Modifiers modifiers);

}  // namespace prismola
