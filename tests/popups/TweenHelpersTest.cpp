/*
 * Checks the shared animation helpers on the virtual clock: panels opening and closing, icons
 * flying along a bent path, shakes, and the tip that pops out and hides. The usual pattern is to
 * start a helper, step the clock to chosen moments, and compare the node's transform and whether
 * the callback has run. Shakes share one tween id, so a new one can replace the old, and killing
 * that id and getting 0 shows that none is left.
 */
#include "foundation/AnimationMgr.h"
#include "platform/anim/Tween.h"
#include "platform/core/Random.h"
#include "tests/popups/PopupFixture.h"

#include <cmath>
#include <vector>

namespace popups_test {
namespace {

using engine::Vec3;

float Length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

class TweenHelpersTest : public PopupFixture {};

TEST_F(TweenHelpersTest, PanelsOpenAndCloseOnTheirTimeline) {
    struct Sample {
        float at;
        float scale;
    };
    struct Case {
        const char* name;
        void (*run)(engine::Node&, AnimationMgr::Call);
        std::vector<Sample> samples;
        float endsAt;
    };
    // ShowMenu grows from 0 to 1.1 in 0.2 s, then settles to 1.0 in 0.1 s, both evenly: 0.55 half
    // way up and 1.05 half way back. HideMenu goes evenly from 1 to 0 in 0.2 s.
    const std::vector<Case> cases = {
        {"ShowMenu", &AnimationMgr::ShowMenu, {{0.0f, 0.0f}, {0.1f, 0.55f}, {0.2f, 1.1f}, {0.25f, 1.05f}, {0.3f, 1.0f}},
         0.3f},
        {"HideMenu", &AnimationMgr::HideMenu, {{0.0f, 1.0f}, {0.1f, 0.5f}, {0.2f, 0.0f}}, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node& panel = canvas->AddChild(c.name);
        // An odd starting scale shows that the helpers set their own: the first sample, at 0 s,
        // expects 0 or 1 and not 0.7.
        panel.SetLocalScale({0.7f, 0.7f, 0.7f});
        float calledAt = -1.0f;
        float elapsed = 0.0f;
        c.run(panel, [&] { calledAt = elapsed; });
        for (const Sample& s : c.samples) {
            const float step = s.at - elapsed;
            // This must be set before the clock moves, because the callback copies it while the
            // step is running. A callback during the step from 0.25 to 0.3 then records 0.3.
            elapsed = s.at;
            Seconds(step);
            EXPECT_NEAR(panel.LocalScale().x, s.scale, 1e-4f) << "at " << s.at << " s";
        }
        EXPECT_FLOAT_EQ(calledAt, c.endsAt) << "the callback runs as the last step ends";
    }
}

TEST_F(TweenHelpersTest, AttractBendsToOneSideOfTheLineAndLandsOnTheEnd) {
    struct Case {
        Vec3 start;
        Vec3 end;
    };
    // All three lines are 100 long, the last from (60, -80), so the limits of 50 and 101 below are
    // tested for that length alone.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {100, 0, 0}},
        {{0, 0, 0}, {0, -100, 0}},
        {{-30, 40, 0}, {30, -40, 0}},
    };
    for (const Case& c : cases) {
        const Vec3 mid = (c.start + c.end) * 0.5f;
        const Vec3 line = c.end - c.start;
        // The sign of the cross product of offset and line tells which side the control point fell
        // on. Forty fixed seeds keep the run repeatable while giving both sides a chance to occur.
        bool left = false;
        bool right = false;
        for (int seed = 1; seed <= 40; ++seed) {
            engine::Random::Seed(static_cast<uint32_t>(seed));
            const Vec3 offset = AnimationMgr::AttractControl(c.start, c.end) - mid;
            EXPECT_NEAR(Dot(offset, line), 0.0f, 1e-2f) << "on the perpendicular through the midpoint";
            EXPECT_GE(Length(offset), 50.0f - 1e-3f);
            EXPECT_LE(Length(offset), 101.0f + 1e-3f);
            (offset.x * line.y - offset.y * line.x > 0 ? left : right) = true;
        }
        EXPECT_TRUE(left && right) << "either side, by chance";
    }

    engine::Node& icon = canvas->AddChild("icon");
    int arrived = 0;
    AnimationMgr::Attract(icon, {-100, 200, 0}, {150, -50, 0}, [&] { ++arrived; });
    EXPECT_FLOAT_EQ(icon.Position().x, -100.0f) << "placed at the start";
    // At 60 frames a second, 0.8 s is 48 frames, so the icon must still be on its way after 47.
    Frames(47);
    EXPECT_EQ(arrived, 0);
    Frames(1);
    EXPECT_EQ(arrived, 1) << "after 0.8 s";
    EXPECT_FLOAT_EQ(icon.Position().x, 150.0f);
    EXPECT_FLOAT_EQ(icon.Position().y, -50.0f);
}

TEST_F(TweenHelpersTest, ANewShakeReplacesTheRunningOneAndTheCanvasEndsAtZero) {
    engine::Node& top = MakeCanvas("TopCanvas", 1);
    AnimationMgr::CanvasShake(nullptr, 0.5f, 20.0f, 0.2f);
    Seconds(0.2f);
    EXPECT_NEAR(Length(top.LocalPosition()), 0.0f, 1e-3f) << "still in the delay";
    Seconds(0.15f);
    EXPECT_GT(Length(top.LocalPosition()), 0.0f) << "shaking";
    // This comes at 0.35 s, when the first shake would still run until 0.2 + 0.5 = 0.7 s. The
    // check at 0.55 s therefore finds the canvas at rest only if the old shake was stopped.
    AnimationMgr::CanvasShake(&top, 0.5f, 20.0f, 0.2f);
    EXPECT_FLOAT_EQ(Length(top.LocalPosition()), 0.0f) << "snaps back at once";
    Seconds(0.2f);
    EXPECT_NEAR(Length(top.LocalPosition()), 0.0f, 1e-3f) << "the new delay runs, the old shake is gone";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Length(top.LocalPosition()), 0.0f);
    EXPECT_EQ(engine::anim::KillTweens(AnimationMgr::kShakeId), 0) << "nothing left running";
    EXPECT_FLOAT_EQ(Length(canvas->LocalPosition()), 0.0f) << "only the named canvas moves";
}

TEST_F(TweenHelpersTest, AShakenNodeOffCentreEndsWhereItRested) {
    engine::Node& board = canvas->AddChild("board");
    board.SetLocalPosition({0.0f, -100.0f, 0.0f});
    AnimationMgr::CanvasShake(&board, 0.5f, 20.0f, 0.0f);
    Seconds(0.2f);
    EXPECT_GT(Length(board.LocalPosition() - engine::Vec3{0.0f, -100.0f, 0.0f}), 0.0f) << "shaking";
    // The board is off its rest position when the second shake begins. Taking the current position
    // as the rest would leave it displaced for good.
    AnimationMgr::CanvasShake(&board, 0.5f, 20.0f, 0.1f);
    EXPECT_FLOAT_EQ(board.LocalPosition().y, -100.0f) << "back at its rest, not at 0";
    Seconds(0.7f);
    EXPECT_FLOAT_EQ(board.LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(board.LocalPosition().y, -100.0f);
}

// The fixture's own canvas is present here but is not taken as a substitute for the missing top
// one.
TEST_F(TweenHelpersTest, AShakeWithoutACanvasOrTopCanvasDoesNothing) {
    AnimationMgr::CanvasShake(nullptr, 0.5f, 20.0f, 0.0f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Length(canvas->LocalPosition()), 0.0f);
    EXPECT_EQ(engine::anim::KillTweens(AnimationMgr::kShakeId), 0);
}

TEST_F(TweenHelpersTest, EjectTipPopsOutThenHidesAndCalls) {
    engine::Node& tip = canvas->AddChild("tip");
    // Starting hidden shows that the helper itself switches the tip on, before any frame has run.
    tip.SetActive(false);
    int called = 0;
    AnimationMgr::ejectTip(tip, [&] { ++called; });
    EXPECT_TRUE(tip.ActiveSelf());
    EXPECT_FLOAT_EQ(tip.LocalScale().x, 0.0f);
    // The tip takes 1 s, or 60 frames, so the callback and the hiding belong to the 60th frame and
    // not to the 59th.
    Frames(59);
    EXPECT_EQ(called, 0);
    Frames(1);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(tip.ActiveSelf());
}

}  // namespace
}  // namespace popups_test
