// Turns a PSF console font (version 1 or 2, with its Unicode table, read
// uncompressed from standard input) into an 8 x 8 glyph atlas: for each of
// the 256 CP437 codes the glyph the font has for the code point that code
// shows, through the program's own CP437 table. Writes a C++ source that
// defines the atlas (8 bytes a glyph, the top row first, the leftmost pixel
// in the high bit) and a function that hands it out: to the web page, or,
// with --console, to the terminal build, which loads it into the Linux
// console for 50 rows (vgaFont8x8, platform/terminal/vga_font.hpp).
//
//   gzip -dc Uni2-VGA8.psf.gz | node prismola_font_atlas.js > font_atlas.cpp
//   gzip -dc Uni2-VGA8.psf.gz | prismola_font_tool --console > vga_font_8x8.cpp
//
// Debian's VGA 8 x 8 fonts (Uni2-VGA8) are made for Latin text: they draw
// the triangles of 10 and 11 only under their solid forms' code points, and
// lack five of the mathematical signs; those five are drawn here. Any other
// CP437 code whose glyph the font lacks ends the tool with status 1, so a
// wrong font fails the build instead of showing blanks.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "platform/toolkit/cp437.hpp"
#include "platform/toolkit/utf8.hpp"

namespace {

constexpr int glyphHeight = 8;

// Code points the font may have a glyph under instead.
constexpr std::pair<char32_t, char32_t> sameShapes[] = {
    {U'\u25BA', U'\u25B6'},  // pointer right: the right triangle
    {U'\u25C4', U'\u25C0'},  // pointer left: the left triangle
};

// Glyphs drawn here, in the font's style (the top row first).
struct DrawnGlyph {
    char32_t codePoint;
    std::uint8_t rows[glyphHeight];
};
constexpr DrawnGlyph drawnGlyphs[] = {
    {U'\u20A7', {0xF8, 0xCC, 0xCC, 0xFA, 0xC6, 0xCF, 0xC6, 0xC7}},  // peseta
    {U'\u2310', {0x00, 0x00, 0x00, 0xFC, 0xC0, 0xC0, 0x00, 0x00}},  // reversed not
    {U'\u221E', {0x00, 0x00, 0x6C, 0x92, 0x92, 0x6C, 0x00, 0x00}},  // infinity
    {U'\u2229', {0x00, 0x3C, 0x66, 0x66, 0x66, 0x66, 0x66, 0x00}},  // intersection
    {U'\u2261', {0x00, 0x7E, 0x00, 0x7E, 0x00, 0x7E, 0x00, 0x00}},  // identical to
};

std::uint32_t little32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

struct Font {
    std::vector<std::uint8_t> glyphs;             // glyphHeight bytes each
    std::map<char32_t, std::size_t> byCodePoint;  // the first glyph of each code point
};

bool readFont(const std::vector<std::uint8_t>& b, Font& font) {
    std::size_t count = 0, size = 0, offset = 0, height = 0;
    bool psf2 = false;
    if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
        count = (b[2] & 0x01) ? 512 : 256;
        height = size = b[3];
        offset = 4;
        if (!(b[2] & 0x02)) return false;  // no Unicode table
    } else if (b.size() >= 32 && little32(b, 0) == 0x864AB572u) {
        psf2 = true;
        offset = little32(b, 8);
        if (!(little32(b, 12) & 1)) return false;
        count = little32(b, 16);
        size = little32(b, 20);
        height = little32(b, 24);
        if (little32(b, 28) != 8) return false;  // width
    } else {
        return false;
    }
    if (height != glyphHeight || size != glyphHeight || b.size() < offset + count * size) return false;
    font.glyphs.assign(b.begin() + static_cast<long>(offset), b.begin() + static_cast<long>(offset + count * size));
    std::size_t at = offset + count * size;
    for (std::size_t glyph = 0; glyph < count && at < b.size(); ++glyph) {
        // Each glyph's entry: its code points, then sequences, then the end mark.
        bool inSequence = false;
        while (at < b.size()) {
            char32_t c;
            if (psf2) {
                if (b[at] == 0xFF) {
                    ++at;
                    break;
                }
                if (b[at] == 0xFE) {
                    ++at;
                    inSequence = true;
                    continue;
                }
                // A PSF2 table names its characters in UTF-8.
                const prismola::Utf8Step step = prismola::decodeUtf8(std::span(b).subspan(at));
                if (step.length == 0) return false;  // cut off by the end of the file
                at += step.length;
                if (!step.codePoint) continue;
                c = *step.codePoint;
            } else {
                if (at + 1 >= b.size()) return false;
                c = static_cast<char32_t>(b[at] | b[at + 1] << 8);
                at += 2;
                if (c == 0xFFFF) break;
                if (c == 0xFFFE) {
                    inSequence = true;
                    continue;
                }
            }
            if (!inSequence) font.byCodePoint.emplace(c, glyph);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool forConsole = argc == 2 && std::strcmp(argv[1], "--console") == 0;
    if (argc > 1 && !forConsole) {
        std::fprintf(stderr, "usage: font_atlas [--console] < font.psf > source.cpp\n");
        return 2;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    Font font;
    if (!readFont(bytes, font)) {
        std::fprintf(stderr, "font_atlas: not an 8 x 8 PSF font with a Unicode table\n");
        return 1;
    }
    std::printf("// Made by tools/font_atlas.cpp from a console font; not to be edited.\n%s",
                forConsole ? "#include \"platform/terminal/vga_font.hpp\"\n\nnamespace prismola {\n"
                           : "#include <emscripten.h>\n\n");
    std::printf("namespace {\nconst unsigned char atlas[256 * %d] = {\n", glyphHeight);
    int missing = 0;
    for (int code = 0; code < 256; ++code) {
        const char32_t c = prismola::cp437CodePoint(static_cast<std::uint8_t>(code));
        const std::uint8_t* rows = nullptr;
        auto glyph = font.byCodePoint.find(c);
        for (const auto& [wanted, instead] : sameShapes)
            if (glyph == font.byCodePoint.end() && wanted == c) glyph = font.byCodePoint.find(instead);
        // NUL shows as a blank, as on the PC.
        if (glyph == font.byCodePoint.end() && (code == 0 || c == 0)) glyph = font.byCodePoint.find(U' ');
        if (glyph != font.byCodePoint.end()) rows = &font.glyphs[glyph->second * glyphHeight];
        for (const DrawnGlyph& drawn : drawnGlyphs)
            if (!rows && drawn.codePoint == c) rows = drawn.rows;
        if (!rows) {
            std::fprintf(stderr, "font_atlas: no glyph for CP437 %02X (U+%04X)\n", code, static_cast<unsigned>(c));
            ++missing;
            continue;
        }
        std::printf("   ");
        for (int row = 0; row < glyphHeight; ++row) std::printf(" 0x%02X,", rows[row]);
        std::printf("  // %02X\n", code);
    }
    std::printf("};\n}  // namespace\n\n%s",
                forConsole
                    ? "std::span<const std::uint8_t, 256 * 8> vgaFont8x8() { return atlas; }\n\n"
                      "}  // namespace prismola\n"
                    : "extern \"C\" EMSCRIPTEN_KEEPALIVE const unsigned char* prismola_font_atlas() { return atlas; "
                      "}\n");
    return missing ? 1 : 0;
}
