#pragma once
// Base of everything drawn in world space (anything that is not a UI
// graphic): sprites, particles, lines and trails. It carries what the scene
// drawer sorts and tints by: a sorting layer, an order in that layer, a
// colour that multiplies whatever the renderer draws (tweens and animator
// colour tracks set it), and its draw-list entry, the triangles it hands
// over each frame in world units.
//
// Draw order: sorting layer, then order in layer, then depth (the node's
// world z: farther from the camera, a larger z, draws first), then tree
// order. A renderer shows while it is enabled on an active node and its
// colour is not fully transparent.
//
// Template fields shared by every renderer: "sortingLayer" "Default" (one of
// SortingLayers::kNames), "sortingOrder" 0.

#include "platform/assets/Texture.h"
#include "platform/core/ColorTarget.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/SortingLayers.h"
#include "platform/ui/Mesh.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
struct Sprite;
}

namespace engine::render {

// A renderer's triangles: the UI's vertex list, but with positions in world
// units and colours already multiplied by the renderer's colour.
using Mesh = ui::Mesh;

class Renderer : public Component, public ColorTarget {
public:
    int SortingLayer() const { return layer_; }
    std::string_view SortingLayerName() const;
    // An unknown name is logged and leaves the layer as it was.
    void SetSortingLayer(std::string_view name);
    int SortingOrder() const { return order_; }
    void SetSortingOrder(int order) { order_ = order; }

    Color GetColor() const override { return color_; }
    void SetColor(Color c) override { color_ = c; }

    bool IsVisible() const { return IsActiveAndEnabled() && color_.a > 0.0f; }
    float Depth() const;

    // The draw-list entry: this frame's triangles (out is cleared first).
    virtual void BuildMesh(Mesh& out) = 0;
    // The texture the mesh's uvs refer to; nullptr draws plain colour.
    virtual std::shared_ptr<const Texture> MainTexture() const { return nullptr; }

    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;
    bool WantsUpdate() const override { return false; }

protected:
    // The sprite a reference names, nullptr for "" or an unknown one.
    static std::shared_ptr<const Sprite> ResolveSprite(const std::string& reference);
    // `c` times the renderer's colour.
    Color Tinted(Color c) const { return {c.r * color_.r, c.g * color_.g, c.b * color_.b, c.a * color_.a}; }

private:
    int layer_ = SortingLayers::kDefault;
    int order_ = 0;
    Color color_;
};

}  // namespace engine::render
