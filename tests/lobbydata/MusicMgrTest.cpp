/*
 * Drives the MusicMgr calls in a headless world and reads the outcome in three places: the audio
 * sources, the stored preferences and the list of clips recorded by the audio backend. The fixture
 * builds three sources, and HallStart loads the stored settings before handing the sources over.
 * Tests then press switches or play clips, stepping the world by frames or seconds where a clip
 * has to end. The last case covers a button component that hides its own object.
 */
#include "foundation/MusicButton.h"
#include "foundation/MusicMgr.h"

#include "platform/core/Node.h"
#include "platform/services/AudioEngine.h"
#include "platform/services/DeviceHaptics.h"
#include "platform/services/Prefs.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace kesh::test;
using engine::AudioSource;

namespace {

const std::string kBgm = "Hall/Music/BGM/menu_game_BGM";
const std::string kCheck = "Hall/Music/Voice/menu_game_check";
const std::string kGetMoney = "Hall/Music/Voice/menu_game_getmoney";
const std::string kBuy = "Hall/Music/Voice/match3_game_buy";

// A volume key and a switch key for each of the three channels, plus one key for vibration.
const std::string kAllKeys[] = {"bgmVolume",     "openBGMVoice",  "effectVolume", "openEffectVoice",
                                "humanVolume",   "openHumanVoice", "openVibrate"};

// A hall-like scene: the three sources installed as the hall installs them.
class MusicMgrTest : public ::testing::Test {
protected:
    // Component types are registered before the first one is added. The sound and voice sources
    // sit on children of the music node, so destroying that node takes all three sources away,
    // which the scene-gone test relies on.
    MusicMgrTest() {
        engine::RegisterAudioComponents();
        engine::Node& music = hw.World().CreateRoot("MusicSource");
        musicSource = &music.AddComponent<AudioSource>();
        soundSource = &music.AddChild("SoundSource").AddComponent<AudioSource>();
        humanSource = &music.AddChild("HumanSource").AddComponent<AudioSource>();
    }

    // Not part of the constructor, so a test can store preferences first. The volumes are read
    // before the sources arrive, because SetAudioSource puts the volumes already held onto the
    // sources it is given.
    void HallStart() {
        MusicMgr::InitShock();
        MusicMgr::InitVolume();
        MusicMgr::SetAudioSource(musicSource, soundSource, humanSource);
    }
    // Dereferenced without a check, so the world's engine must be running on the recording
    // backend.
    engine::AudioNullBackend& Recorder() { return *engine::AudioEngine::Of(hw.World()).Recorder(); }
    // Counts exact path matches since the start of the record, so later checks in a test compare
    // running totals, not new plays.
    int PlaysOf(const std::string& path) {
        const auto& played = Recorder().Played();
        return int(std::count_if(played.begin(), played.end(), [&](const auto& r) { return r.path == path; }));
    }
    // Length in seconds. The path must name a clip that loads, since the result is dereferenced
    // directly.
    double LengthOf(const std::string& path) { return engine::AudioEngine::Current().LoadClip(path)->length; }
    // Temporary sound objects are roots named after their clip's path.
    engine::Node* RootNamed(const std::string& name) {
        // Looks at roots alone, not at their children, and gives null when no name matches.
        for (engine::Node* root : hw.World().Roots()) {
            if (root->Name() == name) return root;
        }
        return nullptr;
    }

    // Owns the nodes and their sources. The three pointers below are borrowed and must not be used
    // once the music node is destroyed.
    HeadlessWorld hw;
    AudioSource* musicSource = nullptr;
    AudioSource* soundSource = nullptr;
    AudioSource* humanSource = nullptr;
};

}  // namespace

TEST_F(MusicMgrTest, FreshInstallIsAllOnAndStoresNothing) {
    HallStart();
    EXPECT_TRUE(MusicMgr::GetMusicVolume());
    EXPECT_TRUE(MusicMgr::GetSoundVolume());
    EXPECT_TRUE(MusicMgr::GetHumanVolume());
    EXPECT_TRUE(MusicMgr::GetPhoneShock());
    EXPECT_FLOAT_EQ(musicSource->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(soundSource->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(humanSource->Volume(), 1.0f);
    // Has tells an absent key from one stored with its default value, so this catches a start that
    // writes the defaults back.
    for (const auto& key : kAllKeys) EXPECT_FALSE(engine::Prefs::Has(key)) << key;
}

TEST_F(MusicMgrTest, SwitchesSetTheSourceAndStoreVolumeAndFlag) {
    struct Case {
        const char* what;
        void (*press)();
        AudioSource* source;
        bool (*reading)();
        const char* volumeKey;
        const char* switchKey;
        float volume;
    };
    // The rows share state and run in order. Sources start at volume 1, so "off" comes first and
    // the "on" row then has a real change to show.
    const Case cases[] = {
        {"music off", MusicMgr::CloseMusic, musicSource, MusicMgr::GetMusicVolume, "bgmVolume", "openBGMVoice", 0.0f},
        {"music on", MusicMgr::OpenMusic, musicSource, MusicMgr::GetMusicVolume, "bgmVolume", "openBGMVoice", 1.0f},
        {"sound off", MusicMgr::CloseSound, soundSource, MusicMgr::GetSoundVolume, "effectVolume", "openEffectVoice", 0.0f},
        {"sound on", MusicMgr::OpenSound, soundSource, MusicMgr::GetSoundVolume, "effectVolume", "openEffectVoice", 1.0f},
        {"voice off", MusicMgr::CloseHuman, humanSource, MusicMgr::GetHumanVolume, "humanVolume", "openHumanVoice", 0.0f},
        {"voice on", MusicMgr::OpenHuman, humanSource, MusicMgr::GetHumanVolume, "humanVolume", "openHumanVoice", 1.0f},
    };
    HallStart();
    for (const Case& c : cases) {
        c.press();
        EXPECT_FLOAT_EQ(c.source->Volume(), c.volume) << c.what;
        EXPECT_EQ(c.reading(), c.volume > 0.0f) << c.what;
        EXPECT_TRUE(engine::Prefs::Has(c.volumeKey)) << c.what;
        // The fallbacks -1 and -5 are values no row expects, so an absent key cannot pass for a
        // stored 0 or 1.
        EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(c.volumeKey, -1.0f), c.volume) << c.what;
        EXPECT_EQ(engine::Prefs::GetInt(c.switchKey, -5), c.volume > 0.0f ? 1 : 0) << c.what;
    }
}

TEST_F(MusicMgrTest, HallStartReadsStoredVolumesIncludingInBetweenOnes) {
    // Stored before HallStart, which reads them. The switch keys stay unset, so the music reading
    // of "off" follows from the volume 0 alone.
    engine::Prefs::SetFloat("bgmVolume", 0.0f);
    engine::Prefs::SetFloat("effectVolume", 0.4f);  // written by the brick-breaker
    HallStart();
    EXPECT_FALSE(MusicMgr::GetMusicVolume());
    EXPECT_FLOAT_EQ(musicSource->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(soundSource->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(humanSource->Volume(), 1.0f);  // not stored: default

    // The next scene's sources take the same volumes.
    auto& next = hw.World().CreateRoot("Next");
    auto& m = next.AddComponent<AudioSource>();
    auto& s = next.AddChild("s").AddComponent<AudioSource>();
    auto& h = next.AddChild("h").AddComponent<AudioSource>();
    // No second InitVolume here: the values read at hall start are still held and go straight onto
    // the new sources.
    MusicMgr::SetAudioSource(&m, &s, &h);
    EXPECT_FLOAT_EQ(m.Volume(), 0.0f);
    EXPECT_FLOAT_EQ(s.Volume(), 0.4f);
}

TEST_F(MusicMgrTest, VibrationSwitchReadsOnOnlyForOne) {
    struct Case {
        const char* what;
        bool stored;
        int value;
        bool on;
    };
    // The value of the "missing" row is not stored. The -1 and 2 rows show that the test is
    // equality with 1, not "non-zero".
    const Case cases[] = {{"missing", false, 0, true},
                          {"off in the brick-breaker", true, -1, false},
                          {"off in the hall", true, 0, false},
                          {"on", true, 1, true},
                          {"anything else", true, 2, false}};
    for (const Case& c : cases) {
        // Both the state held in memory and the stored keys are cleared, or the row before would
        // decide this one's result.
        MusicMgr::ResetProcessState();
        engine::Prefs::DeleteAll();
        if (c.stored) engine::Prefs::SetInt("openVibrate", c.value);
        MusicMgr::InitShock();
        EXPECT_EQ(MusicMgr::GetPhoneShock(), c.on) << c.what;
    }
}

TEST_F(MusicMgrTest, PhoneShockPulsesHeavyImpactOnlyWhenSwitchedOn) {
    auto& haptics = engine::DeviceHaptics::Current();
    // Neither InitShock nor HallStart has run, so this also shows that vibration starts switched
    // on.
    MusicMgr::PhoneShock();
    ASSERT_EQ(haptics.Pulses().size(), 1u);
    EXPECT_EQ(haptics.Pulses()[0].preset, engine::HapticPreset::HeavyImpact);

    MusicMgr::SetPhoneShock(false);
    EXPECT_EQ(engine::Prefs::GetInt("openVibrate", -5), 0);
    MusicMgr::PhoneShock();
    EXPECT_EQ(haptics.Pulses().size(), 1u);

    MusicMgr::SetPhoneShock(true);
    EXPECT_EQ(engine::Prefs::GetInt("openVibrate", -5), 1);
    MusicMgr::PhoneShock();
    EXPECT_EQ(haptics.Pulses().size(), 2u);
}

TEST_F(MusicMgrTest, MusicLoopsEvenWhenMutedAndRemembersTheTuneBefore) {
    HallStart();
    MusicMgr::CloseMusic();
    // Closing music brings the volume to 0 but the tune is still started. Effects and voices
    // differ: their clips are skipped while switched off.
    MusicMgr::PlayMusic(kBgm);
    EXPECT_TRUE(musicSource->IsPlaying());
    EXPECT_TRUE(musicSource->Loop());
    ASSERT_FALSE(Recorder().Played().empty());
    EXPECT_EQ(Recorder().Played().back().path, kBgm);
    EXPECT_FLOAT_EQ(Recorder().Played().back().settings.volume, 0.0f);
    // One second past the clip's end, where a source that did not loop would have stopped.
    hw.Seconds(float(LengthOf(kBgm)) + 1.0f);
    EXPECT_TRUE(musicSource->IsPlaying());

    MusicMgr::PlayMusic("Eliminate/Music/BGM/match3_game_BGM");
    // Starting a second tune moves the first into oldMusicName; resetPlayMusic then plays that one
    // and makes it current again.
    EXPECT_EQ(MusicMgr::oldMusicName, kBgm);
    MusicMgr::resetPlayMusic();
    EXPECT_EQ(MusicMgr::curMusicName, kBgm);
    EXPECT_EQ(Recorder().Played().back().path, kBgm);

    // A tune that cannot be loaded leaves the source stopped; the tune before it does not play on.
    MusicMgr::PlayMusic("Hall/Music/BGM/no_such_tune");
    EXPECT_FALSE(musicSource->IsPlaying());
}

TEST_F(MusicMgrTest, EachChannelPlaysOnlyWhileItsSwitchIsOn) {
    HallStart();
    MusicMgr::CloseHuman();
    MusicMgr::PlaySound(kCheck);
    MusicMgr::PlayHumen(kGetMoney);
    EXPECT_EQ(PlaysOf(kCheck), 1);
    EXPECT_EQ(PlaysOf(kGetMoney), 0);

    MusicMgr::OpenHuman();
    MusicMgr::CloseSound();
    MusicMgr::PlaySound(kCheck);
    MusicMgr::PlayHumen(kGetMoney);
    // PlayUpSound obeys the effects switch although it is handed its own source. Both kCheck
    // requests in this block are skipped, so its total stays 1, while the voice total goes from 0
    // to 1.
    MusicMgr::PlayUpSound(soundSource, kCheck);
    EXPECT_EQ(PlaysOf(kCheck), 1);
    EXPECT_EQ(PlaysOf(kGetMoney), 1);

    // Effects overlap; the board's own source plays only while its object is active.
    MusicMgr::OpenSound();
    // The first kCheck may still be sounding, as no frame has run, so the two new ones are counted
    // from this base.
    const int sounding = soundSource->OneShotCount();
    MusicMgr::PlaySound(kCheck);
    MusicMgr::PlaySound(kCheck);
    EXPECT_EQ(soundSource->OneShotCount(), sounding + 2);
    auto& board = hw.World().CreateRoot("board");
    auto& boardSource = board.AddComponent<AudioSource>();
    board.SetActive(false);
    MusicMgr::PlayUpSound(&boardSource, kBuy);
    EXPECT_EQ(PlaysOf(kBuy), 0);
    board.SetActive(true);
    MusicMgr::PlayUpSound(&boardSource, kBuy);
    EXPECT_EQ(PlaysOf(kBuy), 1);
}

TEST_F(MusicMgrTest, PlaySoundMusicWaitsForItsClipToEnd) {
    HallStart();
    MusicMgr::PlaySoundMusic(kCheck);
    // Asked for while kCheck still sounds, so it does not start; the same request succeeds below
    // once that clip has ended.
    MusicMgr::PlaySoundMusic(kBuy);
    EXPECT_EQ(PlaysOf(kCheck), 1);
    EXPECT_EQ(PlaysOf(kBuy), 0);
    EXPECT_FALSE(soundSource->Loop());
    hw.Seconds(float(LengthOf(kCheck)) + 0.05f);
    MusicMgr::PlaySoundMusic(kBuy);
    EXPECT_EQ(PlaysOf(kBuy), 1);
}

TEST_F(MusicMgrTest, AudioPlayObjectLivesForItsClipThenGoes) {
    HallStart();
    MusicMgr::AudioPlay(kGetMoney);
    engine::Node* shot = RootNamed(kGetMoney);
    ASSERT_NE(shot, nullptr);
    auto* destroy = shot->GetComponent<MusicMgr::InvokeDestroyGo>();
    ASSERT_NE(destroy, nullptr);
    const double length = LengthOf(kGetMoney);
    EXPECT_FLOAT_EQ(destroy->times, float(length));
    EXPECT_EQ(PlaysOf(kGetMoney), 1);

    // The division is cut to a whole number. A 1.01 s clip with 0.02 s frames would give 50: the
    // object must still exist after 49 frames and be gone after 52.
    const int frames = int(length / HeadlessWorld::kFrame);
    hw.Frames(frames - 1);
    EXPECT_NE(RootNamed(kGetMoney), nullptr);
    hw.Frames(3);  // the clip's length plus at most one frame
    EXPECT_EQ(RootNamed(kGetMoney), nullptr);
}

TEST_F(MusicMgrTest, AudioPlayWithAMissingClipOrSoundOffMakesNoObject) {
    HallStart();
    const std::string missing = "Hall/Music/Voice/no_such_clip";
    MusicMgr::AudioPlay(missing);
    EXPECT_EQ(RootNamed(missing), nullptr);
    // The failed load is reported with the clip's path in front of the message.
    EXPECT_TRUE(hw.Log().Contains(missing + "音效加载失败!_AudioClipStorage 无此属性"));

    MusicMgr::CloseSound();
    MusicMgr::AudioPlay(kGetMoney);
    EXPECT_EQ(RootNamed(kGetMoney), nullptr);
    EXPECT_EQ(PlaysOf(kGetMoney), 0);
}

TEST_F(MusicMgrTest, SourcesGoneWithTheirSceneSilenceWithoutFailing) {
    HallStart();
    // From here the checks use the recorder, the preferences and the stored name, not the source
    // pointers.
    hw.World().Destroy(musicSource->GetNode());
    hw.Frames(1);
    MusicMgr::CloseMusic();
    MusicMgr::PlayMusic(kBgm);
    MusicMgr::PlaySound(kCheck);
    MusicMgr::PlayHumen(kGetMoney);
    MusicMgr::PlaySoundMusic(kBuy);
    EXPECT_TRUE(Recorder().Played().empty());
    // The switch and the tune's name are still recorded without a source, so neither choice is
    // lost with the scene.
    EXPECT_EQ(engine::Prefs::GetInt("openBGMVoice", -5), 0);
    EXPECT_EQ(MusicMgr::curMusicName, kBgm);
}

TEST_F(MusicMgrTest, MusicButtonHidesItsObjectWhenTheSceneStarts) {
    engine::Node& button = hw.World().CreateRoot("MusicButton");
    button.AddComponent<MusicButton>();
    // Adding the component changes nothing yet; the object is hidden when the first frame starts
    // it.
    EXPECT_TRUE(button.ActiveInHierarchy());
    hw.Frames(1);
    EXPECT_FALSE(button.ActiveInHierarchy());
}
