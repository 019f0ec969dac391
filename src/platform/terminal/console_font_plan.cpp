#include "platform/terminal/console_font_plan.hpp"

#include <algorithm>
#include <cerrno>

#include "platform/device/own_texts.hpp"
#include "platform/toolkit/cp437.hpp"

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

std::string fontRefusalText(const FontRefusal& refusal) {
    using Step = FontRefusal::Step;
    if (refusal.step == Step::StillTooSmall) return fontStillTooSmallText(refusal.rows, refusal.columns);
    if (refusal.step == Step::ReadSize) return fontSizeUnreadText(refusal.error);
    // Only the console's owner (the session it is the controlling terminal
    // of) or a process with CAP_SYS_TTY_CONFIG may change its font.
    if (refusal.error == EPERM || refusal.error == EACCES) return fontNotPermittedText();
    if (refusal.step == Step::SaveFont) return fontNotSavedText(refusal.error);
    if (driverCannot(refusal.error)) return fontDriverCannotText();
    return fontNotLoadedText(refusal.error);
}

}  // namespace prismola
