// Every sprite and clip the system loads must exist in the build's generated
// asset tree. The list is kept here (data/content.json), not derived from
// the generators, so a renamed or dropped picture fails the build's tests.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A path built from char8_t text is read as UTF-8, whereas plain char text is taken in the
// platform's native encoding. Names outside ASCII thus lead to the right file.
fs::path FromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

// A file that cannot be opened gives an empty string, which the size checks in ReadPngSize and
// ReadWav turn into an empty result.
std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The cast to uint8_t must come first, because char may be signed and a byte such as 0x89 would
// widen with its upper bits set and spoil the OR. The bytes 00 00 02 00 give 512.
uint32_t BigEndian32(const std::string& bytes, size_t at) {
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

// Works from the last byte down, so the first byte ends up lowest: the bytes 22 56 give 0x5622 =
// 22050. A width above 4 would push bytes out of the result, and at + width must not pass the end
// of the bytes.
uint32_t Little(const std::string& bytes, size_t at, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = (value << 8) | uint8_t(bytes[at + i]);
    return value;
}

struct PngSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// Width and height from the header chunk; nothing when it is not a PNG.
std::optional<PngSize> ReadPngSize(const fs::path& path) {
    const std::string bytes = ReadBytes(path);
    const std::string signature = "\x89PNG\r\n\x1a\n";
    // 33 bytes are the 8-byte signature plus a whole IHDR chunk: 4 for the length, 4 for the type,
    // 13 of data and 4 of checksum. The size is tested first because compare throws when its start
    // lies beyond the end. The type stands at 12, so the width follows at 16 and the height at 20.
    if (bytes.size() < 33 || bytes.compare(0, 8, signature) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    return PngSize{BigEndian32(bytes, 16), BigEndian32(bytes, 20)};
}

struct Wav {
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

// 16-bit PCM mono only: the format the audio back end is promised.
std::optional<Wav> ReadWav(const fs::path& path) {
    const std::string bytes = ReadBytes(path);
    // 44 bytes are the smallest usual layout: 12 for the RIFF header, 24 for the format chunk and
    // 8 for the header of the data chunk.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return std::nullopt;
    Wav wav;
    bool format = false;
    // Walks chunk by chunk from behind the RIFF header instead of expecting the samples at a fixed
    // place, so extra chunks are stepped over.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const uint32_t size = Little(bytes, at + 4, 4);
        const size_t body = at + 8;
        // A chunk that claims more bytes than the file holds means a truncated file, which is
        // refused before its body is read.
        if (body + size > bytes.size()) return std::nullopt;
        if (id == "fmt ") {
            // Format tag 1 is plain PCM, followed by the channel count at 2, the rate at 4 and the
            // bits per sample at 14.
            if (Little(bytes, body, 2) != 1 || Little(bytes, body + 2, 2) != 1 || Little(bytes, body + 14, 2) != 16)
                return std::nullopt;
            wav.rate = Little(bytes, body + 4, 4);
            format = true;
        } else if (id == "data") {
            // The bound i + 1 < size drops an odd last byte: a size of 5 yields the samples at 0
            // and 2. The cast to int16_t restores the sign, so 0xFFFF becomes -1.
            for (size_t i = 0; i + 1 < size; i += 2)
                wav.samples.push_back(static_cast<int16_t>(Little(bytes, body + i, 2)));
        }
        // Chunks start at even offsets, but the pad byte is not counted in the size. A body of 5
        // bytes at offset 20 puts the next header at 26.
        at = body + size + (size & 1);
    }
    // Only the format chunk is required here. A file without a data chunk comes back with no
    // samples and then fails on its peak or its sample count in the tests.
    if (!format) return std::nullopt;
    return wav;
}

// KESH_BUILD_DIR names the build tree; without it, the tree this test
// program was built into (its executables live in <build>/bin).
fs::path BuildDir() {
    // A variable that is set but empty counts as not set.
    if (const char* build = std::getenv("KESH_BUILD_DIR"); build && *build) return build;
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    // For /build/bin/tests the first parent is /build/bin and the second is /build. If the link
    // cannot be read, the empty path makes SetUp fail with a hint instead of throwing.
    return error ? fs::path() : self.parent_path().parent_path();
}

class AssetTree : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on root_
    // and list_ being filled.
    void SetUp() override {
        const fs::path build = BuildDir();
        ASSERT_FALSE(build.empty()) << "set KESH_BUILD_DIR to the build folder";
        root_ = build / "assets";
        ASSERT_TRUE(fs::is_directory(root_)) << root_ << " is missing: build the kesh_generated_assets target";

        const char* source = std::getenv("KESH_SOURCE_DIR");
        // Without KESH_SOURCE_DIR the list is looked up relative to the working directory.
        const fs::path list = fs::path(source ? source : ".") / "tests/content/data/content.json";
        std::ifstream file(list);
        ASSERT_TRUE(file) << "cannot read " << list;
        list_ = nlohmann::json::parse(file);
    }

    fs::path Resource(const std::string& path, const std::string& extension) const {
        return root_ / FromUtf8(path + extension);
    }

    // The atlas's names in order; fails the test when the list is malformed.
    std::vector<std::string> AtlasNames(const std::string& atlas) const {
        std::vector<std::string> names;
        std::ifstream file(Resource(atlas, ".json"));
        EXPECT_TRUE(file) << atlas << ".json is missing";
        // EXPECT does not leave the function, and ASSERT cannot be used in one that returns a
        // value, so each failed check is followed by its own return.
        if (!file) return names;
        // The false turns parse exceptions off: malformed text gives a discarded value, for which
        // is_array() is false, so it is reported as a normal failure.
        const nlohmann::json rects = nlohmann::json::parse(file, nullptr, false);
        EXPECT_TRUE(rects.is_array()) << atlas << ".json is not a JSON list";
        if (!rects.is_array()) return names;
        // A rectangle without a name yields an empty string, which the shared-atlas test reports.
        for (const nlohmann::json& rect : rects) names.push_back(rect.value("name", ""));
        return names;
    }

    fs::path root_;
    nlohmann::json list_;
};

TEST_F(AssetTree, EveryListedSpriteIsInItsAtlasAndOnItsPage) {
    for (const auto& [atlas, expected] : list_["atlases"].items()) {
        SCOPED_TRACE(atlas);
        const std::optional<PngSize> page = ReadPngSize(Resource(atlas, ".png"));
        ASSERT_TRUE(page) << atlas << ".png is missing or not a PNG";
        std::ifstream file(Resource(atlas, ".json"));
        ASSERT_TRUE(file);
        const nlohmann::json rects = nlohmann::json::parse(file);
        std::map<std::string, nlohmann::json> byName;
        for (const nlohmann::json& rect : rects) {
            const std::string name = rect.at("name");
            // at() throws when a key is missing, so an incomplete rectangle fails the test instead
            // of counting as zero.
            const int x = rect.at("x"), y = rect.at("y"), w = rect.at("w"), h = rect.at("h");
            EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= int(page->width) && y + h <= int(page->height))
                << name << " lies outside its page";
            if (rect.contains("border")) {
                // Entries 0 and 2 take from the width, 1 and 3 from the height, and at least one
                // pixel must remain. With a width of 32, borders of 16 and 15 pass while 16 and 16
                // fail.
                const auto& b = rect["border"];
                ASSERT_EQ(b.size(), 4u) << name;
                EXPECT_TRUE(int(b[0]) + int(b[2]) < w && int(b[1]) + int(b[3]) < h) << name << ": border leaves no middle";
            }
            EXPECT_TRUE(byName.emplace(name, rect).second) << name << " appears twice";
        }
        // The check runs one way only: a listed sprite must exist, but an atlas may hold sprites
        // the list does not name.
        for (const std::string name : expected) EXPECT_TRUE(byName.contains(name)) << "no sprite " << name;
    }
}

TEST_F(AssetTree, SharedAtlasesNeverReuseANameNorHaveAnEmptyOne) {
    // The hall caches the three shared atlases under one set of names.
    std::map<std::string, std::string> owner;
    for (const std::string atlas : list_["sharedAtlases"]) {
        for (const std::string& name : AtlasNames(atlas)) {
            EXPECT_FALSE(name.empty()) << atlas << " has a sprite without a name";
            // emplace leaves an existing entry alone, so on a clash it->second still names the
            // atlas that had the name first. A name repeated within one atlas fails here too.
            const auto [it, fresh] = owner.emplace(name, atlas);
            EXPECT_TRUE(fresh) << name << " is in both " << it->second << " and " << atlas;
        }
    }
}

TEST_F(AssetTree, EveryLooseSpriteIsAPicture) {
    for (const std::string sprite : list_["sprites"]) {
        const std::optional<PngSize> size = ReadPngSize(Resource(sprite, ".png"));
        EXPECT_TRUE(size && size->width > 0 && size->height > 0) << sprite << ".png is missing or not a PNG";
    }
}

TEST_F(AssetTree, EveryClipIsAudible16BitMonoWav) {
    const std::set<std::string> music(list_["music"].begin(), list_["music"].end());
    for (const std::string clip : list_["sounds"]) {
        SCOPED_TRACE(clip);
        const std::optional<Wav> wav = ReadWav(Resource(clip, ".wav"));
        ASSERT_TRUE(wav) << clip << ".wav is missing or not 16-bit PCM mono";
        // Asserted before the division below, which needs a rate other than zero.
        ASSERT_TRUE(wav->rate == 22050 || wav->rate == 44100) << wav->rate;
        // Finds the loudest sample, with 0 for a clip that has none. Widening to int lets -32768
        // become 32768, which int16_t cannot hold.
        const int peak = std::transform_reduce(wav->samples.begin(), wav->samples.end(), 0,
                                               [](int a, int b) { return std::max(a, b); },
                                               [](int16_t s) { return std::abs(int(s)); });
        EXPECT_GT(peak, 3000) << "silent or nearly so";
        // With one channel, samples divided by rate gives seconds: 661500 samples at 22050 last 30
        // s, the upper limit for music.
        const double seconds = double(wav->samples.size()) / wav->rate;
        if (music.contains(clip)) {
            EXPECT_TRUE(seconds >= 15.0 && seconds <= 30.0) << seconds << " s of music";
        } else {
            // Effects play as several overlapping copies and the falling
            // block only when the channel is free: they must stay short.
            EXPECT_LE(seconds, 2.5);
        }
    }
}

TEST_F(AssetTree, MusicLoopsWithoutAClick) {
    for (const std::string clip : list_["music"]) {
        const std::optional<Wav> wav = ReadWav(Resource(clip, ".wav"));
        ASSERT_TRUE(wav && wav->samples.size() > 2) << clip;
        const std::vector<int16_t>& s = wav->samples;
        int largestStep = 0;
        // The clip's own largest step between neighbours is the yardstick for the seam: if it is
        // 400, the first and last sample may differ by at most 200. The differences are computed
        // as int, so they cannot overflow int16_t.
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        // Going from the last sample back to the first must be an ordinary step.
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep / 2) << clip;
    }
}

}  // namespace
