// The physics demo scene run headless: bodies fall and bounce inside the
// walls, balls pass through balls, and the picture shows them.
#include "app/SceneRegistry.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/sdl/OffscreenTarget.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PhysicsDemoTest, BodiesBounceInsideTheWallsAndAreDrawn) {
    kesh::test::HeadlessWorld hw;
    kesh::app::RegisterScenes(hw.World());
    hw.World().LoadScene("PhysicsDemo");
    hw.Frames(1);
    auto bodies = hw.World().FindComponents<engine::physics::Rigidbody2D>();
    // The pointers are kept through all the frames below, so the scene's bodies have to stay alive
    // for the whole run.
    ASSERT_EQ(bodies.size(), 9u);
    std::vector<engine::Vec2> start;
    for (auto* b : bodies) start.push_back(b->GetNode().Position().xy());

    float moved = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        hw.Frames(1);
        for (auto* b : bodies) {
            const engine::Vec2 p = b->GetNode().Position().xy();
            // Positions are measured from the middle of a 750 x 1334 area, so a centre has to stay
            // within 345 across and 637 down or up. Checking after every frame also catches a body
            // that leaves and comes back.
            ASSERT_LT(std::fabs(p.x), 375.0f - 30.0f) << b->GetNode().Name() << " at frame " << frame;
            ASSERT_LT(std::fabs(p.y), 667.0f - 30.0f) << b->GetNode().Name() << " at frame " << frame;
        }
    }
    // Adds the straight distance from start to end, not the path. A body may bounce back close to
    // its start, so the average is tested and not each body.
    for (size_t i = 0; i < bodies.size(); ++i) moved += (bodies[i]->GetNode().Position().xy() - start[i]).Length();
    EXPECT_GT(moved / static_cast<float>(bodies.size()), 100.0f) << "the bodies move";
    // Layer 8 is set to ignore itself, so two bodies that are both on it pass through each other.
    EXPECT_TRUE(engine::physics::PhysicsWorld2D::Of(hw.World()).IsLayerCollisionIgnored(8, 8));

    const auto file = hw.DataDir() / "physics_demo.png";
    std::unique_ptr<engine::sdl::OffscreenTarget> target;
    std::string error;
    ASSERT_TRUE(engine::sdl::SaveScreenshot(hw.World(), target, file, error)) << error;
    // A missing asset may leave the picture drawn and the run going, so the log is searched for it
    // as well.
    for (const auto& entry : hw.Log().Entries()) {
        EXPECT_EQ(entry.text.find("not found"), std::string::npos) << entry.text;
    }
}

}  // namespace
