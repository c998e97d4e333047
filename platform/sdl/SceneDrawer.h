#pragma once
// Turns the node tree into a draw list. UI graphics come in the UI's own draw
// order (root canvases by sort order, ties in root order, each walked depth
// first in sibling order) and draw their meshes with colour x tint x the
// canvas groups' alpha, inside the clip rectangle of the rect masks above
// them; texts draw their glyph quads with bitmaps from the glyph atlas.

#include "platform/core/Math.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/GlyphAtlas.h"
#include "platform/ui/UiWalk.h"

#include <optional>
#include <vector>

namespace engine {
class World;
}

namespace engine::ui {
class Text;
}

namespace engine::sdl {

// World space (reference units, y up, origin at the screen centre) to screen
// pixels (y down).
struct ScreenMapping {
    float scale = 1.0f;  // pixels per unit
    Vec2 centre;         // where the world origin lands

    Vec2 ToScreen(Vec2 world) const { return {centre.x + world.x * scale, centre.y - world.y * scale}; }
    ClipRect ToScreen(const ui::Rect& world) const;
};

class SceneDrawer {
public:
    // Lays the UI out, then draws every visible graphic of `world`.
    void Build(World& world, DrawList& out);

    GlyphAtlas& Glyphs() { return glyphs_; }

private:
    void DrawElement(const ui::UiElement& element, const ScreenMapping& mapping, DrawList& out);
    void DrawText(ui::Text& text, const ui::UiElement& element, const ScreenMapping& mapping, Color tint,
                  const std::optional<ClipRect>& clip, DrawList& out);

    GlyphAtlas glyphs_;
    std::vector<ui::UiElement> elements_;  // scratch, reused between frames
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine::sdl
