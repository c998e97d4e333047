#pragma once
// A scroll view: dragging moves the content inside the viewport,
// horizontally and/or vertically. Normalized positions run 0..1 (1 = top,
// 0 = bottom; 0 = left, 1 = right); with elastic movement the content can be
// pulled past its ends (positions below 0 or above 1) and springs back when
// released; with inertia it coasts on after a flick, slowing down by the
// deceleration rate. Value listeners hear the normalized position whenever
// it changes (once per frame at most). The motion runs in LateUpdate on the
// unscaled frame time.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Listeners.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace engine::ui {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class Movement { Unrestricted, Elastic, Clamped };

    RectTransform* Content() const { return content_.TryGet(); }
    void SetContent(RectTransform* content) { content_ = Ref<RectTransform>(content); }
    // The viewport (this node's rect when there is none).
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = Ref<RectTransform>(viewport); }

    bool Horizontal() const { return horizontal_; }
    bool Vertical() const { return vertical_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    void SetVertical(bool v) { vertical_ = v; }
    Movement MovementType() const { return movement_; }
    void SetMovementType(Movement m) { movement_ = m; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float e) { elasticity_ = e; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float r) { decelerationRate_ = r; }

    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    float HorizontalNormalizedPosition() const { return NormalizedPosition(0); }
    float VerticalNormalizedPosition() const { return NormalizedPosition(1); }
    Vec2 GetNormalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    void SetNormalizedPosition(Vec2 v) {
        SetNormalizedPosition(v.x, 0);
        SetNormalizedPosition(v.y, 1);
    }

    Listeners<Vec2>& OnValueChanged() { return onValueChanged_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate(float dt) override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

    // How far an over-stretch of `overStretching` shows in a view of
    // `viewSize`: the rubber band of elastic dragging.
    static float RubberDelta(float overStretching, float viewSize);

private:
    struct Bounds {
        Vec2 min;
        Vec2 max;
        Vec2 Size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };

    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    // Content and view bounds in the viewport's space; the content's bounds
    // are at least as large as the view (grown around the content's pivot).
    void UpdateBounds(Bounds& view, Bounds& content) const;
    Vec2 CalculateOffset(const Bounds& view, const Bounds& content, Vec2 delta) const;
    Vec2 ContentPosition() const;
    void SetContentPosition(Vec2 p);
    void ResolveReferences();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    std::string contentPath_;
    std::string viewportPath_;
    bool horizontal_ = true;
    bool vertical_ = true;
    Movement movement_ = Movement::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;

    Listeners<Vec2> onValueChanged_;
    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStartLocal_;
    Vec2 contentStartPosition_;
    Vec2 prevPosition_;
    Bounds prevView_;
    Bounds prevContent_;
    bool hasPrev_ = false;
};

// A critically damped spring step: the elastic spring-back.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace engine::ui
