#pragma once
// Overlay canvases. Every root canvas fills the screen: its rect is the screen
// size divided by its scale factor, centred on the world origin, so all
// canvases share one world space in reference units (x right, y up) and icons
// can fly between them. Screen pixels map to world units with a fixed
// mapping (the canvas node's own transform moves its content, which is how
// a canvas shake shows). Draw order: canvases by sort order (then root
// order), then a depth-first walk of each canvas; a nested canvas with
// override sorting is drawn as a canvas of its own.

#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"

namespace engine {
class Node;
class World;
}

namespace engine::ui {

// Reference-resolution scaling: scale = 2^lerp(log2(w / refW), log2(h / refH), match).
class CanvasScaler final : public Component {
public:
    Vec2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 r);
    // 0 matches the width, 1 the height.
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);

    float ScaleFor(const Screen& screen) const;
    static float ComputeScale(Vec2 screen, Vec2 reference, float match);

    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

private:
    Vec2 reference_{750.0f, 1334.0f};
    float match_ = 0.0f;
    // The last answer, kept: every rect size asks for it.
    mutable Screen lastScreen_{0, 0};
    mutable Vec2 lastReference_;
    mutable float lastMatch_ = -1.0f;
    mutable float lastScale_ = 1.0f;
};

class Canvas final : public Component {
public:
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }
    // A nested canvas that sorts on its own: its subtree draws (and takes taps)
    // by its sort order among all canvases instead of in its parent's walk.
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }

    // No canvas above this one.
    bool IsRootCanvas() const;
    // Screen pixels per world unit (the scaler's, 1 without one).
    float ScaleFactor() const;
    // The canvas's size in world units.
    Vec2 Size() const;

    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;

    // The outermost canvas above (or on) `node`.
    static Canvas* RootOf(const Node& node);

    void Awake() override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

private:
    int sortOrder_ = 0;
    bool overrideSorting_ = false;
};

// The screen mapping of `node`'s canvas, or of the first root canvas of the
// world (or a default 750 x 1334, match-width scaler) for nodes on none.
float ScaleFactorFor(const Node* node, World& world);
Vec2 ScreenToWorld(World& world, Vec2 screen, const Node* on = nullptr);
Vec2 WorldToScreen(World& world, Vec2 worldPoint, const Node* on = nullptr);

}  // namespace engine::ui
