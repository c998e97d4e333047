#pragma once
// A sprite (or plain colour) in the node's rect. Simple images stretch the
// sprite over the rect (optionally keeping its aspect); sliced images keep the
// sprite's border at its pixel size and stretch the centre.

#include "platform/assets/Sprite.h"
#include "platform/assets/SpriteTarget.h"
#include "platform/ui/Graphic.h"

#include <memory>
#include <string>

namespace engine::ui {

class Image : public Graphic, public SpriteTarget {
public:
    enum class Type { Simple, Sliced };

    const std::shared_ptr<const Sprite>& GetSprite() const override { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) override;
    // A sprite over a whole runtime texture (a downloaded picture).
    void SetTexture(std::shared_ptr<const Texture> texture);

    Type GetType() const { return type_; }
    void SetType(Type t);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v);

    // Units per sprite pixel for a sliced image's border (art drawn at twice
    // its on-screen size wants 0.5).
    float BorderScale() const { return borderScale_; }
    void SetBorderScale(float s);

    // Sizes the rect to the sprite's pixel size.
    void SetNativeSize();

    std::shared_ptr<const Texture> MainTexture() const override;

    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

protected:
    void BuildMesh(Mesh& mesh) override;

private:
    void BuildSimple(Mesh& mesh, const ui::Rect& r) const;
    void BuildSliced(Mesh& mesh, const ui::Rect& r) const;

    std::shared_ptr<const Sprite> sprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    float borderScale_ = 1.0f;
};

}  // namespace engine::ui
