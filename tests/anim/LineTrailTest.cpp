/*
 * Checks the line and trail components in a headless world that steps in frames of 1/60 s. A line
 * holds plain state, so its test sets points, widths and colours and reads them back, directly and
 * through a clone. A trail gathers its own points: the tests move a node, step one frame and
 * repeat, then inspect what was recorded. The move has to come before the frame that samples it.
 */
#include "platform/anim/AnimComponents.h"
#include "platform/anim/LineRenderer.h"
#include "platform/anim/TrailRenderer.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

using engine::Node;
using engine::Vec3;
using kesh::test::HeadlessWorld;
namespace anim = engine::anim;

namespace {

class LineTrailTest : public ::testing::Test {
protected:
    LineTrailTest() { anim::RegisterComponents(); }
    HeadlessWorld hw;
};

TEST_F(LineTrailTest, LineKeepsItsPointsWidthsAndColours) {
    Node& n = hw.World().CreateRoot("line1");
    auto& line = n.AddComponent<anim::LineRenderer>();
    line.SetPositionCount(3);
    EXPECT_EQ(line.GetPosition(2), (Vec3{}));
    line.SetPosition(0, {-4.5f, 1, 89});
    line.SetPosition(2, {3, 1, 89});
    line.SetPosition(3, {9, 9, 9});  // outside: ignored
    line.SetWidth(0.5f, 1.5f);
    line.SetColors({1, 0, 0, 1}, {0, 0, 1, 1});
    line.SetSortingOrder(1);
    EXPECT_EQ(line.PositionCount(), 3);
    // The argument is a point index: point 1 of 3 lies halfway, so the width is (0.5 + 1.5) / 2 =
    // 1 and blue is half of 1.
    EXPECT_FLOAT_EQ(line.WidthAt(1), 1.0f);
    EXPECT_FLOAT_EQ(line.ColorAt(1).b, 0.5f);

    line.SetUseWorldSpace(false);
    n.SetLocalPosition({10, 0, 0});
    n.SetLocalScale({8, 8, 8});
    // x is 10 + 3 * 8 = 34 and y is 0 + 1 * 8 = 8, while z stays 89 although the node's z scale is
    // 8 too.
    EXPECT_EQ(line.WorldPositions()[2], (Vec3{34, 8, 89}));

    Node& copy = hw.World().Clone(n, nullptr);
    const auto& c = *copy.GetComponent<anim::LineRenderer>();
    EXPECT_EQ(c.Positions(), line.Positions());
    EXPECT_FLOAT_EQ(c.EndWidth(), 1.5f);
    EXPECT_EQ(c.EndColor(), (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(c.SortingOrder(), 1);
    EXPECT_FALSE(c.UseWorldSpace());
}

TEST_F(LineTrailTest, TrailRecordsTheNodeAndDropsPointsOlderThanItsTime) {
    Node& ball = hw.World().CreateRoot("Ball");
    Node& trailNode = ball.AddChild("Trail");
    auto& trail = trailNode.AddComponent<anim::TrailRenderer>();
    trail.SetTime(0.5f);
    trail.SetMinVertexDistance(0.1f);
    trail.SetStartColor(engine::Color::FromBytes(227, 97, 16, 27));
    trail.SetEndColor(engine::Color::FromBytes(227, 97, 16, 27));

    for (int i = 0; i < 120; ++i) {  // 2 s at 60 units a second
        ball.SetLocalPosition({static_cast<float>(i + 1), 0, 0});
        hw.Frames(1);
    }
    // This reference is read again after later frames, so it must follow the live list, not a
    // copy.
    const auto& points = trail.Points();
    const double now = engine::Time::Now();
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.back().position, (Vec3{120, 0, 0}));
    EXPECT_LE(now - points.front().time, 0.5 + 1e-5);
    // Ages run from 0 to 30 frames inclusive, which makes 31 points.
    EXPECT_EQ(points.size(), 31u);  // 0.5 s of frames, plus the newest
    for (size_t i = 1; i < points.size(); ++i) EXPECT_GT(points[i].time, points[i - 1].time);
    EXPECT_EQ(trail.ColorAt(points.front()), engine::Color::FromBytes(227, 97, 16, 27));

    // Standing still: the trail runs out behind it.
    hw.Frames(40);
    // 40 frames are 0.67 s, longer than the trail's 0.5 s, so the points of the run have expired.
    ASSERT_FALSE(points.empty());
    for (const auto& p : points) EXPECT_EQ(p.position, (Vec3{120, 0, 0}));
    EXPECT_LE(engine::Time::Now() - points.front().time, 0.5 + 1e-5);
}

TEST_F(LineTrailTest, TrailAddsPointsOnlyAfterTheMinimumDistance) {
    Node& n = hw.World().CreateRoot("n");
    auto& trail = n.AddComponent<anim::TrailRenderer>();
    trail.SetTime(10.0f);
    trail.SetMinVertexDistance(5.0f);
    trail.SetWidth(2.0f, 0.0f);
    for (int i = 1; i <= 12; ++i) {  // 1 unit a frame
        n.SetLocalPosition({static_cast<float>(i), 0, 0});
        hw.Frames(1);
    }
    // Points at 1, 6, 11 and the head following the node at 12.
    ASSERT_EQ(trail.Points().size(), 4u);
    EXPECT_EQ(trail.Points()[1].position.x, 6.0f);
    EXPECT_EQ(trail.Points()[3].position.x, 12.0f);
    // The start width belongs to the newest end of the trail.
    EXPECT_FLOAT_EQ(trail.WidthAt(trail.Points().back()), 2.0f);

    n.SetActive(false);
    n.SetActive(true);  // shown again: a fresh trail
    EXPECT_TRUE(trail.Points().empty());
}

}  // namespace
