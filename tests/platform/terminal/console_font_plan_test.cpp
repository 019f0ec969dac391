// What the Linux console is given for 50 rows: the built-in VGA font in
// CP437 order, laid out as the console takes it, with the Unicode map that
// makes the renderer's UTF-8 pick each code's own glyph; and the sentence a
// refusal ends with.
#include "platform/terminal/console_font_plan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "platform/terminal/vga_font.hpp"
#include "platform/toolkit/cp437_reference.hpp"

namespace prismola {
namespace {

using Glyph = std::array<std::uint8_t, 8>;

Glyph glyphOf(const std::vector<std::uint8_t>& data, int code) {
    Glyph rows{};
    std::copy_n(data.begin() + code * consoleGlyphBytes, 8, rows.begin());
    return rows;
}

TEST(ConsoleFont, TheVgaGlyphsInCp437OrderEachIn32Rows) {
    const std::vector<std::uint8_t> data = consoleFontData(vgaFont8x8());
    ASSERT_EQ(data.size(), 256u * 32);
    // Glyphs whose shape follows from their code: a font in another order
    // (or shifted by a row or a glyph) fails at least one of them.
    const struct {
        int code;
        Glyph rows;
    } known[] = {
        {0x20, {0, 0, 0, 0, 0, 0, 0, 0}},                          // blank
        {0xDB, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // full block
        {0xDC, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},              // lower half block
        {0xDF, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},              // upper half block
        {0xDD, {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}},  // left half block
        {0xC4, {0, 0, 0, 0, 0xFF, 0, 0, 0}},                       // box drawing: horizontal
    };
    for (const auto& [code, rows] : known) EXPECT_EQ(glyphOf(data, code), rows) << std::hex << code;
    // Letters are drawn, and differ from one another.
    EXPECT_NE(glyphOf(data, 'A'), glyphOf(data, 0x20));
    EXPECT_NE(glyphOf(data, 0x84), glyphOf(data, 'a'));  // ä, not a
    // The console's rows 8-31 of every glyph stay empty.
    for (int code = 0; code < 256; ++code) {
        const auto unused = data.begin() + code * consoleGlyphBytes + 8;
        EXPECT_TRUE(std::all_of(unused, unused + 24, [](std::uint8_t b) { return b == 0; })) << code;
    }
}

TEST(ConsoleFont, EveryGlyphTheRendererWritesIsMappedToItsCode) {
    const std::vector<UnicodeToGlyph> map = cp437UnicodeMap();
    std::set<char32_t> codePoints;
    std::set<int> glyphs;
    for (const UnicodeToGlyph& entry : map) {
        codePoints.insert(entry.codePoint);
        glyphs.insert(entry.glyph);
        EXPECT_LE(entry.codePoint, 0xFFFFu);  // the console's map has 16-bit code points
    }
    EXPECT_EQ(codePoints.size(), map.size()) << "a code point with two glyphs";
    // Each code the renderer writes reaches its own glyph; byte 0 is written
    // as a blank and shows the blank's glyph.
    const auto reference = testing::cp437Reference();
    for (int code = 0; code < 256; ++code) {
        const char32_t c = reference[static_cast<std::size_t>(code)];
        const auto entry =
            std::find_if(map.begin(), map.end(), [c](const UnicodeToGlyph& e) { return e.codePoint == c; });
        ASSERT_NE(entry, map.end()) << code;
        EXPECT_EQ(entry->glyph, code == 0 ? 0x20 : code) << code;
    }
}

TEST(ConsoleFont, WhatARefusalTellsTheUser) {
    using Step = FontRefusal::Step;
    const struct {
        FontRefusal refusal;
        const char* text;
    } cases[] = {
        // Not the console's own session, and no CAP_SYS_TTY_CONFIG.
        {{Step::LoadFont, EPERM},
         "Den 8x8-Zeichensatz f\x81r mehr Zeilen darf nur laden, wem die Konsole geh\x94rt (keine Berechtigung)."},
        {{Step::SaveFont, EACCES},
         "Den 8x8-Zeichensatz f\x81r mehr Zeilen darf nur laden, wem die Konsole geh\x94rt (keine Berechtigung)."},
        // A driver without font operations, or not for this font.
        {{Step::LoadFont, ENOSYS}, "Der Treiber der Konsole kann den 8x8-Zeichensatz f\x81r mehr Zeilen nicht laden."},
        {{Step::LoadFont, EINVAL}, "Der Treiber der Konsole kann den 8x8-Zeichensatz f\x81r mehr Zeilen nicht laden."},
        {{Step::LoadFont, EIO}, "Der 8x8-Zeichensatz f\x81r mehr Zeilen lie\xE1 sich nicht laden (Fehler 5)."},
        // Without the console's own font saved, nothing is loaded.
        {{Step::SaveFont, ENOSPC},
         "Der Zeichensatz der Konsole lie\xE1 sich nicht sichern (Fehler 28); ohne Sicherung wird der "
         "8x8-Zeichensatz nicht geladen."},
        {{Step::StillTooSmall, 0, 80, 43},
         "Auch mit dem 8x8-Zeichensatz zeigt die Konsole nur 43 Zeilen zu 80 Spalten."},
        // The size read failed with the font loaded: no size to name.
        {{Step::ReadSize, EIO},
         "Mit dem 8x8-Zeichensatz lie\xE1 sich die Gr\x94\xE1"
         "e der Konsole nicht lesen (Fehler 5)."},
        {{Step::ReadSize, 0},
         "Mit dem 8x8-Zeichensatz lie\xE1 sich die Gr\x94\xE1"
         "e der Konsole nicht lesen."},
    };
    for (const auto& [refusal, text] : cases) EXPECT_EQ(fontRefusalText(refusal), text) << refusal.error;
}

}  // namespace
}  // namespace prismola
