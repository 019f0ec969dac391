#include "platform/terminal/console_font_plan.hpp"

#include <algorithm>
#include <cerrno>

#include "platform/device/cp437.hpp"

namespace prismola {
namespace {

constexpr int glyphRows = 8;

// The errors with which a console driver says it cannot do font operations
// at all, or not this one: none (ENOSYS, as vgacon answers for the default
// font), not for this font or mode (EINVAL), not a console (ENOTTY), not
// supported, or too big for it (ENOSPC).
bool driverCannot(int error) {
    return error == ENOSYS || error == EINVAL || error == ENOTTY || error == EOPNOTSUPP || error == ENOSPC;
}

}  // namespace

std::vector<std::uint8_t> consoleFontData(std::span<const std::uint8_t, 256 * 8> glyphs) {
    std::vector<std::uint8_t> data(256 * consoleGlyphBytes, 0);
    for (std::size_t glyph = 0; glyph < 256; ++glyph) {
        const auto rows = glyphs.subspan(glyph * glyphRows, glyphRows);
        std::copy(rows.begin(), rows.end(), data.begin() + static_cast<std::ptrdiff_t>(glyph * consoleGlyphBytes));
    }
    return data;
}

std::vector<UnicodeToGlyph> cp437UnicodeMap() {
    std::vector<UnicodeToGlyph> map;
    map.reserve(255);
    for (int code = 1; code < 256; ++code)
        map.push_back({cp437CodePoint(static_cast<std::uint8_t>(code)), static_cast<std::uint16_t>(code)});
    return map;
}

// ä 0x84, ö 0x94, ü 0x81, ß 0xE1 in CP437.
std::string fontRefusalText(const FontRefusal& refusal) {
    using Step = FontRefusal::Step;
    if (refusal.step == Step::StillTooSmall) {
        return "Auch mit dem 8x8-Zeichensatz zeigt die Konsole nur " + std::to_string(refusal.rows) + " Zeilen zu " +
               std::to_string(refusal.columns) + " Spalten.";
    }
    if (refusal.step == Step::ReadSize) {
        return "Mit dem 8x8-Zeichensatz lie\xE1 sich die Gr\x94\xE1"
               "e der Konsole nicht lesen" +
               (refusal.error != 0 ? " (Fehler " + std::to_string(refusal.error) + ")." : std::string("."));
    }
    // Only the console's owner (the session it is the controlling terminal
    // of) or a process with CAP_SYS_TTY_CONFIG may change its font.
    if (refusal.error == EPERM || refusal.error == EACCES) {
        return "Den 8x8-Zeichensatz f\x81r mehr Zeilen darf nur laden, wem die Konsole geh\x94rt (keine "
               "Berechtigung).";
    }
    if (refusal.step == Step::SaveFont) {
        return "Der Zeichensatz der Konsole lie\xE1 sich nicht sichern (Fehler " + std::to_string(refusal.error) +
               "); ohne Sicherung wird der 8x8-Zeichensatz nicht geladen.";
    }
    if (driverCannot(refusal.error))
        return "Der Treiber der Konsole kann den 8x8-Zeichensatz f\x81r mehr Zeilen nicht laden.";
    return "Der 8x8-Zeichensatz f\x81r mehr Zeilen lie\xE1 sich nicht laden (Fehler " + std::to_string(refusal.error) +
           ").";
}

}  // namespace prismola
