// The generators run in every build, so their output must not change from
// one run to the next, and clips must be written in a form players accept.

#include "tools/artgen/AssetWriter.h"
#include "tools/artgen/Sheets.h"
#include "tools/soundgen/ClipCatalog.h"
#include "tools/soundgen/WavFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> FilesUnder(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), root).string()] = {std::istreambuf_iterator<char>(file), {}};
    }
    return files;
}

class TempFolder {
public:
    // Unique per process and per folder: ctest runs these cases in parallel.
    TempFolder() {
        static int count = 0;
        path_ = fs::temp_directory_path() / ("kesh-content-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

TEST(Generators, ArtIsTheSameOnEveryRun) {
    // The sheets with seeded scatter, text and the most sprites.
    const std::set<std::string> picked = {"items", "backgrounds", "words", "faces"};
    TempFolder first;
    TempFolder second;
    for (const fs::path& out : {first.Path(), second.Path()}) {
        artgen::AssetWriter writer(out);
        for (const artgen::Sheet& sheet : artgen::AllSheets())
            if (picked.contains(sheet.name)) sheet.build(writer);
    }
    const auto a = FilesUnder(first.Path());
    EXPECT_GE(a.size(), 8u);
    EXPECT_TRUE(a == FilesUnder(second.Path()));
}

TEST(Generators, SoundIsTheSameOnEveryRun) {
    for (const soundgen::CatalogEntry& entry : soundgen::ClipCatalog()) {
        // Music and noisy effects are where a stray random seed would show.
        if (entry.path.find("BGM") == std::string::npos && entry.path.find("boom") == std::string::npos) continue;
        EXPECT_EQ(soundgen::EncodeWav(entry.make()), soundgen::EncodeWav(entry.make())) << entry.path;
    }
}

TEST(Generators, AtlasNamesMustBeUniqueAcrossAtlases) {
    TempFolder out;
    artgen::AssetWriter writer(out.Path());
    writer.ClaimSpriteNames("First", {"shared_name", "only_here"});
    EXPECT_THROW(writer.ClaimSpriteNames("Second", {"shared_name"}), std::runtime_error);
    EXPECT_THROW(writer.ClaimSpriteNames("Third", {""}), std::runtime_error);
}

TEST(Generators, WavSamplesBeyondFullScaleClipInsteadOfWrapping) {
    soundgen::Clip clip;
    clip.rate = 22050;
    clip.samples = {2.0f, -2.0f, 0.5f};
    const std::string bytes = soundgen::EncodeWav(clip);
    ASSERT_EQ(bytes.size(), 44u + 6u);
    auto sample = [&](int i) {
        return static_cast<int16_t>(uint8_t(bytes[44 + 2 * i]) | (uint8_t(bytes[45 + 2 * i]) << 8));
    };
    EXPECT_EQ(sample(0), 32767);
    EXPECT_EQ(sample(1), -32767);
    EXPECT_EQ(sample(2), 16384);
}

}  // namespace
