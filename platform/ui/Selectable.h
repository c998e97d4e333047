#pragma once
// Base of the widgets a player presses: the interactable flag (also off when
// a canvas group above is not interactable) and the colour tint of a target
// graphic (normal, pressed, disabled), applied through the graphic's tint so
// it never fights tweens of its colour.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

#include <string>

namespace engine::ui {

struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.784f, 0.784f, 0.784f, 1};
    Color disabled{0.784f, 0.784f, 0.784f, 0.5f};
    float multiplier = 1.0f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Interactable and no canvas group above forbids it.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const { return targetGraphic_.TryGet(); }
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& colors) { colors_ = colors; }
    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }

    bool IsPressed() const { return pressed_ && inside_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate(float dt) override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

protected:
    void ApplyTint();

private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
    std::string targetGraphicPath_;  // from the template, relative to this node
    bool pressed_ = false;
    bool inside_ = false;
};

}  // namespace engine::ui
