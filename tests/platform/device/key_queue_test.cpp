// The one queue of keys typed ahead, over any back-end: it asks the device
// without waiting when the caller must not wait, keeps the order of keys
// across reads, tells the end of the keyboard at once, and drops what was
// typed ahead on both sides.
#include "platform/device/key_queue.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/toolkit/memory_device.hpp"

namespace prismola {
namespace {

// A keyboard that hands over what the test typed, a group a read.
class TypedKeyboard final : public MemoryDevice {
public:
    bool readKeys(std::deque<PcKey>& into, int milliseconds) override {
        reads.push_back(milliseconds);
        if (!reads_.empty()) {
            for (const PcKey key : reads_.front()) into.push_back(key);
            reads_.erase(reads_.begin());
        }
        return !(reads_.empty() && ends);
    }
    void dropTypedAhead() override {
        reads_.clear();
        ++drops;
    }

    // Keys that the next reads hand over, one group a read.
    void type(std::vector<PcKey> group) { reads_.push_back(std::move(group)); }

    bool ends = false;
    std::vector<int> reads;  // the time each read was given
    int drops = 0;

private:
    std::vector<std::vector<PcKey>> reads_;
};

TEST(KeyQueue, KeysInOrderAcrossReadsAndOnlyTakeKeyWaits) {
    TypedKeyboard keyboard;
    KeyQueue keys(keyboard);
    EXPECT_FALSE(keys.keyReady());
    keyboard.type({characterKey('1'), characterKey('2')});
    keyboard.type({characterKey('3')});
    EXPECT_TRUE(keys.keyReady());
    EXPECT_EQ(keys.takeKey(), characterKey('1'));
    keys.waitForKey(250);  // a key is there: the device is not asked
    EXPECT_EQ(keys.takeKey(), characterKey('2'));
    EXPECT_EQ(keys.takeKey(), characterKey('3'));
    EXPECT_EQ(keyboard.reads, (std::vector<int>{0, 0, -1}));
}

TEST(KeyQueue, TheEndOfTheKeyboardIsToldAtOnce) {
    TypedKeyboard keyboard;
    KeyQueue keys(keyboard);
    keyboard.type({characterKey('a')});
    keyboard.ends = true;
    EXPECT_EQ(keys.takeKey(), characterKey('a'));
    EXPECT_TRUE(keys.keyReady());  // so that a waiting loop goes on to takeKey
    EXPECT_EQ(keys.takeKey(), std::nullopt);
    EXPECT_EQ(keys.takeKey(), std::nullopt);
    EXPECT_EQ(keyboard.reads, (std::vector<int>{-1}));  // nothing asked of an ended keyboard
}

TEST(KeyQueue, FlushDropsTheKeysOnBothSides) {
    TypedKeyboard keyboard;
    KeyQueue keys(keyboard);
    keyboard.type({characterKey('a'), characterKey('b')});
    ASSERT_TRUE(keys.keyReady());
    keyboard.type({characterKey('c')});
    keys.flushKeys();
    EXPECT_EQ(keyboard.drops, 1);
    EXPECT_FALSE(keys.keyReady());
}

}  // namespace
}  // namespace prismola
