/*
 * Turns a sprite or a plain colour into quads that fill the node's rect. BuildMesh picks one quad
 * or a grid of up to nine, depending on the type and the sprite's border, and MainTexture supplies
 * the texture their uvs refer to. Setters and Load change the fields and mark the mesh dirty, so
 * the geometry follows at the next GetMesh.
 */
#include "platform/ui/Image.h"

#include "platform/assets/SpriteAtlas.h"
#include "platform/core/Log.h"
#include "platform/ui/UiJson.h"

#include <algorithm>

namespace engine::ui {

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    SetVerticesDirty();
}

void Image::SetTexture(std::shared_ptr<const Texture> texture) {
    SetSprite(texture ? Sprite::FromTexture(std::move(texture)) : nullptr);
}

void Image::SetType(Type t) {
    type_ = t;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool v) {
    preserveAspect_ = v;
    SetVerticesDirty();
}

// Zero and negative scales become 1, as they do in Load.
void Image::SetBorderScale(float s) {
    borderScale_ = s > 0.0f ? s : 1.0f;
    SetVerticesDirty();
}

void Image::SetNativeSize() {
    if (sprite_) GetRectTransform().SetSize(sprite_->Size());
}

std::shared_ptr<const Texture> Image::MainTexture() const { return sprite_ ? sprite_->texture : nullptr; }

void Image::BuildMesh(Mesh& mesh) {
    const ui::Rect r = GetRectTransform().GetRect();
    // A sliced image without a sprite or border takes the simple path, where preserveAspect
    // applies; the sliced path ignores that setting.
    if (sprite_ && type_ == Type::Sliced && !sprite_->border.IsZero()) {
        BuildSliced(mesh, r);
    } else {
        BuildSimple(mesh, r);
    }
}

void Image::BuildSimple(Mesh& mesh, const ui::Rect& r) const {
    Vec2 min = r.Min();
    Vec2 max = r.Max();
    if (sprite_ && preserveAspect_ && sprite_->rect.w > 0 && sprite_->rect.h > 0 && r.width > 0 && r.height > 0) {
        // Fit the sprite inside the rect, centred on the rect's pivot share.
        const float spriteAspect = static_cast<float>(sprite_->rect.w) / static_cast<float>(sprite_->rect.h);
        const float rectAspect = r.width / r.height;
        Vec2 size = r.Size();
        // The side that would overflow is reduced. A 200x100 sprite in a 100x100 rect has aspect 2
        // against 1, so the height becomes 100 / 2 = 50 and the quad leaves 25 free above and
        // below.
        if (spriteAspect > rectAspect) {
            size.y = r.width / spriteAspect;
        } else {
            size.x = r.height * spriteAspect;
        }
        const Vec2 centre = r.Center();
        min = centre - size * 0.5f;
        max = centre + size * 0.5f;
    }
    if (sprite_) {
        mesh.AddQuad(min, max, GetColor(), sprite_->UvMin(), sprite_->UvMax());
    } else {
        mesh.AddQuad(min, max, GetColor());
    }
}

void Image::BuildSliced(Mesh& mesh, const ui::Rect& r) const {
    const SpriteBorder& b = sprite_->border;
    // Borders shrink together when the rect is smaller than they are.
    float sx = borderScale_;
    float sy = borderScale_;
    // Each axis shrinks on its own. With left and right borders of 20, scale 1 and a rect 30 wide,
    // 40 exceeds 30, so sx becomes 0.75, both borders take 15 and no width remains for the centre
    // column. The second test avoids dividing by zero.
    if ((b.left + b.right) * sx > r.width && b.left + b.right > 0) sx = r.width / (b.left + b.right);
    if ((b.top + b.bottom) * sy > r.height && b.top + b.bottom > 0) sy = r.height / (b.top + b.bottom);
    const float xs[4] = {r.XMin(), r.XMin() + b.left * sx, r.XMax() - b.right * sx, r.XMax()};
    const float ys[4] = {r.YMin(), r.YMin() + b.bottom * sy, r.YMax() - b.top * sy, r.YMax()};

    const Vec2 uvMin = sprite_->UvMin();
    const Vec2 uvMax = sprite_->UvMax();
    const float tw = sprite_->texture ? static_cast<float>(sprite_->texture->Width()) : 1.0f;
    const float th = sprite_->texture ? static_cast<float>(sprite_->texture->Height()) : 1.0f;
    // Border widths are divided by the whole texture's size, as uvs span the texture and not the
    // sprite. The border scale is left out, since it changes the size on screen and not the pixels
    // sampled.
    const float us[4] = {uvMin.x, uvMin.x + b.left / tw, uvMax.x - b.right / tw, uvMax.x};
    // v runs down: the bottom row of the rect is the largest v.
    const float vs[4] = {uvMax.y, uvMax.y - b.bottom / th, uvMin.y + b.top / th, uvMin.y};

    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Skips cells with no area, such as the column of a zero border or a centre squeezed
            // out by shrunken borders.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            mesh.AddQuad({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, GetColor(), {us[col], vs[row + 1]},
                         {us[col + 1], vs[row]});
        }
    }
}

void Image::Load(const nlohmann::json& fields) {
    Graphic::Load(fields);
    const std::string reference = json::ReadString(fields, "sprite");
    // Without a reference the current sprite stays. One that does not resolve leaves the image
    // without a sprite, drawn as plain colour.
    if (!reference.empty()) {
        sprite_ = SpriteLibrary::Get().Resolve(reference);
        if (!sprite_) Log::Warningf("image sprite \"{}\" not found", reference);
    }
    // Unlike the other fields, a missing type falls back to simple instead of keeping the current
    // value.
    const std::string type = json::ReadString(fields, "imageType", "simple");
    type_ = type == "sliced" ? Type::Sliced : Type::Simple;
    preserveAspect_ = json::ReadBool(fields, "preserveAspect", preserveAspect_);
    const float borderScale = json::ReadFloat(fields, "borderScale", borderScale_);
    borderScale_ = borderScale > 0.0f ? borderScale : 1.0f;
    SetVerticesDirty();
}

void Image::Save(nlohmann::json& fields) const {
    Graphic::Save(fields);
    if (sprite_) {
        const std::string reference = SpriteLibrary::Get().ReferenceOf(*sprite_);
        // A sprite with an empty reference is left out of the saved fields, as Load could not find
        // it again.
        if (!reference.empty()) fields["sprite"] = reference;
    }
    fields["imageType"] = type_ == Type::Sliced ? "sliced" : "simple";
    fields["preserveAspect"] = preserveAspect_;
    fields["borderScale"] = borderScale_;
}

}  // namespace engine::ui
