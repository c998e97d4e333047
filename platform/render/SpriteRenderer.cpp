/*
 * Turns a sprite into world-space quads: one for a simple sprite or one without borders, up to
 * nine for a sliced one. BuildMesh lays the quads out in local units around the pivot, then flips
 * and transforms every vertex in a single pass, so BuildSliced needs to know nothing of the node.
 * Until a size is set explicitly, the stored size follows the sprite.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/assets/SpriteAtlas.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/render/Units.h"
#include "platform/ui/UiJson.h"

#include <algorithm>

namespace engine::render {

void SpriteRenderer::SetSprite(std::shared_ptr<const Sprite> sprite) {
    sprite_ = std::move(sprite);
    // Keeps the sliced size at the sprite's own, so a later switch to sliced mode starts from it.
    // With no sprite it becomes zero.
    if (!sizeSet_) size_ = NativeSize();
}

Vec2 SpriteRenderer::NativeSize() const { return sprite_ ? sprite_->Size() / kPixelsPerUnit : Vec2{}; }

Vec2 SpriteRenderer::Size() const { return drawMode_ == SpriteDrawMode::Sliced ? size_ : NativeSize(); }

std::shared_ptr<const Texture> SpriteRenderer::MainTexture() const { return sprite_ ? sprite_->texture : nullptr; }

void SpriteRenderer::BuildMesh(Mesh& out) {
    out.Clear();
    if (!sprite_) return;
    const Vec2 size = Size();
    // The pivot is a fraction of the size: pivot (0.5, 0) with size 2 x 1 gives corners (-1, 0)
    // and (1, 1).
    const Vec2 min{-sprite_->pivot.x * size.x, -sprite_->pivot.y * size.y};
    const Vec2 max = min + size;
    if (drawMode_ == SpriteDrawMode::Sliced && !sprite_->border.IsZero()) {
        BuildSliced(out, min, max);
    } else {
        out.AddQuad(min, max, GetColor(), sprite_->UvMin(), sprite_->UvMax());
    }
    // Local to world, flipped about the node's origin as asked.
    const Node::Affine world = GetNode().WorldMatrix();
    // The sign is applied before the world matrix, so the mirror axis passes through the pivot: a
    // quad spanning x 0 to 2 becomes -2 to 0, not the same rectangle with its picture reversed.
    const float fx = flipX_ ? -1.0f : 1.0f;
    const float fy = flipY_ ? -1.0f : 1.0f;
    for (ui::UiVertex& v : out.vertices) v.position = world.Apply({v.position.x * fx, v.position.y * fy});
}

void SpriteRenderer::BuildSliced(Mesh& out, Vec2 min, Vec2 max) const {
    const SpriteBorder& b = sprite_->border;
    const float width = max.x - min.x;
    const float height = max.y - min.y;
    // Borders shrink together when the sprite is drawn smaller than they are.
    float sx = 1.0f / kPixelsPerUnit;
    float sy = 1.0f / kPixelsPerUnit;
    // Two 30 pixel borders need 0.6 units. At width 0.3 the scale drops to 0.3 / 60 = 0.005, each
    // border takes 0.15, and the centre column vanishes. The axes shrink independently.
    if ((b.left + b.right) * sx > width && b.left + b.right > 0) sx = width / (b.left + b.right);
    if ((b.top + b.bottom) * sy > height && b.top + b.bottom > 0) sy = height / (b.top + b.bottom);
    const float xs[4] = {min.x, min.x + b.left * sx, max.x - b.right * sx, max.x};
    const float ys[4] = {min.y, min.y + b.bottom * sy, max.y - b.top * sy, max.y};

    const Vec2 uvMin = sprite_->UvMin();
    const Vec2 uvMax = sprite_->UvMax();
    const float tw = sprite_->texture ? static_cast<float>(sprite_->texture->Width()) : 1.0f;
    const float th = sprite_->texture ? static_cast<float>(sprite_->texture->Height()) : 1.0f;
    // Borders are measured here in unshrunk texture pixels, so a squeezed border still shows its
    // whole strip of the picture.
    const float us[4] = {uvMin.x, uvMin.x + b.left / tw, uvMax.x - b.right / tw, uvMax.x};
    // v runs down: the bottom row is the largest v.
    const float vs[4] = {uvMax.y, uvMax.y - b.bottom / th, uvMin.y + b.top / th, uvMin.y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Float dust of borders shrunk to fit is no column.
            if (xs[col + 1] - xs[col] <= 1e-6f || ys[row + 1] - ys[row] <= 1e-6f) continue;
            // Rows go upwards while v falls, so the row's upper edge, vs[row + 1], supplies the
            // smaller v and comes first, as in the simple quad.
            out.AddQuad({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, GetColor(), {us[col], vs[row + 1]},
                        {us[col + 1], vs[row]});
        }
    }
}

void SpriteRenderer::Load(const nlohmann::json& fields) {
    Renderer::Load(fields);
    using namespace ui::json;
    const std::string reference = ReadString(fields, "sprite");
    if (!reference.empty()) {
        auto sprite = SpriteLibrary::Get().Resolve(reference);
        if (!sprite) Log::Warningf("sprite renderer: sprite \"{}\" not found", reference);
        // A reference that fails to resolve clears the current sprite, while an empty one leaves
        // it alone.
        SetSprite(std::move(sprite));
    }
    SetColor(ReadColor(fields, "color", GetColor()));
    flipX_ = ReadBool(fields, "flipX", flipX_);
    flipY_ = ReadBool(fields, "flipY", flipY_);
    const std::string mode = ReadString(fields, "drawMode", drawMode_ == SpriteDrawMode::Sliced ? "sliced" : "simple");
    drawMode_ = mode == "sliced" ? SpriteDrawMode::Sliced : SpriteDrawMode::Simple;
    // Guarded because SetSize also marks the size as chosen, after which changing the sprite no
    // longer alters it. Save writes the size under the same condition.
    if (fields.contains("size")) SetSize(ReadVec2(fields, "size", size_));
}

void SpriteRenderer::Save(nlohmann::json& fields) const {
    Renderer::Save(fields);
    using namespace ui::json;
    if (sprite_) {
        const std::string reference = SpriteLibrary::Get().ReferenceOf(*sprite_);
        if (!reference.empty()) fields["sprite"] = reference;
    }
    fields["color"] = Write(GetColor());
    fields["flipX"] = flipX_;
    fields["flipY"] = flipY_;
    fields["drawMode"] = drawMode_ == SpriteDrawMode::Sliced ? "sliced" : "simple";
    if (sizeSet_) fields["size"] = Write(size_);
}

}  // namespace engine::render
