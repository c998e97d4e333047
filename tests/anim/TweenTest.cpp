/*
 * Checks tweens, sequences and eases on a virtual clock of 1/60 s frames. A test creates tweens
 * through static factories, steps the world, and compares node or UI values with numbers worked
 * out by hand. The world's tween manager runs the tweens, so a discarded handle does not stop one,
 * while a kept handle can query or kill it. Linear easing is set in most timing tests because the
 * default curve would make halfway values harder to read. Callbacks capture locals by reference
 * and must therefore fire, or be dropped, before the test returns.
 */
#include "platform/anim/Tween.h"
#include "platform/anim/TweenManager.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Node;
using engine::Vec3;
using kesh::test::HeadlessWorld;
namespace anim = engine::anim;
using anim::Ease;
using anim::Sequence;
using anim::Tween;

namespace {

constexpr float kTol = 1e-4f;

// Failures are reported at the lines in here, one per axis, not at the caller.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

class TweenTest : public ::testing::Test {
protected:
    Node& MakeNode(const std::string& name = "n") { return hw.World().CreateRoot(name); }
    // The manager belongs to a world, and each test has its own world, so active counts and pools
    // start afresh.
    anim::TweenManager& Manager() { return anim::TweenManager::Of(hw.World()); }

    HeadlessWorld hw;
};

// ---------------------------------------------------------------- timelines

// A panel pops in: scale 0 to 1.1 in 0.2 s, then to 1 in 0.1 s, then a callback.
TEST_F(TweenTest, PopInSequenceIsExactFrameByFrame) {
    Node& bg = MakeNode("BG");
    bg.SetLocalScale({0, 0, 0});
    int done = 0;
    int doneAtFrame = -1;
    // The handle is dropped at once; the sequence still runs.
    Sequence::Create()
        .Append(Tween::Scale(bg, 1.1f, 0.2f).SetEase(Ease::Linear))
        .Append(Tween::Scale(bg, 1.0f, 0.1f).SetEase(Ease::Linear))
        .AppendCallback([&] {
            ++done;
            doneAtFrame = static_cast<int>(engine::Time::FrameCount());
        });

    struct Step {
        int frames;  // total frames of 1/60 s since the sequence was made
        float scale;
    };
    // Frame 6 is half of the first tween, 1.1 / 2 = 0.55. Frame 15 is half of the second, between
    // 1.1 and 1. Frame 17 is 5/6 through it, 1.1 - 0.1 * 5/6 = 1 + 0.1/6. Frame 30 shows that
    // nothing moves after the end.
    const Step steps[] = {{6, 0.55f}, {12, 1.1f}, {15, 1.05f}, {17, 1.0f + 0.1f / 6.0f}, {18, 1.0f}, {30, 1.0f}};
    int at = 0;
    for (const Step& s : steps) {
        // The table holds totals, so just the difference from the last step is run.
        hw.Frames(s.frames - at);
        at = s.frames;
        ExpectNear(bg.LocalScale(), {s.scale, s.scale, s.scale});
        EXPECT_EQ(done, s.frames >= 18 ? 1 : 0) << "after " << s.frames << " frames";
    }
    // The callback runs in the very frame in which the second tween ends, 0.3 s * 60 = 18.
    EXPECT_EQ(doneAtFrame, 18);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

// A tween made inside a frame starts at that moment: its first move is in the next frame.
TEST_F(TweenTest, TweenMadeDuringAFrameStartsThen) {
    struct Starter : engine::Component {
        void Update(float) override {
            // Update runs every frame, and without this guard each one would start another tween.
            if (started) return;
            started = true;
            Tween::LocalMoveX(GetNode(), 1.2f, 0.2f).SetEase(Ease::Linear);
        }
        bool started = false;
    };
    Node& n = MakeNode();
    n.AddComponent<Starter>();
    hw.Frames(1);  // made in this frame's update
    // The frame that created the tween must not count towards its 0.2 s.
    EXPECT_FLOAT_EQ(n.LocalPosition().x, 0.0f);
    // Six further frames are 0.1 s, half the duration, so x is half of 1.2.
    hw.Frames(6);
    EXPECT_NEAR(n.LocalPosition().x, 0.6f, kTol);
    hw.Frames(6);
    EXPECT_NEAR(n.LocalPosition().x, 1.2f, kTol);
}

// Append, Join, Insert and an interval on one timeline.
TEST_F(TweenTest, JoinAndInsertPlaceEntriesOnTheTimeline) {
    Node& n = MakeNode();
    std::vector<int> calls;
    // Append places an entry at the current end, Join beside the last appended one, and Insert at
    // an absolute time. The joined and inserted entries end before 0.4 s, so they do not move the
    // end, and the interval stretches it from 0.4 to 0.5.
    Sequence::Create()
        .Append(Tween::LocalMoveX(n, 100.0f, 0.4f).SetEase(Ease::Linear))  // 0.0 - 0.4
        .Join(Tween::LocalMoveY(n, 50.0f, 0.2f).SetEase(Ease::Linear))     // 0.0 - 0.2
        .Insert(0.1f, Tween::Scale(n, 2.0f, 0.2f).SetEase(Ease::Linear))   // 0.1 - 0.3
        .AppendInterval(0.1f)                                               // to 0.5
        .InsertCallback(0.25f, [&] { calls.push_back(static_cast<int>(engine::Time::FrameCount())); })
        .AppendCallback([&] { calls.push_back(static_cast<int>(engine::Time::FrameCount())); });

    struct Step {
        int frames;
        Vec3 position;
        float scale;
    };
    // Both moves cover 250 units a second, so x and y agree until y stops at 50. The scale goes
    // from 1 to 2 between 0.1 and 0.3 s.
    const Step steps[] = {
        {6, {25, 25, 0}, 1.0f},    // 0.1 s: the inserted scale just begins
        {12, {50, 50, 0}, 1.5f},   // 0.2 s: the joined move has ended
        {18, {75, 50, 0}, 2.0f},   // 0.3 s: the inserted scale has ended
        {24, {100, 50, 0}, 2.0f},  // 0.4 s
        {30, {100, 50, 0}, 2.0f},  // 0.5 s: the interval has run out
    };
    int at = 0;
    for (const Step& s : steps) {
        hw.Frames(s.frames - at);
        at = s.frames;
        ExpectNear(n.LocalPosition(), s.position);
        EXPECT_NEAR(n.LocalScale().x, s.scale, kTol) << "after " << s.frames << " frames";
    }
    // 0.25 s is frame 15 and 0.5 s is frame 30, so the inserted callback runs first although the
    // interval was added before it.
    EXPECT_EQ(calls, (std::vector<int>{15, 30}));
}

// A later tween on the same property starts from where the earlier one left it.
TEST_F(TweenTest, SequencedTweensReadTheirStartWhenReached) {
    Node& n = MakeNode();
    Sequence::Create()
        .Append(Tween::LocalMoveX(n, 10.0f, 0.1f).SetEase(Ease::Linear))
        .Append(Tween::LocalMoveX(n, 20.0f, 0.1f).SetEase(Ease::Linear));
    hw.Frames(9);  // 0.15 s: halfway through the second tween, which starts at 10
    // A start value read at creation would be 0 and give 10 here instead of 15.
    EXPECT_NEAR(n.LocalPosition().x, 15.0f, kTol);
}

TEST_F(TweenTest, DelaysWaitAndStartFromTheValueAtTheStart) {
    Node& n = MakeNode();
    int calls = 0;
    Tween::DelayedCall(0.25f, [&] { ++calls; });
    // The delay is not part of the duration: the move runs from 0.2 to 0.3 s.
    Tween::LocalMoveX(n, 10.0f, 0.1f).SetEase(Ease::Linear).SetDelay(0.2f);
    hw.Frames(6);
    n.SetLocalPosition({4, 0, 0});  // moved by someone else during the delay
    hw.Frames(6);                   // 0.2 s: the move starts here
    // The move is due to start in this frame but has covered no distance yet, and it keeps the
    // value set from outside.
    EXPECT_NEAR(n.LocalPosition().x, 4.0f, kTol);
    EXPECT_EQ(calls, 0);
    hw.Frames(3);  // 0.25 s
    // Halfway from 4 to 10 is 7; a start captured at creation would give 5.
    EXPECT_NEAR(n.LocalPosition().x, 7.0f, kTol);
    EXPECT_EQ(calls, 1);
}

// ---------------------------------------------------------------- loops

struct LoopCase {
    // A count of -1 repeats without end.
    int loops;
    anim::LoopType type;
    float seconds;
    float expectedX;
    bool active;
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, FollowLoopCountAndType) {
    const LoopCase c = GetParam();
    Node& n = MakeNode();
    // The handle is kept so that the test can ask whether the tween is still running.
    Tween t = Tween::LocalMoveX(n, 10.0f, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    hw.Seconds(c.seconds);
    EXPECT_NEAR(n.LocalPosition().x, c.expectedX, 1e-3f);
    EXPECT_EQ(t.IsActive(), c.active);
}

// One loop lasts 0.5 s, so 0.75 s is 1.5 loops and 10.25 s is 20.5 loops. Halfway gives 5 in
// either direction, so it is the full-loop cases that tell the types apart: after two loops
// Restart rests at 10 and Yoyo at 0.
INSTANTIATE_TEST_SUITE_P(
    Anim, TweenLoops,
    ::testing::Values(LoopCase{2, anim::LoopType::Restart, 0.75f, 5.0f, true},   // second loop, from the start
                      LoopCase{2, anim::LoopType::Restart, 1.0f, 10.0f, false},  // ends on the target
                      LoopCase{2, anim::LoopType::Yoyo, 0.75f, 5.0f, true},      // on the way back
                      LoopCase{2, anim::LoopType::Yoyo, 1.0f, 0.0f, false},      // back at the start
                      LoopCase{3, anim::LoopType::Yoyo, 1.5f, 10.0f, false},     // odd count ends on the target
                      LoopCase{-1, anim::LoopType::Yoyo, 10.25f, 5.0f, true},    // for ever
                      LoopCase{-1, anim::LoopType::Restart, 10.25f, 5.0f, true}));

TEST_F(TweenTest, RestartingSequenceRewindsAndRunsItsCallbacksEachLoop) {
    Node& n = MakeNode();
    int calls = 0;
    int completes = 0;
    Sequence::Create()
        .Append(Tween::LocalMoveX(n, 10.0f, 0.2f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .SetLoops(3)
        .OnComplete([&] { ++completes; });
    hw.Frames(18);  // 0.3 s: halfway through the second loop, which starts again from 0
    // Each loop is 12 frames. The second one has to put x back to 0 first, otherwise it would have
    // no distance left to cover.
    EXPECT_NEAR(n.LocalPosition().x, 5.0f, kTol);
    EXPECT_EQ(calls, 1);
    hw.Frames(18);
    EXPECT_NEAR(n.LocalPosition().x, 10.0f, kTol);
    EXPECT_EQ(calls, 3);
    // The callback inside the timeline runs once per loop, OnComplete just once after the last.
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, YoyoSequencePlaysBackwards) {
    Node& n = MakeNode();
    Sequence::Create()
        .Append(Tween::LocalMoveX(n, 10.0f, 0.2f).SetEase(Ease::Linear))
        .Append(Tween::LocalMoveY(n, 10.0f, 0.2f).SetEase(Ease::Linear))
        .SetLoops(2, anim::LoopType::Yoyo);
    hw.Frames(30);  // 0.5 s: 0.1 s into the way back, undoing the second tween
    // The way back undoes the entries in reverse order: y has gone from 10 to 5 while x still
    // waits at 10.
    ExpectNear(n.LocalPosition(), {10, 5, 0});
    hw.Frames(18);  // 0.8 s: back through the first one
    ExpectNear(n.LocalPosition(), {0, 0, 0});
}

// ---------------------------------------------------------------- eases

struct EaseCase {
    // The input is the share of the duration that has passed, from 0 to 1. The result is the share
    // of the distance covered, which may leave that range for the back and elastic curves.
    Ease ease;
    float t;
    float expected;
};

class EaseFormulas : public ::testing::TestWithParam<EaseCase> {};

// OutBounce at 0.5 lies in the second arc: 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75 = 0.765625. InBounce
// mirrors it as 1 - 0.765625 = 0.234375, and InOutBounce at 0.25 is half of that, 0.1171875.
// OutBounce at 0.2 is still in the first arc, 7.5625 * 0.04 = 0.3025.
TEST_P(EaseFormulas, MatchTheStandardCurves) {
    const EaseCase c = GetParam();
    EXPECT_NEAR(anim::Evaluate(c.ease, c.t), c.expected, 1e-5f);
}

// Values worked out by hand from the standard formulas.
INSTANTIATE_TEST_SUITE_P(
    Anim, EaseFormulas,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
                      EaseCase{Ease::InOutQuad, 0.75f, 0.875f}, EaseCase{Ease::InCubic, 0.5f, 0.125f},
                      EaseCase{Ease::OutCubic, 0.5f, 0.875f}, EaseCase{Ease::InOutCubic, 0.25f, 0.0625f},
                      EaseCase{Ease::InQuart, 0.5f, 0.0625f}, EaseCase{Ease::OutQuart, 0.5f, 0.9375f},
                      EaseCase{Ease::OutQuint, 0.5f, 0.96875f}, EaseCase{Ease::InSine, 0.5f, 0.29289322f},
                      EaseCase{Ease::OutSine, 0.5f, 0.70710678f}, EaseCase{Ease::InOutSine, 0.25f, 0.14644661f},
                      EaseCase{Ease::InExpo, 0.5f, 0.03125f}, EaseCase{Ease::OutExpo, 0.5f, 0.96875f},
                      EaseCase{Ease::InCirc, 0.5f, 0.13397460f}, EaseCase{Ease::OutCirc, 0.5f, 0.86602540f},
                      EaseCase{Ease::InBack, 0.5f, -0.0876975f}, EaseCase{Ease::OutBack, 0.5f, 1.0876975f},
                      EaseCase{Ease::InOutBack, 0.25f, -0.0996818f}, EaseCase{Ease::OutElastic, 0.5f, 1.015625f},
                      EaseCase{Ease::InElastic, 0.5f, -0.015625f}, EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
                      EaseCase{Ease::InBounce, 0.5f, 0.234375f}, EaseCase{Ease::OutBounce, 0.2f, 0.3025f},
                      EaseCase{Ease::InOutBounce, 0.25f, 0.1171875f}));

TEST(Eases, EveryCurveRunsFromZeroToOne) {
    // This walks the numeric enum values, so the curves must stay contiguous between these two;
    // one added after InOutBounce would not be covered.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const auto ease = static_cast<Ease>(e);
        // The usual exponential formula gives 2^-10, about 0.001, at 0, so such a curve has to
        // treat its end points exactly to pass.
        EXPECT_NEAR(anim::Evaluate(ease, 0.0f), 0.0f, 1e-6f) << "ease " << e;
        EXPECT_NEAR(anim::Evaluate(ease, 1.0f), 1.0f, 1e-6f) << "ease " << e;
        // Guards against a jump just before the end. The tolerance is wide because InCirc is very
        // steep there and is still about 0.0014 short, and OutExpo about 0.001.
        EXPECT_NEAR(anim::Evaluate(ease, 0.999999f), 1.0f, 2e-3f) << "ease " << e;
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Node& n = MakeNode();
    Tween::LocalMoveX(n, 100.0f, 1.0f);
    hw.Frames(30);
    // OutQuad at half time is 1 - 0.5^2 = 0.75 of the way; a linear default would give 50.
    EXPECT_NEAR(n.LocalPosition().x, 75.0f, 1e-3f);
}

// ---------------------------------------------------------------- rotation, path, shake

struct RotateCase {
    // Angles are in degrees and are not wrapped, so an end value may lie below 0 or above 360.
    float from;
    float to;
    anim::RotateMode mode;
    float halfway;
    float end;
};

class TweenRotate : public TweenTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(TweenRotate, TurnsTheWayAsked) {
    const RotateCase c = GetParam();
    Node& n = MakeNode();
    n.SetLocalRotation(c.from);
    Tween::LocalRotate(n, c.to, 0.2f, c.mode).SetEase(Ease::Linear);
    hw.Frames(6);
    EXPECT_NEAR(n.LocalRotation(), c.halfway, 1e-3f);
    hw.Frames(6);
    EXPECT_NEAR(n.LocalRotation(), c.end, 1e-3f);
}

// Shortest takes the smaller turn: 350 to 10 is +20 and ends at 370, and 10 to 350 is -20 and ends
// at -10. Full goes by the plain difference, so 350 to 10 turns back by 340 and passes 180. For
// Shortest, 0 to 720 is no turn at all.
INSTANTIATE_TEST_SUITE_P(Anim, TweenRotate,
                         ::testing::Values(RotateCase{350, 10, anim::RotateMode::Shortest, 360, 370},
                                           RotateCase{10, 350, anim::RotateMode::Shortest, 0, -10},
                                           RotateCase{350, 10, anim::RotateMode::Full, 180, 10},
                                           RotateCase{0, 720, anim::RotateMode::Full, 360, 720},
                                           RotateCase{0, 720, anim::RotateMode::Shortest, 0, 0}));

TEST_F(TweenTest, PathPassesThroughItsWaypointsAtEvenSpeedAndEndsOnTheLast) {
    Node& n = MakeNode();
    n.SetPosition({0, 0, 5});
    const std::vector<Vec3> waypoints{{100, 0, 5}, {100, 100, -5}, {0, 100, 5}};
    // The path begins at the node's current position, which is not among the waypoints. Linear
    // easing is needed for the even-speed check below.
    Tween::Path(n, waypoints, 1.0f, 10).SetEase(Ease::Linear);

    // The start is sampled too, so the index equals the frame number and there are 60 steps
    // between 61 samples.
    std::vector<Vec3> samples{n.Position()};
    for (int i = 0; i < 60; ++i) {
        hw.Frames(1);
        samples.push_back(n.Position());
    }
    ExpectNear(samples.back(), waypoints.back(), 1e-4f);
    // Within half a frame's travel of each waypoint it passes.
    float minStep = 1e9f;
    float maxStep = 0.0f;
    for (size_t i = 1; i < samples.size(); ++i) {
        const float step = (samples[i] - samples[i - 1]).Length();
        minStep = std::min(minStep, step);
        maxStep = std::max(maxStep, step);
    }
    // The last waypoint is left out because the final sample was already compared with it.
    for (const Vec3& w : {waypoints[0], waypoints[1]}) {
        float nearest = 1e9f;
        for (const Vec3& s : samples) nearest = std::min(nearest, (s - w).Length());
        // At even speed the nearest sample is at most half a step away along the curve; the extra
        // 0.5 leaves room for rounding and uneven steps.
        EXPECT_LT(nearest, maxStep * 0.5f + 0.5f);
    }
    EXPECT_LT(maxStep / minStep, 1.15f);  // constant speed along the curve
    // Frame 30 is half the time, on the stretch where z goes from 5 to -5.
    EXPECT_GT(std::abs(samples[30].z - 5.0f), 1.0f);  // z follows the curve too
}

TEST_F(TweenTest, ShakesStayWithinTheirStrengthAndEndWhereTheyStarted) {
    struct ShakeCase {
        bool position;
        bool snapping;
    };
    for (const ShakeCase c : {ShakeCase{true, false}, ShakeCase{true, true}, ShakeCase{false, false}}) {
        Node& n = MakeNode();
        // The position starts on fractions on purpose: snapping rounds the offset, not the
        // resulting coordinate. These values are exact in binary, so the offsets can be compared
        // without a tolerance.
        const Vec3 start = c.position ? Vec3{10.5f, 20.25f, 3} : Vec3{1, 1, 1};
        const Vec3 strength = c.position ? Vec3{30, 30, 30} : Vec3{0.3f, 0.3f, 0.3f};
        if (c.position) {
            n.SetLocalPosition(start);
            Tween::ShakePosition(n, 0.5f, strength, 10, 90.0f, c.snapping, true);
        } else {
            n.SetLocalScale(start);
            Tween::ShakeScale(n, 0.5f, strength);
        }
        float farthest = 0.0f;
        // Stops one frame short of the 0.5 s end, where the value is put back.
        for (int i = 0; i < 29; ++i) {
            hw.Frames(1);
            const Vec3 v = c.position ? n.LocalPosition() : n.LocalScale();
            const Vec3 offset = v - start;
            farthest = std::max(farthest, offset.Length());
            // The extra unit covers the rounding of snapped offsets, which adds at most 0.5.
            EXPECT_LE(std::abs(offset.x), strength.x + 1.0f);
            EXPECT_LE(std::abs(offset.y), strength.y + 1.0f);
            // z must stay exactly still although a strength is given for it.
            EXPECT_EQ(v.z, start.z);
            if (c.snapping) {
                EXPECT_EQ(offset.x, std::round(offset.x));
                EXPECT_EQ(offset.y, std::round(offset.y));
            }
        }
        // Without this, a shake that never moved would pass the bounds above.
        EXPECT_GT(farthest, strength.x * 0.2f) << "it did not shake";
        hw.Frames(1);  // 0.5 s
        // Compared exactly: the end must restore the start value and not leave a small remainder.
        EXPECT_EQ(c.position ? n.LocalPosition() : n.LocalScale(), start);
    }
}

// ---------------------------------------------------------------- kills and targets

TEST_F(TweenTest, KillByIdAndByTargetWithAndWithoutCompleting) {
    Node& a = MakeNode("a");
    Node& b = MakeNode("b");
    std::vector<std::string> completed;
    // The name is captured by value because the parameter is gone once note returns, while the
    // list is shared by reference.
    auto note = [&](std::string what) { return [&completed, what] { completed.push_back(what); }; };
    Tween::LocalMoveX(a, 100, 1).SetEase(Ease::Linear).SetId("slide").OnComplete(note("a-slide"));
    Tween::LocalMoveY(a, 100, 1).SetEase(Ease::Linear).SetId("rise").OnComplete(note("a-rise"));
    Tween::LocalMoveX(b, 100, 1).SetEase(Ease::Linear).SetId("slide").OnComplete(note("b-slide"));
    Tween::Scale(b, 3, 1).SetEase(Ease::Linear).OnComplete(note("b-scale"));
    hw.Frames(30);

    // An id is matched across targets, so this ends one tween on each node. The second call finds
    // none, which shows they are gone at once and not at the next frame.
    EXPECT_EQ(anim::KillTweens("slide"), 2);
    EXPECT_EQ(anim::KillTweens("slide"), 0);
    EXPECT_NEAR(a.LocalPosition().x, 50, 1e-3f);  // stays where it was
    EXPECT_TRUE(completed.empty());

    // Just one tween is left on this node, because its slide was killed above. Completing jumps to
    // the target value and runs OnComplete.
    EXPECT_EQ(anim::KillTweensOf(a, true), 1);  // "rise", completed
    EXPECT_NEAR(a.LocalPosition().y, 100, 1e-3f);
    EXPECT_EQ(completed, (std::vector<std::string>{"a-rise"}));

    hw.Frames(6);
    EXPECT_NEAR(a.LocalPosition().x, 50, 1e-3f);
    EXPECT_NEAR(b.LocalPosition().x, 50, 1e-3f);
    // 36 frames are 0.6 s: 1 + 2 * 0.6 = 2.2.
    EXPECT_NEAR(b.LocalScale().x, 2.2f, 1e-3f);  // the one left runs on
    EXPECT_EQ(anim::KillAllTweens(), 1);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
    hw.Frames(60);
    // More than the remaining time has passed, so a killed tween that still completed would show
    // up here.
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(TweenTest, HandleKillCompletesASequenceWithItsCallbacks) {
    Node& n = MakeNode();
    std::vector<std::string> order;
    Sequence s = Sequence::Create()
                     .Append(Tween::LocalMoveX(n, 10, 1).OnComplete([&] { order.push_back("move"); }))
                     .AppendCallback([&] { order.push_back("callback"); })
                     .OnComplete([&] { order.push_back("sequence"); });
    hw.Frames(3);
    // Just 0.05 s in, so everything still ahead on the timeline has to be carried out by the kill
    // itself, in timeline order, with the sequence's own OnComplete last.
    s.Kill(true);
    EXPECT_NEAR(n.LocalPosition().x, 10, 1e-4f);
    EXPECT_EQ(order, (std::vector<std::string>{"move", "callback", "sequence"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, TweenOfADestroyedTargetEndsSilently) {
    Node& gone = MakeNode("gone");
    Node& stays = MakeNode("stays");
    engine::ui::Image& image = stays.AddComponent<engine::ui::Image>();
    int completes = 0;
    int sequenceCallbacks = 0;
    Tween lone = Tween::LocalMoveX(gone, 10, 0.5f).OnComplete([&] { ++completes; });
    // The image sits on the surviving node, but the explicit target ties the fade to the other
    // one, so it has to end with that node.
    Tween::Fade(image, 0, 0.5f).SetTarget(gone).OnComplete([&] { ++completes; });
    Sequence::Create()
        .Append(Tween::Scale(gone, 2, 0.2f))
        .Append(Tween::Scale(stays, 2, 0.2f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++sequenceCallbacks; });
    hw.Frames(3);
    hw.World().Destroy(gone);
    // Longer than any of the tweens, so whatever could still complete has done so.
    hw.Seconds(1.0f);

    EXPECT_FALSE(lone.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(sequenceCallbacks, 1);  // the sequence goes on without the dead tween
    EXPECT_NEAR(stays.LocalScale().x, 2, 1e-4f);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
    // Ending through a destroyed target is a normal case and must not be logged as an error.
    EXPECT_EQ(hw.Log().Count(engine::LogLevel::Error), 0u);
}

TEST_F(TweenTest, CallbacksMayKillEverythingMidFrame) {
    Node& n = MakeNode();
    int later = 0;
    // This call, the x move and the second call all fall due in frame 6, so the kill happens while
    // the manager is working through its tweens.
    Tween::DelayedCall(0.1f, [] { anim::KillAllTweens(true); });
    Tween::LocalMoveX(n, 10, 0.1f).OnComplete([&] { ++later; });
    Tween::DelayedCall(0.1f, [&] { ++later; });
    // The kill completes this tween early, and its OnComplete then adds a new call while the kill
    // is still in progress.
    Tween::LocalMoveY(n, 10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { Tween::DelayedCall(0, [&] { ++later; }); });
    hw.Frames(6);
    EXPECT_NEAR(n.LocalPosition().y, 10, 1e-4f);  // completed by the kill
    // The new call may have to wait for a following frame, even with a delay of 0.
    hw.Frames(2);
    // Being both due and killed in one frame must not run a callback twice.
    EXPECT_EQ(later, 3);  // the two that were due anyway, and the call made by a completion
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

// ---------------------------------------------------------------- clock

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    Node& scaled = MakeNode("scaled");
    Node& unscaled = MakeNode("unscaled");
    Tween::LocalMoveX(scaled, 10, 0.2f).SetEase(Ease::Linear);
    // Passing true here selects unscaled time.
    Tween::LocalMoveX(unscaled, 10, 0.2f).SetEase(Ease::Linear).SetUpdate(true);
    engine::Time::SetTimeScale(0.5f);
    hw.Frames(6);
    // The scale is set after the tweens were made and still applies: 0.1 s * 0.5 is 0.05 s, a
    // quarter of the duration, so x is 2.5.
    EXPECT_NEAR(scaled.LocalPosition().x, 2.5f, kTol);
    EXPECT_NEAR(unscaled.LocalPosition().x, 5.0f, kTol);
    engine::Time::SetTimeScale(0.0f);
    hw.Frames(6);
    // At scale 0 the scaled tween stands still without ending, while the other one reaches its
    // target.
    EXPECT_NEAR(scaled.LocalPosition().x, 2.5f, kTol);
    EXPECT_NEAR(unscaled.LocalPosition().x, 10.0f, kTol);
}

// ---------------------------------------------------------------- UI targets

TEST_F(TweenTest, FadesAndSizesMoveUiComponents) {
    Node& n = MakeNode();
    auto& image = n.AddComponent<engine::ui::Image>();
    image.SetColor({1, 0.5f, 0.25f, 1});
    auto& group = n.AddComponent<engine::ui::CanvasGroup>();
    auto& rect = engine::ui::RectTransform::Ensure(n);
    rect.SetSize({100, 40});
    Tween::Fade(image, 0.0f, 0.2f).SetEase(Ease::Linear);
    Tween::Fade(group, 0.1f, 0.2f).SetEase(Ease::Linear);
    Tween::Size(rect, {153, 200}, 0.2f).SetEase(Ease::Linear);
    hw.Frames(6);
    EXPECT_NEAR(image.Alpha(), 0.5f, kTol);
    EXPECT_NEAR(image.GetColor().g, 0.5f, kTol);  // a fade leaves the colour alone
    // The group starts at an alpha of 1, so halfway to 0.1 is 0.55. The size is halfway as well:
    // (100 + 153) / 2 = 126.5 and (40 + 200) / 2 = 120.
    EXPECT_NEAR(group.Alpha(), 0.55f, kTol);
    EXPECT_NEAR(rect.Size().x, 126.5f, 1e-3f);
    EXPECT_NEAR(rect.Size().y, 120.0f, 1e-3f);

    // Starts while the fade still has 0.1 s to run, so both end around frame 12 with different
    // alphas. The expected alpha of 1 means that the later tween has the last word.
    Tween::ToColor(image, {0, 0, 1, 1}, 0.1f).SetEase(Ease::Linear);
    hw.Frames(12);
    EXPECT_EQ(image.GetColor(), (engine::Color{0, 0, 1, 1}));
}

// ---------------------------------------------------------------- pool

TEST_F(TweenTest, CapacityPreparesThePoolAndStaleHandlesStayInert) {
    anim::TweenManager& m = Manager();
    m.SetCapacity(200, 100);
    // The two capacities add up in one pooled count, 200 + 100.
    EXPECT_EQ(m.PooledCount(), 300u);
    Node& n = MakeNode();
    Tween first = Tween::LocalMoveX(n, 1, 0.1f);
    hw.Frames(10);
    EXPECT_FALSE(first.IsActive());
    Tween second = Tween::LocalMoveY(n, 10, 1.0f).SetEase(Ease::Linear);  // reuses a pooled state
    // A stale handle must not reach the tween that now uses the pooled state: the kill would stop
    // it, and the id would make it findable as "stale".
    first.Kill();
    first.SetId("stale");
    EXPECT_EQ(anim::KillTweens("stale"), 0);
    EXPECT_TRUE(second.IsActive());
    hw.Frames(30);
    EXPECT_NEAR(n.LocalPosition().y, 5, 1e-3f);

    anim::KillAllTweens();
    m.ClearPools();
    EXPECT_EQ(m.PooledCount(), 0u);
    // With the pools empty, a new tween must still get its state from somewhere and run as usual.
    Tween::LocalMoveX(n, 2, 0.1f);
    hw.Frames(10);
    EXPECT_NEAR(n.LocalPosition().x, 2, kTol);
}

TEST_F(TweenTest, SequencesRefuseEntriesOnceRunning) {
    Node& n = MakeNode();
    Sequence s = Sequence::Create().Append(Tween::LocalMoveX(n, 10, 0.2f).SetEase(Ease::Linear));
    // One frame is enough to set the sequence running, after which its timeline is closed.
    hw.Frames(1);
    s.Append(Tween::LocalMoveY(n, 10, 0.2f));
    // The duration stays at 0.2 s; an accepted entry would have made it 0.4 s.
    EXPECT_NEAR(s.Duration(), 0.2f, 1e-6f);
    EXPECT_GE(hw.Log().Count(engine::LogLevel::Warning), 1u);
}

}  // namespace

namespace {

// Reopening the unnamed namespace in the same source file continues the earlier one, so the
// fixture is still in reach.
TEST_F(TweenTest, NestedTimelinesAreFixedOnceLaidOut) {
    Node& n = MakeNode();
    int calls = 0;
    Tween child = Tween::LocalMoveX(n, 10, 0.2f).SetEase(Ease::Linear);
    Sequence inner = Sequence::Create().Append(child);
    // Appending the inner sequence fixes its length and the child's before any frame has run,
    // because the callback is placed right after them.
    Sequence outer = Sequence::Create().Append(inner).AppendCallback([&] { ++calls; });
    inner.AppendInterval(1.0f);  // refused: the outer sequence has laid it out
    child.SetLoops(3);           // refused likewise
    hw.Frames(11);
    // An accepted interval would put the callback at 1.2 s and accepted loops would stretch the
    // child to 0.6 s, so a callback exactly in frame 12 shows that both were refused.
    EXPECT_EQ(calls, 0);
    hw.Frames(1);  // 0.2 s
    EXPECT_NEAR(n.LocalPosition().x, 10, kTol);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(outer.IsActive());
    // One warning for each refused change.
    EXPECT_GE(hw.Log().Count(engine::LogLevel::Warning), 2u);
}

}  // namespace
