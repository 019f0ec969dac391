/*
 * Carries the calls of the page connection over to JavaScript, where the page object draws, rings,
 * waits and queues events. The constructor sends the font, code points and palette; after that
 * each frame goes out as a pointer into the module's memory. Events come back the other way, as
 * two strings written into buffers and one integer that packs kind and modifiers.
 */
#include "platform/web/web_page.hpp"

#include <emscripten.h>

#include <array>
#include <cstdint>

#include "platform/toolkit/cp437.hpp"
#include "platform/toolkit/vga_palette.hpp"

// The glyphs of the 256 codes, 8 bytes each (made by tools/font_atlas.cpp).
extern "C" const unsigned char* prismola_font_atlas();

namespace prismola {
namespace {

// Each call reaches the page object that prismola.js gave the module.
EM_JS(void, pageShow,
      (const void* cells, int width, int height, int cursorRow, int cursorColumn, int cursorVisible, int cursorStart,
       int cursorEnd, int border, int urgent),
      {
          Module.page.show(HEAPU8.subarray(cells, cells + width * height * 2), width, height, cursorRow, cursorColumn,
                           cursorVisible, cursorStart, cursorEnd, border, urgent);
      });
// HEAPU32 is indexed in 4-byte words, hence the shift: byte address 4096 is index 1024. slice
// copies, which the code points need, as their array dies with the constructor.
EM_JS(void, pageStart, (const unsigned char* atlas, const std::uint32_t* codePoints, const std::uint32_t* palette), {
    Module.page.start(HEAPU8.slice(atlas, atlas + 256 * 8), HEAPU32.slice(codePoints >> 2, (codePoints >> 2) + 256),
                      HEAPU32.slice(palette >> 2, (palette >> 2) + 16));
});
EM_JS(void, pageBell, (), { Module.page.bell(); });
// Writes the code and the text of the next event (UTF-8, NUL-ended) and
// returns its kind and modifiers, or -1 when there is none.
EM_JS(int, pageNextInput, (char* code, int codeSize, char* text, int textSize), {
    const input = Module.page.nextInput();
    if (!input) return -1;
    stringToUTF8(input.code || "", code, codeSize);
    stringToUTF8(input.text || "", text, textSize);
    return input.kind | (input.shift ? 4 : 0) | (input.ctrl ? 8 : 0) | (input.alt ? 16 : 0) | (input.altGraph ? 32 : 0);
});
// Suspends the C++ caller until the page's promise settles, so the browser's event loop runs
// meanwhile.
EM_ASYNC_JS(void, pageSleep, (int milliseconds, int wakeOnInput),
            { await Module.page.sleep(milliseconds, wakeOnInput != 0); });
EM_JS(double, pageNow, (), { return performance.now(); });
EM_JS(void, pageRunEnded, (int status), { Module.page.runEnded(status); });

// A paste is handed over in pieces of at most this many bytes (UTF-8).
constexpr int textCapacity = 4096;

}  // namespace

WebPage::WebPage() {
    std::array<std::uint32_t, 256> codePoints{};
    for (int b = 0; b < 256; ++b)
        codePoints[static_cast<std::size_t>(b)] = cp437CodePoint(static_cast<std::uint8_t>(b));
    pageStart(prismola_font_atlas(), codePoints.data(), vgaPalette.data());
}

void WebPage::show(const Frame& frame, bool urgent) {
    // pageShow passes a view of width * height * 2 bytes, 8000 for 80 x 50, not a copy; the page
    // must take what it keeps before the call returns.
    static_assert(sizeof(Cell) == 2, "the page reads the cells as byte pairs");
    pageShow(frame.cells, frame.width, frame.height, frame.cursorRow, frame.cursorColumn, frame.cursorVisible,
             frame.cursorShape.start, frame.cursorShape.end, frame.border, urgent ? 1 : 0);
}

void WebPage::bell() { pageBell(); }

std::optional<PageInput> WebPage::nextInput() {
    std::array<char, 64> code{};
    // Shared by all calls and overwritten by each, so the text is copied into the result below.
    static std::array<char, textCapacity> text{};
    const int kind = pageNextInput(code.data(), static_cast<int>(code.size()), text.data(), textCapacity);
    if (kind < 0) return std::nullopt;
    PageInput input;
    // The low two bits follow the order of PageInput::Kind, which the page's numbers must match: 9
    // is 1 + 8, a Paste with ctrl set.
    input.kind = static_cast<PageInput::Kind>(kind & 3);
    input.code = code.data();
    input.text = text.data();
    input.shift = (kind & 4) != 0;
    input.ctrl = (kind & 8) != 0;
    input.alt = (kind & 16) != 0;
    input.altGraph = (kind & 32) != 0;
    return input;
}

void WebPage::sleep(int milliseconds, bool wakeOnInput) { pageSleep(milliseconds, wakeOnInput ? 1 : 0); }

double WebPage::now() { return pageNow(); }

void runEnded(int status) { pageRunEnded(status); }

}  // namespace prismola
