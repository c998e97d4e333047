// World sprites on screen: through the camera, in sorting-layer, order and
// depth order, under the overlay canvases; and the camera's mapping of a
// letterboxed window back to world units.
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SdlInput.h"
#include "platform/ui/UiComponents.h"
#include "tests/support/HeadlessWorld.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace {

using engine::Node;
using engine::Vec2;
using engine::render::Camera;
using engine::render::SpriteRenderer;
using nlohmann::json;

// Draws small worlds into an offscreen target and reads single pixels back to see which sprite or
// canvas won and where it landed. The fixture makes the cameras and squares in a headless world,
// and Render paints that world at its current screen size. The last test draws nothing: it sends
// window clicks through the input layer and the camera, and compares the world positions with
// values worked out by hand. Colours are compared as 32-bit values with red in the top byte and
// alpha in the lowest.
constexpr uint32_t kBlack = 0x000000ff;
constexpr uint32_t kRed = 0xff0000ff;
constexpr uint32_t kGreen = 0x00ff00ff;
constexpr uint32_t kBlue = 0x0000ffff;

// One unit square of white: the renderer's colour paints it.
std::shared_ptr<const engine::Sprite> WhiteUnit() {
    // 100 pixels a side come out as one world unit, which the probes 45 and 55 pixels from the
    // brick's centre check below.
    auto texture = std::make_shared<engine::Texture>(100, 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) texture->SetPixel(x, y, {1.0f, 1.0f, 1.0f, 1.0f});
    }
    return engine::Sprite::FromTexture(texture);
}

class WorldDrawTest : public ::testing::Test {
protected:
    // The canvas test names its components by type in JSON, so both sets are registered before any
    // test body runs.
    WorldDrawTest() {
        engine::ui::RegisterComponents();
        engine::render::RegisterComponents();
    }

    Camera& MainCamera(engine::Vec3 at) {
        Node& n = hw.World().CreateRoot("Main Camera");
        n.SetLocalPosition(at);
        return n.AddComponent<Camera>();
    }

    SpriteRenderer& Square(const std::string& name, engine::Color color, engine::Vec3 at) {
        Node& n = hw.World().CreateRoot(name);
        n.SetLocalPosition(at);
        auto& r = n.AddComponent<SpriteRenderer>();
        r.SetSprite(unit);
        r.SetColor(color);
        return r;
    }

    // Each call replaces the target, so a reference returned by an earlier call must not be used
    // after the next one.
    engine::sdl::OffscreenTarget& Render() {
        const auto& screen = hw.World().GetScreen();
        target = std::make_unique<engine::sdl::OffscreenTarget>(screen.width, screen.height);
        EXPECT_TRUE(target->Ok()) << target->Error();
        target->Render(hw.World());
        return *target;
    }

    // The frame after the destroy calls lets the next case start without this one's camera and
    // squares.
    void Clear() {
        for (Node* root : hw.World().Roots()) hw.World().Destroy(*root);
        hw.Frames(1);
    }

    kesh::test::HeadlessWorld hw;
    std::shared_ptr<const engine::Sprite> unit = WhiteUnit();
    // Declared after the world, so it is destroyed before it.
    std::unique_ptr<engine::sdl::OffscreenTarget> target;
};

TEST_F(WorldDrawTest, SpritesSortByLayerThenOrderThenDepthThenTreeOrder) {
    struct Side {
        const char* layer;
        int order;
        float z;
    };
    struct Case {
        const char* name;
        Side red, green;  // red is created first
        uint32_t front;
    };
    // Red is made first, so tree order alone would put green in front: a case that expects red
    // shows its rule beating tree order. In "a later layer in front" red has the higher order, 3
    // against 0, and still loses because the layer is compared first.
    const Case cases[] = {
        {"ties go to the later one", {"Default", 0, 0}, {"Default", 0, 0}, kGreen},
        {"higher order in front", {"Default", 1, 0}, {"Default", 0, 0}, kRed},
        {"layer before order", {"Foreground", -5, 0}, {"Default", 10, 0}, kRed},
        {"a later layer in front", {"Background", 3, 0}, {"Effects", 0, 0}, kGreen},
        {"nearer the camera in front", {"Default", 0, -5}, {"Default", 0, 0}, kRed},
        {"order before depth", {"Default", 0, -5}, {"Default", 1, 0}, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainCamera({0, 0, -10});
        // Both squares cover the same spot, so the pixel read below shows only the one drawn last.
        for (const auto& [side, color] : {std::pair{c.red, engine::Color{1, 0, 0, 1}},
                                          std::pair{c.green, engine::Color{0, 1, 0, 1}}}) {
            auto& r = Square("square", color, {0, 0, side.z});
            r.SetSortingLayer(side.layer);
            r.SetSortingOrder(side.order);
        }
        // The middle of the 750 x 1334 screen, where the camera and both squares are centred.
        EXPECT_EQ(Render().PixelRgba(375, 667), c.front);
        Clear();
    }
}

TEST_F(WorldDrawTest, CameraPlacesWorldUnitsAndOverlayCanvasesCoverThem) {
    // Size 6.67 on the reference screen: 100 pixels a unit. The camera sits
    // one unit right, so a square at (1, 2) shows 200 pixels above centre.
    MainCamera({1, 0, -10});
    Square("brick", {1, 0, 0, 1}, {1, 2, 0});
    // Two units left of the camera, so 200 pixels left of the centre, the same place as the middle
    // of the blue cover.
    Square("ball", {0, 1, 0, 1}, {-1, 0, 0});
    hw.World().Instantiate(json::parse(R"({"name": "GameCanvas", "components": [
        {"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [750, 1334]}],
        "children": [{"name": "cover", "components": [
            {"type": "RectTransform", "size": [60, 60], "anchoredPosition": [-200, 0]},
            {"type": "Image", "color": "#0000ff"}]}]})"),
                           nullptr);
    auto& picture = Render();
    EXPECT_EQ(picture.PixelRgba(375, 667 - 200), kRed);
    EXPECT_EQ(picture.PixelRgba(375 + 45, 667 - 200), kRed);
    EXPECT_EQ(picture.PixelRgba(375 + 55, 667 - 200), kBlack);  // one unit wide, no more
    EXPECT_EQ(picture.PixelRgba(375 - 200, 667), kBlue);        // the canvas over the sprite
    // 40 pixels from the middle is past the cover's half width of 30 but inside the sprite's half
    // width of 50.
    EXPECT_EQ(picture.PixelRgba(375 - 200 + 40, 667), kGreen);  // the sprite around the cover

    // A faded sprite is drawn faded; a disabled one not at all.
    hw.World().Find("brick")->GetComponent<SpriteRenderer>()->SetAlpha(0.5f);
    hw.World().Find("ball")->GetComponent<SpriteRenderer>()->SetEnabled(false);
    // This frees the first target, so picture must not be read from here on.
    auto& faded = Render();
    // Half of red's 255 over black is about 128 in the top byte.
    EXPECT_NEAR(static_cast<int>(faded.PixelRgba(375, 667 - 200) >> 24), 128, 2);
    EXPECT_EQ(faded.PixelRgba(375 - 200 + 40, 667), kBlack);
}

TEST_F(WorldDrawTest, LetterboxedWindowMapsToTheCameraView) {
    // A 1080 x 2340 window shows the phone screen as 1080 x 1921 from y 209;
    // its corners are the camera's view, 7.5 x 13.34 units around the camera.
    const engine::sdl::Viewport box = engine::sdl::Letterbox(1080, 2340);
    // 1080 * 1334 / 750 is 1920.96, rounded to 1921; the 419 rows left over are split, with 209
    // above.
    ASSERT_EQ(box, (engine::sdl::Viewport{0, 209, 1080, 1921}));
    // The world's screen is the box without its bars, so screen positions count from the box's
    // corner and not the window's.
    hw.World().GetScreen() = {box.width, box.height};
    Camera& camera = MainCamera({2, -1, -10});
    engine::sdl::SdlInput input;
    input.SetLayout(box, 1080, 2340, 1.0f);

    struct Case {
        const char* name;
        int windowX, windowY;
        Vec2 world;
    };
    // The view's height of 13.34 units spans 1921 pixels. Row 960 of the box is half a pixel above
    // its exact middle, so the centre case expects y about 0.0035 above the camera's -1. The top
    // bar case lies 209 pixels above the box, about 1.45 units beyond the view's edge: positions
    // outside the box are carried on, not clamped.
    const Case cases[] = {
        {"centre", 540, 209 + 960, {2, -1 + 6.67f - 960.0f / 1921.0f * 13.34f}},
        {"top left", 0, 209, {2 - 3.75f, -1 + 6.67f}},
        {"top right", 1080, 209, {2 + 3.75f, -1 + 6.67f}},
        {"bottom left", 0, 209 + 1921, {2 - 3.75f, -1 - 6.67f}},
        {"bottom right", 1080, 209 + 1921, {2 + 3.75f, -1 - 6.67f}},
        {"in the top bar", 540, 0, {2, -1 + 6.67f + 209.0f / 1921.0f * 13.34f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Input pointer;
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {  // a tap there
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = c.windowX;
            e.button.y = c.windowY;
            ASSERT_TRUE(input.Handle(e, pointer));
        }
        // The position is read after both press and release, so it has to outlast the tap.
        pointer.BeginFrame();
        const Vec2 world = camera.ScreenToWorld(pointer.PointerPosition());
        // A pixel is about 0.0069 units here, so the tolerance is under a third of a pixel.
        EXPECT_NEAR(world.x, c.world.x, 2e-3f);
        EXPECT_NEAR(world.y, c.world.y, 2e-3f);
        const Vec2 back = camera.WorldToScreen(world);
        // The way back ends in box coordinates: the bottom left click at window (0, 2130) returns
        // as (0, 1921).
        EXPECT_NEAR(back.x, static_cast<float>(c.windowX - box.x), 1e-2f);
        EXPECT_NEAR(back.y, static_cast<float>(c.windowY - box.y), 1e-2f);
    }
    // The screen's centre is the camera's position, whatever the screen.
    for (const engine::Screen screen : {engine::Screen{750, 1334}, engine::Screen{1080, 1921}, engine::Screen{333, 999}}) {
        // The camera was made under another screen size, so this also checks that the mapping uses
        // the size at the time of the call.
        hw.World().GetScreen() = screen;
        const Vec2 centre = camera.ScreenToWorld({screen.width * 0.5f, screen.height * 0.5f});
        EXPECT_NEAR(centre.x, 2.0f, 1e-5f);
        EXPECT_NEAR(centre.y, -1.0f, 1e-5f);
    }
}

}  // namespace
