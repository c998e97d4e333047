/*
 * Works out how many screen pixels make one world unit and converts points between the two spaces.
 * A canvas asks the scaler on its own node for the factor, and the scaler recomputes it when the
 * screen or its settings differ from the last call. The free functions at the end do the same
 * mapping for a node that may be on no canvas. Each pair of conversions must stay exact inverses:
 * both centre the origin and flip y.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/ComponentLookup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiJson.h"

#include <cmath>

namespace engine::ui {

namespace {

constexpr Vec2 kDefaultReference{750.0f, 1334.0f};

Vec2 ScreenSize(World& world) {
    const Screen& screen = world.GetScreen();
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

}  // namespace

// ---------------------------------------------------------------- scaler

float CanvasScaler::ComputeScale(Vec2 screen, Vec2 reference, float match) {
    // A zero or negative size has no usable logarithm, so the scale falls back to 1.
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    // Blending logarithms balances opposite ratios: twice the reference width and half its height
    // give 1 and -1, so a match of 0.5 yields 2^0 = 1, where a plain average of 2 and 0.5 would
    // give 1.25.
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(Lerp(logWidth, logHeight, Clamp01(match)));
}

float CanvasScaler::ScaleFor(const Screen& screen) const {
    // Compares every input, so the setters and Load need not clear the cache. The initial
    // lastMatch_ of -1 forces a first computation for any match from 0 to 1.
    if (screen.width != lastScreen_.width || screen.height != lastScreen_.height || reference_ != lastReference_ ||
        match_ != lastMatch_) {
        lastScreen_ = screen;
        lastReference_ = reference_;
        lastMatch_ = match_;
        lastScale_ = ComputeScale({static_cast<float>(screen.width), static_cast<float>(screen.height)}, reference_,
                                  match_);
    }
    return lastScale_;
}

// The canvas size follows the scale: re-anchor everything on it.
void CanvasScaler::SetReferenceResolution(Vec2 r) {
    reference_ = r;
    if (Node* node = TryNode()) node->MarkLayoutDirty();
}

void CanvasScaler::SetMatchWidthOrHeight(float m) {
    // Stored as given; ComputeScale clamps it, so Save writes back the unclamped value.
    match_ = m;
    if (Node* node = TryNode()) node->MarkLayoutDirty();
}

void CanvasScaler::Load(const nlohmann::json& fields) {
    reference_ = json::ReadVec2(fields, "referenceResolution", reference_);
    match_ = json::ReadFloat(fields, "matchWidthOrHeight", match_);
}

void CanvasScaler::Save(nlohmann::json& fields) const {
    fields["referenceResolution"] = json::Write(reference_);
    fields["matchWidthOrHeight"] = match_;
}

// ---------------------------------------------------------------- canvas

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, or the canvas would find itself.
    for (const Node* n = GetNode().Parent(); n; n = n->Parent()) {
        if (FindUi<Canvas>(*n)) return false;
    }
    return true;
}

float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = FindUi<CanvasScaler>(GetNode());
    if (!scaler) return 1.0f;
    return scaler->ScaleFor(GetNode().GetWorld().GetScreen());
}

Vec2 Canvas::Size() const { return ScreenSize(GetNode().GetWorld()) / ScaleFactor(); }

Vec2 Canvas::ScreenToWorld(Vec2 screen) const {
    const Vec2 size = ScreenSize(GetNode().GetWorld());
    const float s = ScaleFactor();
    // On a 1500 x 2668 screen at scale 2, pixel (0, 0) becomes (-375, 667), the top left corner.
    return {(screen.x - size.x * 0.5f) / s, (size.y * 0.5f - screen.y) / s};
}

Vec2 Canvas::WorldToScreen(Vec2 world) const {
    const Vec2 size = ScreenSize(GetNode().GetWorld());
    const float s = ScaleFactor();
    return {size.x * 0.5f + world.x * s, size.y * 0.5f - world.y * s};
}

Canvas* Canvas::RootOf(const Node& node) {
    Canvas* found = nullptr;
    for (const Node* n = &node; n; n = n->Parent()) {
        // Overwritten on the way up, so the outermost canvas wins, even over a nested one with
        // override sorting.
        if (Canvas* c = FindUi<Canvas>(*n)) found = c;
    }
    return found;
}

void Canvas::Awake() {
    // A nested canvas keeps its authored rect.
    if (!overrideSorting_) RectTransform::Ensure(GetNode()).SetDrivenBy(this);
    // A canvas is what taps land on: make sure the world delivers them.
    EventSystem::Of(GetWorld());
}

void Canvas::Load(const nlohmann::json& fields) {
    sortOrder_ = json::ReadInt(fields, "sortOrder", sortOrder_);
    // Must be read before the test below, which decides whether the canvas drives its rect.
    overrideSorting_ = json::ReadBool(fields, "overrideSorting", overrideSorting_);
    // Children read the canvas size while their own fields load.
    if (!overrideSorting_) RectTransform::Ensure(GetNode()).SetDrivenBy(this);
}

void Canvas::Save(nlohmann::json& fields) const {
    fields["sortOrder"] = sortOrder_;
    if (overrideSorting_) fields["overrideSorting"] = true;
}

// ---------------------------------------------------------------- mapping

namespace {

// Prefers the node's outermost canvas, then the first active root node that carries a canvas
// itself; canvases deeper under other roots are not searched. Null sends the caller to the default
// scale.
const Canvas* MappingCanvas(const Node* node, World& world) {
    if (node) {
        if (const Canvas* c = Canvas::RootOf(*node)) return c;
    }
    for (Node* root : world.Roots()) {
        if (!root->ActiveInHierarchy()) continue;
        if (const Canvas* c = FindUi<Canvas>(*root)) return c;
    }
    return nullptr;
}

float DefaultScale(World& world) {
    // Match 0 uses the width alone: a screen 1500 pixels wide gives a scale of 2.
    return CanvasScaler::ComputeScale(ScreenSize(world), kDefaultReference, 0.0f);
}

}  // namespace

float ScaleFactorFor(const Node* node, World& world) {
    const Canvas* canvas = MappingCanvas(node, world);
    return canvas ? canvas->ScaleFactor() : DefaultScale(world);
}

Vec2 ScreenToWorld(World& world, Vec2 screen, const Node* on) {
    const Vec2 size = ScreenSize(world);
    const float s = ScaleFactorFor(on, world);
    return {(screen.x - size.x * 0.5f) / s, (size.y * 0.5f - screen.y) / s};
}

Vec2 WorldToScreen(World& world, Vec2 worldPoint, const Node* on) {
    const Vec2 size = ScreenSize(world);
    const float s = ScaleFactorFor(on, world);
    return {size.x * 0.5f + worldPoint.x * s, size.y * 0.5f - worldPoint.y * s};
}

}  // namespace engine::ui
