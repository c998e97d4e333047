/*
 * Checks when a source sounds and when it stops, counted in frames of the virtual clock at 60 a
 * second. The fixture writes three clips of known length and adds their folder as a resource root
 * before a source asks for them. The tests then drive AudioSource and compare its own answers with
 * the recording backend, where the main sound and its one-shots appear as separate voices.
 * One-shot objects are given a further frame to disappear after their sound has ended.
 */
#include "platform/assets/Resources.h"
#include "platform/core/World.h"
#include "platform/services/AudioEngine.h"
#include "platform/services/AudioOneShot.h"
#include "platform/services/AudioSource.h"
#include "tests/audio/SoundFiles.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

using namespace kesh::test;
using engine::AudioSource;

namespace {

// A world with half-second, one-second and quarter-second clips.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        const auto root = hw.DataDir() / "sounds";
        // Length is sample frames over rate: 0.5 s, 1 s and 0.25 s, or 30, 60 and 15 frames of the
        // world at pitch 1.
        WriteSound(root, "Fx/half.wav", MakeWav({8000, 1, 16, 4000, "", -1}));
        WriteSound(root, "Fx/second.wav", MakeWav({8000, 1, 16, 8000, "", -1}));
        WriteSound(root, "Fx/quarter.wav", MakeWav({8000, 1, 16, 2000, "", -1}));
        engine::Resources::Get().AddRoot(root);
        engine::RegisterAudioComponents();
    }

    AudioSource& MakeSource(const char* clip) {
        auto& source = hw.World().CreateRoot("MusicSource").AddComponent<AudioSource>();
        EXPECT_TRUE(source.SetClip(clip));
        return source;
    }
    // Dereferences without a check, so it needs a world whose engine plays into the recorder.
    engine::AudioNullBackend& Recorder() { return *engine::AudioEngine::Of(hw.World()).Recorder(); }
    int OneShotObjects() {
        return int(hw.World().FindComponents<engine::AudioOneShot>(true).size());
    }

    // Built anew for each test and before the constructor body, which already writes into its data
    // folder.
    HeadlessWorld hw;
};

}  // namespace

TEST_F(AudioSourceTest, IsPlayingIsExactOnTheVirtualClock) {
    struct Case {
        const char* what;
        float pitch;
        int lastPlayingFrame;  // 60 frames a second
    };
    // Half a second is 30 frames, so the clip still plays after 29 and is over after 30. At pitch
    // 2 it lasts 0.25 s, or 15 frames, which makes 14 the last.
    const Case cases[] = {{"pitch 1 plays half a second", 1.0f, 29}, {"pitch 2 plays twice as fast", 2.0f, 14}};
    for (const Case& c : cases) {
        AudioSource& source = MakeSource("Fx/half");
        source.SetPitch(c.pitch);
        source.Play();
        EXPECT_TRUE(source.IsPlaying()) << c.what;
        hw.Frames(c.lastPlayingFrame);
        EXPECT_TRUE(source.IsPlaying()) << c.what;
        hw.Frames(1);
        EXPECT_FALSE(source.IsPlaying()) << c.what;
        hw.World().Destroy(source.GetNode());
        hw.Frames(1);
    }
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndStopEnds) {
    AudioSource& source = MakeSource("Fx/half");
    source.Play();
    hw.Frames(15);  // a quarter second in
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    hw.Seconds(5.0f);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    // 15 + 14 = 29 of the clip's 30 frames have been played; the five seconds of pause do not
    // count.
    hw.Frames(14);
    EXPECT_TRUE(source.IsPlaying());
    hw.Frames(1);
    EXPECT_FALSE(source.IsPlaying());

    source.Play();
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    source.UnPause();  // nothing to resume after a stop
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, LoopsUntilTheLoopIsSwitchedOffThenFinishesThePass) {
    AudioSource& source = MakeSource("Fx/half");
    source.SetLoop(true);
    source.Play();
    hw.Frames(75);  // two and a half passes
    EXPECT_TRUE(source.IsPlaying());
    // 75 frames are 1.25 s, which is 0.25 s into the third pass of the 0.5 s clip. Voice numbers
    // start at 1.
    EXPECT_NEAR(Recorder().Position(1), 0.25, 1e-4);
    source.SetLoop(false);
    // 15 frames of the third pass are left, so the sound ends on the fifteenth and not at the
    // moment the loop is switched off.
    hw.Frames(14);
    EXPECT_TRUE(source.IsPlaying());
    hw.Frames(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapOnTemporaryObjectsThatRemoveThemselves) {
    AudioSource& source = MakeSource("Fx/second");
    source.SetVolume(0.5f);
    source.Play();
    EXPECT_TRUE(source.PlayOneShot("Fx/half"));
    EXPECT_TRUE(source.PlayOneShot("Fx/quarter", 0.5f));
    EXPECT_FALSE(source.PlayOneShot("Fx/missing"));
    EXPECT_EQ(source.OneShotCount(), 2);
    EXPECT_EQ(OneShotObjects(), 2);
    // The main sound and two shots; the missing clip leaves no entry. Played counts from 0, so
    // entry 2 is the quarter-second shot, with volume 0.5 * 0.5 = 0.25.
    ASSERT_EQ(Recorder().Played().size(), 3u);
    EXPECT_FLOAT_EQ(Recorder().Played()[2].settings.volume, 0.25f);

    hw.Frames(16);  // the quarter-second shot has run out and its object is gone
    EXPECT_EQ(source.OneShotCount(), 1);
    EXPECT_EQ(OneShotObjects(), 1);
    // 31 frames since the start: the half-second shot took 30, and one more is allowed for its
    // object to go.
    hw.Frames(15);
    EXPECT_EQ(OneShotObjects(), 0);
    EXPECT_TRUE(source.IsPlaying());  // the main voice was never cut
    EXPECT_EQ(Recorder().LiveVoiceCount(), 1);
}

TEST_F(AudioSourceTest, StoppingOrDestroyingTheSourceEndsItsOneShots) {
    AudioSource& source = MakeSource("Fx/second");
    source.PlayOneShot("Fx/second");
    source.PlayOneShot("Fx/second");
    source.Stop();
    hw.Frames(1);
    EXPECT_EQ(OneShotObjects(), 0);
    EXPECT_EQ(Recorder().LiveVoiceCount(), 0);

    source.Play();
    source.PlayOneShot("Fx/second");
    hw.World().Destroy(source.GetNode());
    hw.Frames(1);
    EXPECT_EQ(OneShotObjects(), 0);
    EXPECT_EQ(Recorder().LiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, OneShotsFollowTheSourceVolume) {
    AudioSource& source = MakeSource("Fx/second");
    source.PlayOneShot("Fx/second");
    source.SetVolume(0.0f);  // a channel switched off mutes what is sounding
    hw.Frames(1);
    // The source itself was not played, so voice 1 is the one-shot.
    EXPECT_FLOAT_EQ(Recorder().Volume(1), 0.0f);
}

TEST_F(AudioSourceTest, InactiveSourcesAndMissingClipsPlayNothing) {
    AudioSource& source = MakeSource("Fx/half");
    source.GetNode().SetActive(false);
    source.Play();
    source.PlayOneShot("Fx/half");
    EXPECT_TRUE(hw.Log().Contains("disabled or inactive"));
    source.GetNode().SetActive(true);
    // A failed SetClip also drops the clip set before; otherwise the Play below would sound
    // Fx/half.
    EXPECT_FALSE(source.SetClip("Fx/missing"));
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(Recorder().Played().empty());
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsItsSound) {
    AudioSource& source = MakeSource("Fx/second");
    source.Play();
    source.GetNode().SetActive(false);
    // Switching the object back on does not resume the sound.
    source.GetNode().SetActive(true);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, TemplatesCarryTheClipAndItsSettings) {
    const nlohmann::json tree = {
        {"name", "MusicSource"},
        {"components", {{{"type", "AudioSource"}, {"clip", "Fx/second"}, {"loop", true}, {"volume", 0.25}}}},
        {"children", {{{"name", "SoundSource"}, {"components", {{{"type", "AudioSource"}, {"pitch", 1.5}}}}}}}};
    engine::Node& node = hw.World().Instantiate(tree, nullptr);
    AudioSource* music = node.GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(music->ClipLength(), 1.0, 1e-9);
    EXPECT_TRUE(music->Loop());
    EXPECT_FLOAT_EQ(music->Volume(), 0.25f);
    AudioSource* sound = node.Find("SoundSource")->GetComponent<AudioSource>();
    ASSERT_NE(sound, nullptr);
    // A component that names no clip has none; its other settings are still read.
    EXPECT_EQ(sound->Clip(), nullptr);
    EXPECT_FLOAT_EQ(sound->Pitch(), 1.5f);

    // The copy must bring the clip with it, not only the plain settings.
    engine::Node& copy = hw.World().Clone(node, nullptr);
    EXPECT_NEAR(copy.GetComponent<AudioSource>()->ClipLength(), 1.0, 1e-9);
}
