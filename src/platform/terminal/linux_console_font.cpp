#include "platform/terminal/linux_console_font.hpp"

// Where the kernel's console interface is not to be had (a WebAssembly
// build), no descriptor is a Linux console and nothing here is called.
#if __has_include(<linux/kd.h>)
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <string_view>
#include <vector>

#include "platform/posix/write_all.hpp"
#include "platform/terminal/vga_font.hpp"

namespace prismola {
namespace {

// The largest font the console hands out through KD_FONT_OP_GET: 512 glyphs
// of up to 32 x 32 pixels, each as 32 rows of (32 + 7) / 8 = 4 bytes.
constexpr unsigned maxGlyphs = 512;
constexpr unsigned maxWidth = 32;
constexpr unsigned maxHeight = 32;
constexpr std::size_t maxFontBytes = maxGlyphs * consoleGlyphBytes * ((maxWidth + 7) / 8);

// What the handler needs, prepared beforehand: the descriptor, the saved
// font as the operation that sets it again, the saved map.
int consoleFd = -1;
std::array<unsigned char, maxFontBytes> savedGlyphs;
console_font_op savedFont{};
std::vector<unipair> savedMap;
unimapdesc savedMapDesc{};
// Set just before the 8 x 8 font goes in and cleared only once the
// console's own is back, so that a handler that interrupts either puts it
// back (again): setting a font twice does no harm.
volatile std::sig_atomic_t fontLoaded = 0;

// The 8 x 8 font and its map, made once.
struct EightLineFont {
    std::vector<std::uint8_t> data = consoleFontData(vgaFont8x8());
    std::vector<unipair> map;
    EightLineFont() {
        for (const UnicodeToGlyph& entry : cp437UnicodeMap())
            map.push_back({static_cast<unsigned short>(entry.codePoint), entry.glyph});
    }
};

int setUnicodeMap(int fd, unimapdesc& map) {
    unimapinit init{};  // no advice on the table's hashing
    if (::ioctl(fd, PIO_UNIMAPCLR, &init) != 0) return errno;
    if (map.entry_ct != 0 && ::ioctl(fd, PIO_UNIMAP, &map) != 0) return errno;
    return 0;
}

// The map's size is asked first: the console answers ENOMEM and the count.
int saveUnicodeMap(int fd) {
    unimapdesc ask{0, nullptr};
    if (::ioctl(fd, GIO_UNIMAP, &ask) != 0 && errno != ENOMEM) return errno;
    savedMap.assign(ask.entry_ct, unipair{});
    savedMapDesc = unimapdesc{ask.entry_ct, savedMap.data()};
    if (ask.entry_ct != 0 && ::ioctl(fd, GIO_UNIMAP, &savedMapDesc) != 0) return errno;
    return 0;
}

int saveFont(int fd) {
    savedFont = console_font_op{};
    savedFont.op = KD_FONT_OP_GET;
    savedFont.width = maxWidth;
    savedFont.height = maxHeight;
    savedFont.charcount = maxGlyphs;
    savedFont.data = savedGlyphs.data();
    if (::ioctl(fd, KDFONTOP, &savedFont) != 0) return errno;
    savedFont.op = KD_FONT_OP_SET;  // width, height and count are the font's now
    savedFont.flags = 0;
    return 0;
}

// Cursor home, then the whole screen erased.
constexpr std::string_view blankScreen = "\x1b[H\x1b[2J";

void putBack(int fd) {
    (void)::ioctl(fd, KDFONTOP, &savedFont);
    unimapinit init{};
    (void)::ioctl(fd, PIO_UNIMAPCLR, &init);
    if (savedMapDesc.entry_ct != 0) (void)::ioctl(fd, PIO_UNIMAP, &savedMapDesc);
}

}  // namespace

bool isLinuxTextConsole(int fd) {
    int mode = -1;
    return ::ioctl(fd, KDGETMODE, &mode) == 0 && mode == KD_TEXT;
}

std::optional<FontRefusal> loadEightLineFont(int fd) {
    using Step = FontRefusal::Step;
    if (fontLoaded) return std::nullopt;
    // Saved afresh every time: the font may have changed while the run was stopped.
    if (const int error = saveFont(fd)) return FontRefusal{Step::SaveFont, error};
    if (const int error = saveUnicodeMap(fd)) return FontRefusal{Step::SaveFont, error};
    consoleFd = fd;
    static EightLineFont eightLine;
    console_font_op op{};
    op.op = KD_FONT_OP_SET;
    op.width = 8;
    op.height = 8;
    op.charcount = 256;
    op.data = eightLine.data.data();
    unimapdesc map{static_cast<unsigned short>(eightLine.map.size()), eightLine.map.data()};
    fontLoaded = 1;
    if (::ioctl(fd, KDFONTOP, &op) != 0) {
        const int error = errno;
        fontLoaded = 0;
        return FontRefusal{Step::LoadFont, error};
    }
    if (const int error = setUnicodeMap(fd, map)) {
        putConsoleFontBack();
        return FontRefusal{Step::LoadFont, error};
    }
    return std::nullopt;
}

void putConsoleFontBack() {
    if (!fontLoaded) return;
    const int savedErrno = errno;
    putBack(consoleFd);
    fontLoaded = 0;
    errno = savedErrno;
}

void putConsoleFontBackAndBlank() {
    if (!fontLoaded) return;
    putConsoleFontBack();
    (void)writeAll(consoleFd, blankScreen);
}

}  // namespace prismola

#else

namespace prismola {

bool isLinuxTextConsole(int) { return false; }
std::optional<FontRefusal> loadEightLineFont(int) { return FontRefusal{FontRefusal::Step::LoadFont, 0}; }
void putConsoleFontBack() {}
void putConsoleFontBackAndBlank() {}

}  // namespace prismola

#endif
