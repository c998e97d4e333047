/*
 * Walks the node tree once per frame and turns it into draw list entries in painter's order, later
 * ones covering earlier ones. Build gathers UI elements, renderers, canvases and a camera into
 * members, sorts them, then alternates between a canvas's elements and the renderers inside it.
 * Positions pass through a ScreenMapping, which scales them and flips y, before DrawMesh,
 * DrawElement or DrawText adds them to the list. The vertex, index and mesh buffers are shared by
 * those methods and refilled for each draw, so their contents last only until the next one.
 */
#include "platform/sdl/SceneDrawer.h"

#include "platform/core/Guard.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

Color Multiply(Color c, Color tint, float alpha) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}

Vec2 LerpVec(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

// A point of a (possibly moved) quad given as fractions of its width and
// height: corners are bottom left, top left, top right, bottom right.
Vec2 InQuad(const Vec2 (&corner)[4], float fx, float fy) {
    // Blends along the bottom and top edges first, then between them, so it also holds for a
    // slanted quad. With corners (0,0), (0,10), (20,10), (20,0), fx 0.25 and fy 0.5 give (5,0),
    // (5,10) and finally (5,5).
    const Vec2 bottom = LerpVec(corner[0], corner[3], fx);
    const Vec2 top = LerpVec(corner[1], corner[2], fx);
    return LerpVec(bottom, top, fy);
}

}  // namespace

ClipRect ScreenMapping::ToScreen(const ui::Rect& r) const {
    // Rounds outward so no partly covered pixel is cut off: with centre.x 100 and scale 1.5, x
    // from 1 to 3 spans 101.5 to 104.5 and becomes 101 to 105, width 4. Screen y runs down, so
    // YMax gives the top edge.
    const int x0 = static_cast<int>(std::floor(centre.x + r.XMin() * scale));
    const int x1 = static_cast<int>(std::ceil(centre.x + r.XMax() * scale));
    const int y0 = static_cast<int>(std::floor(centre.y - r.YMax() * scale));
    const int y1 = static_cast<int>(std::ceil(centre.y - r.YMin() * scale));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void SceneDrawer::Build(World& world, DrawList& out) {
    ui::ForceLayout(world);
    const Screen& screen = world.GetScreen();
    const Vec2 centre{screen.width * 0.5f, screen.height * 0.5f};
    ui::CollectDrawList(world, elements_);
    renderers_.clear();
    canvases_.clear();
    camera_ = nullptr;
    for (Node* root : world.Roots()) {
        if (root->ActiveSelf() && !root->IsDestroying()) Collect(*root, nullptr);
    }
    // The UI walk's canvas order: sort order, ties in tree order.
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const ui::Canvas* a, const ui::Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    // The tree order is in the key, so a plain sort keeps it without a buffer.
    std::sort(renderers_.begin(), renderers_.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;  // farther first
        return a.sequence < b.sequence;
    });

    DrawRenderers(nullptr, WorldMapping(world), out);
    size_t next = 0;
    auto drawElement = [&](const ui::UiElement& element) {
        const float scale = element.canvas ? element.canvas->ScaleFactor() : ui::ScaleFactorFor(nullptr, world);
        Guard("draw graphic", [&] { DrawElement(element, {scale, centre}, out); });
    };
    for (const ui::Canvas* canvas : canvases_) {
        // One cursor moves through elements_ and stops at the first element of another canvas, so
        // this relies on canvases_ and elements_ being in the same canvas order.
        for (; next < elements_.size() && elements_[next].canvas == canvas; ++next) drawElement(elements_[next]);
        if (!renderers_.empty()) DrawRenderers(canvas, {canvas->ScaleFactor(), centre}, out);
    }
    // Elements that no canvas above claimed, such as those with a null canvas, are drawn last
    // instead of being lost.
    for (; next < elements_.size(); ++next) drawElement(elements_[next]);
    // Nothing of this frame's tree is kept for the next one.
    renderers_.clear();
    camera_ = nullptr;
}

// Visits parents before children, which gives sequence its tree order. canvas is passed by value,
// so one found here covers this node's later components and its subtree but not its siblings.
void SceneDrawer::Collect(Node& node, const ui::Canvas* canvas) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (!c->Enabled() || c->IsDestroying()) continue;
        if (auto* r = dynamic_cast<render::Renderer*>(c)) {
            if (r->GetColor().a > 0.0f) {
                renderers_.push_back({r, canvas, r->SortingLayer(), r->SortingOrder(), canvas ? 0.0f : r->Depth(),
                                      renderers_.size()});
            }
            continue;
        }
        // Only the outermost canvas on a path is recorded; renderers under a nested one still
        // belong to the root canvas.
        if (!canvas) {
            if (auto* found = dynamic_cast<ui::Canvas*>(c)) {
                canvas = found;
                canvases_.push_back(found);
                continue;
            }
        }
        // The first enabled camera in tree order wins; later ones are ignored.
        if (!camera_) {
            if (auto* camera = dynamic_cast<render::Camera*>(c)) camera_ = camera;
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        Node* child = node.Child(i);
        if (child->ActiveSelf() && !child->IsDestroying()) Collect(*child, canvas);
    }
}

ScreenMapping SceneDrawer::WorldMapping(World& world) const {
    const Screen& screen = world.GetScreen();
    if (camera_) return {camera_->PixelsPerUnit(), camera_->WorldToScreen({0.0f, 0.0f})};
    // No camera: world units are the canvases' reference units.
    return {ui::ScaleFactorFor(nullptr, world), {screen.width * 0.5f, screen.height * 0.5f}};
}

void SceneDrawer::DrawRenderers(const ui::Canvas* canvas, const ScreenMapping& mapping, DrawList& out) {
    for (const Entry& entry : renderers_) {
        if (entry.canvas != canvas) continue;
        Guard("draw renderer", [&] {
            entry.renderer->BuildMesh(mesh_);
            if (!mesh_.indices.empty()) DrawMesh(mesh_, mapping, entry.renderer->MainTexture(), out);
        });
    }
}

void SceneDrawer::DrawMesh(const ui::Mesh& mesh, const ScreenMapping& mapping,
                           const std::shared_ptr<const Texture>& texture, DrawList& out) {
    vertices_.clear();
    // Renderer meshes are taken as world positions, so no element transform is applied, and they
    // go out without a clip rectangle.
    for (const ui::UiVertex& v : mesh.vertices) vertices_.push_back({mapping.ToScreen(v.position), v.color, v.uv});
    indices_.assign(mesh.indices.begin(), mesh.indices.end());
    out.Add(texture, std::nullopt, vertices_, indices_);
}

void SceneDrawer::DrawElement(const ui::UiElement& element, const ScreenMapping& mapping, DrawList& out) {
    ui::Graphic& graphic = *element.graphic;
    const Color tint = graphic.Tint();
    const float alpha = element.groupAlpha;
    // Leaves before the mesh is asked for when one alpha factor alone makes the product zero.
    if (alpha <= 0.0f || tint.a <= 0.0f || graphic.GetColor().a <= 0.0f) return;
    std::optional<ClipRect> clip;
    if (element.clip) {
        clip = mapping.ToScreen(*element.clip);
        if (clip->w == 0 || clip->h == 0) return;  // masked away
    }
    if (auto* text = dynamic_cast<ui::Text*>(&graphic)) {
        DrawText(*text, element, mapping, tint, clip, out);
        return;
    }
    const ui::Mesh& mesh = graphic.GetMesh();
    vertices_.clear();
    for (const ui::UiVertex& v : mesh.vertices) {
        vertices_.push_back(
            {mapping.ToScreen(element.world.Apply(v.position)), Multiply(v.color, tint, alpha), v.uv});
    }
    indices_.assign(mesh.indices.begin(), mesh.indices.end());
    out.Add(graphic.MainTexture(), clip, vertices_, indices_);
}

void SceneDrawer::DrawText(ui::Text& text, const ui::UiElement& element, const ScreenMapping& mapping, Color tint,
                           const std::optional<ClipRect>& clip, DrawList& out) {
    const auto& glyphs = text.Layout().glyphs;
    const ui::Mesh& mesh = text.GetMesh();
    // Also keeps the modulo below from dividing by zero.
    if (glyphs.empty()) return;
    // Rasterised at the size the text shows on screen, so it stays sharp.
    const int pixelSize = static_cast<int>(std::lround(text.FontSize() * mapping.scale));
    static const std::vector<int> kQuadIndices{0, 1, 2, 2, 3, 0};
    const size_t quads = mesh.vertices.size() / 4;
    // With three glyphs and one shadow copy there are six quads, and quad 4 shows glyph 4 % 3 = 1.
    for (size_t q = 0; q < quads; ++q) {
        // Modifiers may add copies of the quads (shadows); each copy shows the same glyph.
        const ui::GlyphQuad& glyph = glyphs[q % glyphs.size()];
        const auto image = glyphs_.Find(glyph.codepoint, pixelSize);
        // q counts mesh quads, not drawn ones, so skipping a glyph with no image leaves the others
        // matched.
        if (!image) continue;
        Vec2 cell[4];
        for (int k = 0; k < 4; ++k) cell[k] = mesh.vertices[q * 4 + k].position;
        // The layout's quad is the glyph's cell; the bitmap covers its ink.
        const Vec2 corners[4] = {InQuad(cell, image->inkMin.x, image->inkMin.y),
                                 InQuad(cell, image->inkMin.x, image->inkMax.y),
                                 InQuad(cell, image->inkMax.x, image->inkMax.y),
                                 InQuad(cell, image->inkMax.x, image->inkMin.y)};
        // The corners go clockwise from bottom left with y up, while v grows downward in the page,
        // so the bottom corners take uvMax.y.
        const Vec2 uvs[4] = {{image->uvMin.x, image->uvMax.y},
                             {image->uvMin.x, image->uvMin.y},
                             {image->uvMax.x, image->uvMin.y},
                             {image->uvMax.x, image->uvMax.y}};
        vertices_.clear();
        for (int k = 0; k < 4; ++k) {
            const Color color = Multiply(mesh.vertices[q * 4 + k].color, tint, element.groupAlpha);
            // The ink corners are found in the text's own space and only then transformed, so a
            // rotated or scaled text keeps its bitmap aligned.
            vertices_.push_back({mapping.ToScreen(element.world.Apply(corners[k])), color, uvs[k]});
        }
        out.Add(image->page, clip, vertices_, kQuadIndices);
    }
}

}  // namespace engine::sdl
