// The text screen's print output, whole strings at a time (straight into the
// cells, four a word, where a string fits the line and holds no control
// byte), against the same bytes put one character at a time, the plain way:
// after every step both screens must hold the same cells and cursor.
//
// The input is a list of steps: a byte that says which, then its operands:
// text of any bytes (control codes, a wrap, a scroll included), a new line,
// colours, a cursor place, a change of geometry, the key-label row.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/output/text_screen.hpp"
#include "scripted_device.hpp"

namespace {

using prismola::TextScreen;

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t next() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
};

struct Screens {
    prismola::testing::ScriptedDevice fastDevice{80, 50, 50}, plainDevice{80, 50, 50};
    TextScreen fast{fastDevice}, plain{plainDevice};

    template <class Step>
    void both(Step&& step) {
        step(fast);
        step(plain);
    }

    // The cursor and the rows from..to (the whole screen when not given).
    // Not traced for coverage: the comparison is the fuzzer's, not the code's.
    __attribute__((no_sanitize("coverage"))) bool same(int from = 1, int to = 255) const {
        if (fast.width() != plain.width() || fast.height() != plain.height()) return false;
        if (fast.cursorRow() != plain.cursorRow() || fast.cursorColumn() != plain.cursorColumn()) return false;
        for (int row = std::max(from, 1); row <= std::min(to, fast.height()); ++row)
            for (int column = 1; column <= fast.width(); ++column)
                if (!(fast.cell(row, column) == plain.cell(row, column))) return false;
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input{data, size};
    Screens screens;
    for (int step = 0; input.size > 0; ++step) {
        const std::uint8_t kind = input.next() % 8;
        // Text written whole stays in its row: that row, the one below (a
        // word written past the row's end) and the cursor's are compared.
        int from = 1, to = 255;
        switch (kind) {
            case 0:
            case 1:
            case 2: {
                from = screens.fast.cursorRow();
                to = from + 1;
                std::string text(input.next() % 100, '\0');
                for (char& b : text) b = static_cast<char>(input.next());
                screens.fast.putText(text);
                // An empty text too takes the screen over as found.
                screens.plain.ensureReady();
                for (const char b : text) screens.plain.putCharacter(static_cast<std::uint8_t>(b));
                break;
            }
            case 3: screens.both([](TextScreen& s) { s.newLine(); }); break;
            case 4: {
                const auto attribute = input.next(), fill = input.next();
                screens.both([&](TextScreen& s) { s.setAttributes(attribute, fill); });
                break;
            }
            case 5: {
                const int row = 1 + input.next() % screens.fast.height();
                const int column = 1 + input.next() % screens.fast.width();
                screens.both([&](TextScreen& s) { s.placeCursor(row, column); });
                break;
            }
            case 6: {
                constexpr int geometries[][2] = {{80, 50}, {80, 25}, {40, 25}, {80, 43}};
                const auto& g = geometries[input.next() % 4];
                screens.both([&](TextScreen& s) { s.setGeometry(g[0], g[1]); });
                break;
            }
            case 7: {
                const bool shown = input.next() % 2 != 0;
                screens.both([&](TextScreen& s) {
                    s.setKeyLabelsShown(shown);
                    s.drawKeyLabels();
                });
                break;
            }
        }
        const bool same =
            kind <= 2 ? screens.same(from, to) && screens.same(screens.fast.cursorRow(), screens.fast.cursorRow())
                      : screens.same(0, -1);
        if (!same) {
            std::fprintf(stderr, "the screens differ after step %d (kind %d)\n", step, kind);
            std::abort();
        }
    }
    // At the end the whole screens, as the devices are shown them.
    screens.both([](TextScreen& s) { s.present(true); });
    const auto& shownFast = screens.fastDevice.shownCells;
    const auto& shownPlain = screens.plainDevice.shownCells;
    if (shownFast.size() != shownPlain.size() ||
        std::memcmp(shownFast.data(), shownPlain.data(), shownFast.size() * sizeof(prismola::Cell)) != 0) {
        std::fprintf(stderr, "the screens differ at the end\n");
        std::abort();
    }
    return 0;
}
