// The play field's fit to the screen and the canvas's match mode.

#include "tests/brick/BrickFixture.h"

#include "brick/Game.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"

using Quon::DZK::Game;
using brick_test::BrickFixture;

struct FitCase {
    int width;
    int height;
    float fit;
    float match;  // the canvas scaler's match-width-or-height
};

// BrickFixture is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ScreenFit : public BrickFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ScreenFit, TheRootScalesByTheFitAndTheCanvasMatchesByAspect) {
    const FitCase c = GetParam();
    EXPECT_NEAR(Game::ScreenFit({c.width, c.height}), c.fit, 1e-4f);
    // The size has to be in place before OpenGame, so that the game opens on this screen.
    hw_.World().GetScreen() = {c.width, c.height};
    OpenGame();
    EXPECT_NEAR(hw_.Get("DZK_Game").LocalScale().x, c.fit, 1e-4f);
    EXPECT_FLOAT_EQ(hw_.Get("GameCanvas/Canvas").GetComponent<engine::ui::CanvasScaler>()->MatchWidthOrHeight(), c.match);
    EXPECT_FLOAT_EQ(hw_.Get("DZK_Game/Playing/Canvas").GetComponent<engine::ui::CanvasScaler>()->MatchWidthOrHeight(),
                    c.match);
}

// The match value flips at a width to height ratio of 9:16. 1080x1920 is exactly 0.5625 and gives
// 1; one more pixel of height gives 0, as does 750x1334 at 0.5622.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenFit,
                         ::testing::Values(FitCase{1080, 2340, 0.8219f, 0}, FitCase{1440, 1080, 0.75f, 1},
                                           FitCase{1080, 1920, 1.0f, 1}, FitCase{1080, 1921, 1.0f, 0},
                                           FitCase{750, 1334, 1.0f, 0}),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                             // Gtest allows only letters, digits and underscores in these names,
                             // hence the x between the numbers.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
