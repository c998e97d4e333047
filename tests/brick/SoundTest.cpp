// The brick-breaker's own sound and haptics: its reading of the switches the
// lobby shares, the haptic cooldowns, the five-copy limit and the music loop.

#include "tests/brick/BrickFixture.h"

#include "brick/Data.h"
#include "brick/SoundsHandle.h"
#include "brick/VibrateHandle.h"
#include "platform/services/AudioSource.h"
#include "platform/services/DeviceHaptics.h"
#include "platform/services/Prefs.h"

using namespace Quon::DZK;
using brick_test::BrickFixture;

namespace {

// A running total, so tests compare it with a count taken before the action.
size_t Pulses() { return engine::DeviceHaptics::Current().Pulses().size(); }

// An empty stored value means that the key is absent, which is a different case from a stored 0.
struct SwitchCase {
    std::optional<int> stored;
    bool on;
};

class SwitchReading : public BrickFixture, public ::testing::WithParamInterface<SwitchCase> {};

// Runs the same stored value through all three switches, then checks that the vibration switch
// really governs output: a rigid impact adds one pulse when on and none when off.
TEST_P(SwitchReading, OnAboveZeroOrWhenMissing) {
    const SwitchCase c = GetParam();
    for (const std::string& key : {VibrateHandle::SaveKeyOpenVibrate, SoundsHandle::SaveKeyOpenEffectVoice,
                                   SoundsHandle::SaveKeyOpenBGMVoice}) {
        if (c.stored) {
            engine::Prefs::SetInt(key, *c.stored);
        } else {
            // Deleting makes the missing case real even if a value was already stored under the
            // key.
            engine::Prefs::Delete(key);
        }
    }
    // The values are stored first, so the game opens with them in place.
    OpenGame();
    EXPECT_EQ(VibrateHandle::GetisVibrate(), c.on);
    EXPECT_EQ(SoundsHandle::GetOpenEffect(), c.on);
    EXPECT_EQ(SoundsHandle::GetOpenBGM(), c.on);
    const size_t before = Pulses();
    VibrateHandle::RigidImpact();
    EXPECT_EQ(Pulses() - before, c.on ? 1u : 0u);
}

// 0 is what the lobby stores for off; -1 what this game stores.
INSTANTIATE_TEST_SUITE_P(Table, SwitchReading,
                         ::testing::Values(SwitchCase{std::nullopt, true}, SwitchCase{1, true}, SwitchCase{0, false},
                                           SwitchCase{-1, false}));

// Starts from an effect switch of 0 and a volume of 0. Switching on must raise both, since the
// switch alone would leave the volume at zero; switching off writes -1, not 0.
TEST_F(BrickFixture, SwitchingOnStoresOneAndAFullVolumeSoTheLobbyReadsItOnToo) {
    engine::Prefs::SetFloat(SoundsHandle::SaveKeyEffectVolume, 0.0f);
    engine::Prefs::SetInt(SoundsHandle::SaveKeyOpenEffectVoice, 0);
    OpenGame();
    SoundsHandle::SetOpenEffect(true);
    EXPECT_EQ(engine::Prefs::GetInt(SoundsHandle::SaveKeyOpenEffectVoice), 1);
    // The fallback of -1 differs from both the old 0 and the expected 1, so a missing key cannot
    // pass.
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(SoundsHandle::SaveKeyEffectVolume, -1.0f), 1.0f);
    SoundsHandle::SetOpenEffect(false);
    EXPECT_EQ(engine::Prefs::GetInt(SoundsHandle::SaveKeyOpenEffectVoice), -1);
    VibrateHandle::SetVibrate(false);
    EXPECT_EQ(engine::Prefs::GetInt(VibrateHandle::SaveKeyOpenVibrate), -1);
}

struct CooldownCase {
    float gap;
    size_t pulses;
};

class HapticCooldown : public BrickFixture, public ::testing::WithParamInterface<CooldownCase> {};

// After a gap of 0.02 seconds only the rigid pulse counts; after 0.05 seconds the medium one gets
// through too, giving two.
TEST_P(HapticCooldown, AMediumImpactSoonAfterARigidOneIsDropped) {
    OpenGame();
    const size_t before = Pulses();
    VibrateHandle::RigidImpact();
    hw_.Seconds(GetParam().gap);
    VibrateHandle::MediumImpact();
    EXPECT_EQ(Pulses() - before, GetParam().pulses);
}

INSTANTIATE_TEST_SUITE_P(Table, HapticCooldown, ::testing::Values(CooldownCase{0.02f, 1}, CooldownCase{0.05f, 2}));

int Copies(kesh::test::HeadlessWorld& hw, const std::string& clip) {
    engine::Node* handler = hw.Find("SoundsHandle");
    int n = 0;
    if (!handler) return n;
    // Nodes already marked for destruction can still be among the children, so they are left out;
    // each match adds one through the bool.
    for (engine::Node* child : handler->Children()) n += child->Name() == clip && !child->IsDestroying();
    return n;
}

// Follows one effect by two measures: the nodes under the handler and the EffectMax tally. Six
// plays add five nodes, and the tally stops at 5.
TEST_F(BrickFixture, ASixthCopyOfOneEffectIsDroppedUntilOneEnds) {
    OpenGame();
    hw_.Frames(1);
    const int start = Copies(hw_, "arkanoid_game_pass");
    for (int i = 0; i < 6; ++i) SoundsHandle::AudioPlay("arkanoid_game_pass");
    EXPECT_EQ(Copies(hw_, "arkanoid_game_pass") - start, 5);
    EXPECT_EQ(SoundsHandle::EffectMax["arkanoid_game_pass"], 5);
    // The clip's own length plus a 0.1 second margin lets the five copies end, which must bring
    // the tally back to 0 and make room for a new play.
    hw_.Seconds(static_cast<float>(Data::GetAudioClip("arkanoid_game_pass")->length) + 0.1f);
    EXPECT_EQ(SoundsHandle::EffectMax["arkanoid_game_pass"], 0);
    SoundsHandle::AudioPlay("arkanoid_game_pass");
    EXPECT_EQ(SoundsHandle::EffectMax["arkanoid_game_pass"], 1);
}

TEST_F(BrickFixture, TheMusicStartsAgainWhenItEndsAndStaysPausedWhenSwitchedOff) {
    OpenGame();
    auto* source = hw_.Get("SoundsHandle").GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->IsPlaying());
    const float length = static_cast<float>(source->ClipLength());
    // Half a second past the end, a clip that played only once would be silent.
    hw_.Seconds(length + 0.5f);
    EXPECT_TRUE(source->IsPlaying()) << "the one-song playlist replays";
    SoundsHandle::SetOpenBGM(false);
    // Waits out another full length while off, so a replay at the end of the song would show up
    // here.
    hw_.Seconds(length + 0.5f);
    EXPECT_FALSE(source->IsPlaying());
    SoundsHandle::SetOpenBGM(true);
    // Checked with no frame in between: switching on must resume the music at once.
    EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
