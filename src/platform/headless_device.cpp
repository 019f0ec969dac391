#include "platform/headless_device.hpp"

namespace prismola {

void HeadlessDevice::present(const Frame& frame, bool urgent) {
    // Like the terminal, it shows only what is there when input is awaited.
    if (!urgent) return;
    shownCells.assign(frame.cells, frame.cells + frame.width * frame.height);
    shown = frame;
    shown.cells = shownCells.data();
}

int HeadlessDevice::takeKey() {
    if (keys.empty()) return keyboardEnded;
    const int key = keys.front();
    keys.pop_front();
    return key;
}

}  // namespace prismola
