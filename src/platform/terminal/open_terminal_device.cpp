#include "platform/terminal/open_terminal_device.hpp"

#include <array>
#include <string>

#include "platform/device/own_texts.hpp"
#include "platform/terminal/terminal_device.hpp"
#include "platform/toolkit/console_opener.hpp"

namespace prismola {
namespace {

// The terminal types whose descriptions have fewer than 256 colours, or none:
// the Linux console (whose 16 colours are the VGA palette itself), the names
// that say their count, and the old types with 8 colours or 88.
bool hasSixteenColoursAtMost(std::string_view term) {
    constexpr std::array<std::string_view, 6> countSuffixes = {"-8color", "-16color", "-88color",
                                                               "-color",  "-mono",    "-m"};
    constexpr std::array<std::string_view, 11> fewColourTypes = {
        "ansi", "cons25", "pcansi", "rxvt", "rxvt-unicode", "sun", "vt52", "vt100", "vt102", "vt220", "vt320"};
    if (term.starts_with("linux")) return true;
    for (const std::string_view suffix : countSuffixes)
        if (term.ends_with(suffix)) return true;
    for (const std::string_view type : fewColourTypes)
        if (term == type) return true;
    return false;
}

// alacritty names its window in ALACRITTY_WINDOW_ID and WINDOWID alike. A
// terminal started from inside it inherits the first, but xterm, st,
// rxvt-unicode, mlterm and kitty name their own window in WINDOWID, which
// tells them apart. tmux and screen inside alacritty keep both, and pass its
// line feed on as it came.
bool isAlacritty(const TerminalEnvironment& environment) {
    const std::optional<std::string_view> window = environment.alacrittyWindowId;
    if (!window || window->empty()) return false;
    return !environment.windowId || *environment.windowId == *window;
}

}  // namespace

TerminalTraits terminalTraits(const TerminalEnvironment& environment) {
    const std::optional<std::string_view> term = environment.term;
    const std::optional<std::string_view> colorTerm = environment.colorTerm;
    TerminalTraits traits;
    if (!term || term->empty() || *term == "dumb") {
        traits.whyNoScreen = cannotDrawLine(term && !term->empty());
        return traits;
    }
    // Terminals that take 24-bit colour say so in COLORTERM; every other one
    // this side of the Linux console has the 256-colour palette, also when
    // TERM names the plain type (xterm, screen).
    if (colorTerm == "truecolor" || colorTerm == "24bit") {
        traits.colors = ColorMode::TrueColor;
    } else if (hasSixteenColoursAtMost(*term)) {
        traits.colors = ColorMode::Ansi16;
    }
    // The Linux console takes no DECSCUSR cursor styles, but its own; st
    // ignores OSC 112.
    traits.linuxConsole = term->starts_with("linux");
    traits.cursorColourReset = !(*term == "st" || term->starts_with("st-"));
    traits.lineFeedIsEnter = isAlacritty(environment);
    return traits;
}

TerminalEnvironment terminalEnvironment(const Environment& environment) {
    return {environment.value("TERM"), environment.value("COLORTERM"), environment.value("ALACRITTY_WINDOW_ID"),
            environment.value("WINDOWID")};
}

OpenedDevice openTerminalDevice(const OsServices& os, const Environment& environment) {
    return openConsoleOrMemory(os, [&environment](bool keysFromTerminal) -> std::unique_ptr<ConsoleDevice> {
        return TerminalDevice::open(terminalTraits(terminalEnvironment(environment)), keysFromTerminal);
    });
}

}  // namespace prismola
