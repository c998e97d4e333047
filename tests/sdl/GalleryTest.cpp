// The gallery scene drawn offscreen as CI does: a real picture of the phone's
// size with the scene's art on it.
#include "app/SceneRegistry.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/anim/AnimComponents.h"
#include "platform/ui/UiComponents.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/PictureCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(GalleryTest, RendersToAFullSizeColourfulPng) {
    engine::ui::RegisterComponents();
        engine::anim::RegisterComponents();
    kesh::test::HeadlessWorld hw;
    kesh::app::RegisterScenes(hw.World());
    hw.World().LoadScene("Gallery");
    hw.Frames(20);
    ASSERT_TRUE(hw.Find("Canvas/Candies/grid/candy_red"));

    const auto file = hw.DataDir() / "gallery.png";
    std::unique_ptr<engine::sdl::OffscreenTarget> target;
    std::string error;
    ASSERT_TRUE(engine::sdl::SaveScreenshot(hw.World(), target, file, error)) << error;

    const auto picture = engine::Texture::LoadFile(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 750);
    EXPECT_EQ(picture->Height(), 1334);
    // Not blank: many distinct colours (art, not a flat fill), spread over the picture.
    const kesh::test::ColourSpread spread = kesh::test::MeasureColours(*picture);
    EXPECT_GT(spread.colours, 500u);
    EXPECT_GT(spread.lit, 0.9);
    // Every sprite the scene names exists.
    for (const auto& entry : hw.Log().Entries()) {
        EXPECT_EQ(entry.text.find("not found"), std::string::npos) << entry.text;
    }
}

}  // namespace
