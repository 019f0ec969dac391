// The screen hands the device a frame before every wait for input, and
// while output runs about once an interval: counted from the last frame
// drawn, or from when output resumed after a wait, so that output shorter
// than the interval after a key runs through without a frame.
#include "console/output/frame_pacing.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace prismola {
namespace {

using namespace std::chrono_literals;

std::chrono::nanoseconds fakeNow{};
std::chrono::nanoseconds fakeClock() { return fakeNow; }

// Offers frames of running output over `time`, the clock moving on by
// `step` with each offer; the count drawn.
int drawnWhileOutputRuns(FramePacing& pacing, std::chrono::nanoseconds time, std::chrono::nanoseconds step) {
    int drawn = 0;
    for (std::chrono::nanoseconds spent{}; spent < time; spent += step) {
        fakeNow += step;
        if (pacing.due(false)) {
            pacing.drawn(false);
            ++drawn;
        }
    }
    return drawn;
}

TEST(FramePacing, OutputFramesAboutOnceAnIntervalUrgentOnesAlways) {
    fakeNow = 1s;
    FramePacing pacing(16ms, fakeClock);
    // 160 ms of output, an offer every microsecond: ten frames, give or take
    // the one offer in asksPerLook that looks at the clock.
    const int drawn = drawnWhileOutputRuns(pacing, 160ms, 1us);
    EXPECT_GE(drawn, 9);
    EXPECT_LE(drawn, 11);
    EXPECT_TRUE(pacing.due(true));
    EXPECT_TRUE(pacing.due(true));  // asked again at once: still due
}

TEST(FramePacing, OutputShorterThanTheIntervalAfterAWaitRunsThrough) {
    fakeNow = 1s;
    FramePacing pacing(50ms, fakeClock);
    ASSERT_TRUE(pacing.due(true));
    pacing.drawn(true);
    fakeNow += 5s;  // the user takes a while to press a key
    EXPECT_EQ(drawnWhileOutputRuns(pacing, 40ms, 1us), 0);
    // Going on past the interval, output is shown again.
    EXPECT_EQ(drawnWhileOutputRuns(pacing, 20ms, 1us), 1);
}

TEST(FramePacing, WithoutAnIntervalOnlyTheFramesBeforeAWait) {
    fakeNow = 1s;
    FramePacing pacing(std::nullopt, fakeClock);
    EXPECT_EQ(drawnWhileOutputRuns(pacing, 1s, 100us), 0);
    EXPECT_TRUE(pacing.due(true));
}

}  // namespace
}  // namespace prismola
