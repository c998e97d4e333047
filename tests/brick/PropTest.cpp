// Falling props and the effects the racket collects, the no-die time, the
// extra balls and the timed removals.

#include "tests/brick/BrickFixture.h"

#include "brick/Ball.h"
#include "brick/Brick.h"
#include "brick/Events.h"
#include "brick/GameStateNotice.h"
#include "brick/InvokeDestroyGo.h"
#include "brick/InvokeDestroyNode.h"
#include "brick/Playing.h"
#include "brick/Prop.h"
#include "brick/Racket.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"

using namespace Quon::DZK;
using brick_test::BrickFixture;
using brick_test::LevelJson;

class PropPlay : public BrickFixture {
protected:
    void SetUp() override {
        OpenGame();
        // The tests below find the brick at (11, 19) by its cell, and the second brick lies in the
        // opposite corner.
        PlayLevel(LevelJson({{11, 19}, {0, 0, 0, 1000}}));
        StartPlay();
    }
    engine::Node& Drop(Prop::EnumPropType type, int x, int y) {
        // The event has to create the prop before it returns, because the lines below read it at
        // once. A new prop is added as the last child of PropBox, so the last child is the newest.
        Events::Playing::Prop::PropCreateEvent.Emit(type, x, y);
        engine::Node* box = hw_.Find("*/Game/PropBox");
        return *box->Child(box->ChildCount() - 1);
    }
    bool BottomSolid() {
        return !hw_.Get("*/Game/WallBox/Wall-Bottom").GetComponent<engine::physics::BoxCollider2D>()->IsTrigger();
    }
    // The racket meets the prop's shown child.
    void Collect(engine::Node& prop) {
        engine::Node* shown = nullptr;
        for (engine::Node* child : prop.Children()) {
            // A prop carries a child for each kind with one of them shown, and the name of the
            // shown child tells the racket what it caught.
            if (child->ActiveSelf()) shown = child;
        }
        ASSERT_NE(shown, nullptr);
        engine::physics::Contact2D contact;
        contact.name = shown->Name();
        contact.node = engine::Ref<engine::Node>(shown);
        // The racket's handler is called directly, so the prop takes effect without falling to the
        // racket first.
        hw_.Get("*/RacketBox/Racket").GetComponent<Racket>()->OnTriggerEnter2D(contact);
        hw_.Frames(1);
    }
};

TEST_F(PropPlay, APropStartsBelowItsCellShowsItsKindAndFallsOnlyInPlay) {
    engine::Node& prop = Drop(Prop::EnumPropType::SplitProp, 11, 19);
    EXPECT_NEAR(prop.LocalPosition().x, 6.9f, 1e-5f);
    EXPECT_NEAR(prop.LocalPosition().y, -6.05f, 1e-5f);
    EXPECT_TRUE(prop.Find("Prop_Split")->ActiveSelf());
    EXPECT_FALSE(prop.Find("Prop_no_die")->ActiveSelf());
    GameStateNotice::SetGameState(EnumGameState::Suspend);
    hw_.Seconds(1.0f);
    EXPECT_NEAR(prop.LocalPosition().y, -6.05f, 1e-5f) << "a paused prop waits";
    GameStateNotice::SetGameState(EnumGameState::Running);
    hw_.Seconds(1.0f);
    // Props fall 2.5 units a second. The tolerance covers the steps of single frames.
    EXPECT_NEAR(prop.LocalPosition().y, -6.05f - 2.5f, 0.05f);
    // Another second brings it to about -6.05 - 5 = -11.05, past the limit of -10.
    hw_.Seconds(1.0f);
    EXPECT_EQ(PropsFalling(), 0) << "lost below local y -10";
}

TEST_F(PropPlay, CaughtPropsAct) {
    Collect(Drop(Prop::EnumPropType::DamageIncreasedProp, 5, 5));
    EXPECT_EQ(Ball::Attack, 20);
    // Enough props to pass the cap, so attack must stop at MaxAttack.
    for (int i = 0; i < 5; ++i) Collect(Drop(Prop::EnumPropType::DamageIncreasedProp, 5, 5));
    EXPECT_EQ(Ball::Attack, Ball::MaxAttack);
    Collect(Drop(Prop::EnumPropType::RacketGrowthProp, 5, 5));
    EXPECT_FLOAT_EQ(Racket::RacketLength, 200.0f);
    Collect(Drop(Prop::EnumPropType::RacketShorteningProp, 5, 5));
    EXPECT_FLOAT_EQ(Racket::RacketLength, 100.0f);
    Collect(Drop(Prop::EnumPropType::SplitProp, 5, 5));
    Collect(Drop(Prop::EnumPropType::SplitProp, 5, 5));
    // Two splits take one ball to four: 1, 2, 4.
    EXPECT_EQ(Balls().size(), 4u);
    Collect(Drop(Prop::EnumPropType::BallChangeBig, 5, 5));
    for (Ball* ball : Balls()) EXPECT_FLOAT_EQ(ball->GetNode().LocalScale().x, 1.5f);
    // Counts every prop collected above: 1 + 5 for damage, 2 for the racket, 2 splits and 1 for
    // size make 11.
    EXPECT_EQ(PropsFalling(), 11) << "an emptied prop falls on until it leaves";
}

TEST_F(PropPlay, TheImpactPropTogglesTriggerBricksAndTheFieryLook) {
    Collect(Drop(Prop::EnumPropType::ImpactProp, 5, 5));
    EXPECT_EQ(Brick::nowBrickState, EnumBrickState::Impact);
    // As triggers the bricks no longer throw the ball back, so it can pass through them.
    EXPECT_TRUE(Brick::At(11, 19)->GetNode().GetComponent<engine::physics::BoxCollider2D>()->IsTrigger());
    EXPECT_TRUE(OnlyBall().GetNode().Find("fireParticle")->ActiveSelf());
    Collect(Drop(Prop::EnumPropType::ImpactProp, 5, 5));
    EXPECT_EQ(Brick::nowBrickState, EnumBrickState::Default);
    EXPECT_FALSE(Brick::At(11, 19)->GetNode().GetComponent<engine::physics::BoxCollider2D>()->IsTrigger());
    EXPECT_FALSE(OnlyBall().GetNode().Find("fireParticle")->ActiveSelf());
}

TEST_F(PropPlay, NoDieLastsTenSecondsOfPlayPerPropAndNothingWhileTheBoardItemIsOn) {
    Collect(Drop(Prop::EnumPropType::NoDie, 5, 5));
    Collect(Drop(Prop::EnumPropType::NoDie, 5, 5));
    EXPECT_TRUE(BottomSolid());
    // Two props add up to 2 x 10 s instead of starting the time again. The tolerance allows for
    // the frames that Collect() runs.
    EXPECT_NEAR(Playing::Prop_NoDie_Time, 20.0f, 0.05f);
    GameStateNotice::SetGameState(EnumGameState::Suspend);
    hw_.Seconds(5.0f);
    GameStateNotice::SetGameState(EnumGameState::Running);
    // 19.5 s of the 20 are played, so the bottom must still hold; the extra second below passes
    // the end. Had the 5 s pause counted, it would have opened already.
    hw_.Seconds(19.5f);
    EXPECT_TRUE(BottomSolid()) << "pause time does not count";
    hw_.Seconds(1.0f);
    EXPECT_FALSE(BottomSolid());

    Events::Playing::Prop::PropEvent.Emit(EnumPropEvent::GoOnNoDie);
    Collect(Drop(Prop::EnumPropType::NoDie, 5, 5));
    // With the board item on, a caught prop must not start a clock, because its end would make the
    // bottom deadly again.
    EXPECT_EQ(Playing::Prop_NoDie_Time, 0.0f);
    Events::Playing::Prop::PropEvent.Emit(EnumPropEvent::CanDie);
    EXPECT_TRUE(BottomSolid()) << "the board item lasts the whole attempt";
}

TEST_F(PropPlay, ExtraBallsDropEveryThreeTenthsOfPlayAndStopInAPause) {
    // Set before the event, which starts dropping this many balls.
    Playing::FallBallNum = 9;
    Events::Playing::Prop::PropEvent.Emit(EnumPropEvent::FallBall);
    // Balls drop at 0.3, 0.6 and 0.9 s, and with the one in play that makes four.
    hw_.Seconds(0.95f);
    EXPECT_EQ(Balls().size(), 4u) << "three dropped in 0.95 s";
    GameStateNotice::SetGameState(EnumGameState::Suspend);
    hw_.Seconds(2.0f);
    EXPECT_EQ(Balls().size(), 4u);
    GameStateNotice::SetGameState(EnumGameState::Running);
    // The six balls still to come need until 2.7 s of play, and this reaches 3.15 s. The pause
    // between must add none.
    hw_.Seconds(2.2f);
    EXPECT_EQ(Balls().size(), 10u);
    EXPECT_EQ(Ball::BallNum, 10);
    EXPECT_FALSE(Playing::isFallBall);
}

TEST_F(PropPlay, ARestartStartsWithADeadlyBottomAndNormalBalls) {
    Events::Playing::Prop::PropEvent.Emit(EnumPropEvent::GoOnNoDie);
    Collect(Drop(Prop::EnumPropType::BallChangeBig, 5, 5));
    Collect(Drop(Prop::EnumPropType::DamageIncreasedProp, 5, 5));
    // A new attempt drops what the last one collected. The board item outlasts CanDie within an
    // attempt but must not reach the next.
    PlayLevel(LevelJson({{4, 4}}));
    EXPECT_FALSE(BottomSolid());
    EXPECT_FLOAT_EQ(OnlyBall().GetNode().LocalScale().x, 1.0f);
    EXPECT_EQ(Ball::Attack, Ball::DefaultAttack);
    EXPECT_EQ(PropsFalling(), 0);
}

TEST_F(PropPlay, AReviveBringsOneBallAtFirstAttack) {
    // A second ball and a raised attack, so the revive has something to undo.
    Collect(Drop(Prop::EnumPropType::SplitProp, 5, 5));
    Collect(Drop(Prop::EnumPropType::DamageIncreasedProp, 5, 5));
    // The fail menu's revive comes after the last ball was lost.
    GameStateNotice::SetGameState(EnumGameState::NotHaveBall);
    Events::Playing::PlayingEvent.Emit(EnumPlayingEvent::Go_On_Game);
    hw_.Frames(1);
    EXPECT_EQ(Balls().size(), 1u);
    EXPECT_EQ(Ball::BallNum, 1);
    EXPECT_EQ(Ball::Attack, Ball::DefaultAttack);
    // Falling with no sideways speed, the ball comes down in a straight line where the player can
    // expect it.
    EXPECT_LT(OnlyBall().Velocity().y, 0.0f) << "it falls straight down";
    EXPECT_EQ(OnlyBall().Velocity().x, 0.0f);
}

TEST_F(PropPlay, TimedRemovalsCountTheirSeconds) {
    engine::Node& sound = hw_.World().CreateRoot("arkanoid_game_broken");
    sound.AddComponent<InvokeDestroyGo>().times = 0.8f;
    std::string finished;
    Events::Sounds::Effect::EffectMaxCutEvent.On(
        EventsBase::EventCallBack<std::string>([&finished](const std::string& name) {
            if (name == "arkanoid_game_broken") finished = name;  // not the buttons' clicks
        }));
    engine::Node& effect = hw_.World().CreateRoot("effect");
    // Shorter than the sound's 0.8 s, so an effect that counted during the pause would be gone
    // first.
    effect.AddComponent<InvokeDestroyNode>().times = 0.5f;
    GameStateNotice::SetGameState(EnumGameState::Suspend);
    // 0.7 s is just short of the sound's 0.8 s. The next 0.2 s brings it to 0.9 and the event must
    // have come.
    hw_.Seconds(0.7f);
    EXPECT_EQ(finished, "");
    hw_.Seconds(0.2f);
    EXPECT_EQ(finished, "arkanoid_game_broken") << "sound objects count in every state";
    EXPECT_NE(hw_.Find("effect"), nullptr) << "effects wait in a pause";
    GameStateNotice::SetGameState(EnumGameState::Running);
    // The effect's 0.5 s starts to count only now, after 0.9 s of pause, and 0.6 s is enough to
    // remove it.
    hw_.Seconds(0.6f);
    EXPECT_EQ(hw_.Find("effect"), nullptr);
}
