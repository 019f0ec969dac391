// A console device for tests: its keys are scripted, and it keeps what it
// was last asked to show and counts what else it was asked to do.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/device/console_device.hpp"

namespace prismola::testing {

class ScriptedDevice final : public ConsoleDevice {
public:
    // Starts in columns x rows; can show any geometry up to maximumRows rows.
    explicit ScriptedDevice(int columns = 80, int rows = 25, int maximumRows = 50)
        : columns_(columns), rows_(rows), maximumRows_(maximumRows) {}

    int startColumns() const override { return columns_; }
    int startRows() const override { return rows_; }
    bool canShowGeometry(int, int rows) override { return rows <= maximumRows_; }
    void switchTextGeometry(int, int) override { ++geometrySwitches; }
    void scrollRowsUp(int, int) override { ++scrolls; }
    // Like the terminal, it shows only what is there when input is awaited.
    void present(const Frame& frame, bool urgent) override {
        if (!urgent) return;
        shownCells.assign(frame.cells, frame.cells + frame.width * frame.height);
        shown = frame;
        shown.cells = shownCells.data();
    }
    bool frameDue(bool urgent) override { return urgent; }
    void bell() override { ++bells; }
    bool screenShown() const override { return shown.cells != nullptr; }
    void writeThrough(std::string_view cp437Text) override { passedThrough.append(cp437Text); }
    // With keyboardEnds, a key or the end of the keyboard is always there.
    bool keyReady() override { return keyboardEnds || !keys.empty(); }
    void waitForKey(int) override {}
    std::optional<PcKey> takeKey() override {
        if (keys.empty()) return std::nullopt;
        const PcKey key = keys.front();
        keys.pop_front();
        return key;
    }
    void flushKeys() override { keys.clear(); }
    void pause(int) override { ++pauses; }
    void restore() override { restored = true; }

    // Keys still to come; when they run out the keyboard has ended, or,
    // without keyboardEnds, no key is ready.
    std::deque<PcKey> keys;
    bool keyboardEnds = true;
    // Characters as keys; the scan codes of extended keys as 0x100 + scan.
    void typeKeys(std::initializer_list<int> codes) {
        for (const int code : codes) {
            keys.push_back(code >= 0x100 ? extendedKey(static_cast<std::uint8_t>(code - 0x100))
                                         : characterKey(static_cast<std::uint8_t>(code)));
        }
    }

    // The last frame presented urgently (before a wait for input), copied.
    std::vector<Cell> shownCells;
    Frame shown;
    std::string passedThrough;
    int geometrySwitches = 0;
    int scrolls = 0;
    int bells = 0;
    int pauses = 0;
    bool restored = false;

private:
    int columns_;
    int rows_;
    int maximumRows_;
};

}  // namespace prismola::testing
