// Bricks: hits against hp and attack, walls, blasts and their chains, drops
// and the win on the last countable brick.

#include "tests/brick/BrickFixture.h"

#include "brick/Ball.h"
#include "brick/Brick.h"
#include "brick/GameStateNotice.h"
#include "brick/Playing.h"
#include "platform/core/World.h"

using namespace Quon::DZK;
using brick_test::BrickFixture;
using brick_test::Cell;
using brick_test::LevelJson;

namespace {

constexpr int kWall = 1;
constexpr int kBomb = 3;
constexpr int kCrossBomb = 5;

}  // namespace

// Base for tests that look at single bricks. The spare brick is part of every count: a test
// listing six bricks starts with seven in BricksLeft.
class BrickPlay : public BrickFixture {
protected:
    // A level with these bricks and a far-away spare one, so no test wins by accident.
    void Play(std::vector<Cell> cells) {
        cells.push_back({11, 19, 0, 1000});
        OpenGame();
        PlayLevel(LevelJson(cells));
        StartPlay();
        // The solid bottom keeps the real ball from being lost while a test steps frames.
        Events::Playing::Prop::PropEvent.Emit(EnumPropEvent::GoOnNoDie);
    }
    // Hits until the brick is gone; how many hits it took (0: it survived 10).
    int HitsToBreak(int x, int y) {
        // A brick that needs more than ten hits gives 0, the same as one that cannot break, so
        // table cases must stay within ten.
        for (int hit = 1; hit <= 10; ++hit) {
            HitBrick(x, y);
            hw_.Frames(1);
            if (!Brick::At(x, y)) return hit;
        }
        return 0;
    }
};

// hits is hp / attack rounded up: 25 hp against 20 goes to 5, then below zero, so 2; 30 against 50
// takes 1.
struct HpCase {
    int hp;
    int attack;
    int hits;
};

class BrickHp : public BrickPlay, public ::testing::WithParamInterface<HpCase> {};

TEST_P(BrickHp, BreaksOnTheHitThatTakesItsHpToZero) {
    Play({{4, 4, 0, GetParam().hp}});
    // Attack is a static of Ball, so the value outlives this test until something writes it again.
    Ball::Attack = GetParam().attack;
    EXPECT_EQ(HitsToBreak(4, 4), GetParam().hits);
}

INSTANTIATE_TEST_SUITE_P(Table, BrickHp,
                         ::testing::Values(HpCase{30, 10, 3}, HpCase{30, 50, 1}, HpCase{10, 10, 1}, HpCase{25, 20, 2}));

TEST_F(BrickPlay, AWallIsNeverDestroyedByHitsOrBlasts) {
    Play({{4, 4, kWall, 10}, {5, 4, kBomb, 10}});
    EXPECT_EQ(HitsToBreak(4, 4), 0);
    HitBrick(5, 4);
    hw_.Frames(2);
    EXPECT_EQ(Brick::At(5, 4), nullptr);
    EXPECT_NE(Brick::At(4, 4), nullptr);
}

// The first bomb reaches (1,1), (3,2) and (3,3). The column at x = 4 is two cells away from it and
// can only go through the second bomb, whose blast takes the diagonals (4,1) and (4,3) too. (3,3)
// borders both bombs, so it would show a brick being counted twice. The 90 hp bricks fall to a
// single blast.
TEST_F(BrickPlay, ABombBlastsItsNeighboursAndANeighbouringBombChainsEachBrickOnce) {
    // Bomb A at (2,2) and bomb B at (3,2); B's far side holds (4,1..3).
    Play({{2, 2, kBomb, 10}, {3, 2, kCrossBomb, 10}, {1, 1, 0, 90}, {4, 1, 0, 90}, {4, 2, 0, 90}, {4, 3, 0, 90},
          {3, 3, 0, 90}, {6, 2, 0, 90}});
    const int before = Brick::SurplusBrickNum;
    HitBrick(2, 2);
    hw_.Frames(3);
    for (auto [x, y] : {std::pair{2, 2}, {3, 2}, {1, 1}, {4, 1}, {4, 2}, {4, 3}, {3, 3}}) {
        EXPECT_EQ(Brick::At(x, y), nullptr) << x << "," << y;
    }
    EXPECT_NE(Brick::At(6, 2), nullptr) << "two cells from the second bomb";
    EXPECT_EQ(Brick::SurplusBrickNum, before - 7) << "each destroyed brick counted once";
    // Eight listed bricks and the spare make nine; seven go, leaving (6,2) and the spare.
    EXPECT_EQ(Brick::SurplusAllBrickNum, 2);
}

TEST_F(BrickPlay, ABombInTheCornerBlastsOnlyItsThreeNeighbours) {
    Play({{0, 0, kBomb, 10}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 2}});
    HitBrick(0, 0);
    hw_.Frames(2);
    // Seven bricks at the start, less the bomb and (1,0), (0,1) and (1,1), leave three.
    EXPECT_EQ(BricksLeft(), 3) << "(2,0), (2,2) and the spare remain";
}

TEST_F(BrickPlay, NoDieBricksSurviveBlastsAndDoNotCount) {
    Play({{2, 2, kBomb, 10}, {3, 2, 0, 10, true}});
    const int before = Brick::SurplusBrickNum;
    HitBrick(2, 2);
    hw_.Frames(2);
    EXPECT_NE(Brick::At(3, 2), nullptr);
    // Only the bomb itself lowers the count; its no-die neighbour was never in it.
    EXPECT_EQ(Brick::SurplusBrickNum, before - 1);
}

struct DropCase {
    int prop;
    bool drops;
};

// LevelJson sets hasPropFall for each of these cases, so types 1 and 4 are held back by the game,
// not by the level data.
class BrickDrops : public BrickPlay, public ::testing::WithParamInterface<DropCase> {};

TEST_P(BrickDrops, OnlyTheKindsThatFallAreDropped) {
    Play({{6, 3, 0, 10, false, GetParam().prop}});
    HitBrick(6, 3);
    hw_.Frames(1);
    EXPECT_EQ(PropsFalling(), GetParam().drops ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BrickDrops,
                         ::testing::Values(DropCase{0, true}, DropCase{1, false}, DropCase{2, true},
                                           DropCase{3, true}, DropCase{4, false}, DropCase{5, true},
                                           DropCase{6, true}));

// Uses BrickFixture directly, because the spare brick of BrickPlay would keep the level from being
// won.
TEST_F(BrickFixture, TheLastCountableBrickWinsOnceEvenInABlast) {
    OpenGame();
    PlayLevel(LevelJson({{2, 2, kBomb, 10}, {3, 2}, {4, 4, kWall, 10}, {5, 5, 0, 10, true}}));
    StartPlay();
    // The bomb and (3,2) count; the wall and the no-die brick do not.
    EXPECT_EQ(Brick::SurplusBrickNum, 2);
    int shows = 0;
    // Counts entries into StarShow. One blast removes both counted bricks, so a win raised per
    // brick would give 2.
    Events::GameState::GameStateChangeEvent.On(EventsBase::EventCallBack<EnumGameState, EnumGameState>(
        [&shows](const EnumGameState&, const EnumGameState& now) { shows += now == EnumGameState::StarShow; }));
    HitBrick(2, 2);
    hw_.Frames(2);
    EXPECT_TRUE(Playing::PassLevel);
    EXPECT_EQ(shows, 1);
    EXPECT_NE(Brick::At(5, 5), nullptr) << "the no-die brick is not needed for the win";
}

TEST_F(BrickPlay, InTheImpactStateAnyBrickABallTouchesGoesAtOnce) {
    Play({{4, 4, 0, 90, true}});
    Events::Playing::Prop::PropEvent.Emit(EnumPropEvent::Impact);
    const int before = Brick::SurplusBrickNum;
    engine::physics::Contact2D contact;
    contact.name = "Ball";
    // The touch comes in as a trigger here, while HitBrick goes through the collision handler. The
    // brick has 90 hp and is no-die, yet one touch removes it.
    Brick::At(4, 4)->OnTriggerEnter2D(contact);
    hw_.Frames(1);
    EXPECT_EQ(Brick::At(4, 4), nullptr);
    EXPECT_EQ(Brick::SurplusBrickNum, before) << "a no-die brick never counts";
    EXPECT_FALSE(Playing::PassLevel);
}
