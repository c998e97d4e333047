// The mixer backend on SDL's dummy audio driver: voice states without a
// sound card, and clips that cannot be played.
#include "platform/sdl/MixerAudioBackend.h"

#include "platform/assets/Resources.h"
#include "tests/support/HeadlessWorld.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

namespace {

// One second of a 440 Hz tone, 16-bit mono (or `count` samples of it).
void WriteWav(const std::filesystem::path& file, int rate = 22050, int count = -1) {
    // A negative count means one second of sound, that is, rate samples. Zero is a real request:
    // it gives a valid header with no samples after it.
    std::vector<int16_t> samples(count < 0 ? rate : count);
    // A square wave that changes sign every 25 samples, so one period is 50 samples: 22050 / 50 =
    // 441 Hz at the default rate.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(8000 * ((i / 25) % 2 ? 1 : -1));
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file. The 36 is made up of "WAVE" (4), the
    // format chunk with its header (8 + 16) and the header of the data chunk (8).
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    // Format 1 is plain PCM, and the 1 after it is the channel count. The byte rate and block size
    // below follow from one channel of two bytes a sample.
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

class MixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before Open, since SDL reads the variable when it starts audio. The last
        // argument replaces a value already set in the environment.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::create_directories(hw.DataDir() / "sounds/Test");
        WriteWav(hw.DataDir() / "sounds/Test/tone.wav");
        std::ofstream(hw.DataDir() / "sounds/Test/broken.wav") << "RIFF nonsense";
        WriteWav(hw.DataDir() / "sounds/Test/empty.wav", 22050, 0);
        // The root is the sounds folder itself, so the tests name clips as "Test/tone", without
        // the folder or the extension.
        engine::Resources::Get().AddRoot(hw.DataDir() / "sounds");
        backend = engine::sdl::MixerAudioBackend::Open();
        // A skip in SetUp also skips the test body, so the tests can use backend without checking
        // it for null.
        if (!backend) GTEST_SKIP() << "no audio driver";
    }
    void TearDown() override { backend.reset(); }

    kesh::test::HeadlessWorld hw;
    std::unique_ptr<engine::sdl::MixerAudioBackend> backend;
};

TEST_F(MixerAudioBackendTest, VoicesPlayPauseAndStop) {
    auto clip = backend->LoadClip("Test/tone");
    ASSERT_TRUE(clip);
    // 22050 samples at 22050 a second make 1.0 second.
    EXPECT_NEAR(clip->length, 1.0, 1e-3);

    const engine::VoiceId a = backend->Play(clip, {true, 0.5f, 1.0f});
    const engine::VoiceId b = backend->Play(clip, {false, 1.0f, 1.5f});  // resampled copy
    // Zero is the id that means no voice, as the tests of unplayable clips rely on.
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(backend->IsPlaying(a));
    EXPECT_TRUE(backend->IsPlaying(b));

    backend->Pause(a);
    // A paused voice is alive but not playing. A stopped one is neither, so IsAlive is what tells
    // the two apart.
    EXPECT_FALSE(backend->IsPlaying(a));
    EXPECT_TRUE(backend->IsAlive(a));
    backend->Unpause(a);
    EXPECT_TRUE(backend->IsPlaying(a));

    backend->Stop(a);
    EXPECT_FALSE(backend->IsAlive(a));
    EXPECT_TRUE(backend->IsPlaying(b));  // stopping one voice leaves the other
    backend->Stop(a);                    // a dead id is harmless
    backend->SetVolume(a, 0.2f);
    EXPECT_FALSE(backend->IsAlive(a));
}

TEST_F(MixerAudioBackendTest, MissingOrBrokenClipsPlayNothing) {
    EXPECT_FALSE(backend->LoadClip("Test/none"));
    EXPECT_EQ(backend->Play(nullptr, {}), 0u);
    // A broken file may be refused on loading or when played. Both are accepted, as long as no
    // voice comes of it.
    if (auto broken = backend->LoadClip("Test/broken")) {
        EXPECT_EQ(backend->Play(broken, {}), 0u);
    }
    EXPECT_FALSE(backend->IsAlive(0));
}

TEST_F(MixerAudioBackendTest, AClipWithoutSamplesPlaysNothingAtAnyPitch) {
    auto empty = backend->LoadClip("Test/empty");
    ASSERT_TRUE(empty);
    // Pitch 1.0 plays the clip as it is and 1.5 needs a resampled copy, so both ways have to cope
    // with zero samples.
    for (const float pitch : {1.0f, 1.5f}) {
        engine::VoiceSettings settings;
        settings.pitch = pitch;
        EXPECT_EQ(backend->Play(empty, settings), 0u) << pitch;
    }
}

TEST_F(MixerAudioBackendTest, ManyVoicesAtOnceOpenMoreChannels) {
    auto clip = backend->LoadClip("Test/tone");
    ASSERT_TRUE(clip);
    std::vector<engine::VoiceId> voices;
    // Far more than the 8 channels SDL_mixer has by default.
    for (int i = 0; i < 80; ++i) voices.push_back(backend->Play(clip, {}));
    // Checked after the last Play, so a voice cut off to make room for a later one would be found.
    for (engine::VoiceId v : voices) EXPECT_TRUE(backend->IsPlaying(v)) << v;
}

}  // namespace
