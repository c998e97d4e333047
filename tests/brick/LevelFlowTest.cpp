// A level from the loader to its end report: loading, the level's build,
// play, stars by time and the report to the server.

#include "tests/brick/BrickFixture.h"

#include "brick/Ball.h"
#include "brick/Brick.h"
#include "brick/Config.h"
#include "brick/Data.h"
#include "brick/GameStateNotice.h"
#include "brick/Playing.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <gmock/gmock.h>

using namespace Quon::DZK;
using brick_test::BrickFixture;
using brick_test::LevelJson;
using ::testing::Contains;

TEST_F(BrickFixture, TheLoaderCountsWhatItLoadsThenPlayWaitsOnTheStartPanel) {
    // The scene is loaded by hand because OpenGame() returns with the level already built, too
    // late to see the loader's first count.
    hw_.World().LoadScene("DZK_Game");
    hw_.Frames(2);
    engine::Node& text = hw_.Get("DZK_Game/Loading/Canvas/Text");
    EXPECT_EQ(text.GetComponent<engine::ui::Text>()->GetText(), "0/50");
    hw_.Seconds(0.3f);
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::BuyProp);
    EXPECT_NE(hw_.Find("DZK_Game/Playing/Canvas/Menu/buyItem"), nullptr);
    EXPECT_TRUE(Data::GetPrefab("Ball") && Data::GetPrefab("Brick") && Data::GetPrefab("Prop"));
    // Two numbers are in play: Config::Level picks the record in the level table, while HallLevel
    // is the lobby's number, the one sent as level_id in the end report.
    EXPECT_EQ(Config::Level, 1) << "the hall level's GameLevel";
    EXPECT_EQ(Config::HallLevel, kHallLevel);
    EXPECT_EQ(BricksLeft(), 6);
    EXPECT_EQ(Brick::SurplusBrickNum, 6);
}

TEST_F(BrickFixture, TheFirstLevelIsWonStraightOffTheRacketAndReportedWithItsStars) {
    OpenGame();
    StartPlay();
    // No input is given. Six seconds cover the rally, the star show and the step to End, and stay
    // far below the 21 seconds at which the third star is lost.
    hw_.Seconds(6.0f);
    EXPECT_TRUE(Playing::PassLevel);
    EXPECT_EQ(Playing::UserStart, 3);
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::End);
    ASSERT_EQ(Sent("/app/game/end"), 1);
    EXPECT_EQ(LastBody("/app/game/end"), "game_id=5&level_id=2&status=1&score=1&stars=3");
    Answer("/app/game/end", R"({"code":1,"msg":"","data":{}})");
    EXPECT_THAT(Tracked(), Contains("#levelclear"));
}

// Stars by the time played, with the default limits [20, 40] or a level's own.
struct StarCase {
    std::vector<int> rank;
    float seconds;
    int stars;
};

class StarsByTime : public BrickFixture, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarsByTime, AWinAfterThisLongEarnsTheseStars) {
    const StarCase c = GetParam();
    OpenGame();
    PlayLevel(LevelJson({{0, 0}}, 850, c.rank));
    StartPlay();
    // The clock counts one more frame before the brick goes.
    Playing::PlayGameTime = c.seconds - brick_test::kFrameTime;
    // Destroying the node stands in for breaking the brick. It is the last one, so the next frame
    // wins the level.
    engine::Destroy(Brick::At(0, 0)->GetNode());
    hw_.Frames(1);
    EXPECT_TRUE(Playing::PassLevel);
    EXPECT_EQ(Playing::UserStart, c.stars);
    // The stars are settled at the win. These seconds let the star show run out, after which the
    // report goes out with the same number.
    hw_.Seconds(4.0f);
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::End);
    EXPECT_EQ(LastBody("/app/game/end"), "game_id=5&level_id=2&status=1&score=1&stars=" + std::to_string(c.stars));
}

// A limit holds through its whole second: with a limit of 20, 20.9 s still earns three stars and
// 21.0 s earns two. A single limit earns one star even at 5 s, and four limits still give no more
// than three.
INSTANTIATE_TEST_SUITE_P(Table, StarsByTime,
                         ::testing::Values(StarCase{{}, 20.9f, 3}, StarCase{{}, 21.0f, 2}, StarCase{{}, 40.9f, 2},
                                           StarCase{{}, 41.0f, 1}, StarCase{{30}, 5.0f, 1},
                                           StarCase{{10, 20, 30, 40}, 5.0f, 3}),
                         [](const ::testing::TestParamInfo<StarCase>& info) {
                             // Test names must be unique and hold only letters, digits and
                             // underscores, so seconds become whole tenths. The two 5.0 s cases
                             // both start with at50tenths and differ just in their limit counts, 1
                             // and 4.
                             return "at" + std::to_string(static_cast<int>(info.param.seconds * 10)) + "tenths_" +
                                    std::to_string(info.param.rank.size()) + "limits";
                         });

TEST(StarRules, BarsRunDownWithinTheirWidthAndStarsNeverPassThree) {
    const std::vector<int> rank = {20, 40};
    // Half of the 20 seconds are gone and 91 is left, so a full bar is 182 wide.
    EXPECT_FLOAT_EQ(*Playing::StarCut(rank, 10.0f).three, 91.0f);
    EXPECT_FALSE(Playing::StarCut(rank, 10.0f).two);
    // The second bar runs from the first limit to the second. 30 s is halfway between 20 and 40,
    // so it gives 91 again; counted from zero, a quarter would be left.
    EXPECT_FLOAT_EQ(*Playing::StarCut(rank, 30.0f).two, 91.0f);
    // At 20.5 s the limit has passed but the third star is not yet lost, so the bar still exists
    // and has to stop at zero.
    EXPECT_FLOAT_EQ(*Playing::StarCut(rank, 20.5f).three, 0.0f) << "the three-star bar ends empty, not negative";
    EXPECT_FALSE(Playing::StarCut(rank, 41.0f).three || Playing::StarCut(rank, 41.0f).two);
    EXPECT_FALSE(Playing::StarCut({30}, 1.0f).three) << "one limit moves no bar";
    // Five limits, none of them reached, must not add up to more than three stars.
    EXPECT_EQ(Playing::StarsFor({5, 10, 15, 20, 25}, 1.0f), 3);
}

TEST_F(BrickFixture, LosingTheLastBallShowsTheFailStateOnceAndCountsBalls) {
    OpenGame();
    PlayLevel(LevelJson({{0, 0}}));
    StartPlay();
    // Nothing below the ball but the deadly bottom: the racket steps aside.
    hw_.Get("*/RacketBox/Racket").SetLocalPosition({3.1f, 0, 0});
    hw_.Seconds(2.0f);
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::NotHaveBall);
    // The balls on the field and the static counter are kept apart, so both are checked.
    EXPECT_TRUE(Balls().empty());
    EXPECT_EQ(Ball::BallNum, 0);
}

TEST_F(BrickFixture, ARestartClearsTheFieldAndBuildsTheLevelAgain) {
    OpenGame();
    StartPlay();
    // Half a second of play moves the ball and the clock, so the restart has something to reset.
    hw_.Seconds(0.5f);
    PlayLevel(LevelJson({{0, 0}, {1, 0}, {2, 5}}));
    EXPECT_EQ(BricksLeft(), 3);
    EXPECT_EQ(Brick::SurplusAllBrickNum, 3);
    // The ball of the first attempt must be gone, or there would be two.
    EXPECT_EQ(Balls().size(), 1u);
    // The clock is set back to exactly zero and stands still until the start panel is pressed, so
    // an exact comparison holds.
    EXPECT_EQ(Playing::PlayGameTime, 0.0f);
}

TEST_F(BrickFixture, TheDeveloperSwitchMakesTheBottomSolidAndShownOrDeadlyAndHidden) {
    OpenGame();
    engine::Node& wall = hw_.Get("*/Game/WallBox/Wall-Bottom");
    auto* box = wall.GetComponent<engine::physics::BoxCollider2D>();
    auto* sprite = wall.GetComponent<engine::render::SpriteRenderer>();
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_FALSE(sprite->Enabled());
    engine::Node& toggle = *hw_.Get("DZK_Game/Playing/Canvas").Find("是否死亡");
    toggle.SetActive(true);
    // Switch on means deadly: the bottom is a trigger that the ball enters and is lost. Switch off
    // makes it a solid wall that throws the ball back, and the sprite then shows it.
    toggle.GetComponent<engine::ui::Toggle>()->SetIsOn(false);
    EXPECT_FALSE(box->IsTrigger());
    EXPECT_TRUE(sprite->Enabled());
    toggle.GetComponent<engine::ui::Toggle>()->SetIsOn(true);
    EXPECT_TRUE(box->IsTrigger());
}
