#include "screen/screen_control.hpp"

#include "console/output/text_screen.hpp"
#include "support/errors/run_time_error.hpp"

namespace prismola {
namespace {

// The text geometries of a VGA-class display; whether the console at hand
// can show one is the device's answer.
bool isTextGeometry(int columns, int rows) {
    return (columns == 40 || columns == 80) && (rows == 25 || rows == 43 || rows == 50);
}

}  // namespace

ScreenControl::ScreenControl(TextScreen& screen) : screen_(screen) {}

// The console is taken over as found, on a screen of its own; a terminal has
// no palette to load, and the border colour stays the screen's first one.
void ScreenControl::ensureScreenReady() { screen_.ensureReady(); }

void ScreenControl::setColor(std::optional<int> foreground, std::optional<int> background, std::optional<int> border) {
    ensureScreenReady();
    if (!foreground && !background && !border) raiseError(illegalFunctionCall);
    if (foreground && (*foreground < 0 || *foreground > 31)) raiseError(illegalFunctionCall);
    if (background && (*background < 0 || *background > 15)) raiseError(illegalFunctionCall);
    if (border && (*border < 0 || *border > 15)) raiseError(illegalFunctionCall);
    foregroundColor_ = foreground.value_or(foregroundColor_);
    backgroundColor_ = background.value_or(backgroundColor_);
    // A terminal is shown like an analog monitor: the border is only checked.
    const auto attribute = static_cast<TextAttribute>(textAttribute(foregroundColor_, backgroundColor_));
    screen_.setAttributes(attribute, attribute);
}

void ScreenControl::setScreenSize(int columns, int rows) {
    const auto bad = [](int v) { return v != -1 && (v < 0 || v > 255); };
    if (bad(columns) || bad(rows)) raiseError(illegalFunctionCall);
    if (columns == -1) columns = screen_.width();
    if (rows == -1) rows = screen_.height();
    if (columns == screen_.width() && rows == screen_.height()) return;
    ensureScreenReady();
    if (!isTextGeometry(columns, rows)) raiseError(illegalFunctionCall);
    if (!screen_.device().canShowGeometry(columns, rows)) {
        const auto [shownColumns, shownRows] = screen_.device().displaySize();
        refused_ = RefusedGeometry{columns, rows, shownColumns, shownRows};
        raiseError(illegalFunctionCall);
    }
    screen_.device().switchTextGeometry(columns, rows);
    // Underline in the bottom scan line for overwrite, lines 4-7 for insert.
    screen_.setCursorShapes(CursorShape{7, 7}, CursorShape{4, 7});
    screen_.setGeometry(columns, rows);
    screen_.drawKeyLabels();
}

void ScreenControl::clearScreen(int selector) {
    if (selector < -1 || selector > 2) raiseError(illegalFunctionCall);
    if (selector == 1) return;
    ensureScreenReady();
    const int top = selector == 0 ? 1 : screen_.printTop();
    const int bottom = selector == 0 ? screen_.height() - 1 : screen_.printBottom();
    screen_.blankRows(top, bottom, screen_.fillAttribute());
    if (selector != 2) screen_.drawKeyLabels();
    screen_.placeCursor(screen_.printTop(), 1);
}

}  // namespace prismola
