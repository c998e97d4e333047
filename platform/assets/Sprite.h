#pragma once
// A named rectangle of a texture: what images show. Sprites from atlases share
// their atlas's texture; a sprite can also cover a whole runtime texture (a
// downloaded picture).

#include "platform/assets/Texture.h"
#include "platform/core/Math.h"

#include <memory>
#include <string>

namespace engine {

// Nine-slice insets in pixels (left, top, right, bottom).
struct SpriteBorder {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    bool IsZero() const { return left == 0.0f && top == 0.0f && right == 0.0f && bottom == 0.0f; }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

struct Sprite {
    std::string name;
    std::shared_ptr<const Texture> texture;
    PixelRect rect;  // in the texture, y down
    SpriteBorder border;
    Vec2 pivot{0.5f, 0.5f};

    Vec2 Size() const { return {static_cast<float>(rect.w), static_cast<float>(rect.h)}; }
    // Texture coordinates of the rect, u right and v down, 0..1.
    Vec2 UvMin() const;
    Vec2 UvMax() const;

    // A readable copy of the sprite's pixels: the sub-rectangle when the sprite
    // is part of a larger texture, else the whole texture (copied).
    std::shared_ptr<Texture> CopyPixels() const;

    // A sprite over a whole texture, pivot at its centre.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<const Texture> texture, std::string name = {});
};

}  // namespace engine
