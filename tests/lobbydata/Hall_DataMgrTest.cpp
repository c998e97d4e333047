/*
 * Checks sprite lookup by id and name, the weekly rewards, and the naming and saving of pictures.
 * Some tests load the generated atlases with StartLoadRes, which has to run before any lookup in
 * them; others put small hand-made atlases straight into the static packers. Toasts are caught in
 * a list by a sink, and saved files are read back and compared pixel by pixel with the texture
 * they came from. Times are passed in where a file name is checked, so it can be predicted.
 */
#include "foundation/Hall_DataMgr.h"
#include "foundation/LobbyToast.h"

#include "platform/assets/Resources.h"
#include "platform/services/Files.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace kesh::test;
namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

namespace {

// A 4 x 2 texture whose pixels all differ, so a copy of the wrong rectangle shows.
std::shared_ptr<engine::Texture> NumberedTexture() {
    auto t = std::make_shared<engine::Texture>(4, 2);
    for (int y = 0; y < 2; ++y) {
        // Red steps by 60 per column and green by 120 per row, so all eight colours differ and
        // stay inside a byte: the last pixel is (180, 120, 7).
        for (int x = 0; x < 4; ++x) t->SetPixel(x, y, engine::Color::FromBytes(x * 60, y * 120, 7, 255));
    }
    return t;
}

// Each name gets one pixel of row 0, in list order: the third name is pixel (2, 0). The column
// wraps after four, so a fifth name would share the pixel of the first.
Hall_DataMgr::AtlasPtr AtlasOf(const std::string& path, const std::vector<std::string>& names) {
    nlohmann::json list = nlohmann::json::array();
    int x = 0;
    for (const auto& n : names) list.push_back({{"name", n}, {"x", x++ % 4}, {"y", 0}, {"w", 1}, {"h", 1}});
    return engine::SpriteAtlas::FromList(path, NumberedTexture(), list);
}

class Hall_DataMgrTest : public ::testing::Test {
protected:
    // The body runs after both members exist, so the sink has a list to write to.
    Hall_DataMgrTest() {
        LobbyToast::SetSink([this](const std::string& text) { toasts.push_back(text); });
    }

    std::vector<fs::path> AlbumFiles() const {
        std::vector<fs::path> files;
        std::error_code ec;
        // With the error code, a folder that cannot be read gives an empty list and no exception.
        for (const auto& e : fs::directory_iterator(engine::Files::AlbumDir(), ec)) files.push_back(e.path());
        return files;
    }

    HeadlessWorld hw;
    std::vector<std::string> toasts;
};

// A fixed local time, built from its parts so the test holds in any zone.
Clock::time_point LocalTime(int year, int month, int day, int hour, int minute, int second, int ms) {
    // tm counts years from 1900 and months from 0, so March is 2. With tm_isdst at -1, mktime
    // works out for itself whether summer time applies. It knows whole seconds only, so the
    // milliseconds are added afterwards.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&t)) + std::chrono::milliseconds(ms);
}

}  // namespace

TEST_F(Hall_DataMgrTest, EveryFixedItemAndAvatarNameIsInTheGeneratedAtlases) {
    Hall_DataMgr::StartLoadRes();
    ASSERT_TRUE(Hall_DataMgr::GetComplete());
    // Comparing names as well as checking for null catches an id that is mapped to a different
    // sprite that exists.
    for (int id : {0, 1, 2, 3, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010}) {
        auto sprite = Hall_DataMgr::GetPropSprite(id);
        ASSERT_NE(sprite, nullptr) << id;
        EXPECT_EQ(sprite->name, Hall_DataMgr::PropSpriteName(id));
    }
    struct Range {
        int type;
        int last;
        const char* prefix;
    };
    // Type, highest id and name prefix; ids start at 1, so type 1 runs from Kit_1 to Kit_17.
    for (const Range& r : {Range{0, 3, "Face_"}, Range{1, 17, "Kit_"}, Range{2, 14, "Hair_"}, Range{3, 3, "Body_"}}) {
        for (int id = 1; id <= r.last; ++id) {
            auto sprite = Hall_DataMgr::GetFaceSprite(r.type, id);
            ASSERT_NE(sprite, nullptr) << r.prefix << id;
            EXPECT_EQ(sprite->name, r.prefix + std::to_string(id));
        }
    }
    for (const char* rank : {"level_star", "level_star_empty", "XXL_gameicon", "box_6"}) {
        EXPECT_NE(Hall_DataMgr::GetRankSprite(rank), nullptr) << rank;
    }
}

TEST_F(Hall_DataMgrTest, UnknownIdsLookUpTheEmptyNameAndFindNothing) {
    struct Case {
        const char* what;
        Hall_DataMgr::SpritePtr sprite;
        std::string name;
        const char* expectedName;
    };
    Hall_DataMgr::StartLoadRes();
    // The atlases are loaded by now, so each null comes from the name. An unknown id or type gives
    // the empty name, while a known type with too high an id still gives a well-formed name that
    // no atlas holds.
    const Case cases[] = {
        {"prop 1011", Hall_DataMgr::GetPropSprite(1011), Hall_DataMgr::PropSpriteName(1011), ""},
        {"prop -1", Hall_DataMgr::GetPropSprite(-1), Hall_DataMgr::PropSpriteName(-1), ""},
        {"face type 4", Hall_DataMgr::GetFaceSprite(4, 15), Hall_DataMgr::FaceSpriteName(4, 15), ""},
        {"face type -1", Hall_DataMgr::GetFaceSprite(-1, 1), Hall_DataMgr::FaceSpriteName(-1, 1), ""},
        {"hair past the range", Hall_DataMgr::GetFaceSprite(2, 15), Hall_DataMgr::FaceSpriteName(2, 15), "Hair_15"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.sprite, nullptr) << c.what;
        EXPECT_EQ(c.name, c.expectedName) << c.what;
    }
}

TEST_F(Hall_DataMgrTest, OneNameCacheServesAllThreeAtlases) {
    Hall_DataMgr::ItemPacker = AtlasOf("item", {"coin", "gem"});
    Hall_DataMgr::RankPacker = AtlasOf("rank", {"star"});
    Hall_DataMgr::FacePacker = AtlasOf("face", {});

    // Asked before the item atlas is searched, to prove that the later hit through the rank atlas
    // can only come from the shared cache.
    EXPECT_EQ(Hall_DataMgr::GetRankSprite("coin"), nullptr);  // not in the rank atlas, not cached yet
    const auto coin = Hall_DataMgr::GetItemSprite("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(Hall_DataMgr::GetRankSprite("coin"), coin);
    EXPECT_EQ(Hall_DataMgr::GetUserSprite("coin"), coin);

    // A found name is never searched again: it survives its atlas being replaced.
    Hall_DataMgr::ItemPacker = AtlasOf("item2", {"later"});
    EXPECT_EQ(Hall_DataMgr::GetItemSprite("coin"), coin);
    // gem was in the replaced atlas but was never asked for, so it was never cached and is now
    // gone.
    EXPECT_EQ(Hall_DataMgr::GetItemSprite("gem"), nullptr);

    // A miss is not cached: the next call searches again.
    EXPECT_EQ(Hall_DataMgr::GetItemSprite("new"), nullptr);
    Hall_DataMgr::ItemPacker = AtlasOf("item3", {"new"});
    EXPECT_NE(Hall_DataMgr::GetItemSprite("new"), nullptr);
}

TEST_F(Hall_DataMgrTest, MissingAtlasesStayUnloadedAndFindNothing) {
    // Both the loaded sprites and the places to load from are cleared, so the start has nothing to
    // find.
    engine::SpriteLibrary::Get().Clear();
    engine::Resources::Get().ClearRoots();
    Hall_DataMgr::StartLoadRes();
    EXPECT_FALSE(Hall_DataMgr::GetComplete());
    EXPECT_EQ(Hall_DataMgr::GetPropSprite(0), nullptr);
    EXPECT_EQ(Hall_DataMgr::GetFaceSprite(0, 1), nullptr);

    engine::Resources::Get().AddRoot(HeadlessWorld::BuildDir() / "assets");
    Hall_DataMgr::StartLoadRes();  // a later start loads what is there now
    EXPECT_TRUE(Hall_DataMgr::GetComplete());
    const auto loaded = Hall_DataMgr::ItemPacker;
    Hall_DataMgr::StartLoadRes();
    // The same atlas object remains: a start after a successful load does not load again.
    EXPECT_EQ(Hall_DataMgr::ItemPacker, loaded);
}

TEST_F(Hall_DataMgrTest, WeeklyRankingRewards) {
    struct Case {
        int ranking;
        std::array<int, 3> reward;
    };
    // The top three differ in all three numbers but the first, which is 50 down to rank 5. Ranks 6
    // and 7 get 30, the cases at 8 and 10 get 10, and ranks past 10 or below 1 get nothing.
    const Case cases[] = {{1, {50, 500, 100}}, {2, {50, 300, 50}}, {3, {50, 100, 20}}, {4, {50, 0, 0}},
                          {5, {50, 0, 0}},     {6, {30, 0, 0}},    {7, {30, 0, 0}},    {8, {10, 0, 0}},
                          {10, {10, 0, 0}},    {11, {0, 0, 0}},    {0, {0, 0, 0}},     {-3, {0, 0, 0}}};
    for (const Case& c : cases) EXPECT_EQ(Hall_DataMgr::GetRrankReward(c.ranking), c.reward) << c.ranking;
}

TEST_F(Hall_DataMgrTest, PhotoNamesWriteEachNumberWithoutLeadingZeros) {
    struct Case {
        Hall_DataMgr::PhotoTime time;
        const char* name;
    };
    // Milliseconds follow the seconds without padding, so 2 seconds and 45 milliseconds end in
    // 2秒45.
    const Case cases[] = {{{2024, 3, 5, 9, 7, 2, 45}, "2024年3月5日9时7分2秒45.png"},
                          {{2023, 12, 31, 23, 59, 59, 999}, "2023年12月31日23时59分59秒999.png"},
                          {{2025, 1, 1, 0, 0, 0, 0}, "2025年1月1日0时0分0秒0.png"}};
    for (const Case& c : cases) EXPECT_EQ(Hall_DataMgr::PhotoFileName(c.time), c.name);

    // Both directions use the local zone, so the parts come back unchanged wherever the test runs.
    const auto t = Hall_DataMgr::LocalPhotoTime(LocalTime(2024, 3, 5, 9, 7, 2, 45));
    EXPECT_EQ(Hall_DataMgr::PhotoFileName(t), "2024年3月5日9时7分2秒45.png");
}

TEST_F(Hall_DataMgrTest, SavedPictureIsWrittenBeforeTheToastSaysSo) {
    const auto atlas = AtlasOf("item", {"a", "b", "c"});
    const auto& sprite = *atlas->Find("c");  // pixel (2, 0) of a larger texture
    const auto when = LocalTime(2024, 3, 5, 9, 7, 2, 45);
    const fs::path expected = engine::Files::AlbumDir() / "2024年3月5日9时7分2秒45.png";
    bool fileWasThereAtToast = false;
    // Replaces the fixture's sink so the disk can be looked at in the very moment the toast is
    // shown. It still has to record the text for the checks below.
    LobbyToast::SetSink([&](const std::string& text) {
        toasts.push_back(text);
        fileWasThereAtToast = fs::exists(expected);
    });

    ASSERT_TRUE(Hall_DataMgr::SaveSprite(sprite, when));
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], "图片已保存到" + engine::Files::AlbumDir().string());
    EXPECT_TRUE(fileWasThereAtToast);
    // The toast names the folder, while the log gives the full path of the file.
    EXPECT_TRUE(hw.Log().Contains(expected.string()));

    std::ifstream in(expected, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto saved = engine::Texture::Decode(bytes);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Width(), 1);
    EXPECT_EQ(saved->Height(), 1);
    // The sprite is a single pixel, so saving the whole sheet or the wrong cell would show in the
    // size or the colour.
    EXPECT_EQ(saved->GetPixelRgba(0, 0), atlas->GetTexture()->GetPixelRgba(2, 0));
}

// The time down to the millisecond is the whole file name, so two saves at one instant share a
// file. The colour of b, from pixel (1, 0), shows that the later one is kept.
TEST_F(Hall_DataMgrTest, SameMillisecondReplacesThePictureBefore) {
    const auto atlas = AtlasOf("item", {"a", "b"});
    const auto when = LocalTime(2024, 3, 5, 9, 7, 2, 45);
    ASSERT_TRUE(Hall_DataMgr::SaveSprite(*atlas->Find("a"), when));
    ASSERT_TRUE(Hall_DataMgr::SaveSprite(*atlas->Find("b"), when));
    const auto files = AlbumFiles();
    ASSERT_EQ(files.size(), 1u);
    std::ifstream in(files[0], std::ios::binary);
    const auto saved = engine::Texture::Decode(std::string((std::istreambuf_iterator<char>(in)), {}));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetPixelRgba(0, 0), atlas->GetTexture()->GetPixelRgba(1, 0));
}

TEST_F(Hall_DataMgrTest, FailedWriteToastsTheFailureAndNeverSuccess) {
    // The album folder cannot exist: a plain file sits where its parent should be.
    const fs::path blocker = hw.DataDir() / "blocker";
    std::ofstream(blocker) << "x";
    // A folder cannot be created beneath a plain file, so the write fails on any platform and
    // whatever rights the test has.
    engine::Files::SetAlbumDir(blocker / "album");
    const auto atlas = AtlasOf("item", {"a"});

    EXPECT_FALSE(Hall_DataMgr::SaveSprite(*atlas->Find("a")));
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], "图片保存失败");
    EXPECT_EQ(toasts[0].find("图片已保存到"), std::string::npos);
}

TEST_F(Hall_DataMgrTest, ReadableCopyTakesOnlyTheSpritesRectangle) {
    auto texture = NumberedTexture();
    struct Case {
        const char* what;
        engine::PixelRect rect;
    };
    // Each rectangle is x, y, width and height. The first starts off both edges, so its copied
    // pixel (1, 0) must come from (2, 1) of the sheet. The strip tests the row offset by itself.
    const Case cases[] = {{"part of a sheet", {1, 1, 2, 1}}, {"a full-width strip", {0, 1, 4, 1}},
                          {"the whole texture", {0, 0, 4, 2}}};
    for (const Case& c : cases) {
        engine::Sprite sprite;
        sprite.texture = texture;
        sprite.rect = c.rect;
        const auto copy = Hall_DataMgr::TextureFormSprite(sprite);
        ASSERT_NE(copy, nullptr) << c.what;
        ASSERT_EQ(copy->Width(), c.rect.w) << c.what;
        ASSERT_EQ(copy->Height(), c.rect.h) << c.what;
        for (int y = 0; y < c.rect.h; ++y) {
            for (int x = 0; x < c.rect.w; ++x) {
                EXPECT_EQ(copy->GetPixelRgba(x, y), texture->GetPixelRgba(c.rect.x + x, c.rect.y + y)) << c.what;
            }
        }
        // Even a sprite that covers the whole texture gets a texture of its own, so changing the
        // copy leaves the sheet as it was.
        EXPECT_NE(copy.get(), texture.get()) << c.what;
    }
    // A sprite without a texture has nothing to copy and gives null.
    EXPECT_EQ(Hall_DataMgr::TextureFormSprite(engine::Sprite{}), nullptr);
}
