// A key as the PC keyboard service delivers it: a character code and a scan
// code. Character 0 with a scan code is an extended key (F1, Left, Alt-X...);
// character 0 with scan code 0 is Ctrl-Break; anything else is a character.
#pragma once

#include <cstdint>

namespace prismola {

struct PcKey {
    std::uint8_t character = 0;
    std::uint8_t scan = 0;
    friend bool operator==(const PcKey&, const PcKey&) = default;
};

constexpr PcKey characterKey(std::uint8_t c) { return {c, 0}; }
constexpr PcKey extendedKey(std::uint8_t scan) { return {0, scan}; }
inline constexpr PcKey ctrlBreakKey{0, 0};

}  // namespace prismola
