/*
 * Copies urgent frames into the device and hands out queued keys in the order they were typed.
 */
#include "platform/terminal/headless_device.hpp"

namespace prismola {

void HeadlessDevice::present(const Frame& frame, bool urgent) {
    // Like the terminal, it shows only what is there when input is awaited.
    if (!urgent) return;
    shownCells.assign(frame.cells, frame.cells + frame.width * frame.height);
    shown = frame;
    // The assignment above copied the caller's pointer; shown must refer to the device's own
    // cells.
    shown.cells = shownCells.data();
}

std::optional<PcKey> HeadlessDevice::takeKey() {
    if (keys.empty()) return std::nullopt;
    const PcKey key = keys.front();
    keys.pop_front();
    return key;
}

void HeadlessDevice::typeKeys(std::initializer_list<int> codes) {
    for (const int code : codes) {
        // 0x13B gives the extended key with scan 0x3B, 0x41 a character.
        keys.push_back(code >= 0x100 ? extendedKey(static_cast<std::uint8_t>(code - 0x100))
                                     : characterKey(static_cast<std::uint8_t>(code)));
    }
}

}  // namespace prismola
