// What each terminal family sends for a key must come out as that PC key,
// whether the bytes arrive in one read or split anywhere; and no start of a
// sequence, bad UTF-8 or unknown report may swallow the key after it.
#include "platform/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/decoder_feed.hpp"

namespace prismola {
namespace {

using namespace std::string_literals;

// The keys of the bytes fed in the given pieces, drained after each piece
// without waiting: a complete sequence must not need the wait.
Keys decodePieces(const std::vector<std::string_view>& pieces, bool lineFeedIsEnter = false,
                  bool* incomplete = nullptr) {
    KeyDecoder decoder(lineFeedIsEnter);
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
void expectKeys(std::string_view bytes, const Keys& expected, bool lineFeedIsEnter = false) {
    bool incomplete = true;
    EXPECT_EQ(decodePieces({bytes}, lineFeedIsEnter, &incomplete), expected);
    EXPECT_FALSE(incomplete);
    for (std::size_t cut = 1; cut < bytes.size(); ++cut)
        EXPECT_EQ(decodePieces({bytes.substr(0, cut), bytes.substr(cut)}, lineFeedIsEnter), expected)
            << "cut at " << cut;
    std::vector<std::string_view> single;
    for (std::size_t i = 0; i < bytes.size(); ++i) single.push_back(bytes.substr(i, 1));
    EXPECT_EQ(decodePieces(single, lineFeedIsEnter), expected) << "byte by byte";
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

// Shorthands for the expected keys: the PC's scan code of an extended key,
// and a character byte.
constexpr PcKey ext(std::uint8_t scan) { return extendedKey(scan); }
constexpr PcKey ch(std::uint8_t character) { return characterKey(character); }

// What the recorded terminals send is decoded in recorded_keys_test.cpp; here
// the xterm forms no terminal there sent. The modifier parameter m is 1 +
// Shift 1, Alt 2, Ctrl 4, Meta 8; with several held the PC reports Alt over
// Ctrl over Shift, and Shift alone leaves the cursor block's keys as they are.
TEST(KeyDecoder, Xterm) {
    expectCases({
        // clang-format off
        // Arrows, Home and End outside application cursor mode.
        {"\x1b[A", ext(0x48)}, {"\x1b[B", ext(0x50)}, {"\x1b[C", ext(0x4D)}, {"\x1b[D", ext(0x4B)},
        {"\x1b[H", ext(0x47)}, {"\x1b[F", ext(0x4F)},
        // Several modifiers: Alt wins over Ctrl over Shift; Meta counts as Alt.
        {"\x1b[1;4D", ext(0x9B)}, {"\x1b[1;6D", ext(0x73)}, {"\x1b[1;7D", ext(0x9B)}, {"\x1b[1;8D", ext(0x9B)},
        {"\x1b[1;9D", ext(0x9B)}, {"\x1b[1;13D", ext(0x9B)}, {"\x1b[1;14D", ext(0x9B)}, {"\x1b[1;16D", ext(0x9B)},
        {"\x1b[1;6S", ext(0x61)}, {"\x1b[1;7P", ext(0x68)}, {"\x1b[19;6~", ext(0x65)}, {"\x1b[20;7~", ext(0x70)},
        {"\x1b[24;16~", ext(0x8C)}, {"\x1b[2;2~", ext(0x52)},
        // F1-F4 with modifiers in old xterms: SS3 m.
        {"\x1bO2P", ext(0x54)}, {"\x1bO5S", ext(0x61)}, {"\x1bO3Q", ext(0x69)},
        // Tab and letters under modifyOtherKeys.
        {"\x1b[27;5;9~", ext(0x94)}, {"\x1b[27;2;9~", ext(0x0F)}, {"\x1b[27;3;97~", ext(0x1E)},
        {"\x1b[27;5;97~", ch(1)},
        // clang-format on
    });
}

// With keypad transmit mode on, the numeric keypad types what is printed on
// it (its Enter, recorded, is Enter).
TEST(KeyDecoder, ApplicationKeypad) {
    expectCases({
        // clang-format off
        {"\x1bOp", ch('0')}, {"\x1bOq", ch('1')}, {"\x1bOr", ch('2')}, {"\x1bOs", ch('3')}, {"\x1bOt", ch('4')},
        {"\x1bOu", ch('5')}, {"\x1bOv", ch('6')}, {"\x1bOw", ch('7')}, {"\x1bOx", ch('8')}, {"\x1bOy", ch('9')},
        {"\x1bOn", ch('.')}, {"\x1bOj", ch('*')}, {"\x1bOk", ch('+')}, {"\x1bOm", ch('-')},
        {"\x1bOo", ch('/')}, {"\x1bOX", ch('=')}, {"\x1bOl", ch(',')},
        // clang-format on
    });
    expectKeys("\x1bOq\x1bOu\x1bOM", {ch('1'), ch('5'), ch(13)});
}

// Where the keypad's Enter sends a line feed (alacritty), the decoder can be
// told to take LF as Enter. Only the lone byte from the keyboard changes: an
// ESC before it (Alt-Ctrl-J) and a pasted LF stay what they are.
TEST(KeyDecoder, LineFeedAsEnter) {
    const struct {
        std::string bytes;
        Keys plain, lineFeedIsEnter;
    } cases[] = {
        {"\n", {ch(10)}, {ch(13)}},
        {"4\n5", {ch('4'), ch(10), ch('5')}, {ch('4'), ch(13), ch('5')}},
        {"\r", {ch(13)}, {ch(13)}},
        {"\x1bOM", {ch(13)}, {ch(13)}},
        {"\x1b\n", {ext(0x24)}, {ext(0x24)}},
        {"\x1b[200~a\n\x1b[201~\n", {ch('a'), ch(10), ch(10)}, {ch('a'), ch(10), ch(13)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        for (const bool lineFeedIsEnter : {false, true}) {
            SCOPED_TRACE(lineFeedIsEnter ? "lineFeedIsEnter" : "plain");
            expectKeys(c.bytes, lineFeedIsEnter ? c.lineFeedIsEnter : c.plain, lineFeedIsEnter);
        }
    }
}

TEST(KeyDecoder, Tmux) {
    expectCases({
        // clang-format off
        {"\x1b[1;5~", ext(0x77)}, {"\x1b[4;5~", ext(0x75)}, {"\x1b[1;3~", ext(0x97)}, {"\x1b[4;3~", ext(0x9F)},
        {"\x1b[1;2~", ext(0x47)},
        // CSI Z is Tab with Shift held already: Ctrl and Alt still win.
        {"\x1b[1;2Z", ext(0x0F)}, {"\x1b[1;6Z", ext(0x94)}, {"\x1b[1;4Z", ext(0xA5)},
        // Extended keys in the CSI u form.
        {"\x1b[9;5u", ext(0x94)}, {"\x1b[97;3u", ext(0x1E)}, {"\x1b[97;5u", ch(1)}, {"\x1b[13;5u", ch(10)},
        {"\x1b[97;2u", ch('A')}, {"\x1b[228u", ch(0x84)},
        // clang-format on
    });
}

// st without keypad transmit mode sends the screen commands of its keys.
TEST(KeyDecoder, StWithoutKeypadMode) {
    expectCases({
        {"\x1b[4h", ext(0x52)},  // Ins
        {"\x1b[4l", ext(0x52)},  // Shift-Ins
        {"\x1b[P", ext(0x53)},   // Del
        {"\x1b[2K", ext(0x53)},  // Shift-Del
        {"\x1b[J", ext(0x75)},   // Ctrl-End
        {"\x1b[K", ext(0x4F)},   // Shift-End
        {"\x1b[2J", ext(0x47)},  // Shift-Home
        {"\x1b[H", ext(0x47)},   // Home, and Ctrl-Home alike
    });
    // Other parameters are other commands, no keys; a modified F1 stays F1.
    for (const std::string bytes : {"\x1b[3h", "\x1b[1K", "\x1b[3J", "\x1b[2P", "\x1b[1;2h"}) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        expectKeys(bytes + "x", {ch('x')});
    }
    expectCases({{"\x1b[1P", ext(0x3B)}});
}

// The rxvt forms rxvt-unicode's recording has not: Shift ($) and Ctrl (^)
// with other keys, both (@), and Alt as an ESC before them.
TEST(KeyDecoder, Rxvt) {
    expectCases({
        // clang-format off
        {"\x1b[8@", ext(0x75)}, {"\x1b[2$", ext(0x52)}, {"\x1b[6$", ext(0x51)}, {"\x1b[3@", ext(0x93)},
        {"\x1b[12$", ext(0x55)}, {"\x1b[15@", ext(0x62)}, {"\x1b[21$", ext(0x5D)},
        // Shift-F3 to Shift-F10 come as F13 to F20; with Ctrl as well, Ctrl wins.
        {"\x1b[26^", ext(0x61)}, {"\x1b[34^", ext(0x67)},
        {"\x1b\x1b[23$", ext(0x8B)}, {"\x1b\x1b[Z", ext(0xA5)},
        {"\x1b\x1b[2$", ext(0xA2)},  // Alt+Shift: Alt wins
        // clang-format on
    });
}

// The Linux console's own function keys (its other keys send what the
// recorded terminals send).
TEST(KeyDecoder, LinuxConsole) {
    expectCases({
        // clang-format off
        {"\x1b[[A", ext(0x3B)}, {"\x1b[[B", ext(0x3C)}, {"\x1b[[C", ext(0x3D)}, {"\x1b[[D", ext(0x3E)},
        {"\x1b[[E", ext(0x3F)},
        // clang-format on
    });
}

// Alt with capitals, Shift and Ctrl forms (Alt with each letter and digit
// as the terminals sent it is in their recordings).
TEST(KeyDecoder, AltAsEscPrefix) {
    expectCases({
        // clang-format off
        {"\x1bQ", ext(0x10)}, {"\x1bP", ext(0x19)}, {"\x1b" "A", ext(0x1E)}, {"\x1bX", ext(0x2D)},
        {"\x1bM", ext(0x32)},
        {"\x1b!", ext(0x78)},     // Alt+Shift+1: Alt-1
        {"\x1b\x01", ext(0x1E)},  // Ctrl+Alt+A: Alt wins
        // clang-format on
    });
}

TEST(KeyDecoder, CharactersAsCp437) {
    expectCases({{"\0"s, extendedKey(0x03)},
                 {"\xc3\xa4", characterKey(0x84)},      // ä
                 {"\xe2\x98\xba", characterKey(0x01)},  // ☺
                 {"\xc3\x9f", characterKey(0xE1)},      // ß
                 {"\xe2\x96\x88", characterKey(0xDB)},  // █
                 {"\xe2\x8c\x82", characterKey(0x7F)},  // ⌂
                 {"\xc2\xa0", characterKey(0xFF)}});    // no-break space
}

TEST(KeyDecoder, UnmappableAndInvalidUtf8IsDroppedButNotTheKeyAfterIt) {
    for (const std::string& bad : {"\xe2\x82\xac"s,      // €: no CP437 byte
                                   "\xf0\x9f\x98\x80"s,  // an emoji
                                   "\xc3"s,              // cut short
                                   "\xe2\x98"s,          // cut short
                                   "\xff"s, "\x80"s,     // never in UTF-8
                                   "\xc0\x80"s,          // overlong
                                   "\xed\xa0\x80"s,      // a surrogate
                                   "\x1b\xc3\xa4"s}) {   // Alt-ä: no PC key
        SCOPED_TRACE(testing::PrintToString(bad));
        expectKeys(bad + "x", {characterKey('x')});
        expectKeys(bad + "\x1b[A", {ext(0x48)});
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
    EXPECT_EQ(drain(decoder), Keys{ext(0x48)});

    // ESC ESC may still be Alt with a key's sequence: both are Esc at the wait.
    feed(decoder, "\x1b\x1b");
    EXPECT_EQ(drain(decoder), Keys{});
    EXPECT_TRUE(decoder.incomplete());
    EXPECT_EQ(drain(decoder, true), (Keys{characterKey(27), characterKey(27)}));
    EXPECT_FALSE(decoder.incomplete());
    // Followed by anything but a key's sequence, the first ESC is Esc.
    expectKeys("\x1b\x1bx", {characterKey(27), ext(0x2D)});
    expectKeys("\x1b\x1b\x1b[A", {characterKey(27), ext(0x98)});
    expectKeys("\x1b\x1b[9~x", {characterKey(27), ch('x')});
    expectKeys("\x1b\x1b[200~a\x1b[201~", {characterKey(27), ch('a')});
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
    for (const std::string& garbage : {"\x1b[8;50;80t"s,  // a size report
                                       "\x1b[?1;2c"s,     // a device attributes report
                                       "\x1b[>0;95;0c"s,
                                       "\x1b[1;5"s,  // cut off by the next ESC
                                       "\x1b[9~"s, "\x1b[1;2;3;4;5;6~"s, "\x1b[201~"s, "\x1bOz"s,
                                       "\x1b[1 q"s,  // with an intermediate byte
                                       overLong + "t"s}) {
        SCOPED_TRACE(testing::PrintToString(garbage));
        expectKeys(garbage + "\x1b[B" + "x", {ext(0x50), characterKey('x')});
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

// The answer to the question for the cursor colour is no key, and its
// colour is kept; other reports are dropped; ESC ] without a number is Alt-].
TEST(KeyDecoder, ReportsAreNoKeys) {
    for (const std::string_view end : {"\x07", "\x1b\\"}) {
        const std::string answer = "\x1b]12;rgb:cccc/cccc/cccc" + std::string(end);
        SCOPED_TRACE(testing::PrintToString(answer));
        expectKeys(answer + "x", {ch('x')});
        KeyDecoder decoder;
        feed(decoder, "a" + answer + "b");
        EXPECT_EQ(drain(decoder), (Keys{ch('a'), ch('b')}));
        EXPECT_EQ(decoder.reportedCursorColour(), "rgb:cccc/cccc/cccc");
    }
    KeyDecoder decoder;
    feed(decoder, "\x1b]11;rgb:0000/0000/0000\x07\x1b]4;1;rgb:aa/00/00\x1b\\x");
    EXPECT_EQ(drain(decoder), Keys{ch('x')});
    EXPECT_EQ(decoder.reportedCursorColour(), std::nullopt);
    expectKeys("\x1b]x", {ext(0x1B), ch('x')});
    expectKeys("\x1b]12;rgb\r", {ch(13)});  // cut short by a byte no report has
    // Over-long: its bytes are not kept, and the key after it is.
    expectKeys("\x1b]12;" + std::string(300, 'c') + "\x07x", {ch('x')});
    KeyDecoder alone;
    feed(alone, "\x1b]");
    EXPECT_EQ(drain(alone), Keys{});
    EXPECT_EQ(drain(alone, true), Keys{ext(0x1B)});
}

TEST(KeyDecoder, PasteIsTextWithEscDropped) {
    const std::string paste = "\x1b[200~a\x1b\xc3\xa4\r\n\x1b[A\x7f\x1b[201~";
    expectKeys(paste + "\x1b[A", {characterKey('a'), characterKey(0x84), characterKey(13), characterKey(10),
                                  characterKey('['), characterKey('A'), characterKey(0x7F), ext(0x48)});

    KeyDecoder decoder;
    feed(decoder, "\x1b[200~");
    EXPECT_EQ(drain(decoder), Keys{});
    feed(decoder, "\x1b[20");  // maybe the end of the paste: wait for it
    EXPECT_EQ(drain(decoder), Keys{});
    EXPECT_EQ(drain(decoder, true), (Keys{characterKey('['), characterKey('2'), characterKey('0')}));
    feed(decoder, "\x1b[201~\x1b[A");  // the paste ends: an arrow is a key again
    EXPECT_EQ(drain(decoder), Keys{ext(0x48)});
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
