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

    std::pair<int, int> startGeometry() const override { return {columns_, rows_}; }
    bool canShowGeometry(int, int rows) override { return rows <= maximumRows_; }
    void switchTextGeometry(int, int) override { ++geometrySwitches; }
    // It is handed only the frames before a wait for input, and keeps the last.
    void present(const Frame& frame, bool) override {
        shownCells.assign(frame.cells, frame.cells + frame.width * frame.height);
        shown = frame;
        shown.cells = shownCells.data();
        for (const RowScroll& s : frame.scrolls) scrolls += s.count;
        shown.scrolls = {};
    }
    std::optional<std::chrono::milliseconds> frameInterval() const override { return std::nullopt; }
    void bell() override { ++bells; }
    bool screenShown() const override { return shown.cells != nullptr; }
    void writeThrough(std::string_view cp437Text) override { passedThrough.append(cp437Text); }
    // Hands over one key at a time (the way typing comes), without waiting:
    // a wait is only counted. Without keyboardEnds, a keyboard whose keys
    // have run out has none ready.
    bool readKeys(std::deque<PcKey>& into, int milliseconds) override {
        if (milliseconds != 0) waits.push_back(milliseconds);
        if (!keys.empty()) {
            into.push_back(keys.front());
            keys.pop_front();
            return true;
        }
        return !keyboardEnds;
    }
    void dropTypedAhead() override { keys.clear(); }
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

    // The last frame presented (before a wait for input), copied.
    std::vector<Cell> shownCells;
    Frame shown;
    std::string passedThrough;
    int geometrySwitches = 0;
    int scrolls = 0;  // rows scrolled, as the frames said
    int bells = 0;
    std::vector<int> waits;  // the times the keyboard was asked to wait
    int pauses = 0;
    bool restored = false;

private:
    int columns_;
    int rows_;
    int maximumRows_;
};

}  // namespace prismola::testing
