#pragma once
// Turns the node tree into a draw list. UI graphics come in the UI's own draw
// order (root canvases by sort order, ties in root order, each walked depth
// first in sibling order) and draw their meshes with colour x tint x the
// canvas groups' alpha, inside the clip rectangle of the rect masks above
// them; texts draw their glyph quads with bitmaps from the glyph atlas.
// World renderers (sprites, particles, lines, trails: the render::Renderer
// base) on no canvas draw first, behind every canvas, through the scene
// camera (or, with none, in reference units like the canvases); those inside
// a canvas draw over that canvas's UI and under the next canvas. Either way
// they go by sorting layer, then order in layer, then (on no canvas) depth,
// then tree order.

#include "platform/core/Math.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/GlyphAtlas.h"
#include "platform/sdl/ScreenMapping.h"
#include "platform/ui/Mesh.h"
#include "platform/ui/UiWalk.h"

#include <optional>
#include <vector>

namespace engine {
class World;
}

namespace engine {
class Component;
class Node;
}

namespace engine::render {
class Camera;
class Renderer;
}

namespace engine::ui {
class Canvas;
class Text;
}

namespace engine::sdl {

class SceneDrawer {
public:
    // Lays the UI out, then draws every visible graphic of `world`.
    void Build(World& world, DrawList& out);

    GlyphAtlas& Glyphs() { return glyphs_; }

private:
    struct Entry {
        render::Renderer* renderer;
        const ui::Canvas* canvas;  // the root canvas it sits in, or nullptr
        int layer;
        int order;
        float depth;  // world z on no canvas; 0 inside one (tree order there)
        size_t sequence;  // tree order, the last tie-break
    };

    void Collect(Node& node, const ui::Canvas* canvas);
    ScreenMapping WorldMapping(World& world) const;
    void DrawRenderers(const ui::Canvas* canvas, const ScreenMapping& mapping, DrawList& out);
    void DrawMesh(const ui::Mesh& mesh, const ScreenMapping& mapping, const std::shared_ptr<const Texture>& texture,
                  DrawList& out);
    void DrawElement(const ui::UiElement& element, const ScreenMapping& mapping, DrawList& out);
    void DrawText(ui::Text& text, const ui::UiElement& element, const ScreenMapping& mapping, Color tint,
                  const std::optional<ClipRect>& clip, DrawList& out);

    GlyphAtlas glyphs_;
    std::vector<Entry> renderers_;
    render::Camera* camera_ = nullptr;  // this frame's, found by the walk
    ui::Mesh mesh_;
    std::vector<const ui::Canvas*> canvases_;
    std::vector<ui::UiElement> elements_;  // scratch, reused between frames
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine::sdl
