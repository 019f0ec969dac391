/*
 * Keeps the screen as an array of character cells and turns printed bytes, control codes and
 * cursor moves into changes of it. Text enters through putText, putCharacter, putGlyph or
 * teletype, which first call ensureReady, and a cursor column one past the width stands for a wrap
 * that the next glyph carries out. Scrolling the whole print region only advances a row offset,
 * which index applies and unrotate undoes before ranges of rows are touched. Scrolls are noted as
 * they happen, and present hands them to the device with the cells when the pacing lets a frame
 * through.
 */
#include "console/output/text_screen.hpp"

#include <algorithm>
#include <cstddef>

#include "console/output/bytes_below.hpp"
#include "console/output/cell_runs.hpp"
#include "support/errors/run_time_error.hpp"

namespace prismola {
namespace {

int clampGeometry(int value) { return std::clamp(value, 1, 255); }

// clang-format off
bool isControlCode(std::uint8_t b) {
    // Code 8 is not among these, so putCharacter shows it as a glyph, while teletype steps back on
    // it.
    switch (b) {
        case 7: case 9: case 10: case 11: case 12: case 13: case 28: case 29: case 30: case 31:
            return true;
        default:
            return false;
    }
}
// clang-format on

}  // namespace

TextScreen::TextScreen(ConsoleDevice& device)
    : device_(device),
      pacing_(device.frameInterval()),
      width_(clampGeometry(device.startGeometry().first)),
      height_(clampGeometry(device.startGeometry().second)),
      cells_(static_cast<std::size_t>(width_ * height_)),
      printBottom_(std::max(1, height_ - 1)) {}

void TextScreen::putText(std::string_view bytes) {
    ensureReady();
    // A string that ends inside the line and holds no byte below 32 (every
    // control code is below it) goes straight into the cells: the same
    // result as one glyph at a time.
    if (cursorColumn_ - 1 + static_cast<int>(bytes.size()) <= width_ && !holdsByteBelow<32>(bytes)) {
        // With 80 columns, six bytes at column 75 just fit (74 + 6 = 80) and leave the cursor at
        // 81, the pending wrap; a seventh would send the text down the glyph path, which wraps.
        putCells(&cells_[index(cursorRow_, cursorColumn_)], bytes, attribute_);
        cursorColumn_ += static_cast<int>(bytes.size());
    } else {
        for (const char ch : bytes) putCharacter(static_cast<std::uint8_t>(ch));
    }
    present(false);
}

void TextScreen::newLine() {
    ensureReady();
    cursorColumn_ = 1;
    lineFeed();
    present(false);
}

// From the last row the cursor goes to the bottom of the print region; from
// there the region scrolls.
void TextScreen::lineFeed() {
    // On 25 rows the region ends at row 24: a feed from row 25 moves to 24 and then scrolls, so
    // the last row itself stays put.
    if (cursorRow_ == height_) cursorRow_ = printBottom_;
    if (cursorRow_ == printBottom_) {
        scrollPrintRegion();
    } else {
        ++cursorRow_;
    }
}

void TextScreen::putCharacter(std::uint8_t b) {
    ensureReady();
    if (isControlCode(b)) {
        control(b);
    } else {
        glyph(b);
    }
}

void TextScreen::putGlyph(std::uint8_t b) {
    ensureReady();
    glyph(b);
}

void TextScreen::ensureReady() {
    if (ready_) return;
    ready_ = true;
    if (cursorRow_ == height_) scrollRowsUp(printTop_, printBottom_, fillAttribute_);
}

void TextScreen::teletype(std::uint8_t b) {
    ensureReady();
    switch (b) {
        case 7: device_.bell(); return;
        case 8:
            // A pending wrap at 81 counts as column 80, so the step back lands on 79.
            if (cursorColumn_ > 1) cursorColumn_ = std::min(cursorColumn_, width_) - 1;
            return;
        case 10: lineFeed(); return;
        case 13: cursorColumn_ = 1; return;
        default:
            if (cursorColumn_ > width_) {
                cursorColumn_ = 1;
                lineFeed();
            }
            cells_[index(cursorRow_, cursorColumn_)].character = b;
            ++cursorColumn_;
    }
}

void TextScreen::glyph(std::uint8_t b) {
    // The wrap waits until a further glyph comes, so a text that exactly fills the bottom line
    // does not scroll the region by itself.
    if (cursorColumn_ > width_) newLine();
    cells_[index(cursorRow_, cursorColumn_)] = Cell{b, attribute_};
    ++cursorColumn_;
}

void TextScreen::control(std::uint8_t b) {
    const bool inRegion = cursorRow_ >= printTop_ && cursorRow_ <= printBottom_;
    switch (b) {
        case 7: device_.bell(); break;
        case 9:
            // At least one blank is written: column 1 goes on to 9, and 9 to 17. From 80 on an
            // 80-column screen one blank leaves the wrap pending at 81, where 80 % 8 is 0 and the
            // loop ends.
            do glyph(' ');
            while ((cursorColumn_ - 1) % 8 != 0);
            break;
        case 10:
        case 13: newLine(); break;
        case 11: placeCursor(printTop_, 1); break;
        case 12:
            blankRows(printTop_, printBottom_, fillAttribute_);
            drawKeyLabels();
            placeCursor(printTop_, 1);
            break;
        case 28:  // right
            // On 80 columns, column 80 and a pending wrap at 81 both fail this test and go to the
            // start of the next row; on the region's bottom row the cursor stays where it is.
            if (cursorColumn_ + 1 <= width_) {
                ++cursorColumn_;
            } else if (inRegion && cursorRow_ < printBottom_) {
                placeCursor(cursorRow_ + 1, 1);
            }
            break;
        case 29:  // left
            if (cursorColumn_ - 1 >= 1) {
                --cursorColumn_;
            } else if (inRegion && cursorRow_ > printTop_) {
                placeCursor(cursorRow_ - 1, width_);
            }
            break;
        case 30:  // up
            if (inRegion && cursorRow_ > printTop_) --cursorRow_;
            break;
        case 31:  // down
            if (inRegion && cursorRow_ < printBottom_) ++cursorRow_;
            break;
        default: break;
    }
}

void TextScreen::setCursor(std::optional<int> row, std::optional<int> column) {
    ensureReady();
    const auto outOfRange = [](std::optional<int> v) { return v && (*v < 0 || *v > 255); };
    if (outOfRange(row) || outOfRange(column)) raiseError(illegalFunctionCall);
    if (row) {
        const bool inRegion = *row >= printTop_ && *row <= printBottom_;
        const bool lastRow = *row == height_ && !keyLabelsShown_;
        if (!inRegion && !lastRow) raiseError(illegalFunctionCall);
    }
    if (column && (*column < 1 || *column > width_)) raiseError(illegalFunctionCall);
    // An omitted column keeps its value unchecked, so a pending wrap at width + 1 outlasts a
    // change of row.
    placeCursor(row.value_or(cursorRow_), column.value_or(cursorColumn_));
}

void TextScreen::placeCursor(int row, int column) {
    cursorRow_ = row;
    cursorColumn_ = column;
}

void TextScreen::drawKeyLabels() {
    Cell* row = &cells_[index(height_, 1)];
    if (!keyLabelsShown_) {
        fillCells(row, static_cast<std::size_t>(width_), Cell{' ', fillAttribute_});
        return;
    }
    // Ten labels of eight columns for 80 columns: the key number, blanks.
    for (int key = 1; key <= width_ / 8; ++key) {
        Cell* label = row + (key - 1) * 8;
        std::fill(label, label + 8, Cell{' ', attribute_});
        if (key < 10) {
            label[0].character = static_cast<std::uint8_t>('0' + key);
        } else {
            label[0].character = static_cast<std::uint8_t>('0' + key / 10);
            label[1].character = static_cast<std::uint8_t>('0' + key % 10);
        }
    }
}

void TextScreen::setGeometry(int columns, int rows) {
    width_ = clampGeometry(columns);
    height_ = clampGeometry(rows);
    cells_.assign(static_cast<std::size_t>(width_ * height_), Cell{' ', 0x07});
    scrolls_.clear();  // the frame of another geometry is drawn whole
    rotation_ = 0;
    printTop_ = 1;
    printBottom_ = std::max(1, height_ - 1);
    placeCursor(printTop_, 1);
}

void TextScreen::setAttributes(TextAttribute attribute, TextAttribute fill) {
    attribute_ = attribute;
    fillAttribute_ = fill;
}

void TextScreen::unrotate() const {
    if (rotation_ == 0) return;
    const auto rowStart = [this](int row) { return cells_.begin() + static_cast<std::ptrdiff_t>((row - 1) * width_); };
    // With rotation_ at 3 and a region from row 1, row 1 stands in the place of row 4, which this
    // brings back to the front.
    std::rotate(rowStart(printTop_), rowStart(printTop_ + rotation_), rowStart(printBottom_ + 1));
    rotation_ = 0;
}

void TextScreen::blankRows(int top, int bottom, TextAttribute fill) {
    if (top > bottom) return;
    unrotate();
    fillCells(&cells_[index(top, 1)], index(bottom, width_) + 1 - index(top, 1), Cell{' ', fill});
}

void TextScreen::scrollRowsUp(int top, int bottom, TextAttribute fill) {
    if (top == printTop_ && bottom == printBottom_ && top < bottom) {
        if (++rotation_ > bottom - top) rotation_ = 0;
        noteScroll(top, bottom);
        // Once the offset has moved on, the bottom row maps to the cells of the former top row, so
        // this blanks the line that scrolled out; filling first would wipe the old bottom line.
        fillCells(&cells_[index(bottom, 1)], static_cast<std::size_t>(width_), Cell{' ', fill});
        return;
    }
    unrotate();
    if (top < bottom) {
        // The rows move towards the start of the array, so a forward copy reads each cell before
        // it is overwritten.
        std::copy(cells_.begin() + static_cast<std::ptrdiff_t>(index(top + 1, 1)),
                  cells_.begin() + static_cast<std::ptrdiff_t>(index(bottom, width_)) + 1,
                  cells_.begin() + static_cast<std::ptrdiff_t>(index(top, 1)));
        noteScroll(top, bottom);
    }
    blankRows(bottom, bottom, fill);
}

void TextScreen::noteScroll(int top, int bottom) {
    // Only the latest entry can grow, so scrolls of different bands keep their order.
    if (!scrolls_.empty() && scrolls_.back().top == top && scrolls_.back().bottom == bottom) {
        ++scrolls_.back().count;
    } else {
        scrolls_.push_back(RowScroll{top, bottom, 1});
    }
}

void TextScreen::setCursorShapes(CursorShape overwrite, CursorShape insert) {
    overwriteShape_ = overwrite;
    insertShape_ = insert;
}

Frame TextScreen::frame() const {
    unrotate();
    Frame f;
    f.width = width_;
    f.height = height_;
    f.cells = cells_.data();
    f.cursorRow = cursorRow_;
    f.cursorColumn = std::min(cursorColumn_, width_);  // a pending wrap shows in the last column
    f.cursorVisible = cursorVisible_;
    f.cursorShape = insertMode_ ? insertShape_ : overwriteShape_;
    f.border = borderColor_;
    f.scrolls = scrolls_;
    return f;
}

void TextScreen::present(bool urgent) {
    // When no frame is due the scrolls stay noted and go out with the next one drawn; clearing
    // them here would lose moves the device has yet to see.
    if (!pacing_.due(urgent)) return;
    device_.present(frame(), urgent);
    scrolls_.clear();
    pacing_.drawn(urgent);
}

}  // namespace prismola
