#pragma once
// One depth-first walk over the UI, carrying world transforms, rect sizes,
// group alpha, hit blocking and mask clipping down the tree, so each node
// costs O(1). The event system raycasts over it and the renderer draws it.

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

#include <optional>
#include <vector>

namespace engine {
class Node;
class World;
}

namespace engine::ui {

class Canvas;
class Graphic;

// Affine map [a c tx; b d ty], as the node tree composes transforms.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // nullopt when the map is singular (a node scaled to zero).
    std::optional<Vec2> ApplyInverse(Vec2 p) const;
    Affine2 Then(const Affine2& local) const;  // this * local
    static Affine2 Local(const Node& node);
};

struct UiElement {
    Graphic* graphic = nullptr;
    Affine2 world;       // local to world
    ui::Rect rect;       // the graphic's rect in its local space
    float groupAlpha = 1.0f;
    bool blocksRaycasts = true;  // no canvas group above turns hits off
    bool interactable = true;    // no canvas group above turns interaction off
    std::optional<ui::Rect> clip;  // world-space clip of the rect masks above
    const Canvas* canvas = nullptr;  // the root canvas
};

// Every enabled graphic on an active node of a root canvas, in draw order:
// canvases by sort order (ties in root order), then depth-first.
void CollectDrawList(World& world, std::vector<UiElement>& out);

// Applies parent rect changes to the rects of active nodes (anchoring),
// top-down; an inactive subtree catches up when it is active again.
void SyncAllRects(World& world);
// The same for everything under `root`, hidden nodes included, for tools
// that lay a template out without showing it.
void SyncRectsUnder(const Node& root);

}  // namespace engine::ui
