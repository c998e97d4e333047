// The board's effects: pools made at the start and grown only when all of a
// pool is busy, bursts coloured by block type, blasts that hide at the end
// of their clip, the board-wide clear that plays once at a time, the flights
// and the shakes of the board view.

#include "foundation/AnimationMgr.h"
#include "match3/Eliminate_EffectMgr.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/World.h"
#include "tests/match3/BoardFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace match3_test {
namespace {

using Pool = Eliminate_EffectMgr::Pool;

// Works on a board without moves, so the effects seen come from the calls in the test. Each test
// starts effects through Fx, runs the clock and then inspects pool members, usually the first,
// because a play call takes the first free one.
class EffectsTest : public BoardFixture {
protected:
    void SetUp() override {
        Build(kNoMove);
        // Gives the view a known resting place; the shake tests measure displacement from this
        // offset.
        Board().GetNode().SetLocalPosition({0.0f, eliminate_menu::kScreenOffsetY, 0.0f});
    }
    Eliminate_EffectMgr& Fx() const { return *Board().EffectMgr; }
    engine::Vec3 Cell(int row, int col) const { return Board().getWorldPos(row, col); }
    // Whether a member is free depends on the kind of its pool, so the kind is passed to IsFree
    // along with each member.
    static int Busy(const Pool& pool) {
        int busy = 0;
        for (const auto& m : pool.members) busy += m.IsFree(pool.kind) ? 0 : 1;
        return busy;
    }
    // Dereferences the animator unchecked, so use it for members that play a clip and not for
    // particle bursts.
    static engine::anim::Animator& AnimatorOf(const Eliminate_EffectMgr::Member& m) { return *m.animator; }
};

TEST_F(EffectsTest, EveryPoolIsFilledAtTheStartUnderItsParent) {
    const Eliminate_EffectMgr& fx = Fx();
    engine::Node& own = *Board().GetNode().Find("effectNode");
    engine::Node& idle = *Board().GetNode().Find("idleNode");
    EXPECT_EQ(fx.parentTransform.TryGet(), &own) << "no other effectNode: the board's own serves";
    // One row per pool with its starting size and the node that must own its members. The four
    // idle effects of the specials belong under idleNode, the rest under effectNode.
    struct Case {
        const Pool* pool;
        size_t size;
        engine::Node* parent;
    };
    const Case cases[] = {
        {&fx.eliminateEffect, 64, &own},         {&fx.shootingStar_H, 5, &own},       {&fx.shootingStar_V, 5, &own},
        {&fx.shootingStar_crossEffect, 5, &own}, {&fx.shooting_Range, 5, &own},       {&fx.shooting_FusionRange, 5, &own},
        {&fx.shooting_Color, 5, &own},           {&fx.iceBreakingEffect, 5, &own},    {&fx.jellyBreakingEffect, 5, &own},
        {&fx.ropeBreaking_Left, 5, &own},        {&fx.ropeBreaking_Right, 5, &own},   {&fx.bombLeftRight, 5, &idle},
        {&fx.bombUpDown, 5, &idle},              {&fx.bombRange, 5, &idle},           {&fx.bombColor, 5, &idle},
        {&fx.glowballList, 5, &own},             {&fx.flyPointEffect, 5, &own},       {&fx.flyPointSpriteEffect, 5, &own},
        {&fx.flytargetLight, 5, &own},
    };
    for (const Case& c : cases) {
        // Names the pool in a failure message, since all rows share the same assertions.
        SCOPED_TRACE(c.pool->path);
        ASSERT_EQ(c.pool->members.size(), c.size);
        for (const auto& m : c.pool->members) {
            EXPECT_EQ(m.node->Parent(), c.parent);
            EXPECT_TRUE(m.IsFree(c.pool->kind)) << "made idle";
        }
    }
    // These two exist once instead of in a pool. They must start inactive, because their play
    // calls do nothing while the node is showing.
    for (const auto* single : {&fx.shooting_All, &fx.shuffleEffect}) {
        ASSERT_TRUE(single->node);
        EXPECT_FALSE(single->node->ActiveSelf());
        EXPECT_EQ(single->node->Parent(), &own);
    }
    // The parts the operations reach: the burst's tint, the picture and its tail, the clips' states.
    EXPECT_TRUE(fx.eliminateEffect.members.back().starAround);
    EXPECT_TRUE(fx.flyPointSpriteEffect.members.back().sprite && fx.flyPointSpriteEffect.members.back().tail);
    // The first member speaks for its pool, since its members come from one template path. A state
    // missing from a clip would otherwise show up only when the effect is played.
    const std::pair<const Eliminate_EffectMgr::Member*, const char*> states[] = {
        {&fx.shootingStar_H.members[0], "lightningBomb_shoting"},
        {&fx.shootingStar_V.members[0], "lightningBomb_shoting"},
        {&fx.shootingStar_crossEffect.members[0], "lightningBomb_crossShoting"},
        {&fx.shooting_Range.members[0], "fuzeBomb_explosion"},
        {&fx.shooting_FusionRange.members[0], "fuzeBomb_LV2_explosion"},
        {&fx.shooting_Color.members[0], "colorBomb_explore"},
        {&fx.shooting_All, "explorsion"},
        {&fx.shuffleEffect, "Shuffle"},
    };
    for (const auto& [member, state] : states) {
        ASSERT_TRUE(member->animator) << state;
        EXPECT_TRUE(member->animator->HasState(state)) << state;
    }
    EXPECT_TRUE(fx.hammerEffect.node && fx.nineEffect.node);
    EXPECT_TRUE(fx.GetHammerStop() && fx.GetNineStop());
    EXPECT_FLOAT_EQ(fx.shooting_All.node->Position().y, Board().GetNode().Position().y) << "over the board view";
}

TEST_F(EffectsTest, A65thBurstInOneMomentGrowsThePoolByOneAndItStays) {
    // i % 8 is the row and i / 8 % 8 the column, so 0 to 63 cover the board once and i = 64 wraps
    // back to (0,0). No time passes between the calls, so no member becomes free and the 65th call
    // has to add one.
    for (int i = 0; i < 65; ++i) Fx().playEliminateEffect(Cell(i % 8, i / 8 % 8), 2001);
    EXPECT_EQ(Fx().eliminateEffect.members.size(), 65u);
    EXPECT_EQ(Busy(Fx().eliminateEffect), 65);
    EXPECT_EQ(Fx().Count("playEliminateEffect"), 65);
    Seconds(1.5f);
    EXPECT_EQ(Busy(Fx().eliminateEffect), 0) << "every burst has stopped";
    Fx().playEliminateEffect(Cell(3, 3), 2002);
    EXPECT_EQ(Fx().eliminateEffect.members.size(), 65u) << "the pool never shrinks and reuses its first member";
    // The first member plays again, so the search for a free one starts at the front of the pool.
    EXPECT_TRUE(Fx().eliminateEffect.members.front().particles.front()->IsPlaying());
}

TEST_F(EffectsTest, ABurstTakesItsTypesColourAndSitsNearerTheViewer) {
    struct Case {
        int type;
        int r, g, b;
    };
    // Channels are given as 0 to 255 and compared as fractions, for example 176 / 255 = 0.690.
    // Type 2010 is none of the five colours and expects white.
    for (const Case c : {Case{2003, 176, 35, 0}, {2010, 255, 255, 255}, {2001, 10, 38, 101}, {2005, 253, 6, 6}}) {
        SCOPED_TRACE(c.type);
        const engine::Vec3 at = Cell(2, 5);
        Fx().playEliminateEffect(at, c.type);
        const auto& member = Fx().eliminateEffect.members.front();
        const engine::Color colour = member.starAround->StartColor();
        EXPECT_NEAR(colour.r, c.r / 255.0f, 1e-4f);
        EXPECT_NEAR(colour.g, c.g / 255.0f, 1e-4f);
        EXPECT_NEAR(colour.b, c.b / 255.0f, 1e-4f);
        EXPECT_FLOAT_EQ(colour.a, 1.0f);
        EXPECT_FLOAT_EQ(member.node->Position().x, at.x);
        // The burst is placed 5 units lower in z than the cell it was asked for.
        EXPECT_FLOAT_EQ(member.node->Position().z, at.z - 5.0f);
        // Lets the burst finish so that the next type takes the first member again. Without the
        // wait the second type would use another member and front() would still show the old
        // colour.
        Seconds(1.5f);
    }
}

TEST_F(EffectsTest, BlastsHideAtTheirClipEndAndTheirMemberIsReused) {
    using Play = void (Eliminate_EffectMgr::*)(engine::Vec3);
    // Member pointers let one loop drive six play methods and their pools. length is the clip's
    // duration in seconds, from which the waits below are worked out.
    struct Case {
        Play play;
        Pool Eliminate_EffectMgr::*pool;
        const char* state;
        float length;
    };
    const Case cases[] = {
        {&Eliminate_EffectMgr::playH, &Eliminate_EffectMgr::shootingStar_H, "lightningBomb_shoting", 0.5f},
        {&Eliminate_EffectMgr::playV, &Eliminate_EffectMgr::shootingStar_V, "lightningBomb_shoting", 0.5f},
        {&Eliminate_EffectMgr::playCross, &Eliminate_EffectMgr::shootingStar_crossEffect, "lightningBomb_crossShoting", 0.8f},
        {&Eliminate_EffectMgr::playRange, &Eliminate_EffectMgr::shooting_Range, "fuzeBomb_explosion", 0.6f},
        {&Eliminate_EffectMgr::playFusionRange, &Eliminate_EffectMgr::shooting_FusionRange, "fuzeBomb_LV2_explosion", 0.6f},
        {&Eliminate_EffectMgr::playColor, &Eliminate_EffectMgr::shooting_Color, "colorBomb_explore", 1.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Eliminate_EffectMgr& fx = Fx();
        const Pool& pool = fx.*c.pool;
        (fx.*c.play)(Cell(4, 4));
        // The reference stays valid through the loop body as long as the pool does not grow; the
        // size check below confirms it still has five members.
        const auto& first = pool.members.front();
        ASSERT_TRUE(first.node->ActiveSelf());
        EXPECT_EQ(AnimatorOf(first).CurrentState(), c.state);
        EXPECT_FLOAT_EQ(first.node->Position().z, Cell(4, 4).z - 5.0f);
        // Checks on both sides of the clip's end: a 0.5 s clip must still show at 0.45 s and be
        // hidden at 0.55 s.
        Seconds(c.length - 0.05f);
        EXPECT_TRUE(first.node->ActiveSelf()) << "still playing";
        Seconds(0.1f);
        EXPECT_FALSE(first.node->ActiveSelf()) << "hidden at the clip's end";
        (fx.*c.play)(Cell(1, 1));
        EXPECT_TRUE(first.node->ActiveSelf()) << "the same member plays again";
        EXPECT_EQ(pool.members.size(), 5u);
        // Runs the second play to its end, so this case leaves no busy member behind.
        Seconds(c.length + 0.1f);
        EXPECT_EQ(Busy(pool), 0);
    }
    // Blasts also shake the board, and a shake can outlast its clip. The position is compared once
    // the last one has died down.
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(Board().GetNode().LocalPosition().y, eliminate_menu::kScreenOffsetY)
        << "the shakes leave the board where the scene put it";
    EXPECT_FLOAT_EQ(Board().GetNode().LocalPosition().x, 0.0f);
}

TEST_F(EffectsTest, TheBoardShakesAsTheTableSays) {
    // Measures the distance from the resting place set in SetUp; anything above 0.001 counts as a
    // shake.
    auto displaced = [this] {
        const engine::Vec3 p = Board().GetNode().LocalPosition();
        return std::hypot(p.x, p.y - eliminate_menu::kScreenOffsetY) > 1e-3f;
    };
    Fx().playCross(Cell(3, 3));  // 0.5 s after a 0.4 s delay
    // The checks fall at 0.35 s, 0.55 s and 1.05 s, that is before, during and after a shake that
    // runs from 0.4 s to 0.9 s.
    Seconds(0.35f);
    EXPECT_FALSE(displaced()) << "in the delay";
    Seconds(0.2f);
    EXPECT_TRUE(displaced());
    Seconds(0.5f);
    EXPECT_FALSE(displaced());
    // Neither call may move the board. It has to be at rest here, or the tail of the cross's shake
    // would be mistaken for theirs.
    Fx().playGlowball(Cell(3, 3));  // no shake
    Fx().playEliminateEffect(Cell(3, 3), 2002);
    Seconds(0.05f);
    EXPECT_FALSE(displaced());
    Fx().playIce(Cell(3, 3));  // 0.2 s at once
    Seconds(0.1f);
    EXPECT_TRUE(displaced());
    EXPECT_TRUE(Fx().iceBreakingEffect.members.front().particles.front()->IsPlaying());
}

TEST_F(EffectsTest, TheClearAllWhileShowingShakesAgainButDoesNotRestart) {
    engine::Node& all = *Fx().shooting_All.node;
    auto displaced = [this] {
        const engine::Vec3 p = Board().GetNode().LocalPosition();
        return std::hypot(p.x, p.y - eliminate_menu::kScreenOffsetY) > 1e-3f;
    };
    Fx().playClearAll();
    EXPECT_TRUE(all.ActiveSelf());
    EXPECT_EQ(AnimatorOf(Fx().shooting_All).CurrentState(), "explorsion");
    Seconds(0.5f);
    // Kept to compare after the second call. No time passes in between, so a restarted clip would
    // read near 0 instead of about 0.5 s.
    const float clipTime = AnimatorOf(Fx().shooting_All).StateTime();
    Fx().playClearAll();
    EXPECT_EQ(Fx().Count("playClearAll"), 2);
    EXPECT_NEAR(AnimatorOf(Fx().shooting_All).StateTime(), clipTime, 1e-4f) << "not restarted";
    // At 2.05 s the node is hidden, although only 1.55 s have passed since the second call. That
    // call did not extend the showing.
    Seconds(1.55f);
    EXPECT_FALSE(all.ActiveSelf()) << "hidden 2 s after the first call";
    Seconds(0.8f);  // 2.85 s: the first shake would have ended, the second (from 0.5 + 1.4 s) still runs
    EXPECT_TRUE(displaced());
    // At 3.35 s the second shake is over as well.
    Seconds(0.5f);
    EXPECT_FALSE(displaced());
    Fx().playClearAll();
    EXPECT_TRUE(all.ActiveSelf()) << "plays again once hidden";
}

TEST_F(EffectsTest, TheShufflePlaysOnlyWhenNotShownAtTheBoardsCentre) {
    engine::Node& shuffle = *Fx().shuffleEffect.node;
    Fx().playShuffle();
    ASSERT_TRUE(shuffle.ActiveSelf());
    EXPECT_FLOAT_EQ(shuffle.LocalPosition().z, -5.0f);
    Seconds(1.0f);
    Fx().playShuffle();
    // A restart would have put the clip time back near 0. The bound of 0.9 leaves a little slack
    // below the full second that has passed.
    EXPECT_GT(AnimatorOf(Fx().shuffleEffect).StateTime(), 0.9f) << "the running one goes on";
    Seconds(1.1f);
    EXPECT_FALSE(shuffle.ActiveSelf());
}

TEST_F(EffectsTest, FlightsLandOnTheirTargetRunTheirCallAndHide) {
    int landed = 0;
    const engine::Vec3 from = Cell(0, 0), to = Cell(7, 7);
    // The callbacks capture the counter by reference, so the flights must land before this test
    // returns. The null sprite is enough because only movement, tail and callback are checked.
    Fx().flyTargetSprite(from, to, nullptr, [&] { ++landed; }, false);
    Fx().flyTargetSprite(from, to, nullptr, [&] { ++landed; }, true);
    // Both flights start in the same moment, so they occupy members 0 and 1 in the order of the
    // calls.
    const auto& plain = Fx().flyPointSpriteEffect.members[0];
    const auto& tailed = Fx().flyPointSpriteEffect.members[1];
    EXPECT_TRUE(plain.node->ActiveSelf() && tailed.node->ActiveSelf());
    EXPECT_FALSE(plain.tail->ActiveSelf()) << "isHave false: no tail";
    EXPECT_TRUE(tailed.tail->ActiveSelf());
    EXPECT_FLOAT_EQ(plain.node->Position().z, from.z - 5.0f);

    Fx().flyTarget(from, to, [&] { ++landed; });
    const auto& point = Fx().flyPointEffect.members.front();
    EXPECT_TRUE(point.node->ActiveSelf());
    // Nothing has landed at 0.75 s and all three have at 0.85 s, which brackets the flight time.
    Seconds(0.75f);
    EXPECT_EQ(landed, 0);
    Seconds(0.1f);
    EXPECT_EQ(landed, 3);
    // The condition is false only if all three nodes are hidden.
    EXPECT_FALSE(plain.node->ActiveSelf() || tailed.node->ActiveSelf() || point.node->ActiveSelf());
    EXPECT_FLOAT_EQ(point.node->Position().x, to.x);
    EXPECT_FLOAT_EQ(point.node->Position().y, to.y);
    const auto& flash = Fx().flytargetLight.members.front();
    EXPECT_TRUE(flash.particles.front()->IsPlaying()) << "a flash where the point landed";
    EXPECT_FLOAT_EQ(flash.node->Position().x, to.x);
    // One flash for three landings: flyTarget asks for it and flyTargetSprite does not.
    EXPECT_EQ(Fx().Count("playTargetLight"), 1) << "the pictures land without a flash";
}

TEST_F(EffectsTest, ASpecialShowsItsIdleEffectAndDropsItWhenItClears) {
    // A plain colour has no idle effect, so the lookup returns null.
    EXPECT_EQ(Fx().GetIdleEffect(2001), nullptr);
    eliminate_block& block = Need(4, 4);
    // Turning the block into a special takes an idle effect from its pool and plays a glowball
    // once.
    block.changeProp(2008);
    ASSERT_EQ(block.effectList.size(), 1u);
    engine::Node* idle = block.effectList.front().TryGet();
    ASSERT_TRUE(idle && idle->ActiveSelf());
    EXPECT_EQ(idle->Parent(), Fx().idleNode.TryGet());
    EXPECT_EQ(idle, Fx().bombRange.members.front().node.TryGet());
    EXPECT_EQ(Fx().Count("playGlowball"), 1);
    EXPECT_TRUE(Fx().glowballList.members.front().particles.front()->IsPlaying());
    // Gives the board time to tick, after which the idle effect must sit at the block's position.
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(idle->Position().x, block.WorldPos().x);
    // The lookup returns the first free member. Member 0 is showing on the block, so member 1 is
    // next.
    EXPECT_EQ(Fx().GetIdleEffect(2008), Fx().bombRange.members[1].node.TryGet()) << "the shown one is busy";
    block.blockClear();
    // The effect must be gone once the clear has run its course; otherwise it would stay on the
    // board and keep its pool member busy.
    Settle();
    EXPECT_FALSE(idle->ActiveSelf()) << "dropped with its special";
}

}  // namespace
}  // namespace match3_test
