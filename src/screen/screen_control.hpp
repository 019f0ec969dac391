// The console's look: the colours text is written and blanks are filled
// with, the text geometry, and clearing. Every refused request raises
// error 5 before anything changes.
#pragma once

#include <optional>

namespace prismola {

class TextScreen;

class ScreenControl {
public:
    explicit ScreenControl(TextScreen& screen);

    // Foreground 0-31 (16-31 blink), background and border 0-15; at least one given.
    void setColor(std::optional<int> foreground, std::optional<int> background = std::nullopt,
                  std::optional<int> border = std::nullopt);
    // -1 keeps the current value.
    void setScreenSize(int columns = -1, int rows = -1);
    // -1 (omitted), 0, 1 or 2.
    void clearScreen(int selector = -1);
    void ensureScreenReady();

    int foregroundColor() const { return foregroundColor_; }

    // A geometry the display could not show, and what it had instead.
    struct RefusedGeometry {
        int columns, rows;
        int shownColumns, shownRows;
    };
    std::optional<RefusedGeometry> refusedGeometry() const { return refused_; }
    int backgroundColor() const { return backgroundColor_; }

private:
    TextScreen& screen_;
    int foregroundColor_ = 7;
    int backgroundColor_ = 0;
    std::optional<RefusedGeometry> refused_;
};

// attribute = blink bit for foreground 16-31, background mod 8, foreground mod 16.
constexpr unsigned textAttribute(int foreground, int background) {
    return (foreground >= 16 ? 0x80u : 0u) + 16u * static_cast<unsigned>(background % 8) +
           static_cast<unsigned>(foreground % 16);
}

}  // namespace prismola
