/*
 * Builds and caches the mesh of a UI element and answers hit tests against it. GetMesh compares
 * the current rect with the one last built, and on a change or a dirty flag runs BuildMesh and
 * then the node's mesh modifiers over the same mesh. Setters that alter vertices only mark it
 * dirty, so several changes cost one rebuild. Raycast works from the rect, the masks and the
 * filter, without touching the mesh.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Guard.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiJson.h"
#include "platform/ui/UiSystem.h"

namespace engine::ui {

// Corners go bottom-left, top-left, top-right, bottom-right. Texture v runs down, so the bottom
// corners take uvMax.y. Indices start at the current vertex count, which lets quads be appended to
// a filled mesh.
void Mesh::AddQuad(Vec2 min, Vec2 max, Color color, Vec2 uvMin, Vec2 uvMax) {
    const uint32_t first = static_cast<uint32_t>(vertices.size());
    vertices.push_back({{min.x, min.y}, color, {uvMin.x, uvMax.y}});
    vertices.push_back({{min.x, max.y}, color, {uvMin.x, uvMin.y}});
    vertices.push_back({{max.x, max.y}, color, {uvMax.x, uvMin.y}});
    vertices.push_back({{max.x, min.y}, color, {uvMax.x, uvMax.y}});
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

void Mesh::AddFrame(float left, float top, float right, float bottom, Vec2 holeMin, Vec2 holeMax, Color color) {
    const uint32_t first = static_cast<uint32_t>(vertices.size());
    for (Vec2 p : {Vec2{left, top}, Vec2{right, top}, Vec2{right, bottom}, Vec2{left, bottom}, Vec2{holeMin.x, holeMax.y},
                   holeMax, Vec2{holeMax.x, holeMin.y}, holeMin})
        AddVertex(p, color);
    // Vertices 0 to 3 are the outer corners and 4 to 7 the hole's, both clockwise from top-left.
    // Each pair of triangles fills one side, and none covers the hole.
    static constexpr uint32_t kFrame[8][3] = {{4, 0, 1}, {4, 1, 5}, {5, 1, 2}, {5, 2, 6},
                                              {6, 2, 3}, {6, 3, 7}, {7, 3, 0}, {7, 0, 4}};
    for (const auto& t : kFrame) AddTriangle(first + t[0], first + t[1], first + t[2]);
}

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    meshDirty_ = true;
}

void Graphic::SetAlpha(float alpha) {
    Color c = color_;
    c.a = alpha;
    SetColor(c);
}

RectTransform& Graphic::GetRectTransform() {
    if (RectTransform* rect = rect_.TryGet()) return *rect;
    RectTransform& rect = RectTransform::Ensure(GetNode());
    rect_ = Ref<RectTransform>(&rect);
    return rect;
}

// Const lookup that neither adds a missing rect nor stores the one it finds, so the result may be
// null.
const RectTransform* Graphic::RectOrNull() const {
    if (const RectTransform* rect = rect_.TryGet()) return rect;
    return RectTransform::Of(GetNode());
}

const Mesh& Graphic::GetMesh() {
    const ui::Rect r = GetRectTransform().GetRect();
    if (meshDirty_ || !(r == builtRect_)) {
        // Cleared before building, so a SetVerticesDirty call made during the build still causes a
        // rebuild next time.
        meshDirty_ = false;
        builtRect_ = r;
        mesh_.Clear();
        BuildMesh(mesh_);
        ApplyModifiers();
    }
    return mesh_;
}

void Graphic::BuildMesh(Mesh& mesh) {
    const ui::Rect r = GetRectTransform().GetRect();
    mesh.AddQuad(r.Min(), r.Max(), color_);
}

// Modifiers run in component order, each working on the result of the one before. They run only
// during a rebuild, so a changed modifier setting shows once the mesh is marked dirty.
void Graphic::ApplyModifiers() {
    Node& node = GetNode();
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        auto* modifier = dynamic_cast<IMeshModifier*>(c);
        if (!modifier || !c->Enabled() || c->IsDestroying()) continue;
        Guard("mesh modifier", [&] { modifier->ModifyMesh(mesh_); });
    }
}

bool Graphic::IsRaycastLocationValid(Vec2 /*screenPoint*/) const { return true; }

// Does not look at raycastTarget_; the caller has to check that flag itself.
bool Graphic::Raycast(Vec2 screenPoint) const {
    const RectTransform* rect = RectOrNull();
    if (!rect || !rect->ContainsScreenPoint(screenPoint)) return false;
    if (!RectMask::PassesMasks(GetNode(), screenPoint)) return false;
    return IsRaycastLocationValid(screenPoint);
}

std::optional<ui::Rect> Graphic::WorldClipRect() const { return RectMask::ClipFor(GetNode()); }

float Graphic::EffectiveAlpha() const { return color_.a * tint_.a * CanvasGroup::AlphaOf(GetNode()); }

void Graphic::Awake() {
    GetRectTransform();
    // The layout pass keeps the rect placed from now on.
    UiSystem::Of(GetWorld());
}

void Graphic::Load(const nlohmann::json& fields) {
    color_ = json::ReadColor(fields, "color", color_);
    raycastTarget_ = json::ReadBool(fields, "raycastTarget", raycastTarget_);
    meshDirty_ = true;
}

void Graphic::Save(nlohmann::json& fields) const {
    fields["color"] = json::Write(color_);
    fields["raycastTarget"] = raycastTarget_;
}

}  // namespace engine::ui
