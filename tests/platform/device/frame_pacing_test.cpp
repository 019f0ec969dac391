// A device's present must draw by the answer its caller's frameDue kept,
// without asking twice, and must keep no answer of its own asking for the
// present after it.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/device/frame_pacing.hpp"

namespace prismola {
namespace {

struct PacedDevice {
    FramePacing pacing;
    std::chrono::nanoseconds now{};
    int asks = 0;

    // As the devices' frameDue: a look at the clock on one ask in asksPerLook.
    bool frameDue(bool urgent) {
        ++asks;
        return pacing.looks(urgent) && pacing.decide(urgent, now);
    }
    bool presentDue(bool urgent) {
        return pacing.presentDue(urgent, [this](bool u) { return frameDue(u); });
    }
};

TEST(FramePacing, PresentTakesTheAnswerKeptWithoutAskingAgain) {
    PacedDevice device;
    ASSERT_TRUE(device.frameDue(true));
    EXPECT_TRUE(device.presentDue(true));
    EXPECT_EQ(device.asks, 1);
    // Taken: the next present asks.
    EXPECT_TRUE(device.presentDue(true));
    EXPECT_EQ(device.asks, 2);
}

TEST(FramePacing, PresentKeepsNoAnswerOfItsOwnAsking) {
    PacedDevice device;
    EXPECT_TRUE(device.presentDue(true));
    EXPECT_EQ(device.asks, 1);
    device.pacing.drawn();
    // At once after, running output's frame is not due: it must not be
    // drawn by the urgent frame's answer.
    EXPECT_FALSE(device.presentDue(false));
    EXPECT_EQ(device.asks, 2);
    // An interval later, once the clock is looked at, it is.
    device.now += FramePacing::interval;
    bool drawn = false;
    for (int i = 0; i < FramePacing::asksPerLook && !drawn; ++i) drawn = device.presentDue(false);
    EXPECT_TRUE(drawn);
}

}  // namespace
}  // namespace prismola
