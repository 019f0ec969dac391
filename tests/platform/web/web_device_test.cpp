/*
 * Runs WebDevice against a scripted page and checks what it asks of that page: the frames, bells
 * and sleeps it makes and the keys it hands out. Queued inputs feed the device, while a virtual
 * clock moves only by the sleeps requested, so no test takes real time. Recorded sleeps are
 * compared exactly, which makes an extra or missing wait fail. An action for an endless wait must
 * be queued before the device is called.
 */
#include "platform/web/web_device.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

namespace prismola {
namespace {

// A page whose events come from the test; a wait that would last forever
// lets the "user" act instead, so a test shows each wait the device makes.
class FakePage final : public PageConnection {
public:
    void show(const Frame&, bool urgent) override {
        ++frames;
        urgentFrames += urgent ? 1 : 0;
    }
    void bell() override { ++bells; }
    std::optional<PageInput> nextInput() override {
        if (inputs.empty()) return std::nullopt;
        PageInput input = inputs.front();
        inputs.pop_front();
        return input;
    }
    void sleep(int milliseconds, bool wakeOnInput) override {
        sleeps.push_back({milliseconds, wakeOnInput});
        // A negative time leaves the clock alone; sleeps of 250 and then 150 bring it to 400.
        clock += milliseconds > 0 ? milliseconds : 0;
        if (milliseconds < 0) {
            // On failure ASSERT_FALSE returns from this void function, so front() is not reached
            // on an empty deque; an EXPECT would carry on into it.
            ASSERT_FALSE(userActions.empty()) << "a wait for ever with nobody to type";
            // Called before it is popped, since popping destroys the function object.
            userActions.front()();
            userActions.pop_front();
        }
    }
    double now() override { return clock; }

    // The kind stays at PageInput's default, which the tests rely on being a key press.
    void key(const char* code, const char* text) {
        PageInput input;
        input.code = code;
        input.text = text;
        inputs.push_back(input);
    }

    struct Sleep {
        int milliseconds;
        bool wakeOnInput;
        friend bool operator==(const Sleep&, const Sleep&) = default;
    };
    std::deque<PageInput> inputs;
    std::deque<std::function<void()>> userActions;
    std::vector<Sleep> sleeps;
    int frames = 0;
    int urgentFrames = 0;
    int bells = 0;
    double clock = 0;
};

TEST(WebDevice, KeysArriveInOrderAndAWaitReturnsToThePage) {
    FakePage page;
    WebDevice device(page);
    std::deque<PcKey> keys;
    // True although no key came, so callers must look at the deque to learn whether one did.
    EXPECT_TRUE(device.readKeys(keys, 0));
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(page.sleeps.empty());  // asking never waits

    // Nothing there: one wait until the user types, no polling.
    page.userActions.emplace_back([&] {
        page.key("ShiftLeft", "Shift");  // no PC key: passed over
        page.key("Digit1", "1");
        PageInput paste;
        paste.kind = PageInput::Kind::Paste;
        paste.text = "23\n";
        page.inputs.push_back(paste);
        PageInput breakButton;
        breakButton.kind = PageInput::Kind::Break;
        page.inputs.push_back(breakButton);
    });
    EXPECT_TRUE(device.readKeys(keys, -1));
    // Four events give five keys: Shift none, the digit one, the paste three with its line end as
    // 13, and the break one.
    EXPECT_EQ(keys, (std::deque<PcKey>{characterKey('1'), characterKey('2'), characterKey('3'), characterKey(13),
                                       ctrlBreakKey}));
    EXPECT_EQ(page.sleeps, (std::vector<FakePage::Sleep>{{-1, true}}));
}

TEST(WebDevice, AWaitForAKeyWakesOnInputAPauseDoesNot) {
    FakePage page;
    WebDevice device(page);
    std::deque<PcKey> keys;
    device.readKeys(keys, 250);
    device.pause(150);
    page.key("KeyA", "a");
    device.readKeys(keys, 250);  // a key is there: no wait at all
    EXPECT_EQ(keys, (std::deque<PcKey>{characterKey('a')}));
    EXPECT_EQ(page.sleeps, (std::vector<FakePage::Sleep>{{250, true}, {150, false}}));
}

TEST(WebDevice, DroppingWhatWasTypedAhead) {
    FakePage page;
    WebDevice device(page);
    page.key("KeyA", "a");
    page.key("KeyB", "b");
    device.dropTypedAhead();
    std::deque<PcKey> keys;
    // A time of 0 cannot wait for new input, so an empty deque shows that both keys were
    // discarded.
    device.readKeys(keys, 0);
    EXPECT_TRUE(keys.empty());
}

TEST(WebDevice, OutputFramesGiveThePageItsEventLoopFramesBeforeAWaitDoNot) {
    FakePage page;
    WebDevice device(page);
    // Must outlive the frame, which holds only a pointer to these 4000 cells.
    std::vector<Cell> cells(80 * 50);
    Frame frame;
    frame.width = 80;
    frame.height = 50;
    frame.cells = cells.data();
    EXPECT_FALSE(device.screenShown());
    device.present(frame, true);
    EXPECT_EQ(page.frames, 1);
    EXPECT_EQ(page.urgentFrames, 1);
    EXPECT_TRUE(page.sleeps.empty());
    EXPECT_TRUE(device.screenShown());
    device.present(frame, false);
    EXPECT_EQ(page.frames, 2);
    EXPECT_EQ(page.urgentFrames, 1);
    // Only the second, non-urgent present sleeps, for 0 ms and without waking on input.
    EXPECT_EQ(page.sleeps, (std::vector<FakePage::Sleep>{{0, false}}));
    EXPECT_EQ(device.frameInterval(), std::chrono::milliseconds(50));
}

TEST(WebDevice, StartsAsThePcAndShowsTheScreenItIsMadeFor) {
    FakePage page;
    WebDevice device(page);
    EXPECT_EQ(device.startGeometry(), (std::pair<int, int>{80, 25}));
    EXPECT_TRUE(device.canShowGeometry(80, 50));
    EXPECT_TRUE(device.canShowGeometry(80, 25));
    // Width and height must both fit: 80 columns fail with 43 rows, and 50 rows fail with 40
    // columns.
    EXPECT_FALSE(device.canShowGeometry(80, 43));
    EXPECT_FALSE(device.canShowGeometry(40, 50));
    device.bell();
    EXPECT_EQ(page.bells, 1);
}

}  // namespace
}  // namespace prismola
