#pragma once
// Base of everything the UI draws: a colour, a hit-target flag and a mesh in
// the node's rect. Subclasses build their own mesh (BuildMesh) and may filter
// hits (IsRaycastLocationValid), as the dim overlay with a hole does.
//
// The colour is the authored colour (tweens fade it); Tint() is a second
// factor owned by selectables (button colour tint), so the two never fight.
// The renderer draws vertex colour x tint x the canvas groups' alpha.

#include "platform/assets/Texture.h"
#include "platform/core/ColorTarget.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Mesh.h"
#include "platform/ui/RectTransform.h"

#include <memory>
#include <optional>

namespace engine::ui {

class Graphic : public Component, public ColorTarget {
public:
    Color GetColor() const override { return color_; }
    void SetColor(Color c) override;
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha) override;

    Color Tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    // Whether taps can land on this graphic.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // The node's rect (added when the node had none).
    RectTransform& GetRectTransform();
    const RectTransform* RectOrNull() const;

    // The mesh in local space, rebuilt when marked dirty or when the rect
    // changed since the last build; mesh modifiers on the node have run.
    const Mesh& GetMesh();
    void SetVerticesDirty() { meshDirty_ = true; }

    // The texture the mesh's uvs refer to; nullptr draws plain colour.
    virtual std::shared_ptr<const Texture> MainTexture() const { return nullptr; }

    // Hit filter, asked after the point was found inside the rect.
    virtual bool IsRaycastLocationValid(Vec2 screenPoint) const;
    // Inside the rect, not clipped by a rect mask, and accepted by the filter.
    bool Raycast(Vec2 screenPoint) const;

    // The intersection of the rect masks above this graphic, in world space;
    // nullopt when nothing clips it.
    std::optional<ui::Rect> WorldClipRect() const;
    // Alpha of the canvas groups above, times the colour's alpha and tint.
    float EffectiveAlpha() const;

    void Awake() override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;
    bool WantsUpdate() const override { return false; }

protected:
    // Default: the whole rect in the graphic's colour.
    virtual void BuildMesh(Mesh& mesh);

private:
    void ApplyModifiers();

    Color color_;
    Color tint_;
    bool raycastTarget_ = true;
    bool meshDirty_ = true;
    ui::Rect builtRect_;
    Mesh mesh_;
    Ref<RectTransform> rect_;
};

}  // namespace engine::ui
