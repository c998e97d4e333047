/*
 * Turns a sprite's pixel rectangle into texture coordinates or a pixel copy, and makes sprites
 * that cover a whole texture.
 */
#include "platform/assets/Sprite.h"

namespace engine {

Vec2 Sprite::UvMin() const {
    // Avoids a division by zero; together with UvMax's {1, 1} the fallback spans the full range.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {0, 0};
    return {static_cast<float>(rect.x) / texture->Width(), static_cast<float>(rect.y) / texture->Height()};
}

Vec2 Sprite::UvMax() const {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {1, 1};
    // With x 16 and w 32 in a texture 128 wide, u runs from 0.125 to 0.375. The cast keeps this
    // from being an integer division.
    return {static_cast<float>(rect.x + rect.w) / texture->Width(),
            static_cast<float>(rect.y + rect.h) / texture->Height()};
}

std::shared_ptr<Texture> Sprite::CopyPixels() const {
    if (!texture) return std::make_shared<Texture>(rect.w, rect.h);
    if (rect.x == 0 && rect.y == 0 && rect.w == texture->Width() && rect.h == texture->Height()) {
        return texture->Copy({0, 0, texture->Width(), texture->Height()});
    }
    return texture->Copy(rect);
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<const Texture> texture, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    // The size has to be read before the pointer is moved away on the next line. A null texture
    // leaves the rect at its default.
    if (texture) sprite->rect = {0, 0, texture->Width(), texture->Height()};
    sprite->texture = std::move(texture);
    return sprite;
}

}  // namespace engine
