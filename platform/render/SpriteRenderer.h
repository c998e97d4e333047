#pragma once
// A sprite in world space (registered "SpriteRenderer"). At scale 1 a sprite
// is its pixel size / 100 units (see Units.h), placed around the sprite's
// pivot at the node's origin, and follows the node's position, rotation and
// scale. Sliced sprites take `size` (units) and keep their border at its
// pixel size / 100, stretching the centre. Flips mirror the picture about
// the node's origin. No sprite draws nothing.
//
// Template fields: "sprite" (a sprite reference, as for images), "color"
// white, "flipX" false, "flipY" false, "drawMode" "simple" or "sliced",
// "size" [w, h] (units; the sliced size, default the sprite's own), and the
// renderer fields "sortingLayer", "sortingOrder".

#include "platform/assets/Sprite.h"
#include "platform/assets/SpriteTarget.h"
#include "platform/render/Renderer.h"

#include <memory>

namespace engine::render {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderer, public SpriteTarget {
public:
    const std::shared_ptr<const Sprite>& GetSprite() const override { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) override;

    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }

    SpriteDrawMode DrawMode() const { return drawMode_; }
    void SetDrawMode(SpriteDrawMode mode) { drawMode_ = mode; }
    // Units before the node's scale: the sprite's own size when simple.
    Vec2 Size() const;
    // Taken by sliced drawing; simple drawing keeps the sprite's size.
    void SetSize(Vec2 units) {
        size_ = units;
        sizeSet_ = true;
    }

    void BuildMesh(Mesh& out) override;
    std::shared_ptr<const Texture> MainTexture() const override;

    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

private:
    Vec2 NativeSize() const;
    void BuildSliced(Mesh& out, Vec2 min, Vec2 max) const;

    std::shared_ptr<const Sprite> sprite_;
    bool flipX_ = false;
    bool flipY_ = false;
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
    Vec2 size_;
    bool sizeSet_ = false;
};

}  // namespace engine::render
