// The last frame a device drew, with a copy of its cells: the cells the
// frame was given in change as the program runs on, and a redraw (after a
// resize, after a stop) shows what was drawn.
#pragma once

#include <vector>

#include "platform/device/console_device.hpp"

namespace prismola {

class KeptFrame {
public:
    KeptFrame() = default;
    // A copy would point at the other's cells.
    KeptFrame(const KeptFrame&) = delete;
    KeptFrame& operator=(const KeptFrame&) = delete;
    // A moved vector keeps its storage, and the frame's pointer into it stays good.
    KeptFrame(KeptFrame&&) noexcept = default;
    KeptFrame& operator=(KeptFrame&&) noexcept = default;
    ~KeptFrame() = default;

    void keep(const Frame& frame) {
        cells_.assign(frame.cells, frame.cells + frame.width * frame.height);
        frame_ = frame;
        frame_.cells = cells_.data();
        frame_.scrolls = {};  // a redraw draws the cells whole
    }
    // Nothing kept yet.
    bool empty() const { return cells_.empty(); }
    const Frame& frame() const { return frame_; }

private:
    Frame frame_;
    std::vector<Cell> cells_;
};

}  // namespace prismola
