// The one console screen: cells of CP437 byte and attribute, the 1-based
// cursor with its deferred wrap, the print region that scrolls (rows 1 ...
// height - 1, the last row stays), and the character output with its control
// codes. It is also where the print rules put their bytes when standard
// output is the terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "console/output/frame_pacing.hpp"
#include "console/output/print_target.hpp"
#include "platform/device/console_device.hpp"

namespace prismola {

class TextScreen final : public PrintTarget {
public:
    // Takes over the console in the geometry it was found in.
    explicit TextScreen(ConsoleDevice& device);

    ConsoleDevice& device() { return device_; }

    // PrintTarget: c0 is cursorColumn - 1, width while a wrap is pending.
    int printColumn() const override { return cursorColumn_ - 1; }
    int width() const override { return width_; }
    void putText(std::string_view bytes) override;
    void newLine() override;

    int height() const { return height_; }
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    int printTop() const { return printTop_; }
    int printBottom() const { return printBottom_; }
    TextAttribute attribute() const { return attribute_; }
    TextAttribute fillAttribute() const { return fillAttribute_; }
    bool keyLabelsShown() const { return keyLabelsShown_; }
    const Cell& cell(int row, int column) const { return cells_[index(row, column)]; }

    // The console character output: control codes act, other bytes are glyphs.
    void putCharacter(std::uint8_t b);
    // The line editor's echo: every byte is a glyph, with the deferred wrap.
    void putGlyph(std::uint8_t b);
    // Teletype output (the report, the key prompt, the interruption): the
    // byte goes into the cell at the cursor, which keeps its colour; CR, LF,
    // BS and BEL act. A line feed from the bottom of the print region or
    // below it scrolls the region, so nothing written is written over.
    void teletype(std::uint8_t b);

    // Row and column each omitted or a 16-bit value; a bad one raises error 5.
    void setCursor(std::optional<int> row, std::optional<int> column);
    // Moves the cursor without the checks of setCursor (the line editor's steps).
    void placeCursor(int row, int column);

    void drawKeyLabels();
    void setKeyLabelsShown(bool shown) { keyLabelsShown_ = shown; }

    // Screen set-up: geometry (every cell a blank in 0x07, print region rows
    // 1 ... rows - 1, cursor home), colours, blanking and scrolling.
    void setGeometry(int columns, int rows);
    void setAttributes(TextAttribute attribute, TextAttribute fill);
    void blankRows(int top, int bottom, TextAttribute fill);
    void scrollRowsUp(int top, int bottom, TextAttribute fill);

    // The cursor as the display shows it while a key is awaited.
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }
    void setCursorShapes(CursorShape overwrite, CursorShape insert);
    // The overscan colour around the screen (a PC colour number).
    void setBorderColor(std::uint8_t color) { borderColor_ = color; }
    void setInsertMode(bool insert) { insertMode_ = insert; }
    CursorShape overwriteShape() const { return overwriteShape_; }
    CursorShape insertShape() const { return insertShape_; }

    // Show the cells: urgent before waiting for input; while output runs the
    // frame is handed to the device only as its pacing has it.
    void present(bool urgent);

    // The first operation that draws or places the cursor takes the screen
    // over as found: a cursor found on the last row goes to the row above,
    // the print region scrolled up under it. Later calls do nothing.
    void ensureReady();

private:
    // Scrolling the print region only turns it: its rows stand `rotation_`
    // places further down in the cells, counted round the region. The rows
    // are put back in order before anything reads or blanks a range of them.
    std::size_t index(int row, int column) const {
        if (rotation_ != 0 && row >= printTop_ && row <= printBottom_) {
            row += rotation_;
            if (row > printBottom_) row -= printBottom_ - printTop_ + 1;
        }
        return static_cast<std::size_t>((row - 1) * width_ + (column - 1));
    }
    void unrotate() const;
    void glyph(std::uint8_t b);
    void lineFeed();
    void control(std::uint8_t b);
    void scrollPrintRegion() { scrollRowsUp(printTop_, printBottom_, fillAttribute_); }
    void noteScroll(int top, int bottom);
    Frame frame() const;

    ConsoleDevice& device_;
    FramePacing pacing_;
    // The scrolls since the last frame handed to the device, one entry for
    // each run of scrolls of the same band.
    std::vector<RowScroll> scrolls_;
    int width_;
    int height_;
    mutable std::vector<Cell> cells_;
    mutable int rotation_ = 0;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;  // width + 1: a wrap is pending
    int printTop_ = 1;
    int printBottom_;
    TextAttribute attribute_ = 0x07;
    TextAttribute fillAttribute_ = 0x07;
    bool cursorVisible_ = false;
    bool keyLabelsShown_ = false;
    bool insertMode_ = false;
    std::uint8_t borderColor_ = 0;
    CursorShape overwriteShape_{6, 7};
    CursorShape insertShape_{4, 7};
    bool ready_ = false;
};

}  // namespace prismola
