// The PC keys a web browser's keyboard events stand for. A browser names
// each key twice: by the physical key (KeyboardEvent.code, "KeyA", "Numpad4")
// and by what it types or does on the user's layout (KeyboardEvent.key, "a",
// "ä", "ArrowLeft"). Typed characters are taken from what they type, through
// the CP437 table, and so is Ctrl with a letter; the Alt forms come from the
// physical key, as the PC's scan codes are positions on the keyboard.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/device/pc_key.hpp"

namespace prismola {

struct BrowserKey {
    std::string_view code;  // KeyboardEvent.code
    std::string_view key;   // KeyboardEvent.key, UTF-8
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    // AltGr, which some systems report as Ctrl with Alt: the character it
    // types is what counts.
    bool altGraph = false;
};

// Nothing for a key the PC has no code for (a modifier alone, a dead key).
std::optional<PcKey> pcKeyOf(const BrowserKey& event);

// Pasted text (UTF-8) as typed characters: line ends as Enter, tabs as Tab,
// characters without a CP437 glyph and other control characters left out.
std::vector<PcKey> pastedKeys(std::string_view utf8);

}  // namespace prismola
