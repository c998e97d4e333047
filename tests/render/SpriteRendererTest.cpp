// World sprites: their geometry, and the animator and tweens reaching them
// through the same colour and sprite interfaces as UI images.
#include "platform/anim/AnimComponents.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiComponents.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using engine::Node;
using engine::Vec2;
using engine::render::SpriteDrawMode;
using engine::render::SpriteRenderer;
namespace anim = engine::anim;
namespace fs = std::filesystem;
using Json = nlohmann::json;

// A plain sprite of w x h pixels over its own texture.
std::shared_ptr<const engine::Sprite> PlainSprite(int w, int h, engine::SpriteBorder border = {}) {
    // The texture has no picture in it; the tests need just its size and the border, in pixels.
    auto sprite = engine::Sprite::FromTexture(std::make_shared<engine::Texture>(w, h));
    sprite->border = border;
    return sprite;
}

class SpriteRendererTest : public ::testing::Test {
protected:
    // The component types are registered before any test body runs, since templates name them by
    // text, such as "SpriteRenderer" or "Camera", when they are instantiated.
    SpriteRendererTest() {
        engine::ui::RegisterComponents();
        engine::render::RegisterComponents();
        anim::RegisterComponents();
    }

    // Makes a root node for the renderer, so its local and world positions agree. The sprite may
    // be null, as in the animator test, where a state supplies it later. The world owns the node,
    // and the reference is good until the node is destroyed.
    SpriteRenderer& Sprite(const std::string& name, std::shared_ptr<const engine::Sprite> sprite) {
        Node& n = hw.World().CreateRoot(name);
        auto& r = n.AddComponent<SpriteRenderer>();
        r.SetSprite(std::move(sprite));
        return r;
    }

    kesh::test::HeadlessWorld hw;
};

void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST_F(SpriteRendererTest, QuadFollowsPivotFlipsAndTheNodeTransform) {
    // A 200 x 100 pixel sprite is 2 x 1 units around its centre. Corners come
    // bottom left, top left, top right, bottom right, each with the uv it shows.
    struct Case {
        const char* name;
        bool flipX, flipY;
        engine::Vec3 position;
        float rotation;
        engine::Vec3 parentScale;
        Vec2 bottomLeft, topRight;  // world corners of the uv (0, 1) and (1, 0) vertices
    };
    // With 100 pixels to a unit, the plain corners are at (-1, -0.5) and (1, 0.5). Moving adds (3,
    // -2) and ignores z. A quarter turn maps (x, y) to (-y, x), so (-1, -0.5) becomes (0.5, -1).
    // Under the scaled parent the child's offset is scaled too: (1 - 1, -0.5) times (0.5, 2) is
    // (0, -1), and (1 + 1, 0.5) gives (1, 1).
    const Case cases[] = {
        {"plain", false, false, {0, 0, 0}, 0, {1, 1, 1}, {-1, -0.5f}, {1, 0.5f}},
        {"moved", false, false, {3, -2, 5}, 0, {1, 1, 1}, {2, -2.5f}, {4, -1.5f}},
        {"flipX mirrors about the origin", true, false, {0, 0, 0}, 0, {1, 1, 1}, {1, -0.5f}, {-1, 0.5f}},
        {"flipY", false, true, {0, 0, 0}, 0, {1, 1, 1}, {-1, 0.5f}, {1, -0.5f}},
        {"turned a quarter", false, false, {0, 0, 0}, 90, {1, 1, 1}, {0.5f, -1}, {-0.5f, 1}},
        {"under a scaled parent", false, false, {1, 0, 0}, 0, {0.5f, 2, 1}, {0, -1}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& parent = hw.World().CreateRoot("parent");
        parent.SetLocalScale(c.parentScale);
        Node& child = parent.AddChild("brick");
        child.SetLocalPosition(c.position);
        child.SetLocalRotation(c.rotation);
        auto& r = child.AddComponent<SpriteRenderer>();
        r.SetSprite(PlainSprite(200, 100));
        r.SetFlipX(c.flipX);
        r.SetFlipY(c.flipY);
        engine::render::Mesh mesh;
        r.BuildMesh(mesh);
        ASSERT_EQ(mesh.vertices.size(), 4u);
        ASSERT_EQ(mesh.indices.size(), 6u);
        // The uv stays with its vertex and a flip moves the position instead. With flipX, vertex 0
        // still shows the picture's bottom left but lies on the right.
        EXPECT_EQ(mesh.vertices[0].uv, (Vec2{0, 1}));
        ExpectNear(mesh.vertices[0].position, c.bottomLeft);
        EXPECT_EQ(mesh.vertices[2].uv, (Vec2{1, 0}));
        ExpectNear(mesh.vertices[2].position, c.topRight);
        // Destroying the parent takes the child with it, and the frame lets that finish before the
        // next case builds nodes of the same names.
        hw.World().Destroy(parent);
        hw.Frames(1);
    }
}

TEST_F(SpriteRendererTest, SlicedSpriteKeepsItsBorderAtPixelSize) {
    // 40 x 40 pixels with a 10 pixel border, drawn 3 x 1 units: the border
    // stays 0.1 units; at 0.1 x 0.1 units the borders shrink to fit.
    struct Case {
        Vec2 size;
        size_t quads;
        float firstColumnEnd;  // x of the left border's inner edge
    };
    // At 3 x 1 the left edge is -1.5 and the border 0.1, so the inner edge is at -1.4 and there
    // are 3 x 3 quads. At 0.1 x 0.1 the two borders want 0.2, so each shrinks to 0.05: the inner
    // edge is -0.05 + 0.05 = 0, the middle row and column vanish, and 2 x 2 corner quads remain.
    for (const Case c : {Case{{3, 1}, 9, -1.4f}, Case{{0.1f, 0.1f}, 4, 0.0f}}) {
        SCOPED_TRACE(c.size.x);
        auto& r = Sprite("panel", PlainSprite(40, 40, {10, 10, 10, 10}));
        r.SetDrawMode(SpriteDrawMode::Sliced);
        r.SetSize(c.size);
        EXPECT_EQ(r.Size(), c.size);
        engine::render::Mesh mesh;
        r.BuildMesh(mesh);
        EXPECT_EQ(mesh.vertices.size(), c.quads * 4);
        ExpectNear(mesh.vertices[0].position, {-c.size.x / 2, -c.size.y / 2});
        // Vertex 2 is the top right corner of the first quad, the bottom left corner piece, so its
        // x is where the left border ends.
        EXPECT_NEAR(mesh.vertices[2].position.x, c.firstColumnEnd, 1e-4f);
        // 10 of 40 pixels is 0.25. The share is the same in both cases, because shrinking a border
        // squeezes its picture and does not crop it.
        EXPECT_NEAR(mesh.vertices[2].uv.x, 0.25f, 1e-5f);  // the border's share of the texture
        hw.World().Destroy(r.GetNode());
        hw.Frames(1);
    }
    auto& simple = Sprite("simple", PlainSprite(40, 40, {10, 10, 10, 10}));
    // The size is set but has no effect in this mode: 40 pixels stay 0.4 units.
    simple.SetSize({3, 1});
    EXPECT_EQ(simple.Size(), (Vec2{0.4f, 0.4f}));  // simple drawing keeps the sprite's size
}

TEST_F(SpriteRendererTest, AnimatorIntParameterPicksTheSpriteAndColourTracksTint) {
    // The brick look: "Stype" chooses a state whose sprite track shows one
    // colour of brick; -1 (bombs) plays a state that tints instead.
    const fs::path root = hw.DataDir() / "res";
    fs::create_directories(root / "Bricks");
    engine::Resources::Get().AddRoot(root);
    // The three pictures differ in width, so the width of the sprite shown tells which state is
    // playing.
    const struct {
        const char* name;
        int pixels;
    } files[] = {{"blue", 10}, {"green", 20}, {"red", 30}};
    for (const auto& f : files) {
        ASSERT_TRUE(engine::Texture(f.pixels, f.pixels).SavePng(root / "Bricks" / (std::string(f.name) + ".png")));
    }
    std::string error;
    // Transitions name a target and a condition but no source state, so any colour can follow any
    // other. The conditions do not overlap: 0, 1, 2 or below 0. Bomb has no sprite track and the
    // colour states have no color track, which the steps below rely on.
    auto controller = anim::AnimatorController::Parse(Json::parse(R"({
        "parameters": [{"name": "Stype", "type": "int", "default": 0}],
        "default": "Blue",
        "states": [
            {"name": "Blue", "tracks": [{"property": "sprite", "keys": [[0, "Bricks/blue"]]}]},
            {"name": "Green", "tracks": [{"property": "sprite", "keys": [[0, "Bricks/green"]]}]},
            {"name": "Red", "tracks": [{"property": "sprite", "keys": [[0, "Bricks/red"]]}]},
            {"name": "Bomb", "length": 1, "loop": true, "tracks": [
                {"property": "color", "keys": [[0, [1, 1, 1, 1]], [1, [1, 0, 0, 1]]]}]}],
        "transitions": [
            {"to": "Blue", "when": [{"parameter": "Stype", "equals": 0}]},
            {"to": "Green", "when": [{"parameter": "Stype", "equals": 1}]},
            {"to": "Red", "when": [{"parameter": "Stype", "equals": 2}]},
            {"to": "Bomb", "when": [{"parameter": "Stype", "less": 0}]}]})"),
                                                      error);
    ASSERT_TRUE(controller) << error;
    // Starts without a sprite, so the one found after the first step must have come from the
    // default state.
    auto& brick = Sprite("Brick", nullptr);
    auto& animator = brick.GetNode().AddComponent<anim::Animator>();
    animator.SetController(controller);

    // At -1 the Bomb state keeps the green brick's 20 pixels and takes green from 1 to 0 over a
    // second, giving 0.5 after half of it. Going back to 0 restores the blue sprite, but nothing
    // writes the colour, so 0.5 remains. The order of the steps matters for that reason.
    const struct {
        int stype;
        float pixels;  // width of the sprite shown, 0 for "unchanged"
        float green;   // the renderer's colour after half a second
    } steps[] = {{0, 10, 1}, {2, 30, 1}, {1, 20, 1}, {-1, 20, 0.5f}, {0, 10, 0.5f}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.stype);
        animator.SetInteger("Stype", s.stype);
        hw.Seconds(0.5f);
        ASSERT_TRUE(brick.GetSprite());
        EXPECT_EQ(brick.GetSprite()->Size().x, s.pixels);
        // The tolerance leaves room for about one frame of the tint, which changes by 1/60, or
        // 0.017, a frame.
        EXPECT_NEAR(brick.GetColor().g, s.green, 0.02f);
    }
}

TEST_F(SpriteRendererTest, TweensFadeAndColourASpriteLikeAnImage) {
    auto& r = Sprite("ball", PlainSprite(10, 10));
    // The linear ease is what makes half the time mean half the alpha; another curve would give a
    // different value at 0.5 s.
    anim::Tween::Fade(r, 0.0f, 1.0f).SetEase(anim::Ease::Linear);
    hw.Seconds(0.5f);
    EXPECT_NEAR(r.GetColor().a, 0.5f, 1e-3f);
    EXPECT_EQ(r.GetColor().r, 1.0f);  // a fade leaves the colour alone
    // Together with the first wait this is 1.1 s, past the end of the 1 s fade, so the alpha must
    // be exactly 0.
    hw.Seconds(0.6f);
    EXPECT_EQ(r.GetColor().a, 0.0f);

    // The ball's impact look: to orange in 0.2 s, alpha included.
    const engine::Color orange{239 / 255.0f, 69 / 255.0f, 15 / 255.0f, 1.0f};
    bool done = false;
    anim::Tween::ToColor(r, orange, 0.2f).OnComplete([&] { done = true; });
    // A little more than the 0.2 s the tween lasts, so the end colour and the completion are both
    // due.
    hw.Seconds(0.25f);
    EXPECT_TRUE(done);
    EXPECT_NEAR(r.GetColor().g, orange.g, 1e-5f);
    EXPECT_NEAR(r.GetColor().b, orange.b, 1e-5f);

    // Gone mid-tween: the tween ends without its completion.
    bool called = false;
    anim::Tween::Fade(r, 0.0f, 1.0f).OnComplete([&] { called = true; });
    hw.World().Destroy(r.GetNode());
    // Longer than the 1 s fade, so a tween that outlived its node would have completed by now and
    // set the flag.
    hw.Seconds(1.5f);
    EXPECT_FALSE(called);
}

TEST_F(SpriteRendererTest, TemplatesCarrySpriteRenderersAndTheCamera) {
    const fs::path root = hw.DataDir() / "res";
    fs::create_directories(root / "Balls");
    engine::Resources::Get().AddRoot(root);
    ASSERT_TRUE(engine::Texture(50, 50).SavePng(root / "Balls" / "ball.png"));
    // The fields differ from what a new renderer would show, so one that was not read would be
    // noticed. The exception is flipY, which is left out to check that it stays false.
    Node& scene = hw.World().Instantiate(Json::parse(R"({"name": "DZK_Game", "children": [
        {"name": "Main Camera", "position": [0, 1, -10],
         "components": [{"type": "Camera", "orthographicSize": 5}]},
        {"name": "Ball", "components": [{"type": "SpriteRenderer", "sprite": "Balls/ball", "color": "#ff000080",
            "flipX": true, "drawMode": "sliced", "size": [2, 3], "sortingLayer": "Foreground", "sortingOrder": 4}]}]})"),
                                         nullptr);
    auto* camera = engine::render::Camera::Main(hw.World());
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->GetNode().Name(), "Main Camera");
    EXPECT_EQ(camera->OrthographicSize(), 5.0f);

    const Node& ball = *scene.Find("Ball");
    const SpriteRenderer* loaded = ball.GetComponent<SpriteRenderer>();
    ASSERT_TRUE(loaded);
    // Saved and loaded again by a copy, every field comes back.
    const Node& copy = hw.World().Clone(ball, nullptr);
    const SpriteRenderer* copied = copy.GetComponent<SpriteRenderer>();
    // The loaded renderer tests reading the template, and the copied one tests writing the fields
    // out and reading them back. A field missing from the writing side would fail for the copy
    // alone.
    for (const SpriteRenderer* r : {loaded, copied}) {
        ASSERT_TRUE(r);
        ASSERT_TRUE(r->GetSprite());
        EXPECT_EQ(r->GetSprite()->Size(), (Vec2{50, 50}));
        // The last two digits of #ff000080 are the alpha, and hexadecimal 80 is 128 of 255.
        EXPECT_NEAR(r->GetColor().a, 128 / 255.0f, 1e-3f);
        EXPECT_TRUE(r->FlipX());
        EXPECT_FALSE(r->FlipY());
        EXPECT_EQ(r->DrawMode(), SpriteDrawMode::Sliced);
        // The given size counts because the mode is sliced. In simple mode this 50 pixel sprite
        // would report 0.5 x 0.5.
        EXPECT_EQ(r->Size(), (Vec2{2, 3}));
        EXPECT_EQ(r->SortingLayerName(), "Foreground");
        EXPECT_EQ(r->SortingOrder(), 4);
    }
}

TEST_F(SpriteRendererTest, UnknownSortingLayerIsLoggedAndKeepsTheLayer) {
    auto& r = Sprite("brick", PlainSprite(10, 10));
    // A known layer is set first, so that keeping it can be told from falling back to the default
    // one.
    r.SetSortingLayer("Effects");
    r.SetSortingLayer("Nowhere");
    EXPECT_EQ(r.SortingLayerName(), "Effects");
    EXPECT_TRUE(hw.Log().Contains("no sorting layer \"Nowhere\""));
}

}  // namespace
