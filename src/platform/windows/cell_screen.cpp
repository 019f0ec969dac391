#include "platform/windows/cell_screen.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/device/cp437.hpp"
#include "platform/device/vga_palette.hpp"
#include "platform/windows/console_window.hpp"

namespace prismola {
namespace {

// The PC's attribute byte and the console's share their layout (bits 0-3
// the text's colour, blue, green, red, bright; bits 4-6 the ground's), but
// the console's bit 7 is a bright ground where the PC's is blink, which the
// console cannot show: the cells are written without it.
constexpr WORD consoleColours = 0x7F;

// GetConsoleScreenBufferInfoEx reports the window's right and bottom edges
// inclusive, SetConsoleScreenBufferInfoEx takes them exclusive: passed on
// unchanged, the window would lose a column and a row.
void setBufferInfo(HANDLE buffer, CONSOLE_SCREEN_BUFFER_INFOEX info) {
    ++info.srWindow.Right;
    ++info.srWindow.Bottom;
    SetConsoleScreenBufferInfoEx(buffer, &info);
}

bool sameRow(const CHAR_INFO* a, const CHAR_INFO* b, int columns) {
    return std::memcmp(a, b, sizeof(CHAR_INFO) * static_cast<std::size_t>(columns)) == 0;
}

}  // namespace

// The buffer is made at once, so that a console that gives none is known
// before anything is shown; it stays hidden until take.
CellScreen::CellScreen(HANDLE user, const CONSOLE_SCREEN_BUFFER_INFOEX& found)
    : user_(user),
      found_(found),
      buffer_(CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        CONSOLE_TEXTMODE_BUFFER, nullptr)) {
    if (buffer_ == INVALID_HANDLE_VALUE) {
        bufferError_ = GetLastError();
        buffer_ = nullptr;
    }
}

CellScreen::~CellScreen() {
    if (buffer_ != nullptr) CloseHandle(buffer_);
}

std::pair<int, int> CellScreen::windowSize() const { return windowSizeOf(taken_ ? buffer_ : user_); }

// The largest window the console's screen and font allow.
bool CellScreen::canShow(int columns, int rows) const {
    if (buffer_ == nullptr) return false;
    const COORD largest = GetLargestConsoleWindowSize(user_);
    return largest.X >= columns && largest.Y >= rows;
}

std::optional<std::string> CellScreen::whyNoScreen() const {
    if (buffer_ != nullptr) return std::nullopt;
    return "Die Konsole gibt dem Programm keinen eigenen Bildschirmpuffer (Windows-Fehler " +
           std::to_string(bufferError_) +
           "); es geht mit umgeleiteter Ein- und Ausgabe (prismola < Eingabe > Ausgabe).\r\n";
}

// The console's window grows up to the screen, in cells of its font.
std::optional<std::string> CellScreen::whyNot() const {
    if (buffer_ == nullptr) return std::nullopt;  // whyNoScreen says it
    const COORD largest = GetLargestConsoleWindowSize(user_);
    return "Mit ihrer Schrift zeigt die Konsole h\x94"
           "chstens " +
           std::to_string(largest.Y) + " Zeilen zu " + std::to_string(largest.X) +
           " Spalten; eine kleinere Schrift (Eigenschaften des Fensters) hilft.";
}

// A window that does not take the size once the buffer is active is a
// pseudo console's, which follows the terminal's window.
bool CellScreen::take(int columns, int rows) {
    if (buffer_ == nullptr) return false;
    setPalette();
    fit(columns, rows);
    SetConsoleActiveScreenBuffer(buffer_);
    taken_ = true;
    // Once more where the window could take the size only as the active one.
    fit(columns, rows);
    return windowSizeOf(buffer_) == std::pair(columns, rows);
}

void CellScreen::setPalette() {
    CONSOLE_SCREEN_BUFFER_INFOEX info{};
    info.cbSize = sizeof info;
    if (!GetConsoleScreenBufferInfoEx(buffer_, &info)) return;
    for (std::size_t i = 0; i < vgaPalette.size(); ++i) {
        const std::uint32_t rgb = vgaPalette[i];
        info.ColorTable[i] = RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    setBufferInfo(buffer_, info);
}

void CellScreen::fit(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(buffer_, &info)) return;
    // The window may never be larger than its buffer: shrunk first where it
    // is, then the buffer sized, then the window grown to it.
    const auto shrunk = [](SHORT edge, SHORT first, int size) {
        return static_cast<SHORT>(std::min<int>(edge - first, size - 1));
    };
    const SMALL_RECT smaller{0, 0, shrunk(info.srWindow.Right, info.srWindow.Left, columns),
                             shrunk(info.srWindow.Bottom, info.srWindow.Top, rows)};
    SetConsoleWindowInfo(buffer_, TRUE, &smaller);
    const COORD size{static_cast<SHORT>(columns), static_cast<SHORT>(rows)};
    const SMALL_RECT window{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
    if (SetConsoleScreenBufferSize(buffer_, size)) SetConsoleWindowInfo(buffer_, TRUE, &window);
}

void CellScreen::invalidate() {
    // A console that wraps its text on a resize has resized the buffer too.
    if (taken_) fit(columns_, rows_);
    shown_.clear();
    cursorKnown_ = false;
}

void CellScreen::draw(const Frame& frame) {
    if (!taken_) return;
    const int columns = std::min(frame.width, columns_);
    const int rows = std::min(frame.height, rows_);
    const std::size_t count = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    next_.resize(count);
    for (int row = 0; row < rows; ++row) {
        const Cell* from = frame.cells + static_cast<std::ptrdiff_t>(row) * frame.width;
        CHAR_INFO* to = next_.data() + static_cast<std::ptrdiff_t>(row) * columns;
        for (int column = 0; column < columns; ++column) {
            to[column].Char.UnicodeChar = static_cast<WCHAR>(cp437CodePoint(from[column].character));
            to[column].Attributes = from[column].attribute & consoleColours;
        }
    }
    // Only the band of rows that changed since the frame before.
    int first = 0;
    int last = rows - 1;
    if (shown_.size() == count) {
        const auto rowAt = [columns](const std::vector<CHAR_INFO>& cells, int row) {
            return cells.data() + static_cast<std::ptrdiff_t>(row) * columns;
        };
        while (first <= last && sameRow(rowAt(shown_, first), rowAt(next_, first), columns)) ++first;
        while (last >= first && sameRow(rowAt(shown_, last), rowAt(next_, last), columns)) --last;
    }
    if (first <= last) {
        SMALL_RECT region{0, static_cast<SHORT>(first), static_cast<SHORT>(columns - 1), static_cast<SHORT>(last)};
        const COORD size{static_cast<SHORT>(columns), static_cast<SHORT>(rows)};
        const COORD from{0, static_cast<SHORT>(first)};
        if (WriteConsoleOutputW(buffer_, next_.data(), size, from, &region)) {
            shown_.swap(next_);
        } else {
            shown_.clear();
        }
    }
    drawCursor(frame);
}

// The PC's cursor is the scan lines start to end of the cell's 8; the
// console's fills the given percentage of the cell from its bottom: the
// overwrite cursor (line 7 alone) an eighth, 12 %, insert's lower half
// (lines 4-7) a half.
void CellScreen::drawCursor(const Frame& frame) {
    CONSOLE_CURSOR_INFO cursor{};
    const int lines = frame.cursorShape.end - frame.cursorShape.start + 1;
    cursor.bVisible = frame.cursorVisible && lines > 0;
    cursor.dwSize = static_cast<DWORD>(std::clamp(lines * 100 / 8, 1, 100));
    if (cursor.bVisible) {
        SetConsoleCursorPosition(buffer_,
                                 {static_cast<SHORT>(frame.cursorColumn - 1), static_cast<SHORT>(frame.cursorRow - 1)});
    }
    if (!cursorKnown_ || cursor.bVisible != cursor_.bVisible || cursor.dwSize != cursor_.dwSize) {
        cursorKnown_ = SetConsoleCursorInfo(buffer_, &cursor) != 0;
        cursor_ = cursor;
    }
}

void CellScreen::bell() {
    DWORD written = 0;
    // The console rings for a BEL it is given as text, and shows nothing.
    WriteConsoleW(taken_ ? buffer_ : user_, L"\a", 1, &written, nullptr);
}

void CellScreen::giveBack() {
    if (!taken_) return;
    SetConsoleActiveScreenBuffer(user_);
    CONSOLE_SCREEN_BUFFER_INFOEX now{};
    now.cbSize = sizeof now;
    if (!GetConsoleScreenBufferInfoEx(user_, &now)) return;
    if (std::memcmp(now.ColorTable, found_.ColorTable, sizeof now.ColorTable) != 0) {
        std::memcpy(now.ColorTable, found_.ColorTable, sizeof now.ColorTable);
        setBufferInfo(user_, now);
    }
    // The window the user had, should the switch back have left another.
    CONSOLE_SCREEN_BUFFER_INFO after{};
    if (GetConsoleScreenBufferInfo(user_, &after) &&
        std::memcmp(&after.srWindow, &found_.srWindow, sizeof after.srWindow) != 0)
        SetConsoleWindowInfo(user_, TRUE, &found_.srWindow);
}

}  // namespace prismola
