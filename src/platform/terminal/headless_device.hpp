// A console in memory: no terminal is touched. Used when neither standard
// input nor standard output is a terminal, and by the tests, which script its
// keys and read back what it was last asked to show.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/terminal/console_device.hpp"

namespace prismola {

class HeadlessDevice final : public ConsoleDevice {
public:
    // Starts in columns x rows; can show any geometry up to maximumRows rows.
    explicit HeadlessDevice(int columns = 80, int rows = 25, int maximumRows = 50)
        : columns_(columns), rows_(rows), maximumRows_(maximumRows) {}

    int startColumns() const override { return columns_; }
    int startRows() const override { return rows_; }
    bool canShowGeometry(int, int rows) override { return rows <= maximumRows_; }
    void switchTextGeometry(int, int) override { ++geometrySwitches; }
    void scrollRowsUp(int, int) override { ++scrolls; }
    void present(const Frame& frame, bool urgent) override;
    bool frameDue(bool urgent) override { return urgent; }
    void bell() override { ++bells; }
    bool screenShown() const override { return shown.cells != nullptr; }
    void writeThrough(std::string_view cp437Text) override { passedThrough.append(cp437Text); }
    // With keyboardEnds, a key or the end of the keyboard is always there.
    bool keyReady() override { return keyboardEnds || !keys.empty(); }
    void waitForKey(int) override {}
    std::optional<PcKey> takeKey() override;
    void flushKeys() override { keys.clear(); }
    void pause(int) override { ++pauses; }
    void restore() override { restored = true; }

    // Keys still to come; when they run out the keyboard has ended, or,
    // without keyboardEnds, no key is ready.
    std::deque<PcKey> keys;
    bool keyboardEnds = true;
    // Characters as keys; the scan codes of extended keys as 0x100 + scan.
    void typeKeys(std::initializer_list<int> codes);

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

}  // namespace prismola
