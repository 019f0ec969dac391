// What real terminals sent for every PC key, recorded by tools/record_terminal_keys
// (tables in recorded/), must decode into the key that was pressed. A key
// that a terminal keeps for itself or sends exactly as another key is named
// below with the reason.
#include "platform/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/decoder_feed.hpp"

namespace prismola {
namespace {

const std::filesystem::path recordedDir = std::filesystem::path(__FILE__).parent_path() / "recorded";

// --- What the PC keyboard service gives for each key pressed -------------

struct NamedCodes {
    std::string_view keysym;
    PcKey plain;
    std::uint8_t shift, ctrl, alt;  // scan codes of the extended keys
};
// The cursor block and the function keys; Shift leaves the cursor block's
// codes as they are.
constexpr NamedCodes namedCodes[] = {
    // clang-format off
    {"Insert", extendedKey(0x52), 0x52, 0x92, 0xA2}, {"Delete", extendedKey(0x53), 0x53, 0x93, 0xA3},
    {"Home", extendedKey(0x47), 0x47, 0x77, 0x97},   {"End", extendedKey(0x4F), 0x4F, 0x75, 0x9F},
    {"Prior", extendedKey(0x49), 0x49, 0x84, 0x99},  {"Next", extendedKey(0x51), 0x51, 0x76, 0xA1},
    {"Up", extendedKey(0x48), 0x48, 0x8D, 0x98},     {"Down", extendedKey(0x50), 0x50, 0x91, 0xA0},
    {"Left", extendedKey(0x4B), 0x4B, 0x73, 0x9B},   {"Right", extendedKey(0x4D), 0x4D, 0x74, 0x9D},
    {"F1", extendedKey(0x3B), 0x54, 0x5E, 0x68},     {"F2", extendedKey(0x3C), 0x55, 0x5F, 0x69},
    {"F3", extendedKey(0x3D), 0x56, 0x60, 0x6A},     {"F4", extendedKey(0x3E), 0x57, 0x61, 0x6B},
    {"F5", extendedKey(0x3F), 0x58, 0x62, 0x6C},     {"F6", extendedKey(0x40), 0x59, 0x63, 0x6D},
    {"F7", extendedKey(0x41), 0x5A, 0x64, 0x6E},     {"F8", extendedKey(0x42), 0x5B, 0x65, 0x6F},
    {"F9", extendedKey(0x43), 0x5C, 0x66, 0x70},     {"F10", extendedKey(0x44), 0x5D, 0x67, 0x71},
    {"F11", extendedKey(0x85), 0x87, 0x89, 0x8B},    {"F12", extendedKey(0x86), 0x88, 0x8A, 0x8C},
    // clang-format on
};

// Keys that type a character, with what Shift and Ctrl make of it and the
// scan code that comes with Alt; nothing where the PC has no such key.
struct TypingCodes {
    std::string_view keysym;
    std::optional<PcKey> plain, shift, ctrl, alt;
};
constexpr std::optional<PcKey> noKey = std::nullopt;
const TypingCodes typingCodes[] = {
    {"BackSpace", characterKey(8), characterKey(8), characterKey(127), extendedKey(0x0E)},
    {"Tab", characterKey(9), extendedKey(0x0F), extendedKey(0x94), extendedKey(0xA5)},
    {"Return", characterKey(13), characterKey(13), characterKey(10), extendedKey(0x1C)},
    {"Escape", characterKey(27), characterKey(27), characterKey(27), extendedKey(0x01)},
    {"KP_Enter", characterKey(13), characterKey(13), characterKey(10), extendedKey(0xA6)},
    {"minus", characterKey('-'), characterKey('_'), characterKey(31), extendedKey(0x82)},
    {"equal", characterKey('='), characterKey('+'), noKey, extendedKey(0x83)},
    // The PC gives a blank for Ctrl-Space: terminals send NUL, which is Ctrl-2.
    {"space", characterKey(' '), characterKey(' '), characterKey(' '), characterKey(' ')},
    {"bracketleft", characterKey('['), characterKey('{'), characterKey(27), extendedKey(0x1A)},
    {"backslash", characterKey('\\'), characterKey('|'), characterKey(28), extendedKey(0x2B)},
    {"bracketright", characterKey(']'), characterKey('}'), characterKey(29), extendedKey(0x1B)},
};

constexpr std::string_view letterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr std::uint8_t letterRowScans[] = {0x10, 0x1E, 0x2C};
constexpr std::string_view shiftedDigits = ")!@#$%^&*(";

std::optional<PcKey> letterKey(char letter, std::string_view modifier) {
    if (modifier.empty()) return characterKey(static_cast<std::uint8_t>(letter));
    if (modifier == "shift") return characterKey(static_cast<std::uint8_t>(letter - 'a' + 'A'));
    if (modifier == "ctrl") return characterKey(static_cast<std::uint8_t>(letter - 'a' + 1));
    for (std::size_t row = 0; row < std::size(letterRows); ++row)
        if (const auto at = letterRows[row].find(letter); at != std::string_view::npos)
            return extendedKey(static_cast<std::uint8_t>(letterRowScans[row] + at));
    return noKey;
}

std::optional<PcKey> digitKey(char digit, std::string_view modifier) {
    const int d = digit - '0';
    if (modifier.empty()) return characterKey(static_cast<std::uint8_t>(digit));
    if (modifier == "shift") return characterKey(static_cast<std::uint8_t>(shiftedDigits[static_cast<std::size_t>(d)]));
    if (modifier == "ctrl") {
        if (digit == '2') return extendedKey(0x03);  // NUL
        if (digit == '6') return characterKey(30);
        return noKey;  // the PC has no Ctrl form of the other digits
    }
    return extendedKey(static_cast<std::uint8_t>(0x78 + (d + 9) % 10));  // Alt-1 0x78 ... Alt-0 0x81
}

// The PC key for an xdotool key name such as "ctrl+Left" or "KP_7"; nothing
// when the PC keyboard has no code for it; throws on a name it does not know.
std::optional<PcKey> expectedKey(std::string_view name) {
    std::string_view modifier;
    if (const auto plus = name.find('+'); plus != std::string_view::npos) {
        modifier = name.substr(0, plus);
        name = name.substr(plus + 1);
    }
    for (const NamedCodes& codes : namedCodes)
        if (codes.keysym == name) {
            if (modifier.empty()) return codes.plain;
            if (modifier == "shift") return extendedKey(codes.shift);
            if (modifier == "ctrl") return extendedKey(codes.ctrl);
            return extendedKey(codes.alt);
        }
    for (const TypingCodes& codes : typingCodes)
        if (codes.keysym == name) {
            if (modifier.empty()) return codes.plain;
            if (modifier == "shift") return codes.shift;
            if (modifier == "ctrl") return codes.ctrl;
            return codes.alt;
        }
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return letterKey(name[0], modifier);
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return digitKey(name[0], modifier);
    // The keypad with Num Lock on types the characters on its keys.
    static const std::map<std::string_view, char> keypad = {// clang-format off
        {"KP_Decimal", '.'}, {"KP_Add", '+'}, {"KP_Subtract", '-'}, {"KP_Multiply", '*'}, {"KP_Divide", '/'}};
    // clang-format on
    if (name.size() == 4 && name.starts_with("KP_") && name[3] >= '0' && name[3] <= '9' && modifier.empty())
        return characterKey(static_cast<std::uint8_t>(name[3]));
    if (const auto it = keypad.find(name); it != keypad.end() && modifier.empty())
        return characterKey(static_cast<std::uint8_t>(it->second));
    throw std::invalid_argument("no PC key known for " + std::string(name));
}

// --- The recorded tables --------------------------------------------------

struct Recorded {
    std::string key;
    std::optional<std::string> bytes;  // nothing: the terminal sent nothing or kept the key
};

std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::vector<Recorded> readTable(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<Recorded> table;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string key, value;
        fields >> key >> value;
        const bool sent = value != "none" && value != "lost" && value != "kept";
        table.push_back({key, sent ? std::optional(fromHex(value)) : std::nullopt});
    }
    return table;
}

// Every key the bytes make, as the keyboard source reads them: what is
// complete after each read, then what is held after the wait for more. The
// decoder is set up as the program sets it up in that terminal: in
// alacritty a line feed is Enter.
Keys decodeReads(const std::string& terminal, const std::vector<std::string_view>& reads, Keys* held = nullptr) {
    KeyDecoder decoder(terminal == "alacritty");
    Keys keys;
    for (const std::string_view read : reads) {
        feed(decoder, read);
        const Keys complete = drain(decoder);
        keys.insert(keys.end(), complete.begin(), complete.end());
    }
    const Keys afterTheWait = drain(decoder, true);
    keys.insert(keys.end(), afterTheWait.begin(), afterTheWait.end());
    if (held) *held = afterTheWait;
    return keys;
}

// The keys of the bytes in one read; the same keys must come from the
// bytes cut in two reads anywhere, and from one read a byte, as a terminal
// may hand them over. Only bytes that end as a sequence may go on (ESC,
// ESC [, ESC O, ESC ]) wait for more: a complete key is taken at once.
Keys decode(const std::string& terminal, const std::string& bytes) {
    Keys held;
    Keys keys = decodeReads(terminal, {bytes}, &held);
    const std::string_view all = bytes;
    const bool mayGoOn =
        all.ends_with("\x1b") || all.ends_with("\x1b[") || all.ends_with("\x1bO") || all.ends_with("\x1b]");
    if (!mayGoOn) {
        EXPECT_EQ(held, Keys{}) << terminal << " " << testing::PrintToString(bytes) << " waited for more";
    }
    for (std::size_t cut = 1; cut < all.size(); ++cut)
        EXPECT_EQ(decodeReads(terminal, {all.substr(0, cut), all.substr(cut)}), keys)
            << terminal << " " << testing::PrintToString(bytes) << " cut at " << cut;
    std::vector<std::string_view> single;
    for (std::size_t i = 0; i < all.size(); ++i) single.push_back(all.substr(i, 1));
    EXPECT_EQ(decodeReads(terminal, single), keys)
        << terminal << " " << testing::PrintToString(bytes) << " byte by byte";
    return keys;
}

// --- Keys that do not come through as pressed, and why ---------------------

enum class Kind {
    NotSent,      // the terminal keeps the key for itself, or sends nothing
    SameAs,       // the terminal sends the very bytes of other keys: they cannot be told apart
    AsCharacter,  // the terminal sends a character of its own for the key (at most one key)
};

// Terminals and keys are lists separated by blanks; "*" is every terminal.
// A SameAs entry holds only where the bytes are those of sameAs: elsewhere
// the key must decode as pressed.
struct Exception {
    std::string_view terminals, keys;
    Kind kind;
    std::string_view sameAs = {};  // SameAs: the keys, in order, whose bytes these are
};

// Alt with the letters, the digits, minus, equals and Backspace.
#define ALT_TYPEWRITER_KEYS                                                                            \
    "alt+a alt+b alt+c alt+d alt+e alt+f alt+g alt+h alt+i alt+j alt+k alt+l alt+m alt+n alt+o alt+p " \
    "alt+q alt+r alt+s alt+t alt+u alt+v alt+w alt+x alt+y alt+z alt+0 alt+1 alt+2 alt+3 alt+4 alt+5 " \
    "alt+6 alt+7 alt+8 alt+9 alt+minus alt+equal alt+BackSpace"

const Exception exceptions[] = {
    // Shift-Insert pastes the selection, Shift-PgUp and Shift-PgDn scroll back.
    {"*", "shift+Insert shift+Prior shift+Next", Kind::NotSent},
    // Keys that send what the unmodified or another key sends: the PC's
    // Ctrl-Backspace (127), Ctrl-Enter (10), Ctrl-Tab, Ctrl-Space (a blank),
    // Ctrl-minus (31), Alt-Esc and Alt with the keypad's Enter.
    {"*", "ctrl+BackSpace", Kind::SameAs, "ctrl+h"},
    {"*", "ctrl+BackSpace", Kind::SameAs, "BackSpace"},
    {"*", "ctrl+Return ctrl+KP_Enter", Kind::SameAs, "Return"},
    {"*", "ctrl+KP_Enter", Kind::SameAs, "KP_Enter"},
    {"*", "ctrl+Tab", Kind::SameAs, "Tab"},
    {"*", "ctrl+space", Kind::SameAs, "ctrl+2"},
    {"*", "ctrl+minus", Kind::SameAs, "minus"},
    {"*", "alt+Escape", Kind::SameAs, "Escape Escape"},
    {"*", "alt+KP_Enter", Kind::SameAs, "alt+Return"},
    // Font size, scrolling and tab keys of the terminals' own.
    {"alacritty sakura tilix xfce4-terminal", "ctrl+minus", Kind::NotSent},
    {"alacritty lxterminal sakura tilix xfce4-terminal", "shift+Home shift+End", Kind::NotSent},
    {"lxterminal sakura tilix xfce4-terminal", "ctrl+Insert", Kind::NotSent},  // copy
    {"lxterminal tilix", "ctrl+Prior ctrl+Next", Kind::NotSent},
    {"kitty tilix", "ctrl+Tab", Kind::NotSent},
    // Menus, help and full screen.
    {"lxterminal", "F10 alt+e alt+f alt+h alt+t", Kind::NotSent},
    {"xfce4-terminal", "F1 shift+F10 F11", Kind::NotSent},
    {"tilix", "shift+F10 F11 F12", Kind::NotSent},
    {"sakura", "F11 shift+F11 ctrl+F11", Kind::NotSent},
    {"xterm", "alt+Return", Kind::NotSent},
    // tilix switches its panes with Alt and the arrows and its sessions with Alt and a digit.
    {"tilix", "alt+Up alt+Down alt+Left alt+Right alt+0 alt+1 alt+2 alt+3 alt+4 alt+5 alt+6 alt+7 alt+8 alt+9",
     Kind::NotSent},
    // mlterm: new windows and panes (not pressed by the recorder), and its
    // next and previous pane.
    {"mlterm", "ctrl+F1 ctrl+F2 shift+F1 shift+F2 ctrl+F3 ctrl+F4", Kind::NotSent},
    // rxvt-unicode's scrollback search.
    {"rxvt-unicode", "alt+s", Kind::NotSent},
    // screen's command key (not pressed by the recorder).
    {"screen", "ctrl+a", Kind::NotSent},
    // rxvt-unicode sends F11 and F12 for Shift-F1 and Shift-F2.
    {"rxvt-unicode", "shift+F1", Kind::SameAs, "F11"},
    {"rxvt-unicode", "shift+F2", Kind::SameAs, "F12"},
    // st sends the plain key for Alt with the cursor block, and Home for Ctrl-Home.
    {"st", "alt+Insert", Kind::SameAs, "Insert"},
    {"st", "alt+Delete", Kind::SameAs, "Delete"},
    {"st", "alt+Home ctrl+Home", Kind::SameAs, "Home"},
    {"st", "alt+End", Kind::SameAs, "End"},
    {"st", "alt+Prior", Kind::SameAs, "Prior"},
    {"st", "alt+Next", Kind::SameAs, "Next"},
    // alacritty's keypad Enter sends LF, also in keypad transmit mode: the
    // byte of Ctrl-J. The program takes LF from alacritty as Enter, so that
    // the keypad's Enter finishes the line; Ctrl-J is Enter there too.
    {"alacritty", "ctrl+j", Kind::SameAs, "KP_Enter"},
    // Inside screen and tmux, xterm sets the eighth bit for Alt: the
    // multiplexer keeps the request for ESC-prefixed Alt keys to itself, and
    // passes on a Latin-1 character (Alt-a as "á") or, for Alt with a control
    // character, a C1 control or nothing.
    {"screen tmux", ALT_TYPEWRITER_KEYS, Kind::AsCharacter},
    {"screen tmux", "alt+Tab alt+Escape", Kind::AsCharacter},
    {"screen tmux", "alt+Tab alt+Return alt+Escape", Kind::NotSent},
};
#undef ALT_TYPEWRITER_KEYS

bool listed(std::string_view list, std::string_view item) {
    std::istringstream words{std::string(list)};
    for (std::string word; words >> word;)
        if (word == "*" || word == item) return true;
    return false;
}

std::vector<std::string> words(std::string_view list) {
    std::istringstream in{std::string(list)};
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

std::vector<std::filesystem::path> tables() {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(recordedDir))
        if (entry.path().extension() == ".txt") paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(RecordedKeys, EveryTableIsThereAndComplete) {
    const auto paths = tables();
    ASSERT_FALSE(paths.empty()) << recordedDir;
    for (const auto& path : paths) {
        SCOPED_TRACE(path.filename().string());
        const auto table = readTable(path);
        EXPECT_GE(table.size(), 270u);
        for (const Recorded& r : table) EXPECT_NO_THROW(expectedKey(r.key)) << r.key;
    }
}

using Table = std::map<std::string, std::optional<std::string>>;

// The keys the bytes of the listed keys make, one after the other; nothing
// when one of them sent nothing or when they are not these bytes.
std::optional<Keys> sameAs(const Table& table, std::string_view keys, const std::string& bytes) {
    std::string joined;
    Keys expected;
    for (const std::string& key : words(keys)) {
        const auto it = table.find(key);
        if (it == table.end() || !it->second) return std::nullopt;
        joined += *it->second;
        expected.push_back(*expectedKey(key));
    }
    if (joined != bytes) return std::nullopt;
    return expected;
}

// The outcome for one recorded key: empty when it holds, else what went wrong.
std::string check(const std::string& terminal, const Table& table, const std::string& key,
                  const std::optional<std::string>& bytes) {
    const std::optional<PcKey> expected = expectedKey(key);
    std::vector<const Exception*> mine;
    for (const Exception& e : exceptions)
        if (listed(e.terminals, terminal) && listed(e.keys, key)) mine.push_back(&e);
    const auto has = [&](Kind kind) {
        return std::any_of(mine.begin(), mine.end(), [&](const Exception* e) { return e->kind == kind; });
    };
    if (!bytes) return !expected || has(Kind::NotSent) ? "" : "sends nothing, and is not listed as kept";
    const Keys keys = decode(terminal, *bytes);
    if (expected && keys == std::vector{*expected}) return "";
    if (!expected || has(Kind::AsCharacter)) {
        const bool oneAtMost = keys.empty() || (keys.size() == 1 && keys[0].scan == 0);
        return oneAtMost ? "" : "gives more than one character";
    }
    for (const Exception* e : mine)
        if (e->kind == Kind::SameAs)
            if (const auto same = sameAs(table, e->sameAs, *bytes)) {
                if (keys == *same) return "";
                return "gives " + testing::PrintToString(keys) + ", not the keys of " + std::string(e->sameAs);
            }
    return "gives " + testing::PrintToString(keys) + " for " + testing::PrintToString(*expected);
}

TEST(RecordedKeys, EachKeyDecodesAsPressed) {
    for (const auto& path : tables()) {
        const std::string terminal = path.stem().string();
        Table table;
        for (const Recorded& r : readTable(path)) table[r.key] = r.bytes;
        for (const auto& entry : table) {
            const std::string& key = entry.first;
            const std::optional<std::string>& bytes = entry.second;
            const std::string shown = bytes ? testing::PrintToString(*bytes) : "nothing";
            EXPECT_EQ(check(terminal, table, key, bytes), "") << terminal << " " << key << " " << shown;
        }
    }
}

// Every exception names terminals that were recorded and keys that exist.
TEST(RecordedKeys, ExceptionsNameRecordedTerminalsAndKeys) {
    std::set<std::string> terminals;
    for (const auto& path : tables()) terminals.insert(path.stem().string());
    for (const Exception& e : exceptions) {
        for (const std::string& t : words(e.terminals)) {
            EXPECT_TRUE(t == "*" || terminals.contains(t)) << t;
        }
        for (const std::string& k : words(e.keys)) {
            EXPECT_NO_THROW(expectedKey(k)) << k;
        }
        for (const std::string& k : words(e.sameAs)) {
            EXPECT_NO_THROW(expectedKey(k)) << k;
        }
    }
}

}  // namespace
}  // namespace prismola
