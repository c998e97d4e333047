/*
 * Checks how sound files become clip lengths, in three layers: the WAV and Ogg header readers on
 * bytes in memory, ReadAudioClip on files found under a resource root, and AudioEngine::LoadClip,
 * which keeps what it has read. A length is the number of sample frames divided by the sample
 * rate.
 */
#include "platform/assets/Resources.h"
#include "platform/services/AudioClipReader.h"
#include "platform/services/AudioEngine.h"
#include "tests/audio/SoundFiles.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace kesh::test;

namespace {

std::optional<engine::AudioFormat> Wav(const std::string& bytes) {
    std::istringstream in(bytes);
    return engine::ReadWavFormat(in);
}

}  // namespace

TEST(AudioClipReader, WavLengthComesFromTheHeader) {
    struct Case {
        const char* what;
        WavSpec spec;
        double length;
    };
    // The fourth number counts sample frames, not bytes: 22050 / 44100 = 0.5 s for stereo too. The
    // last case claims 0xFFFFFFFF bytes, but only 800 / 8000 = 0.1 s is there. The three-byte
    // chunk needs a pad byte because RIFF chunks start at even offsets.
    const Case cases[] = {
        {"one second mono 16-bit", {8000, 1, 16, 8000, "", -1}, 1.0},
        {"stereo 44.1 kHz", {44100, 2, 16, 22050, "", -1}, 0.5},
        {"8-bit", {11025, 1, 8, 2205, "", -1}, 0.2},
        {"odd-sized chunk before the data is skipped with its pad byte", {8000, 1, 16, 4000, "abc", -1}, 0.5},
        {"a data size beyond the file counts what is there", {8000, 1, 16, 800, "", 0xFFFFFFFFLL}, 0.1},
    };
    for (const Case& c : cases) {
        auto format = Wav(MakeWav(c.spec));
        ASSERT_TRUE(format) << c.what;
        EXPECT_NEAR(format->length, c.length, 1e-9) << c.what;
        EXPECT_EQ(format->sampleRate, c.spec.sampleRate) << c.what;
        EXPECT_EQ(format->channels, c.spec.channels) << c.what;
    }
}

TEST(AudioClipReader, MalformedWavIsRefused) {
    const std::string good = MakeWav({});
    // Offset 8 holds the form type WAVE and offset 12 the id of the first chunk. The 30-byte cut
    // ends inside the fmt chunk, whose body starts at 20.
    std::string notWave = good;
    notWave.replace(8, 4, "AVI ");
    std::string noFormat = good;
    noFormat.replace(12, 4, "junk");  // the fmt chunk becomes unknown: data comes without a format
    const std::string cases[] = {"", "RIFF", notWave, noFormat, good.substr(0, 30)};
    for (const std::string& bytes : cases) EXPECT_FALSE(Wav(bytes)) << bytes.size() << " bytes";
}

TEST(AudioClipReader, OggLengthComesFromTheLastGranule) {
    // The granule position counts samples per channel, so two channels change nothing: 66150 /
    // 44100 = 1.5 s.
    std::istringstream in(MakeOgg(44100, 2, 66150));
    auto format = engine::ReadOggFormat(in);
    ASSERT_TRUE(format);
    EXPECT_NEAR(format->length, 1.5, 1e-9);
    EXPECT_EQ(format->sampleRate, 44100);
    EXPECT_EQ(format->channels, 2);

    std::istringstream wav(MakeWav({}));
    EXPECT_FALSE(engine::ReadOggFormat(wav));
}

TEST(AudioClipReader, ClipsAreFoundByResourcePathPreferringWav) {
    HeadlessWorld hw;
    const auto root = hw.DataDir() / "sounds";
    // 2000 / 8000 = 0.25 s for the WAV against 1 s for the Ogg of the same name, so the length
    // shows which file was taken.
    WriteSound(root, "Hall/Music/Voice/both.wav", MakeWav({8000, 1, 16, 2000, "", -1}));
    WriteSound(root, "Hall/Music/Voice/both.ogg", MakeOgg(8000, 1, 8000));
    WriteSound(root, "Hall/Music/BGM/theme.ogg", MakeOgg(8000, 1, 16000));
    WriteSound(root, "Hall/Music/Voice/broken.wav", "RIFF....WAVE");
    engine::Resources::Get().AddRoot(root);

    auto both = engine::ReadAudioClip("Hall/Music/Voice/both");
    ASSERT_TRUE(both);
    EXPECT_NEAR(both->length, 0.25, 1e-9);
    EXPECT_EQ(both->path, "Hall/Music/Voice/both");
    auto theme = engine::ReadAudioClip("Hall/Music/BGM/theme");
    ASSERT_TRUE(theme);
    EXPECT_NEAR(theme->length, 2.0, 1e-9);
    EXPECT_FALSE(engine::ReadAudioClip("Hall/Music/Voice/missing"));
    EXPECT_FALSE(engine::ReadAudioClip("Hall/Music/Voice/broken"));
}

TEST(AudioClipReader, TheEngineReadsAClipOnceAndRetriesOneThatWasMissing) {
    HeadlessWorld hw;
    const auto root = hw.DataDir() / "sounds";
    WriteSound(root, "Eliminate/Music/fall.wav", MakeWav({8000, 1, 16, 2000, "", -1}));
    engine::Resources::Get().AddRoot(root);
    engine::AudioEngine& audio = engine::AudioEngine::Of(hw.World());

    auto first = audio.LoadClip("Eliminate/Music/fall");
    ASSERT_TRUE(first);
    EXPECT_EQ(audio.LoadClip("Eliminate/Music/fall"), first);

    // A miss must not be remembered: the file is written after the failed call and the next call
    // has to find it.
    EXPECT_FALSE(audio.LoadClip("Eliminate/Music/late"));
    WriteSound(root, "Eliminate/Music/late.wav", MakeWav({8000, 1, 16, 4000, "", -1}));
    auto late = audio.LoadClip("Eliminate/Music/late");
    ASSERT_TRUE(late);
    EXPECT_NEAR(late->length, 0.5, 1e-9);
}
