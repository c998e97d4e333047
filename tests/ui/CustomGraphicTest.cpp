/*
 * Checks a custom graphic that dims the canvas except for one rect, both in the taps it lets by
 * and in the mesh it draws. The fixture lays the overlay over a button and points `hole` at a rect
 * around that button, so a tap lands either on the button or on the overlay's own one, and two
 * counters tell which. The hit test and the mesh both read `hole`, and both fall back to the full
 * rect when it is empty.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

#include "tests/ui/UiFixture.h"

using engine::Node;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Mesh;
using engine::ui::Rect;
using engine::ui::RectTransform;

namespace kesh::test {
namespace {

// A dimming frame around a hole: its own mesh, and taps pass through the hole.
class HoleOverlay : public engine::ui::Graphic {
public:
    engine::Ref<RectTransform> hole;

    bool IsRaycastLocationValid(Vec2 screen) const override {
        const RectTransform* h = hole.TryGet();
        // Inside the hole the answer is false, so the raycast goes on to what lies behind; with no
        // hole the whole rect takes taps.
        return !h || !h->ContainsScreenPoint(screen);
    }

protected:
    void BuildMesh(Mesh& mesh) override {
        const RectTransform* h = hole.TryGet();
        if (!h) {
            Graphic::BuildMesh(mesh);
            return;
        }
        const Rect outer = GetRectTransform().GetRect();
        // Both rings of vertices go into one mesh, so the hole's rect is needed in this graphic's
        // own space.
        const Rect inner = GetRectTransform().RectIn(*h);
        const auto c = GetColor();
        mesh.AddVertex({outer.XMin(), outer.YMax()}, c);
        mesh.AddVertex({outer.XMax(), outer.YMax()}, c);
        mesh.AddVertex({outer.XMax(), outer.YMin()}, c);
        mesh.AddVertex({outer.XMin(), outer.YMin()}, c);
        mesh.AddVertex({inner.XMin(), inner.YMax()}, c);
        mesh.AddVertex({inner.XMax(), inner.YMax()}, c);
        mesh.AddVertex({inner.XMax(), inner.YMin()}, c);
        mesh.AddVertex({inner.XMin(), inner.YMin()}, c);
        // Vertices 0-3 are the outer corners and 4-7 the inner ones, both clockwise from the upper
        // left. Each pair of triangles fills one side, in the order top, right, bottom, left, and
        // all eight wind the same way.
        const uint32_t tris[8][3] = {{4, 0, 1}, {4, 1, 5}, {5, 1, 2}, {5, 2, 6},
                                     {6, 2, 3}, {6, 3, 7}, {7, 3, 0}, {7, 0, 4}};
        for (const auto& t : tris) mesh.AddTriangle(t[0], t[1], t[2]);
    }
};

class CustomGraphicTest : public UiTest {
public:
    CustomGraphicTest() {
        Node& target = MakeImage(*canvas, "levelBtn", {100, 100}, {200, -300});
        target.AddComponent<Button>().AddListener([this] { ++targetTaps; });
        // Added after the level button, so the overlay lies in front of it and would take its taps
        // if there were no hole.
        Node& overlayNode = canvas->AddChild("overlay");
        auto& rect = RectTransform::Ensure(overlayNode);
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        rect.SetAnchoredPosition({0, 0});
        overlay = &overlayNode.AddComponent<HoleOverlay>();
        overlay->SetColor({0, 0, 0, 100.0f / 255.0f});
        overlayNode.AddComponent<Button>().AddListener([this] { ++dimTaps; });
        holeNode = &MakeRect(overlayNode, "mask", {160, 160}, {200, -300});
        overlay->hole = engine::Ref<RectTransform>(RectTransform::Of(*holeNode));
        Frames(1);
    }
    HoleOverlay* overlay = nullptr;
    Node* holeNode = nullptr;
    int targetTaps = 0;
    int dimTaps = 0;
};

TEST_F(CustomGraphicTest, TapsReachTheLobbyOnlyThroughTheHole) {
    driver.Tap("Canvas/levelBtn");
    EXPECT_EQ(targetTaps, 1);
    EXPECT_EQ(dimTaps, 0);
    driver.TapAt({100, 100});
    EXPECT_EQ(targetTaps, 1);
    EXPECT_EQ(dimTaps, 1);
    // A closed hole holds every tap back.
    RectTransform::Of(*holeNode)->SetSizeDelta({0, 0});
    driver.Tap("Canvas/levelBtn");
    EXPECT_EQ(targetTaps, 1);
    EXPECT_EQ(dimTaps, 2);
    // Without a hole the overlay is a plain full-screen rect.
    overlay->hole.Reset();
    // Resetting the field tells the graphic nothing, so the mesh has to be marked for a rebuild by
    // hand.
    overlay->SetVerticesDirty();
    driver.Tap("Canvas/levelBtn");
    EXPECT_EQ(targetTaps, 1);
    EXPECT_EQ(overlay->GetMesh().VertexCount(), 4u);
}

TEST_F(CustomGraphicTest, MeshIsAFrameAroundTheHoleAndFollowsTheRect) {
    const Mesh& mesh = overlay->GetMesh();
    ASSERT_EQ(mesh.VertexCount(), 8u);
    EXPECT_EQ(mesh.indices.size(), 24u);
    EXPECT_EQ(mesh.vertices[0].position, (Vec2{-375, 667}));
    // The hole is 160 wide around (200, -300): its left edge is 200 - 80 = 120 and its top is -300
    // + 80 = -220.
    EXPECT_EQ(mesh.vertices[4].position, (Vec2{120, -220}));
    EXPECT_EQ(mesh.vertices[6].position, (Vec2{280, -380}));
    EXPECT_FLOAT_EQ(mesh.vertices[5].color.a, 100.0f / 255.0f);
    // A taller screen resizes the overlay's rect: the mesh is rebuilt for it.
    World().GetScreen() = {750, 1500};
    Frames(1);
    EXPECT_EQ(overlay->GetMesh().vertices[0].position, (Vec2{-375, 750}));
}

}  // namespace
}  // namespace kesh::test
