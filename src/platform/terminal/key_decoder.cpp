#include "platform/terminal/key_decoder.hpp"

#include "platform/terminal/key_sequences.hpp"

namespace prismola {
namespace {
constexpr std::uint8_t lineFeed = 0x0A;
}  // namespace

void KeyDecoder::feed(const std::uint8_t* bytes, std::size_t count) {
    bytes_.insert(bytes_.end(), bytes, bytes + count);
}

std::span<const std::uint8_t> KeyDecoder::held() const { return std::span<const std::uint8_t>(bytes_).subspan(start_); }

void KeyDecoder::take(std::size_t count) {
    start_ += count;
    // Decoded bytes are let go of in batches, so a long paste is not moved byte by byte.
    if (start_ == bytes_.size()) {
        bytes_.clear();
        start_ = 0;
    } else if (start_ >= 4096 && start_ * 2 >= bytes_.size()) {
        bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
}

// Drops the rest of an over-long sequence up to its final byte. A byte that
// cannot be in a sequence ends it, and so does a pause: terminals send a
// sequence at once. True while the sequence may go on.
bool KeyDecoder::skipSequence(bool timedOut) {
    while (start_ < bytes_.size()) {
        const std::uint8_t b = bytes_[start_];
        if (b < 0x20 || b > 0x7E) {
            skipping_ = false;
            return false;
        }
        take(1);
        if (b >= 0x40) {
            skipping_ = false;
            return false;
        }
    }
    if (timedOut) skipping_ = false;
    return skipping_;
}

// Drops the rest of an over-long report up to its end: a byte that cannot
// be in one (a BEL is its end and goes with it), or a pause.
bool KeyDecoder::skipReport(bool timedOut) {
    while (start_ < bytes_.size()) {
        const std::uint8_t b = bytes_[start_];
        if (b < 0x20 || b > 0x7E) {
            if (b == 0x07) take(1);
            skippingReport_ = false;
            return false;
        }
        take(1);
    }
    if (timedOut) skippingReport_ = false;
    return skippingReport_;
}

std::optional<PcKey> KeyDecoder::next(bool timedOut) {
    for (;;) {
        if (skipping_ && skipSequence(timedOut)) return std::nullopt;
        if (skippingReport_ && skipReport(timedOut)) return std::nullopt;
        if (start_ == bytes_.size()) return std::nullopt;
        const KeyToken token = readKeyToken(held(), pasting_, timedOut);
        if (token.length == 0) return std::nullopt;
        // Outside a paste a line feed is a token of its own, the key of byte 10.
        const bool enter = lineFeedIsEnter_ && !pasting_ && held().front() == lineFeed;
        if (token.effect == KeyToken::Effect::CursorColour)
            cursorColour_.emplace(token.text.begin(), token.text.end());  // before its bytes are let go of
        take(token.length);
        switch (token.effect) {
            case KeyToken::Effect::PasteStart: pasting_ = true; break;
            case KeyToken::Effect::PasteEnd: pasting_ = false; break;
            case KeyToken::Effect::SkipSequence: skipping_ = true; break;
            case KeyToken::Effect::SkipReport: skippingReport_ = true; break;
            case KeyToken::Effect::DeviceAttributes: attributesReported_ = true; break;
            case KeyToken::Effect::CursorColour:  // the answer is read where it is awaited
            case KeyToken::Effect::None: break;
        }
        if (enter) return characterKey(13);
        if (token.key) return token.key;
    }
}

bool KeyDecoder::incomplete() const {
    if (skipping_ || skippingReport_) return true;
    return start_ < bytes_.size() && readKeyToken(held(), pasting_, false).length == 0;
}

void KeyDecoder::clear() {
    bytes_.clear();
    start_ = 0;
    skipping_ = false;
    skippingReport_ = false;
}

}  // namespace prismola
