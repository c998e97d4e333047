// Offscreen rendering of UI trees: what lands on which pixel.
#include "platform/anim/AnimComponents.h"
#include "platform/core/Node.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiComponents.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

using nlohmann::json;

// Matching at 0 scales by width alone: a 750 pixel wide screen gives scale 1, so units equal
// pixels there, and a 375 pixel one gives 0.5.
json Canvas(json children, int sortOrder = 0, const std::string& name = "Canvas") {
    return {{"name", name},
            {"components",
             {{{"type", "Canvas"}, {"sortOrder", sortOrder}},
              {{"type", "CanvasScaler"}, {"referenceResolution", {750, 1334}}, {"matchWidthOrHeight", 0}}}},
            {"children", std::move(children)}};
}

// A coloured rectangle placed from the centre of its parent. The rect argument needs both "size"
// and "at", and a positive y in "at" goes up, while pixel rows count down.
json Box(const std::string& name, json rect, json color, json extra = json::array(), json children = json::array()) {
    json components = {{{"type", "RectTransform"}, {"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}},
                        {"size", rect["size"]}, {"anchoredPosition", rect["at"]}},
                       {{"type", "Image"}, {"color", std::move(color)}}};
    // Extra components go after the RectTransform and the Image, on the same node.
    for (auto& c : extra) components.push_back(c);
    return {{"name", name}, {"components", components}, {"children", std::move(children)}};
}

class OffscreenRenderTest : public ::testing::Test {
protected:
    OffscreenRenderTest() {
        // The component types have to be registered before a test instantiates JSON that names
        // them.
        engine::ui::RegisterComponents();
        engine::anim::RegisterComponents();
    }

    // Renders at the world's screen size and returns the target.
    engine::sdl::OffscreenTarget& Render() {
        // The size is read at each call, so a test that wants another screen size sets it before
        // it builds and renders its tree.
        const auto& screen = world.World().GetScreen();
        // Each call replaces the target, so a reference returned by an earlier Render is no longer
        // valid.
        target = std::make_unique<engine::sdl::OffscreenTarget>(screen.width, screen.height);
        // EXPECT is used because ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(target->Ok()) << target->Error();
        target->Render(world.World());
        return *target;
    }

    kesh::test::HeadlessWorld world;
    std::unique_ptr<engine::sdl::OffscreenTarget> target;
};

// Colours are packed with red in the highest byte and alpha in the lowest. Opaque black is also
// what a pixel shows where nothing was drawn.
constexpr uint32_t kBlack = 0x000000ff;
constexpr uint32_t kRed = 0xff0000ff;
constexpr uint32_t kGreen = 0x00ff00ff;
constexpr uint32_t kBlue = 0x0000ffff;

TEST_F(OffscreenRenderTest, PlacesRectsOnTheReferenceGridAtAnyScreenSize) {
    // A 100 x 100 square 200 units right of the centre: at 375 x 667 pixels
    // the scaler halves everything.
    struct Case {
        int width, height;
        int cx, cy;  // expected square centre in pixels
        int half;    // half its side in pixels
    };
    // At 750 pixels the centre is 375 + 200 = 575. At 375 pixels it is 187.5 + 100 = 287.5 across
    // and 333.5 down, cut to 287 and 333, and the half side shrinks from 50 to 25.
    for (const Case c : {Case{750, 1334, 575, 667, 50}, Case{375, 667, 287, 333, 25}}) {
        SCOPED_TRACE(c.width);
        world.World().GetScreen() = {c.width, c.height};
        for (auto* root : world.World().Roots()) world.World().Destroy(*root);
        // Gives the world a frame to finish with the destroyed roots before the next tree is
        // built.
        world.Frames(1);
        world.World().Instantiate(Canvas({Box("square", {{"size", {100, 100}}, {"at", {200, 0}}}, "#ff0000")}),
                                  nullptr);
        auto& picture = Render();
        EXPECT_EQ(picture.PixelRgba(c.cx, c.cy), kRed);
        // The checks stay 2 pixels off the edges, because at half scale an edge can fall in the
        // middle of a pixel: here the left one is at 262.5.
        EXPECT_EQ(picture.PixelRgba(c.cx - c.half + 2, c.cy - c.half + 2), kRed);
        EXPECT_EQ(picture.PixelRgba(c.cx - c.half - 2, c.cy), kBlack);
        EXPECT_EQ(picture.PixelRgba(c.cx, c.cy + c.half + 2), kBlack);
    }
}

TEST_F(OffscreenRenderTest, DrawsCanvasesBySortOrderThenChildrenInSiblingOrder) {
    // The later root has the lower sort order, so it is drawn first and covered.
    world.World().Instantiate(Canvas({Box("top", {{"size", {200, 200}}, {"at", {0, 0}}}, "#0000ff")}, 5, "Top"),
                              nullptr);
    world.World().Instantiate(
        Canvas({Box("under", {{"size", {400, 400}}, {"at", {0, 0}}}, "#ff0000"),
                Box("over", {{"size", {300, 300}}, {"at", {0, 0}}}, "#00ff00")},
               0, "Bottom"),
        nullptr);
    auto& picture = Render();
    EXPECT_EQ(picture.PixelRgba(375, 667), kBlue);        // top canvas above all
    // The squares reach 100, 150 and 200 pixels from the centre. So 125 is past the blue one but
    // on the green, and 175 is past the green but on the red.
    EXPECT_EQ(picture.PixelRgba(375 + 125, 667), kGreen);  // later sibling over earlier
    EXPECT_EQ(picture.PixelRgba(375 + 175, 667), kRed);
}

TEST_F(OffscreenRenderTest, ANestedCanvasThatSortsOnItsOwnDrawsAndTakesTapsByItsOrder) {
    // A popup layer made early under the lower canvas, a panel made after it
    // on the same canvas, and a higher canvas over both: the popup's sort
    // order decides, not where it sits in the tree.
    struct Case {
        // Compared with the lower canvas at 0 and the upper one at 5.
        int popupOrder;
        uint32_t centre;  // where all three overlap
        const char* tapped;
        uint32_t side;  // the popup over the panel only
    };
    // At 10 the popup is above both canvases. At 3 it is under the upper canvas but still covers
    // the panel. At -1 it falls below its own parent canvas, so the panel hides it and the side
    // pixel turns green.
    for (const Case c : {Case{10, kRed, "popup", kRed}, Case{3, kBlue, "top", kRed}, Case{-1, kBlue, "top", kGreen}}) {
        SCOPED_TRACE(c.popupOrder);
        for (auto* root : world.World().Roots()) world.World().Destroy(*root);
        world.Frames(1);
        // The popup carries its own Canvas next to its Image, and overrideSorting is what lets its
        // sortOrder count apart from the parent's.
        json popup = Box("popup", {{"size", {260, 260}}, {"at", {0, 0}}}, "#ff0000",
                         json::array({{{"type", "Canvas"}, {"overrideSorting", true}, {"sortOrder", c.popupOrder}}}));
        // The popup is the first child, so by sibling order alone the panel would cover it.
        world.World().Instantiate(
            Canvas({popup, Box("panel", {{"size", {300, 300}}, {"at", {0, 0}}}, "#00ff00")}, 0, "Lower"), nullptr);
        world.World().Instantiate(Canvas({Box("top", {{"size", {200, 200}}, {"at", {0, 0}}}, "#0000ff")}, 5, "Upper"),
                                  nullptr);
        world.Frames(1);
        auto& picture = Render();
        EXPECT_EQ(picture.PixelRgba(375, 667), c.centre);
        // The upper box reaches 100 pixels from the centre, the popup 130 and the panel 150. So
        // 115 shows the popup against the panel, and 140 is past the popup.
        EXPECT_EQ(picture.PixelRgba(375 + 115, 667), c.side);
        EXPECT_EQ(picture.PixelRgba(375 + 140, 667), kGreen) << "the rest of the lower canvas";
        // Uses the same pixel as the centre colour check, so the node that takes the tap has to be
        // the one that is seen.
        engine::Node* hit = engine::ui::EventSystem::Of(world.World()).Raycast({375, 667});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->Name(), c.tapped);
    }
}

TEST_F(OffscreenRenderTest, BlendsGroupAlphaAndClipsToRectMasks) {
    const json half = {{"type", "CanvasGroup"}, {"alpha", 0.5}};
    const json mask = {{"type", "RectMask"}};
    world.World().Instantiate(
        Canvas({Box("faded", {{"size", {100, 100}}, {"at", {-200, 0}}}, "#ffffff", json::array({half})),
                Box("window", {{"size", {100, 100}}, {"at", {200, 0}}}, "#0000ff", json::array({mask}),
                    json::array({Box("wide", {{"size", {400, 60}}, {"at", {0, 0}}}, "#ff0000")}))}),
        nullptr);
    auto& picture = Render();
    // The faded box is centred at 375 - 200 = 175. White at half alpha over black gives about 0.5
    // * 255 = 128 in each colour channel, and the shift picks out red. The tolerance of 2 leaves
    // room for rounding.
    const uint32_t grey = picture.PixelRgba(175, 667);
    EXPECT_NEAR(static_cast<int>(grey >> 24), 128, 2) << std::hex << grey;
    EXPECT_EQ(picture.PixelRgba(575, 667), kRed);       // the child inside its mask
    // The child is 60 high and so ends 30 pixels from the centre, while its parent goes on to 50.
    // At 40 the parent's blue has to show.
    EXPECT_EQ(picture.PixelRgba(575, 667 - 40), kBlue);  // the mask's own image around it
    // The child is 400 wide and would reach x = 775, but the mask ends at 575 + 50 = 625, so 675
    // has to stay empty.
    EXPECT_EQ(picture.PixelRgba(575 + 100, 667), kBlack);  // the child's overhang is clipped
}

TEST_F(OffscreenRenderTest, TextLeavesInkInsideItsRect) {
    // Centred on the screen, the 600 x 100 rect covers x from 75 to 675 and y from 617 to 717, the
    // bounds used in the count below.
    json text = {{"name", "label"},
                 {"components",
                  {{{"type", "RectTransform"}, {"size", {600, 100}}, {"anchoredPosition", {0, 0}}},
                   {{"type", "Text"}, {"text", "Kesh 你好"}, {"fontSize", 60}, {"color", "#ffffff"},
                    {"alignment", "MiddleCenter"}}}}};
    world.World().Instantiate(Canvas({text}), nullptr);
    auto& picture = Render();
    int inside = 0, outside = 0;
    // Steps of 2 both ways look at a quarter of the pixels, so the 200 expected below counts
    // samples, not pixels.
    for (int y = 0; y < picture.Height(); y += 2) {
        for (int x = 0; x < picture.Width(); x += 2) {
            if (picture.PixelRgba(x, y) == kBlack) continue;
            (x >= 75 && x < 675 && y >= 617 && y < 717 ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 200);
    // One sampled pixel outside the rect is enough to fail, so text that is misplaced or spills
    // over is caught.
    EXPECT_EQ(outside, 0);
}

TEST_F(OffscreenRenderTest, EffectsDrawOverTheirCanvasAndUnderLaterOnes) {
    // A horizontal line across the screen on the lower canvas, a blue box on
    // the upper one over its middle, and a line on no canvas behind both.
    const json line = {{"name", "line"},
                       {"components",
                        {{{"type", "LineRenderer"},
                          {"positions", {{-300, 0, 0}, {300, 0, 0}}},
                          {"startWidth", 20},
                          {"endWidth", 20},
                          {"startColor", "#00ff00"},
                          {"endColor", "#00ff00"}}}}};
    // A copy of the line moved 300 units up and instantiated with no canvas above it. The scene's
    // height puts it at pixel row 667 - 300 = 367.
    json hidden = line;
    hidden["name"] = "behind";
    hidden["components"][0]["positions"] = {{-300, 300, 0}, {300, 300, 0}};
    world.World().Instantiate(hidden, nullptr);
    // The backdrop fills the whole screen, so the line with no canvas would show on it if it were
    // drawn later.
    world.World().Instantiate(
        Canvas({Box("backdrop", {{"size", {750, 1334}}, {"at", {0, 0}}}, "#ff0000"), line}, 0, "Lower"), nullptr);
    world.World().Instantiate(Canvas({Box("cover", {{"size", {100, 100}}, {"at", {0, 0}}}, "#0000ff")}, 1, "Upper"),
                              nullptr);
    auto& picture = Render();
    // Taken 200 pixels left of the centre, clear of the blue box, which covers just the middle 100
    // pixels.
    EXPECT_EQ(picture.PixelRgba(375 - 200, 667), kGreen);     // over its canvas's backdrop
    // A width of 20 reaches 10 pixels to each side of the line, so 15 is past it.
    EXPECT_EQ(picture.PixelRgba(375 - 200, 667 - 15), kRed);  // 20 units wide, no more
    EXPECT_EQ(picture.PixelRgba(375, 667), kBlue);            // under the later canvas
    EXPECT_EQ(picture.PixelRgba(375, 667 - 300), kRed);       // the canvas-less line is behind
}

TEST_F(OffscreenRenderTest, ParticlesShowAsSquaresOfTheirSize) {
    // With a rate of 0 and one burst of one particle at time 0, the picture holds a single square.
    // Its lifetime of 5 keeps it alive while the frames below run.
    world.World().Instantiate(
        Canvas({{{"name", "burst"},
                 {"components",
                  {{{"type", "ParticleSystem"},
                    {"looping", false},
                    {"rate", 0},
                    {"bursts", {{{"time", 0}, {"count", 1}}}},
                    {"lifetime", 5},
                    {"size", 40},
                    {"color", "#ffffff"}}}}}}),
        nullptr);
    world.Frames(2);
    auto& picture = Render();
    EXPECT_EQ(picture.PixelRgba(375, 667), 0xffffffffu);
    // The size of 40 reaches 20 pixels from the centre. The point (15, 15) is about 21 away on the
    // diagonal, so a round particle of that size would miss it and a square one covers it.
    EXPECT_EQ(picture.PixelRgba(375 + 15, 667 + 15), 0xffffffffu);
    EXPECT_EQ(picture.PixelRgba(375 + 25, 667), kBlack);
}

TEST_F(OffscreenRenderTest, ScreenshotWritesAPngOfTheScreenSize) {
    world.World().Instantiate(Canvas({Box("square", {{"size", {100, 100}}, {"at", {0, 0}}}, "#ff0000")}), nullptr);
    const auto file = world.DataDir() / "shot.png";
    // Starts empty and is handed to both SaveScreenshot calls, so the failing call also runs with
    // a target that has been used before.
    std::unique_ptr<engine::sdl::OffscreenTarget> reused;
    std::string error;
    ASSERT_TRUE(engine::sdl::SaveScreenshot(world.World(), reused, file, error)) << error;
    // The file is read back from disk, so the size and colour checks cover the PNG as written and
    // not just the target in memory.
    auto decoded = engine::Texture::LoadFile(file);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Width(), 750);
    EXPECT_EQ(decoded->Height(), 1334);
    EXPECT_EQ(decoded->GetPixelRgba(375, 667), kRed);

    // The folder doesn't exist, and the call has to report that through its result and the error
    // text.
    EXPECT_FALSE(engine::sdl::SaveScreenshot(world.World(), reused, world.DataDir() / "no/such/dir/x.png", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

TEST_F(OffscreenRenderTest, SlicedImageUnderAFractionalScaleHasNoSeams) {
    // A white nine-slice panel: every pixel inside it must be white, however
    // the slice edges fall between pixels.
    auto texture = std::make_shared<engine::Texture>(30, 30);
    // With the texture all white and the background black, a gap or a faint line between slices
    // shows as a pixel that isn't white.
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) texture->SetPixel(x, y, {1.0f, 1.0f, 1.0f, 1.0f});
    }
    auto sprite = engine::Sprite::FromTexture(texture, "panel");
    // Borders of 10 on each side cut the 30 x 30 texture into nine equal 10 x 10 parts.
    sprite->border = {10, 10, 10, 10};
    // Together with the uneven size and position below, these scales put edges at fractions of a
    // pixel: at 0.75 the width is 301.3 * 0.75 = 225.975.
    for (const float scale : {0.75f, 0.6f, 1.3f}) {
        SCOPED_TRACE(scale);
        for (auto* root : world.World().Roots()) world.World().Destroy(*root);
        world.Frames(1);
        world.World().Instantiate(
            Canvas({Box("panel", {{"size", {301.3, 203.7}}, {"at", {10.4, -7.3}}}, "#ffffff")}), nullptr);
        engine::Node* node = world.World().Find("Canvas/panel");
        ASSERT_NE(node, nullptr);
        node->SetLocalScale({scale, scale, 1.0f});
        auto* image = node->GetComponent<engine::ui::Image>();
        image->SetSprite(sprite);
        image->SetType(engine::ui::Image::Type::Sliced);
        auto& picture = Render();
        // The y offset of -7.3 units goes down the screen, so it is added to the pixel row: 667 +
        // 7.
        const int cx = 375 + 10, cy = 667 + 7;  // the scale is about the panel's own centre
        // Taking off 2 pixels keeps the check clear of the outer edge, where a partly covered
        // pixel needn't be white. At 0.75 the half width is 112 - 2 = 110 and the half height 76 -
        // 2 = 74.
        const int halfW = static_cast<int>(301.3f * scale / 2) - 2, halfH = static_cast<int>(203.7f * scale / 2) - 2;
        // Three full rows cross the slice edges that run up and down; the three columns in the
        // next loop cross those that run from side to side.
        for (int x = cx - halfW; x <= cx + halfW; ++x) {
            for (const int y : {cy - halfH, cy, cy + halfH}) {
                // ASSERT stops at the first bad pixel, since one seam could otherwise report
                // hundreds.
                ASSERT_EQ(picture.PixelRgba(x, y), 0xffffffffu) << x << "," << y;
            }
        }
        for (int y = cy - halfH; y <= cy + halfH; ++y) {
            for (const int x : {cx - halfW, cx, cx + halfW}) {
                ASSERT_EQ(picture.PixelRgba(x, y), 0xffffffffu) << x << "," << y;
            }
        }
    }
}

}  // namespace
