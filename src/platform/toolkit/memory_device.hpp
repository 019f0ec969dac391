// The console in memory: the device of a run between pipes, which touches
// no terminal. It starts in the PC's 80 x 25, takes the program's 80 x 50,
// shows nothing, and has no keyboard (it has ended). Tests make their
// devices from it, overriding what they look at.
#pragma once

#include "platform/device/console_device.hpp"

namespace prismola {

class MemoryDevice : public ConsoleDevice {
public:
    std::pair<int, int> startGeometry() const override { return {80, 25}; }
    bool canShowGeometry(int, int rows) override { return rows <= 50; }
    void switchTextGeometry(int, int) override {}
    void present(const Frame&, bool) override {}
    std::optional<std::chrono::milliseconds> frameInterval() const override { return std::nullopt; }
    void bell() override {}
    bool screenShown() const override { return false; }
    void writeThrough(std::string_view) override {}
    bool readKeys(std::deque<PcKey>&, int) override { return false; }
    void dropTypedAhead() override {}
    void pause(int) override {}
    void restore() override {}
};

}  // namespace prismola
