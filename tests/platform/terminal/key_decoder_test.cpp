// What each terminal family sends for a key must come out as that PC key,
// whether the bytes arrive in one read or split anywhere; and no start of a
// sequence, bad UTF-8 or unknown report may swallow the key after it.
#include "platform/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace prismola {

inline void PrintTo(const PcKey& key, std::ostream* os) {
    *os << std::hex << std::setfill('0') << '{' << std::setw(2) << int{key.character} << ','
        << std::setw(2) << int{key.scan} << '}';
}

namespace {

using namespace std::string_literals;
using Keys = std::vector<PcKey>;

void feed(KeyDecoder& decoder, std::string_view bytes) {
    decoder.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

Keys drain(KeyDecoder& decoder, bool timedOut = false) {
    Keys keys;
    while (const auto key = decoder.next(timedOut)) keys.push_back(*key);
    return keys;
}

// The keys of the bytes fed in the given pieces, drained after each piece
// without waiting: a complete sequence must not need the wait.
Keys decodePieces(const std::vector<std::string_view>& pieces, bool* incomplete = nullptr) {
    KeyDecoder decoder;
    Keys keys;
    for (const std::string_view piece : pieces) {
        feed(decoder, piece);
        const Keys more = drain(decoder);
        keys.insert(keys.end(), more.begin(), more.end());
    }
    if (incomplete) *incomplete = decoder.incomplete();
    return keys;
}

// Every way of reading the bytes: at once, cut in two at each byte, and byte by byte.
void expectKeys(std::string_view bytes, const Keys& expected) {
    bool incomplete = true;
    EXPECT_EQ(decodePieces({bytes}, &incomplete), expected);
    EXPECT_FALSE(incomplete);
    for (std::size_t cut = 1; cut < bytes.size(); ++cut)
        EXPECT_EQ(decodePieces({bytes.substr(0, cut), bytes.substr(cut)}), expected) << "cut at " << cut;
    std::vector<std::string_view> single;
    for (std::size_t i = 0; i < bytes.size(); ++i) single.push_back(bytes.substr(i, 1));
    EXPECT_EQ(decodePieces(single), expected) << "byte by byte";
}

struct Case {
    std::string bytes;
    PcKey key;
};
using Cases = std::vector<Case>;

void expectCases(const Cases& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        expectKeys(c.bytes, {c.key});
    }
}

// The PC's codes for a key: plain, and with Shift, Ctrl or Alt.
struct PcCodes {
    PcKey plain;
    std::uint8_t shift, ctrl, alt;
};
const PcCodes f1to12[] = {
    {extendedKey(0x3B), 0x54, 0x5E, 0x68}, {extendedKey(0x3C), 0x55, 0x5F, 0x69},
    {extendedKey(0x3D), 0x56, 0x60, 0x6A}, {extendedKey(0x3E), 0x57, 0x61, 0x6B},
    {extendedKey(0x3F), 0x58, 0x62, 0x6C}, {extendedKey(0x40), 0x59, 0x63, 0x6D},
    {extendedKey(0x41), 0x5A, 0x64, 0x6E}, {extendedKey(0x42), 0x5B, 0x65, 0x6F},
    {extendedKey(0x43), 0x5C, 0x66, 0x70}, {extendedKey(0x44), 0x5D, 0x67, 0x71},
    {extendedKey(0x85), 0x87, 0x89, 0x8B}, {extendedKey(0x86), 0x88, 0x8A, 0x8C},
};
const PcCodes home{extendedKey(0x47), 0x47, 0x77, 0x97}, up{extendedKey(0x48), 0x48, 0x8D, 0x98},
    pgUp{extendedKey(0x49), 0x49, 0x84, 0x99}, left{extendedKey(0x4B), 0x4B, 0x73, 0x9B},
    right{extendedKey(0x4D), 0x4D, 0x74, 0x9D}, end{extendedKey(0x4F), 0x4F, 0x75, 0x9F},
    down{extendedKey(0x50), 0x50, 0x91, 0xA0}, pgDn{extendedKey(0x51), 0x51, 0x76, 0xA1},
    ins{extendedKey(0x52), 0x52, 0x92, 0xA2}, del{extendedKey(0x53), 0x53, 0x93, 0xA3},
    tab{characterKey(9), 0x0F, 0x94, 0xA5};

constexpr int shift = 2, ctrl = 5;

// The key for xterm's modifier parameter m: Meta counts as Alt; Alt wins over Ctrl over Shift.
PcKey withModifier(const PcCodes& codes, int m) {
    const int bits = m - 1;
    if (bits & (2 | 8)) return extendedKey(codes.alt);
    if (bits & 4) return extendedKey(codes.ctrl);
    if (bits & 1) return extendedKey(codes.shift);
    return codes.plain;
}

// The plain sequence, and for every modifier parameter 2-16 the modified one.
void addModified(Cases& cases, const PcCodes& codes, const std::string& plain, const std::string& prefix,
                 const std::string& final) {
    cases.push_back({plain, codes.plain});
    for (int m = 2; m <= 16; ++m) cases.push_back({prefix + std::to_string(m) + final, withModifier(codes, m)});
}

// VT220-style "CSI n ~" keys and their "CSI n;m ~" forms.
void addTildeKeys(Cases& cases, const std::vector<std::pair<int, PcCodes>>& keys) {
    for (const auto& [n, codes] : keys) {
        const std::string number = "\x1b[" + std::to_string(n);
        addModified(cases, codes, number + "~", number + ";", "~");
    }
}

const std::vector<std::pair<int, PcCodes>> editingKeys = {{2, ins}, {3, del}, {5, pgUp}, {6, pgDn}};
const std::vector<std::pair<int, PcCodes>> f5to12 = {
    {15, f1to12[4]}, {17, f1to12[5]}, {18, f1to12[6]}, {19, f1to12[7]},
    {20, f1to12[8]}, {21, f1to12[9]}, {23, f1to12[10]}, {24, f1to12[11]}};
const std::pair<char, PcCodes> arrowsHomeEnd[] = {{'A', up}, {'B', down}, {'C', right}, {'D', left},
                                                  {'H', home}, {'F', end}};

TEST(KeyDecoder, Xterm) {
    Cases cases;
    for (const auto& [final, codes] : arrowsHomeEnd) {
        addModified(cases, codes, "\x1b["s + final, "\x1b[1;", std::string(1, final));
        cases.push_back({"\x1bO"s + final, codes.plain});  // application cursor keys
    }
    for (int i = 0; i < 4; ++i) {
        const std::string final(1, static_cast<char>('P' + i));
        addModified(cases, f1to12[i], "\x1bO" + final, "\x1b[1;", final);
        for (int m = 2; m <= 8; ++m)  // old xterms: SS3 m P
            cases.push_back({"\x1bO" + std::to_string(m) + final, withModifier(f1to12[i], m)});
    }
    addTildeKeys(cases, f5to12);
    addTildeKeys(cases, editingKeys);
    cases.push_back({"\x1b[Z", extendedKey(0x0F)});
    // Tab with modifiers under modifyOtherKeys.
    cases.push_back({"\x1b[27;5;9~", extendedKey(0x94)});
    cases.push_back({"\x1b[27;2;9~", extendedKey(0x0F)});
    cases.push_back({"\x1b[27;3;97~", extendedKey(0x1E)});
    expectCases(cases);
}

TEST(KeyDecoder, Tmux) {
    Cases cases;
    for (const auto& [final, codes] : arrowsHomeEnd)
        addModified(cases, codes, "\x1b["s + final, "\x1b[1;", std::string(1, final));
    addTildeKeys(cases, {{1, home}, {4, end}});
    for (int i = 0; i < 4; ++i) {
        const std::string final(1, static_cast<char>('P' + i));
        addModified(cases, f1to12[i], "\x1bO" + final, "\x1b[1;", final);
    }
    addTildeKeys(cases, f5to12);
    addTildeKeys(cases, editingKeys);
    // CSI Z is Tab with Shift held already.
    addModified(cases, {extendedKey(tab.shift), tab.shift, tab.ctrl, tab.alt}, "\x1b[Z", "\x1b[1;", "Z");
    // Extended keys in the CSI u form.
    cases.push_back({"\x1b[9;5u", extendedKey(0x94)});
    cases.push_back({"\x1b[97;3u", extendedKey(0x1E)});
    cases.push_back({"\x1b[97;5u", characterKey(1)});
    cases.push_back({"\x1b[13;5u", characterKey(10)});
    expectCases(cases);
}

TEST(KeyDecoder, Rxvt) {
    Cases cases;
    std::vector<std::pair<int, PcCodes>> tildeKeys = editingKeys;
    tildeKeys.insert(tildeKeys.end(), {{7, home}, {8, end}});
    for (int i = 0; i < 4; ++i) tildeKeys.push_back({11 + i, f1to12[i]});
    tildeKeys.insert(tildeKeys.end(), f5to12.begin(), f5to12.end());
    for (const auto& [n, codes] : tildeKeys) {
        const std::string number = "\x1b[" + std::to_string(n);
        cases.push_back({number + "~", codes.plain});
        cases.push_back({number + "$", withModifier(codes, shift)});
        cases.push_back({number + "^", withModifier(codes, ctrl)});
        cases.push_back({number + "@", withModifier(codes, ctrl)});  // Ctrl+Shift: Ctrl wins
    }
    // Shift-F3 to Shift-F10 come as F13 to F20.
    const int shiftedF3to10[] = {25, 26, 28, 29, 31, 32, 33, 34};
    for (int i = 0; i < 8; ++i) {
        const std::string number = "\x1b[" + std::to_string(shiftedF3to10[i]);
        cases.push_back({number + "~", withModifier(f1to12[2 + i], shift)});
        cases.push_back({number + "^", withModifier(f1to12[2 + i], ctrl)});
    }
    const PcCodes arrows[] = {up, down, right, left};
    for (int i = 0; i < 4; ++i) {
        const char letter = static_cast<char>('a' + i);
        cases.push_back({"\x1b["s + static_cast<char>('A' + i), arrows[i].plain});
        cases.push_back({"\x1b["s + letter, withModifier(arrows[i], shift)});
        cases.push_back({"\x1bO"s + letter, withModifier(arrows[i], ctrl)});
    }
    expectCases(cases);
}

TEST(KeyDecoder, LinuxConsole) {
    Cases cases;
    for (int i = 0; i < 5; ++i) cases.push_back({"\x1b[["s + static_cast<char>('A' + i), f1to12[i].plain});
    for (std::size_t i = 1; i < f5to12.size(); ++i)  // F6-F12; F5 is ESC [[E above
        cases.push_back({"\x1b[" + std::to_string(f5to12[i].first) + "~", f5to12[i].second.plain});
    cases.insert(cases.end(), {{"\x1b[1~", home.plain}, {"\x1b[4~", end.plain}, {"\x1b[2~", ins.plain},
                               {"\x1b[3~", del.plain}, {"\x1b[5~", pgUp.plain}, {"\x1b[6~", pgDn.plain},
                               {"\x1b[A", up.plain}, {"\x1b[B", down.plain}, {"\x1b[C", right.plain},
                               {"\x1b[D", left.plain}, {"\x1b[25~", withModifier(f1to12[2], shift)},
                               {"\x1b[34~", withModifier(f1to12[9], shift)}, {"\x7f", characterKey(8)}});
    expectCases(cases);
}

TEST(KeyDecoder, AltAsEscPrefix) {
    Cases cases;
    const std::pair<std::string_view, std::uint8_t> rows[] = {
        {"qwertyuiop", 0x10}, {"asdfghjkl", 0x1E}, {"zxcvbnm", 0x2C}, {"1234567890-=", 0x78}};
    for (const auto& [keys, first] : rows)
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const auto scan = extendedKey(static_cast<std::uint8_t>(first + i));
            cases.push_back({"\x1b"s + keys[i], scan});
            // ESC O starts SS3 too: Alt-O is known only at the wait (below).
            if (keys[i] >= 'a' && keys[i] != 'o') cases.push_back({"\x1b"s + static_cast<char>(keys[i] - 32), scan});
        }
    cases.insert(cases.end(), {{"\x1b!", extendedKey(0x78)},      // Alt+Shift+1: Alt-1
                               {"\x1b\x01", extendedKey(0x1E)},   // Ctrl+Alt+A: Alt wins
                               {"\x1b\x7f", extendedKey(0x0E)},   // Alt-Backspace
                               {"\x1b\r", extendedKey(0x1C)},     // Alt-Enter
                               {"\x1b\t", extendedKey(0xA5)}});   // Alt-Tab
    expectCases(cases);
}

TEST(KeyDecoder, CharactersAsCp437) {
    expectCases({{"a", characterKey('a')},
                 {"\r", characterKey(13)},
                 {"\t", characterKey(9)},
                 {"\x03", characterKey(3)},
                 {"\x7f", characterKey(8)},
                 {"\b", characterKey(8)},
                 {"\0"s, extendedKey(0x03)},
                 {"\xc3\xa4", characterKey(0x84)},          // ä
                 {"\xe2\x98\xba", characterKey(0x01)},      // ☺
                 {"\xc3\x9f", characterKey(0xE1)},          // ß
                 {"\xe2\x96\x88", characterKey(0xDB)},      // █
                 {"\xe2\x8c\x82", characterKey(0x7F)},      // ⌂
                 {"\xc2\xa0", characterKey(0xFF)}});        // no-break space
}

TEST(KeyDecoder, UnmappableAndInvalidUtf8IsDroppedButNotTheKeyAfterIt) {
    for (const std::string& bad : {"\xe2\x82\xac"s,       // €: no CP437 byte
                                  "\xf0\x9f\x98\x80"s,   // an emoji
                                  "\xc3"s,               // cut short
                                  "\xe2\x98"s,           // cut short
                                  "\xff"s, "\x80"s,      // never in UTF-8
                                  "\xc0\x80"s,           // overlong
                                  "\xed\xa0\x80"s,       // a surrogate
                                  "\x1b\xc3\xa4"s}) {    // Alt-ä: no PC key
        SCOPED_TRACE(testing::PrintToString(bad));
        expectKeys(bad + "x", {characterKey('x')});
        expectKeys(bad + "\x1b[A", {up.plain});
    }
}

TEST(KeyDecoder, LoneEscIsEscOnlyAfterTheWait) {
    KeyDecoder decoder;
    feed(decoder, "\x1b");
    EXPECT_EQ(decoder.next(), std::nullopt);
    EXPECT_TRUE(decoder.incomplete());
    EXPECT_EQ(decoder.next(true), characterKey(27));
    EXPECT_FALSE(decoder.incomplete());

    // The rest of a sequence arriving before the wait is over makes the key.
    feed(decoder, "\x1b");
    EXPECT_EQ(decoder.next(), std::nullopt);
    feed(decoder, "[A");
    EXPECT_EQ(drain(decoder), Keys{up.plain});

    // ESC ESC: Esc at once, and the second one waits in its turn.
    feed(decoder, "\x1b\x1b");
    EXPECT_EQ(drain(decoder), Keys{characterKey(27)});
    EXPECT_TRUE(decoder.incomplete());
    EXPECT_EQ(drain(decoder, true), Keys{characterKey(27)});
    expectKeys("\x1b\x1b[A", {characterKey(27), up.plain});
}

TEST(KeyDecoder, HeldBytesAtTheWaitAreTakenAsWhatTheyAre) {
    const struct {
        std::string_view held;
        Keys keys;
    } cases[] = {
        {"\x1b[", {extendedKey(0x1A)}},  // Alt-[
        {"\x1bO", {extendedKey(0x18)}},  // Alt-O
        {"\x1b[1;", {}},
        {"\x1b[[", {}},
        {"\x1bO2", {}},
        {"\xe2\x98", {}},
        {"\x1b\xc3", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.held));
        KeyDecoder decoder;
        feed(decoder, c.held);
        EXPECT_EQ(drain(decoder), Keys{});
        EXPECT_TRUE(decoder.incomplete());
        EXPECT_EQ(drain(decoder, true), c.keys);
        EXPECT_FALSE(decoder.incomplete());
        feed(decoder, "x");
        EXPECT_EQ(drain(decoder), Keys{characterKey('x')});
    }
}

TEST(KeyDecoder, UnknownSequencesGiveNoKeyAndKeepTheKeyAfterThem) {
    const std::string overLong = "\x1b[" + std::string(100, '1');
    for (const std::string& garbage : {"\x1b[8;50;80t"s,    // a size report
                                      "\x1b[?1;2c"s,       // a device attributes report
                                      "\x1b[>0;95;0c"s,
                                      "\x1b[1;5"s,         // cut off by the next ESC
                                      "\x1b[9~"s, "\x1b[1;2;3;4;5;6~"s, "\x1b[201~"s, "\x1bOz"s,
                                      "\x1b[1 q"s,         // with an intermediate byte
                                      overLong + "t"s}) {
        SCOPED_TRACE(testing::PrintToString(garbage));
        expectKeys(garbage + "\x1b[B" + "x", {down.plain, characterKey('x')});
    }
    // An over-long sequence that never ends gives way at the wait.
    KeyDecoder decoder;
    feed(decoder, overLong);
    EXPECT_EQ(drain(decoder), Keys{});
    EXPECT_TRUE(decoder.incomplete());
    EXPECT_EQ(drain(decoder, true), Keys{});
    feed(decoder, "5");
    EXPECT_EQ(drain(decoder), Keys{characterKey('5')});
}

TEST(KeyDecoder, PasteIsTextWithEscDropped) {
    const std::string paste = "\x1b[200~a\x1b\xc3\xa4\r\n\x1b[A\x7f\x1b[201~";
    expectKeys(paste + "\x1b[A", {characterKey('a'), characterKey(0x84), characterKey(13), characterKey(10),
                                  characterKey('['), characterKey('A'), characterKey(0x7F), up.plain});

    KeyDecoder decoder;
    feed(decoder, "\x1b[200~");
    EXPECT_EQ(drain(decoder), Keys{});
    EXPECT_TRUE(decoder.pasting());
    feed(decoder, "\x1b[20");  // maybe the end of the paste: wait for it
    EXPECT_EQ(drain(decoder), Keys{});
    EXPECT_EQ(drain(decoder, true), (Keys{characterKey('['), characterKey('2'), characterKey('0')}));
    feed(decoder, "\x1b[201~");
    EXPECT_EQ(drain(decoder), Keys{});
    EXPECT_FALSE(decoder.pasting());
}

TEST(KeyDecoder, ClearDropsEverythingHeld) {
    KeyDecoder decoder;
    feed(decoder, "ab\x1b[1;");
    decoder.clear();
    EXPECT_FALSE(decoder.incomplete());
    EXPECT_EQ(drain(decoder, true), Keys{});
    feed(decoder, "x");
    EXPECT_EQ(drain(decoder), Keys{characterKey('x')});
}

}  // namespace
}  // namespace prismola
