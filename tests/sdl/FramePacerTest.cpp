// Frame times from a stand-in clock: measured times pass on unchanged and the
// pacer sleeps only what is left of a 60 Hz frame.
#include "platform/sdl/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FramePacerTest, PassesRealFrameTimesAndSleepsOutShortFrames) {
    double now = 10.0;
    std::vector<double> slept;
    engine::sdl::FramePacer pacer([&] { return now; }, [&](double s) {
        slept.push_back(s);
        now += s;
    });
    EXPECT_FLOAT_EQ(pacer.NextDelta(), 1.0f / 60.0f);  // first frame: one frame's worth

    now += 0.005;  // a quick frame: sleep the rest
    pacer.WaitForFrameEnd();
    ASSERT_EQ(slept.size(), 1u);
    EXPECT_NEAR(slept[0], 1.0 / 60.0 - 0.005, 1e-9);
    EXPECT_NEAR(pacer.NextDelta(), 1.0 / 60.0, 1e-6);

    now += 0.25;  // a slow frame: no sleep, the whole time reaches the world
    pacer.WaitForFrameEnd();
    EXPECT_EQ(slept.size(), 1u);
    EXPECT_NEAR(pacer.NextDelta(), 0.25, 1e-6);
}

}  // namespace
