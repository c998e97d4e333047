/*
 * Writes a small picture and its sprite list to a data folder, then loads them back through
 * textures, atlases and the sprite library. The fixture registers that folder as a resource root
 * and writes the files before a test asks for them by path without extension. Page() rebuilds the
 * same pixels on each call, so tests can hold a loaded or copied texture against a fresh
 * reference. Failing input is expected to give null, or transparent pixels when only the picture's
 * header is usable, and several of these cases must also leave a log entry.
 */
#include "platform/assets/Resources.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/assets/Texture.h"
#include "platform/ui/Image.h"

#include "tests/ui/UiFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

using engine::Color;
using engine::Sprite;
using engine::SpriteAtlas;
using engine::SpriteLibrary;
using engine::Texture;
using ::testing::ElementsAre;

namespace kesh::test {
namespace {

namespace fs = std::filesystem;

// Creates the folders first, since opening a stream does not. Binary mode keeps PNG bytes from
// being altered as line ends, and the temporary stream closes at the end of the statement, so the
// file is complete before anything loads it.
void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// An 8 x 4 page: the left 4 x 4 square red, the right one a gradient of blue
// with alpha, so copies and round trips can be checked pixel by pixel.
std::shared_ptr<Texture> Page() {
    auto page = std::make_shared<Texture>(8, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            // In the right half green varies with x (120 to 210) and alpha with y (60 to 240), so
            // no two pixels there match and a shifted or flipped copy shows up. Pixel (5, 2), for
            // example, is 0, 150, 255 with alpha 180.
            page->SetPixel(x, y, x < 4 ? Color{1, 0, 0, 1} : Color::FromBytes(0, x * 30, 255, 60 + y * 60));
        }
    }
    return page;
}

class SpriteAtlasTest : public UiTest {
public:
    // The base class has already built hw when root is initialised from its data folder.
    SpriteAtlasTest() : root(hw.DataDir() / "art") {
        engine::Resources::Get().AddRoot(root);
        Write(root / "Sprite/SpriteAtlas/TestPacker.png", Page()->EncodePng());
        // Besides two good entries the list holds a repeated name and four entries to be dropped.
        // "outside" ends at 6 + 4 = 10 on a page 8 wide, "wraps" has an x + w too large for an
        // int, "beyond_int" has an x no int can hold, and the last has no name.
        Write(root / "Sprite/SpriteAtlas/TestPacker.json", R"([
            {"name": "red", "x": 0, "y": 0, "w": 4, "h": 4},
            {"name": "panel", "x": 4, "y": 0, "w": 4, "h": 4, "border": [1, 2, 1, 0]},
            {"name": "red", "x": 4, "y": 0, "w": 4, "h": 4},
            {"name": "outside", "x": 6, "y": 0, "w": 4, "h": 4},
            {"name": "wraps", "x": 2147483647, "y": 0, "w": 2147483647, "h": 1},
            {"name": "beyond_int", "x": 1e300, "y": 0, "w": 1, "h": 1},
            {"x": 0, "y": 0, "w": 1, "h": 1}
        ])");
        Write(root / "Common/Sprite/loose.png", Page()->EncodePng());
    }
    fs::path root;
};

TEST_F(SpriteAtlasTest, KeepsNamedSpritesInListOrderAndFindsTheFirstOfAName) {
    auto atlas = SpriteAtlas::Load("Sprite/SpriteAtlas/TestPacker");
    ASSERT_TRUE(atlas);
    std::vector<std::string> names;
    for (const auto& s : atlas->Sprites()) names.push_back(s->name);
    // The sprites outside the page (their ends past int included) and the
    // one without a name are left out.
    EXPECT_THAT(names, ElementsAre("red", "panel", "red"));
    EXPECT_TRUE(hw.Log().Contains("outside"));
    const auto red = atlas->Find("red");
    ASSERT_TRUE(red);
    // Both "red" entries are kept, but the lookup must return the one at x = 0, not the later one
    // at x = 4.
    EXPECT_EQ(red->rect, (engine::PixelRect{0, 0, 4, 4}));
    EXPECT_EQ(atlas->Find("panel")->border, (engine::SpriteBorder{1, 2, 1, 0}));
    EXPECT_EQ(atlas->Find("missing"), nullptr);
    // An empty name finds nothing, even though the list contains an entry without a name.
    EXPECT_EQ(atlas->Find(""), nullptr);
    // The panel starts at x = 4 of 8, which is 0.5 in texture coordinates.
    EXPECT_NEAR(atlas->Find("panel")->UvMin().x, 0.5f, 1e-6f);
}

TEST_F(SpriteAtlasTest, SpritePixelsCopyTheirSubRectangleExactly) {
    auto atlas = SpriteAtlas::Load("Sprite/SpriteAtlas/TestPacker");
    ASSERT_TRUE(atlas);
    const auto reference = Page();
    const auto copy = atlas->Find("panel")->CopyPixels();
    ASSERT_EQ(copy->Width(), 4);
    ASSERT_EQ(copy->Height(), 4);
    for (int y = 0; y < 4; ++y) {
        // Column 0 of the copy is column 4 of the page, as the panel's rectangle starts there;
        // rows keep their numbers.
        for (int x = 0; x < 4; ++x) EXPECT_EQ(copy->GetPixelRgba(x, y), reference->GetPixelRgba(x + 4, y));
    }
    // A copy belongs to its owner: writing it leaves the atlas alone.
    copy->SetPixel(0, 0, {0, 0, 0, 0});
    EXPECT_EQ(atlas->GetTexture()->GetPixelRgba(4, 0), reference->GetPixelRgba(4, 0));
}

TEST_F(SpriteAtlasTest, PngRoundTripKeepsEveryPixel) {
    const auto page = Page();
    const std::string png = page->EncodePng();
    // A PNG begins with one non-text byte followed by these three letters, hence the offset of 1.
    ASSERT_EQ(png.substr(1, 3), "PNG");
    const auto back = Texture::Decode(png);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Width(), 8);
    ASSERT_EQ(back->Height(), 4);
    EXPECT_EQ(back->Pixels(), page->Pixels());
    // Equal pixels do not make equal textures: the decoded one has an id of its own.
    EXPECT_NE(back->Id(), page->Id());
}

// Pictures only drawn never hold decoded pixels on the CPU: the size comes
// from the header, the pixels when something reads them, and again after
// the uploaded copy let them go.
TEST_F(SpriteAtlasTest, PngPixelsAreDecodedOnFirstUseAndAgainAfterRelease) {
    const auto page = Page();
    const auto lazy = Texture::DecodeOnUse(page->EncodePng());
    ASSERT_TRUE(lazy);
    EXPECT_EQ(lazy->Width(), 8);
    EXPECT_EQ(lazy->Height(), 4);
    // Asking for the size above must not have triggered a decode; the pixel read below does.
    EXPECT_FALSE(lazy->HasPixelsInMemory());
    EXPECT_EQ(lazy->GetPixelRgba(5, 2), page->GetPixelRgba(5, 2));
    EXPECT_TRUE(lazy->HasPixelsInMemory());
    lazy->ReleasePixels();
    EXPECT_FALSE(lazy->HasPixelsInMemory());
    EXPECT_EQ(lazy->Pixels(), page->Pixels());

    // A written picture has nothing to decode its pixels from any more.
    lazy->SetPixel(0, 0, {0, 0, 0, 0});
    // Releasing must keep the pixels here, because decoding the PNG again would bring back the old
    // pixel and lose the write.
    lazy->ReleasePixels();
    EXPECT_TRUE(lazy->HasPixelsInMemory());
    EXPECT_EQ(lazy->GetPixelRgba(0, 0), 0u);
    // Pictures made in memory keep their pixels.
    page->ReleasePixels();
    EXPECT_TRUE(page->HasPixelsInMemory());

    // A PNG whose body is cut off draws transparent at its header's size.
    const auto cut = Texture::DecodeOnUse(page->EncodePng().substr(0, 40));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->Width(), 8);
    EXPECT_EQ(cut->GetPixelRgba(0, 0), 0u);
    EXPECT_TRUE(hw.Log().Contains("cannot be decoded"));
    cut->ReleasePixels();  // nothing to decode again from
    EXPECT_TRUE(cut->HasPixelsInMemory());
    // Without a readable header there is no size to report, so the call itself fails instead of
    // giving a transparent texture.
    EXPECT_EQ(Texture::DecodeOnUse("this is no picture"), nullptr);
    EXPECT_EQ(Texture::DecodeOnUse(""), nullptr);
}

TEST_F(SpriteAtlasTest, LibraryResolvesAtlasAndLooseReferencesBothWays) {
    auto& library = SpriteLibrary::Get();
    // A reference to an atlas sprite is the atlas path, '#' and the sprite name; a loose picture
    // is its path alone.
    const auto panel = library.Resolve("Sprite/SpriteAtlas/TestPacker#panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(library.Resolve("Sprite/SpriteAtlas/TestPacker#panel"), panel);  // cached
    // Works by bare name because resolving the reference above has loaded the atlas.
    EXPECT_EQ(library.FindInLoadedAtlases("panel"), panel);
    EXPECT_EQ(library.ReferenceOf(*panel), "Sprite/SpriteAtlas/TestPacker#panel");
    const auto loose = library.Resolve("Common/Sprite/loose");
    ASSERT_TRUE(loose);
    // A loose picture becomes one sprite covering the whole 8 x 4 page.
    EXPECT_EQ(loose->Size(), (engine::Vec2{8, 4}));
    EXPECT_EQ(library.ReferenceOf(*loose), "Common/Sprite/loose");

    // An image from a template keeps its sprite through a clone.
    auto& node = World().Instantiate(
        R"({"name": "icon", "components": [{"type": "Image", "sprite": "Sprite/SpriteAtlas/TestPacker#panel",
            "imageType": "sliced"}]})"_json,
        canvas);
    auto& copy = World().Clone(node, canvas);
    auto* image = copy.GetComponent<engine::ui::Image>();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetSprite(), panel);
    EXPECT_EQ(image->GetType(), engine::ui::Image::Type::Sliced);
}

TEST_F(SpriteAtlasTest, BrokenOrMissingAtlasesGiveNothingAndSaySo) {
    // Each pair breaks one thing: a list that does not parse, a list that is an object instead of
    // an array, and a picture that is no PNG beside a valid empty list. Bad/Missing has no files
    // at all.
    Write(root / "Bad/NotJson.png", Page()->EncodePng());
    Write(root / "Bad/NotJson.json", "{ not json");
    Write(root / "Bad/NotList.png", Page()->EncodePng());
    Write(root / "Bad/NotList.json", R"({"name": "a"})");
    Write(root / "Bad/NotPng.png", "this is no picture");
    Write(root / "Bad/NotPng.json", "[]");
    for (const char* path : {"Bad/Missing", "Bad/NotJson", "Bad/NotList", "Bad/NotPng"}) {
        EXPECT_EQ(SpriteAtlas::Load(path), nullptr) << path;
        // The log must name the path that failed; the four paths differ, so one failure cannot
        // stand in for another.
        EXPECT_TRUE(hw.Log().Contains(path)) << path;
    }
    EXPECT_EQ(SpriteLibrary::Get().Resolve("Bad/Missing#a"), nullptr);
    EXPECT_EQ(SpriteLibrary::Get().Resolve("Common/Sprite/none"), nullptr);
    EXPECT_EQ(Texture::Decode(""), nullptr);
}

TEST_F(SpriteAtlasTest, GeneratedItemAtlasHoldsTheIconsTheGameLooksUp) {
    const fs::path file = HeadlessWorld::BuildDir() / "assets/Sprite/SpriteAtlas/ItemPacker.json";
    // The generated art is a build product, so a build without it skips the test instead of
    // failing. A missing icon in an atlas that does exist is still an error.
    if (!fs::exists(file)) GTEST_SKIP() << "generated art not built in " << HeadlessWorld::BuildDir();
    auto atlas = SpriteLibrary::Get().Atlas("Sprite/SpriteAtlas/ItemPacker");
    ASSERT_TRUE(atlas);
    for (const char* name : {"gift_lock", "gift_unlocked", "mail_lock", "mail_unlocked", "item_hammer"}) {
        const auto sprite = atlas->Find(name);
        ASSERT_TRUE(sprite) << name;
        EXPECT_GT(sprite->rect.w, 0) << name;
    }
}

}  // namespace
}  // namespace kesh::test
