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
        clock += milliseconds > 0 ? milliseconds : 0;
        if (milliseconds < 0) {
            ASSERT_FALSE(userActions.empty()) << "a wait for ever with nobody to type";
            userActions.front()();
            userActions.pop_front();
        }
    }
    double now() override { return clock; }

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
    EXPECT_FALSE(device.keyReady());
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
    EXPECT_EQ(device.takeKey(), characterKey('1'));
    EXPECT_EQ(page.sleeps, (std::vector<FakePage::Sleep>{{-1, true}}));
    EXPECT_TRUE(device.keyReady());
    EXPECT_EQ(device.takeKey(), characterKey('2'));
    EXPECT_EQ(device.takeKey(), characterKey('3'));
    EXPECT_EQ(device.takeKey(), characterKey(13));
    EXPECT_EQ(device.takeKey(), ctrlBreakKey);
    EXPECT_EQ(page.sleeps.size(), 1u);
}

TEST(WebDevice, WaitsForAKeyWakeOnInputAndPausesDoNot) {
    FakePage page;
    WebDevice device(page);
    device.waitForKey(250);
    device.pause(150);
    page.key("KeyA", "a");
    device.waitForKey(250);  // a key is there: no wait at all
    EXPECT_EQ(page.sleeps, (std::vector<FakePage::Sleep>{{250, true}, {150, false}}));
}

TEST(WebDevice, FlushDiscardsWhatWasTypedAhead) {
    FakePage page;
    WebDevice device(page);
    page.key("KeyA", "a");
    page.key("KeyB", "b");
    ASSERT_TRUE(device.keyReady());
    page.key("KeyC", "c");
    device.flushKeys();
    EXPECT_FALSE(device.keyReady());
}

TEST(WebDevice, OutputFramesGoToThePageAboutOnceAnAnimationFrame) {
    FakePage page;
    WebDevice device(page);
    std::vector<Cell> cells(80 * 50);
    Frame frame;
    frame.width = 80;
    frame.height = 50;
    frame.cells = cells.data();
    EXPECT_FALSE(device.screenShown());

    // Before a wait for input every frame is shown, and nothing waits.
    ASSERT_TRUE(device.frameDue(true));
    device.present(frame, true);
    EXPECT_EQ(page.frames, 1);
    EXPECT_EQ(page.urgentFrames, 1);
    EXPECT_TRUE(page.sleeps.empty());
    EXPECT_TRUE(device.screenShown());

    // While output runs, frames are offered often; one is taken when a frame
    // time has passed, and the page then gets its event loop for a moment.
    int shown = 0;
    for (int line = 0; line < 1000; ++line) {
        if (line % 100 == 0) page.clock += 60;
        if (device.frameDue(false)) {
            device.present(frame, false);
            ++shown;
        }
    }
    EXPECT_GE(shown, 9);
    EXPECT_LE(shown, 11);
    EXPECT_EQ(page.sleeps.size(), static_cast<std::size_t>(shown));
    for (const auto& sleep : page.sleeps) EXPECT_EQ(sleep, (FakePage::Sleep{0, false}));
    EXPECT_EQ(page.urgentFrames, 1);

    // Output shorter than a yield's interval after a wait runs through.
    page.sleeps.clear();
    page.key("KeyA", "a");
    (void)device.takeKey();
    device.waitForKey(10);
    for (int line = 0; line < 1000; ++line) {
        if (line % 100 == 0) page.clock += 1;
        if (device.frameDue(false)) device.present(frame, false);
    }
    EXPECT_EQ(page.sleeps, (std::vector<FakePage::Sleep>{{10, true}}));
}

TEST(WebDevice, StartsAsThePcAndShowsTheScreenItIsMadeFor) {
    FakePage page;
    WebDevice device(page);
    EXPECT_EQ(device.startColumns(), 80);
    EXPECT_EQ(device.startRows(), 25);
    EXPECT_TRUE(device.canShowGeometry(80, 50));
    EXPECT_TRUE(device.canShowGeometry(80, 25));
    EXPECT_FALSE(device.canShowGeometry(80, 43));
    EXPECT_FALSE(device.canShowGeometry(40, 50));
    device.bell();
    EXPECT_EQ(page.bells, 1);
}

}  // namespace
}  // namespace prismola
