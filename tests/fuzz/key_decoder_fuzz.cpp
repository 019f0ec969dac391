// Any bytes, read in any pieces: the decoder must not crash, must decode the
// same keys however the reads are cut, never make Ctrl-Break out of bytes,
// must let a following ESC end unfinished bytes as the wait would (unless
// they end in an ESC, which with a key's sequence at once is Alt with that
// key), and after any garbage (once an open paste is closed and the wait is
// over) must decode the next key exactly.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.hpp"

namespace {

using prismola::KeyDecoder;
using prismola::PcKey;
using Keys = std::vector<PcKey>;

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "key decoder: %s\n", what);
    std::abort();
}

void feed(KeyDecoder& decoder, std::string_view bytes) {
    decoder.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void drain(KeyDecoder& decoder, bool timedOut, Keys& keys) {
    while (const auto key = decoder.next(timedOut)) {
        check(!(key->character == 0 && key->scan == 0), "Ctrl-Break decoded");
        keys.push_back(*key);
    }
    if (timedOut) check(!decoder.incomplete(), "bytes held after the wait");
}

// Whether a decoder that holds no unfinished bytes is inside a bracketed
// paste, told from what it makes of an arrow key's bytes (text inside a
// paste, the key outside), on a copy.
bool inPaste(KeyDecoder decoder) {
    feed(decoder, "\x1b[A");
    Keys keys;
    drain(decoder, true, keys);
    return keys != Keys{prismola::extendedKey(0x48)};
}

// Each piece: a byte whose low bits give the length of the bytes that follow
// it and whose high bit says whether the wait runs out after them.
struct Piece {
    std::string_view bytes;
    bool pause;
};

std::vector<Piece> pieces(const std::uint8_t* data, std::size_t size) {
    std::vector<Piece> result;
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t plan = data[i++];
        const std::size_t length = std::min<std::size_t>((plan & 0x1F) + 1u, size - i);
        result.push_back({{reinterpret_cast<const char*>(data + i), length}, (plan & 0x80) != 0});
        i += length;
    }
    return result;
}

struct Sentinel {
    std::string_view bytes;
    PcKey key;
};
constexpr Sentinel sentinels[] = {
    // clang-format off
    {"x", prismola::characterKey('x')},          {"\x1b[A", prismola::extendedKey(0x48)},
    {"\x1b[1;5D", prismola::extendedKey(0x73)},  {"\xc3\xa4", prismola::characterKey(0x84)},
    {"\x1bOP", prismola::extendedKey(0x3B)},     {"\x1b" "a", prismola::extendedKey(0x1E)},
    {"\r", prismola::characterKey(13)},
    // clang-format on
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<Piece> plan = pieces(data, size);
    // Half the inputs with a line feed taken as Enter, as for alacritty.
    const bool lineFeedIsEnter = size % 2 != 0;

    // The same bytes in one read and in the planned reads, with no pause between.
    Keys whole, split;
    KeyDecoder once(lineFeedIsEnter), inPieces(lineFeedIsEnter);
    bool endsInEsc = false;
    for (const Piece& piece : plan) {
        feed(once, piece.bytes);
        feed(inPieces, piece.bytes);
        drain(inPieces, false, split);
        if (!piece.bytes.empty()) endsInEsc = piece.bytes.back() == '\x1b';
    }
    drain(once, false, whole);
    KeyDecoder cut = once;
    Keys cutKeys = whole;
    drain(once, true, whole);
    drain(inPieces, true, split);
    check(whole == split, "keys depend on how the reads are cut");
    // A wait cannot open or close a paste: the cut decoder is in the same one.
    const bool pasting = inPaste(once);
    check(pasting == inPaste(inPieces), "paste state depends on how the reads are cut");

    // An ESC arriving at once ends what the bytes left unfinished just as the
    // wait does, and then starts its own key: none of its bytes is swallowed.
    feed(cut, pasting ? "\x1b[201~" : "\x1b[A");
    drain(cut, false, cutKeys);
    if (!pasting) whole.push_back(prismola::extendedKey(0x48));
    if (pasting || !endsInEsc) check(cutKeys == whole, "an ESC ends unfinished bytes unlike the wait");
    check(!cut.incomplete(), "bytes held after an ESC sequence");
    check(!inPaste(cut), "paste still open after its end marker");

    // With pauses, then closing whatever the garbage left open: the next key is exact.
    KeyDecoder paused(lineFeedIsEnter);
    Keys ignored;
    for (const Piece& piece : plan) {
        feed(paused, piece.bytes);
        drain(paused, piece.pause, ignored);
    }
    drain(paused, true, ignored);
    feed(paused, "\x1b[201~");
    drain(paused, true, ignored);
    check(!inPaste(paused), "paste not closed by its end marker");
    const Sentinel& sentinel = sentinels[size % std::size(sentinels)];
    feed(paused, sentinel.bytes);
    Keys after;
    drain(paused, false, after);
    check(after == Keys{sentinel.key}, "the key after garbage is lost or changed");
    check(!paused.incomplete(), "bytes held after the key after garbage");
    return 0;
}
