// The console in memory: the device of a run between pipes, which touches
// no terminal. It starts in the PC's 80 x 25, takes the program's 80 x 50,
// shows nothing, and has no keyboard (it has ended).
#pragma once

#include "platform/device/console_device.hpp"

namespace prismola {

class MemoryDevice final : public ConsoleDevice {
public:
    int startColumns() const override { return 80; }
    int startRows() const override { return 25; }
    bool canShowGeometry(int, int rows) override { return rows <= 50; }
    void switchTextGeometry(int, int) override {}
    void scrollRowsUp(int, int) override {}
    void present(const Frame&, bool) override {}
    bool frameDue(bool) override { return false; }
    void bell() override {}
    bool screenShown() const override { return false; }
    void writeThrough(std::string_view) override {}
    bool keyReady() override { return true; }
    void waitForKey(int) override {}
    std::optional<PcKey> takeKey() override { return std::nullopt; }
    void flushKeys() override {}
    void pause(int) override {}
    void restore() override {}
};

}  // namespace prismola
