/*
 * Keeps the tint of a target graphic in step with whether the control can be used and whether it
 * is pressed. Pointer events and setters change the flags, and ApplyTint derives the colour afresh
 * from them, so it can be called at any time and in any order. Awake finds the graphic from the
 * loaded path, and OnEnable gives it its first tint.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Node.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiJson.h"

namespace engine::ui {

namespace {

// Only alpha is capped: with m = 2, a red of 0.8 becomes 1.6 but an alpha of 0.8 becomes 1.
Color Scaled(Color c, float m) { return {c.r * m, c.g * m, c.b * m, c.a * m > 1.0f ? 1.0f : c.a * m}; }

}  // namespace

void Selectable::SetInteractable(bool v) {
    interactable_ = v;
    // Drops the press so that it does not reappear when the control is made interactable again.
    if (!v) pressed_ = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::InteractionAllowed(GetNode()); }

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The graphic being let go returns to a white tint, or it would keep the last state's colour.
    if (Graphic* old = targetGraphic_.TryGet(); old && old != graphic) old->SetTint({1, 1, 1, 1});
    targetGraphic_ = Ref<Graphic>(graphic);
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* graphic = targetGraphic_.TryGet();
    if (!graphic || transition_ != Transition::ColorTint) return;
    Color c = colors_.normal;
    // Disabled outranks pressed, so a canvas group that blocks input shows even during a press.
    if (!IsInteractable()) {
        c = colors_.disabled;
    } else if (IsPressed()) {
        c = colors_.pressed;
    }
    graphic->SetTint(Scaled(c, colors_.multiplier));
}

void Selectable::OnPointerDown(PointerEventData& /*e*/) {
    if (!IsInteractable()) return;
    pressed_ = true;
    // A press counts as inside even if no enter event came first.
    inside_ = true;
    ApplyTint();
}

// Clears the press without asking for interactability, as that may have been lost since the
// pointer went down.
void Selectable::OnPointerUp(PointerEventData& /*e*/) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData& /*e*/) {
    inside_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData& /*e*/) {
    inside_ = false;
    ApplyTint();
}

void Selectable::Awake() {
    Node& node = GetNode();
    Graphic* graphic = nullptr;
    if (!targetGraphicPath_.empty()) {
        if (Node* target = node.Find(targetGraphicPath_)) graphic = target->GetComponent<Graphic>();
    }
    // The node's own graphic is the fallback when the path is empty or finds none, but it does not
    // replace a target set from code.
    if (!graphic && !targetGraphic_.Alive()) graphic = node.GetComponent<Graphic>();
    if (graphic) targetGraphic_ = Ref<Graphic>(graphic);
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
    pressed_ = false;
    inside_ = false;
}

void Selectable::LateUpdate(float /*dt*/) {
    // Canvas groups above may change interactability at any time.
    ApplyTint();
}

void Selectable::Load(const nlohmann::json& fields) {
    interactable_ = json::ReadBool(fields, "interactable", interactable_);
    targetGraphicPath_ = json::ReadString(fields, "targetGraphic", targetGraphicPath_);
    // Only the exact text "none" turns tinting off.
    transition_ = json::ReadString(fields, "transition", "colorTint") == "none" ? Transition::None
                                                                              : Transition::ColorTint;
    colors_.normal = json::ReadColor(fields, "normalColor", colors_.normal);
    colors_.highlighted = json::ReadColor(fields, "highlightedColor", colors_.highlighted);
    colors_.pressed = json::ReadColor(fields, "pressedColor", colors_.pressed);
    colors_.disabled = json::ReadColor(fields, "disabledColor", colors_.disabled);
    colors_.multiplier = json::ReadFloat(fields, "colorMultiplier", colors_.multiplier);
}

void Selectable::Save(nlohmann::json& fields) const {
    fields["interactable"] = interactable_;
    if (!targetGraphicPath_.empty()) fields["targetGraphic"] = targetGraphicPath_;
    fields["transition"] = transition_ == Transition::None ? "none" : "colorTint";
    fields["normalColor"] = json::Write(colors_.normal);
    fields["highlightedColor"] = json::Write(colors_.highlighted);
    fields["pressedColor"] = json::Write(colors_.pressed);
    fields["disabledColor"] = json::Write(colors_.disabled);
    fields["colorMultiplier"] = colors_.multiplier;
}

}  // namespace engine::ui
