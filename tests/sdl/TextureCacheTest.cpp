// Engine textures uploaded to an SDL renderer once, again after a pixel
// write, and dropped after going unused; a picture read from a PNG gives its
// CPU pixels up once uploaded.
#include "platform/sdl/TextureCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// A software renderer drawing into a small surface.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_TRUE(surface);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(renderer) << SDL_GetError();
    }
    void TearDown() override {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(TextureCacheTest, UploadsOncePerVersionAndDropsStaleCopies) {
    {
        engine::sdl::TextureCache cache(renderer);
        engine::Texture picture(4, 4);
        SDL_Texture* first = cache.Get(picture);
        ASSERT_TRUE(first);
        EXPECT_EQ(cache.Get(picture), first);
        EXPECT_EQ(cache.UploadCount(), 1);

        picture.SetPixel(1, 1, {1, 0, 0, 1});
        EXPECT_EQ(cache.Get(picture), first);  // same size: same texture, new pixels
        EXPECT_EQ(cache.UploadCount(), 2);

        EXPECT_FALSE(cache.IsOpaque(picture));  // mostly transparent
        engine::Texture solid(2, 2, std::vector<uint8_t>(16, 255));
        ASSERT_TRUE(cache.Get(solid));
        EXPECT_TRUE(cache.IsOpaque(solid));
        solid.SetPixel(0, 0, {1, 1, 1, 0.5f});
        cache.Get(solid);
        EXPECT_FALSE(cache.IsOpaque(solid));

        engine::Texture empty(0, 0);
        EXPECT_EQ(cache.Get(empty), nullptr);

        for (int64_t i = 0; i < engine::sdl::TextureCache::kUnusedFrames; ++i) cache.EndFrame();
        EXPECT_EQ(cache.Size(), 2u);  // unused for exactly the limit: still kept
        cache.EndFrame();
        EXPECT_EQ(cache.Size(), 0u);
    }
}

TEST_F(TextureCacheTest, APngPictureKeepsNoPixelsAfterUploadAndReadsThemAgain) {
    {
        engine::sdl::TextureCache cache(renderer);
        engine::Texture source(4, 4);
        source.SetPixel(2, 1, {0, 1, 0, 1});
        const auto picture = engine::Texture::DecodeOnUse(source.EncodePng());
        ASSERT_TRUE(picture);
        ASSERT_TRUE(cache.Get(*picture));
        EXPECT_FALSE(picture->HasPixelsInMemory());
        EXPECT_FALSE(cache.IsOpaque(*picture));
        // A hit test or a pixel read still sees the picture.
        EXPECT_EQ(picture->GetPixelRgba(2, 1), 0x00FF00FFu);
        EXPECT_EQ(cache.UploadCount(), 1);
    }
}

}  // namespace
