#include "platform/terminal/key_sequences.hpp"

#include <algorithm>
#include <array>

#include "platform/toolkit/cp437.hpp"
#include "platform/toolkit/key_translation.hpp"
#include "platform/toolkit/utf8.hpp"

namespace prismola {
namespace {

using Bytes = std::span<const std::uint8_t>;
using Effect = KeyToken::Effect;

constexpr std::uint8_t escape = 0x1B;

KeyToken needMore() { return {}; }
KeyToken taken(std::size_t length, std::optional<PcKey> key = std::nullopt, Effect effect = Effect::None) {
    return {length, key, effect, {}};
}

// ---- The tables: which final byte or number names which key.

struct SequenceKey {
    int code;  // a final byte or the number of a "CSI n ~" key
    NamedKey key;
    Modifiers implied = noModifiers;
};

constexpr SequenceKey csiFinals[] = {
    // clang-format off
    {'A', NamedKey::Up},    {'B', NamedKey::Down},  {'C', NamedKey::Right}, {'D', NamedKey::Left},
    {'H', NamedKey::Home},  {'F', NamedKey::End},   {'P', NamedKey::F1},    {'Q', NamedKey::F2},
    {'R', NamedKey::F3},    {'S', NamedKey::F4},    {'Z', NamedKey::Tab, shiftModifier},
    // rxvt's Shift-arrows
    {'a', NamedKey::Up, shiftModifier},   {'b', NamedKey::Down, shiftModifier},
    {'c', NamedKey::Right, shiftModifier}, {'d', NamedKey::Left, shiftModifier},
    // clang-format on
};

constexpr SequenceKey ss3Finals[] = {
    // clang-format off
    {'A', NamedKey::Up},   {'B', NamedKey::Down}, {'C', NamedKey::Right}, {'D', NamedKey::Left},
    {'H', NamedKey::Home}, {'F', NamedKey::End},  {'P', NamedKey::F1},    {'Q', NamedKey::F2},
    {'R', NamedKey::F3},   {'S', NamedKey::F4},
    // rxvt's Ctrl-arrows
    {'a', NamedKey::Up, ctrlModifier},   {'b', NamedKey::Down, ctrlModifier},
    {'c', NamedKey::Right, ctrlModifier}, {'d', NamedKey::Left, ctrlModifier},
    // clang-format on
};

constexpr SequenceKey tildeNumbers[] = {
    // clang-format off
    {1, NamedKey::Home}, {2, NamedKey::Ins},  {3, NamedKey::Del},  {4, NamedKey::End},
    {5, NamedKey::PgUp}, {6, NamedKey::PgDn}, {7, NamedKey::Home}, {8, NamedKey::End},
    {11, NamedKey::F1},  {12, NamedKey::F2},  {13, NamedKey::F3},  {14, NamedKey::F4},
    {15, NamedKey::F5},  {17, NamedKey::F6},  {18, NamedKey::F7},  {19, NamedKey::F8},
    {20, NamedKey::F9},  {21, NamedKey::F10}, {23, NamedKey::F11}, {24, NamedKey::F12},
    // rxvt and the Linux console send Shift-F3 to Shift-F10 as the VT220's F13 to F20
    // (their Shift-F1 and Shift-F2 are F11 and F12 themselves).
    {25, NamedKey::F3, shiftModifier}, {26, NamedKey::F4, shiftModifier},
    {28, NamedKey::F5, shiftModifier}, {29, NamedKey::F6, shiftModifier},
    {31, NamedKey::F7, shiftModifier}, {32, NamedKey::F8, shiftModifier},
    {33, NamedKey::F9, shiftModifier}, {34, NamedKey::F10, shiftModifier},
    // clang-format on
};

// The keypad in application mode sends SS3 with these finals for what it types.
constexpr std::array<std::uint8_t, 2> keypadFinals[] = {
    // clang-format off
    {'M', 13},  {'X', '='}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'}, {'o', '/'},
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'}, {'v', '6'}, {'w', '7'},
    {'x', '8'}, {'y', '9'},
    // clang-format on
};

template <std::size_t N>
std::optional<PcKey> lookUp(const SequenceKey (&table)[N], int code, Modifiers modifiers) {
    for (const SequenceKey& entry : table)
        if (entry.code == code) return namedKey(entry.key, entry.implied | modifiers);
    return std::nullopt;
}

// ---- Parameters: numbers separated by ';'; a ':' starts sub-parameters we ignore.

struct Parameters {
    static constexpr std::size_t capacity = 4;
    std::array<int, capacity> values{};
    std::size_t count = 0;  // more than capacity: none of our keys
    bool privateMarker = false;
    int operator[](std::size_t i) const { return i < count ? values[i] : 0; }
};

Parameters parseParameters(Bytes text) {
    Parameters p;
    if (text.empty()) return p;
    p.count = 1;
    bool subParameter = false;
    for (const std::uint8_t b : text) {
        if (b == ';') {
            if (++p.count > Parameters::capacity) return p;
            subParameter = false;
        } else if (b == ':') {
            subParameter = true;
        } else if (b >= '0' && b <= '9') {
            int& v = p.values[p.count - 1];
            if (!subParameter) v = std::min(v * 10 + (b - '0'), 100000);
        } else {
            p.privateMarker = true;  // '<' '=' '>' '?': a report, not a key
        }
    }
    return p;
}

// "CSI 1;m X" and "CSI X": the modifiers, or nothing when the sequence is not of that form.
std::optional<Modifiers> letterModifiers(const Parameters& p) {
    if (p.count > 2 || p[0] > 1) return std::nullopt;
    return modifiersFromParameter(p[1]);
}

// ---- CSI

// A terminal that ignores keypad transmit mode (st) sends some editing keys
// as the commands they would perform on a screen: insert mode on (and off),
// delete a character, erase to the end of the screen or line, erase the
// line or the screen.
std::optional<PcKey> editingCommandKey(const Parameters& p, std::uint8_t final, Modifiers alt) {
    if (p.count > 1) return std::nullopt;
    const auto key = [&](NamedKey named, Modifiers modifiers) { return namedKey(named, modifiers | alt); };
    switch (final) {
        case 'h':
        case 'l': return p[0] == 4 ? std::optional(key(NamedKey::Ins, noModifiers)) : std::nullopt;
        case 'P': return p.count == 0 ? std::optional(key(NamedKey::Del, noModifiers)) : std::nullopt;
        case 'J':
            if (p.count == 0) return key(NamedKey::End, ctrlModifier);
            return p[0] == 2 ? std::optional(key(NamedKey::Home, shiftModifier)) : std::nullopt;
        case 'K':
            if (p.count == 0) return key(NamedKey::End, shiftModifier);
            return p[0] == 2 ? std::optional(key(NamedKey::Del, shiftModifier)) : std::nullopt;
        default: return std::nullopt;
    }
}

std::optional<PcKey> tildeKey(const Parameters& p, std::uint8_t final, Modifiers alt) {
    if (final == '~') {
        if (p.count == 3 && p[0] == 27)  // xterm's modifyOtherKeys: CSI 27;m;code ~
            return modifiedCharacter(static_cast<std::uint32_t>(p[2]), modifiersFromParameter(p[1]) | alt);
        if (p.count > 2) return std::nullopt;
        return lookUp(tildeNumbers, p[0], modifiersFromParameter(p[1]) | alt);
    }
    if (p.count != 1) return std::nullopt;
    // rxvt marks a modified key by its last byte instead.
    const Modifiers rxvt = final == '$' ? shiftModifier : final == '^' ? ctrlModifier : Modifiers{true, true, false};
    return lookUp(tildeNumbers, p[0], rxvt | alt);
}

// alt: Alt held as well, told by an ESC before the sequence.
KeyToken csiKey(std::size_t length, Bytes parameters, bool intermediates, std::uint8_t final, Modifiers alt) {
    const Parameters p = parseParameters(parameters);
    // CSI ? ... c: the terminal's answer to the question for its device
    // attributes, which follows the answers to the questions asked before it.
    if (!intermediates && final == 'c' && !parameters.empty() && parameters.front() == '?')
        return taken(length, std::nullopt, Effect::DeviceAttributes);
    if (intermediates || p.privateMarker || p.count > Parameters::capacity) return taken(length);
    if (final == '~' && p.count == 1 && p[0] == 200) return taken(length, std::nullopt, Effect::PasteStart);
    if (final == '~' && p.count == 1 && p[0] == 201) return taken(length, std::nullopt, Effect::PasteEnd);
    if (final == '~' || final == '$' || final == '^' || final == '@') return taken(length, tildeKey(p, final, alt));
    if (final == 'u') {  // CSI code;m u
        if (p.count == 0 || p.count > 2) return taken(length);
        return taken(length, modifiedCharacter(static_cast<std::uint32_t>(p[0]), modifiersFromParameter(p[1]) | alt));
    }
    if (const auto key = editingCommandKey(p, final, alt)) return taken(length, key);
    const auto modifiers = letterModifiers(p);
    if (!modifiers) return taken(length);
    return taken(length, lookUp(csiFinals, final, *modifiers | alt));
}

bool isDigits(Bytes text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](std::uint8_t b) { return b >= '0' && b <= '9'; });
}

// The Linux console's F1-F5: ESC [ [ A ... ESC [ [ E.
KeyToken linuxFunctionKey(Bytes bytes, bool timedOut, Modifiers alt) {
    if (bytes.size() == 3) return timedOut ? taken(3) : needMore();
    const std::uint8_t b = bytes[3];
    if (b < 'A' || b > 'E') return taken(3);
    return taken(4, namedKey(static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + (b - 'A')), alt));
}

// ESC [ parameters intermediates final. A byte that cannot be in a sequence
// ends it unfinished: the bytes before it are dropped and it starts anew.
KeyToken csiToken(Bytes bytes, bool timedOut, Modifiers alt = noModifiers) {
    if (bytes.size() == 2) return timedOut ? taken(2, altKey('[')) : needMore();
    if (bytes[2] == '[') return linuxFunctionKey(bytes, timedOut, alt);
    std::size_t parametersEnd = 0;  // 0 until an intermediate byte is seen
    for (std::size_t i = 2; i < bytes.size(); ++i) {
        const std::uint8_t b = bytes[i];
        const Bytes parameters = bytes.subspan(2, (parametersEnd ? parametersEnd : i) - 2);
        if (b >= 0x40 && b <= 0x7E) return csiKey(i + 1, parameters, parametersEnd != 0, b, alt);
        if (b == '$' && !parametersEnd && isDigits(parameters)) return csiKey(i + 1, parameters, false, b, alt);
        if (b < 0x20 || b > 0x7E) return i == 2 ? taken(2, altKey('[')) : taken(i);
        if (i - 2 >= maxSequenceBody) return taken(i, std::nullopt, Effect::SkipSequence);
        if (b < 0x30 && !parametersEnd) parametersEnd = i;
    }
    return timedOut ? taken(bytes.size()) : needMore();
}

// ---- SS3: ESC O, a modifier parameter in old xterms, and a final byte.

std::optional<PcKey> ss3Key(const Parameters& p, std::uint8_t final, Modifiers alt) {
    if (p.privateMarker || p.count > 2) return std::nullopt;
    const int modifier = p.count == 2 ? (p[0] > 1 ? -1 : p[1]) : p[0];
    if (modifier < 0) return std::nullopt;
    const Modifiers modifiers = modifiersFromParameter(modifier) | alt;
    for (const auto& [code, typed] : keypadFinals)
        if (code == final) return keypadKey(typed, modifiers);
    return lookUp(ss3Finals, final, modifiers);
}

KeyToken ss3Token(Bytes bytes, bool timedOut, Modifiers alt = noModifiers) {
    if (bytes.size() == 2) return timedOut ? taken(2, altKey('O')) : needMore();
    for (std::size_t i = 2; i < bytes.size(); ++i) {
        const std::uint8_t b = bytes[i];
        if (b >= 0x40 && b <= 0x7E) return taken(i + 1, ss3Key(parseParameters(bytes.subspan(2, i - 2)), b, alt));
        if (b < 0x30 || b > 0x3F) return i == 2 ? taken(2, altKey('O')) : taken(i);
        if (i - 2 >= maxSequenceBody) return taken(i, std::nullopt, Effect::SkipSequence);
    }
    return timedOut ? taken(bytes.size()) : needMore();
}

// ---- OSC: a report, ESC ] number ; text, ended by BEL or by ESC \ (ST).
// The only question the program asks is for the cursor colour (OSC 12).

KeyToken reportToken(Bytes bytes, std::size_t end, std::size_t length) {
    constexpr std::array<std::uint8_t, 3> cursorColour = {'1', '2', ';'};
    const Bytes body = bytes.subspan(2, end - 2);
    if (body.size() > cursorColour.size() && std::equal(cursorColour.begin(), cursorColour.end(), body.begin()))
        return {length, std::nullopt, Effect::CursorColour, body.subspan(cursorColour.size())};
    return taken(length);
}

// A byte that cannot be in a report ends it unfinished: the bytes before it
// are dropped and it starts anew.
KeyToken oscToken(Bytes bytes, bool timedOut) {
    for (std::size_t i = 2; i < bytes.size(); ++i) {
        const std::uint8_t b = bytes[i];
        if (b == 0x07) return reportToken(bytes, i, i + 1);
        if (b == escape) {
            if (i + 1 == bytes.size()) return timedOut ? taken(i) : needMore();
            return bytes[i + 1] == '\\' ? reportToken(bytes, i, i + 2) : taken(i);
        }
        if (b < 0x20 || b > 0x7E) return taken(i);
        if (i - 2 >= maxReportBody) return taken(i, std::nullopt, Effect::SkipReport);
    }
    return timedOut ? taken(bytes.size()) : needMore();
}

// ---- Characters

// A character of 128 and up, as UTF-8; unfinished at a time-out it is dropped.
KeyToken utf8Token(Bytes bytes, bool timedOut) {
    const Utf8Step step = decodeUtf8(bytes);
    if (step.length == 0) return timedOut ? taken(bytes.size()) : needMore();
    if (!step.codePoint) return taken(step.length);
    const auto b = cp437FromCodePoint(*step.codePoint);
    return taken(step.length, b ? std::optional(characterKey(*b)) : std::nullopt);
}

// ESC ESC: Alt with a key that sends a sequence, as rxvt and mlterm send it
// (an ESC before the sequence); otherwise Esc, and the second ESC starts
// anew. Until the third byte has come, either may be meant.
KeyToken escapeEscapeToken(Bytes bytes, bool timedOut) {
    if (bytes.size() == 2) return timedOut ? taken(1, characterKey(27)) : needMore();
    if (bytes[2] == '[' || bytes[2] == 'O') {
        const Bytes sequence = bytes.subspan(1);
        const KeyToken key =
            bytes[2] == '[' ? csiToken(sequence, timedOut, altModifier) : ss3Token(sequence, timedOut, altModifier);
        if (key.length == 0) return needMore();
        // A whole sequence that names a key; an unfinished one, Alt-[ or Alt-O
        // at the wait and anything that is no key leave the first ESC alone.
        if (key.key && key.length > 2 && key.effect == Effect::None) return taken(1 + key.length, key.key);
    }
    return taken(1, characterKey(27));
}

KeyToken escapeToken(Bytes bytes, bool timedOut) {
    if (bytes.size() == 1) return timedOut ? taken(1, characterKey(27)) : needMore();
    const std::uint8_t b = bytes[1];
    if (b == '[') return csiToken(bytes, timedOut);
    if (b == 'O') return ss3Token(bytes, timedOut);
    if (b == escape) return escapeEscapeToken(bytes, timedOut);
    // ESC ] and a digit starts a report; ESC ] alone or with anything else is Alt-].
    if (b == ']') {
        if (bytes.size() == 2) return timedOut ? taken(2, altKey(b)) : needMore();
        if (bytes[2] >= '0' && bytes[2] <= '9') return oscToken(bytes, timedOut);
    }
    if (b < 0x80) return taken(2, altKey(b));
    // Alt with a key beyond ASCII: the PC has none, so the pair gives no key.
    const KeyToken character = utf8Token(bytes.subspan(1), timedOut);
    return character.length ? taken(1 + character.length) : needMore();
}

constexpr std::array<std::uint8_t, 6> pasteEndMarker = {escape, '[', '2', '0', '1', '~'};

// Inside a paste every byte is text, so a pasted ESC cannot start a key.
KeyToken pastedToken(Bytes bytes, bool timedOut) {
    const std::uint8_t b = bytes[0];
    if (b == escape) {
        const std::size_t n = std::min(bytes.size(), pasteEndMarker.size());
        if (!std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), pasteEndMarker.begin()))
            return taken(1);
        if (n == pasteEndMarker.size()) return taken(n, std::nullopt, Effect::PasteEnd);
        return timedOut ? taken(1) : needMore();
    }
    if (b == 0) return taken(1);  // a NUL is no text, and no Ctrl-Break either
    if (b < 0x80) return taken(1, characterKey(b));
    return utf8Token(bytes, timedOut);
}

}  // namespace

KeyToken readKeyToken(Bytes bytes, bool pasting, bool timedOut) {
    if (pasting) return pastedToken(bytes, timedOut);
    const std::uint8_t b = bytes[0];
    if (b == escape) return escapeToken(bytes, timedOut);
    if (b < 0x80) return taken(1, asciiKey(b));
    return utf8Token(bytes, timedOut);
}

}  // namespace prismola
