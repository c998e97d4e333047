#pragma once
// A slider: a value between min and max (optionally whole numbers) shown by
// a fill rect and a handle rect, both anchored by the normalized value along
// the slider's direction. Pressing or dragging inside the handle area sets
// the value when interactable. Value listeners hear every change.

#include "platform/ui/Listeners.h"
#include "platform/ui/Selectable.h"

#include <string>

namespace engine::ui {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float Value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction d);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    RectTransform* FillRect() const { return fill_.TryGet(); }
    RectTransform* HandleRect() const { return handle_.TryGet(); }
    void SetFillRect(RectTransform* r);
    void SetHandleRect(RectTransform* r);

    Listeners<float>& OnValueChanged() { return onValueChanged_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    bool AcceptsDrag() const override { return IsInteractable(); }
    void OnInitializePotentialDrag(PointerEventData& e) override;

    void Awake() override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vec2 screen);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
    std::string fillPath_;
    std::string handlePath_;
    Listeners<float> onValueChanged_;
};

}  // namespace engine::ui
