// Tweens of components: colour and alpha of anything with a colour (UI
// graphics, world renderers), group alpha, rect size.

#include "platform/anim/Tween.h"
#include "platform/anim/TweenManager.h"
#include "platform/anim/TweenState.h"
#include "platform/core/ColorTarget.h"
#include "platform/core/Node.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <stdexcept>

namespace engine::anim {

namespace {

// Alpha is blended along with the colour channels.
Color LerpColor(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Shared base that keeps the component as a Ref, not a plain pointer, because the component can be
// destroyed while the tween runs. TargetLost learns of that through TargetAlive, and the derived
// classes fetch the component anew with TryGet at each step and do nothing when it is gone.
template <typename T>
class ComponentTweener : public detail::Tweener {
public:
    explicit ComponentTweener(T& component) : component_(&component) {}
    bool TargetAlive() const override { return component_.Alive(); }

protected:
    Ref<T> component_;
};

// Holds the component and reaches its colour through the interface each step.
class ColorTweener final : public ComponentTweener<Component> {
public:
    ColorTweener(Component& component, Color to, bool alphaOnly)
        : ComponentTweener(component), to_(to), alphaOnly_(alphaOnly) {}
    // The start colour is read when the tween first runs, not when it is made, so a delayed tween
    // starts from the colour the target has by then.
    void Begin() override {
        if (ColorTarget* g = Target()) from_ = g->GetColor();
    }
    void Apply(float eased) override {
        ColorTarget* g = Target();
        if (!g) return;
        // A fade goes through SetAlpha alone; the red, green and blue of from_ and to_ are not
        // used.
        if (alphaOnly_) {
            g->SetAlpha(Lerp(from_.a, to_.a, eased));
        } else {
            g->SetColor(LerpColor(from_, to_, eased));
        }
    }

private:
    // Component and ColorTarget are separate bases of the same object, so this is a cross-cast
    // that needs dynamic_cast. A null from TryGet stays null through the cast.
    ColorTarget* Target() const { return dynamic_cast<ColorTarget*>(component_.TryGet()); }

    Color to_;
    bool alphaOnly_;
    Color from_;
};

// The reverse cross-cast of ColorTweener::Target. A tween needs the Component side for its Ref and
// its world, so a colour target that is no component is refused with an exception before any tween
// is created.
Component& ComponentOf(ColorTarget& target) {
    auto* component = dynamic_cast<Component*>(&target);
    if (!component) throw std::invalid_argument("colour tweens need a component");
    return *component;
}

class GroupAlphaTweener final : public ComponentTweener<ui::CanvasGroup> {
public:
    GroupAlphaTweener(ui::CanvasGroup& group, float to) : ComponentTweener(group), to_(to) {}
    void Begin() override {
        if (ui::CanvasGroup* g = component_.TryGet()) from_ = g->Alpha();
    }
    void Apply(float eased) override {
        if (ui::CanvasGroup* g = component_.TryGet()) g->SetAlpha(Lerp(from_, to_, eased));
    }

private:
    float to_;
    float from_ = 1.0f;
};

class RectSizeTweener final : public ComponentTweener<ui::RectTransform> {
public:
    RectSizeTweener(ui::RectTransform& rect, Vec2 to) : ComponentTweener(rect), to_(to) {}
    void Begin() override {
        if (ui::RectTransform* r = component_.TryGet()) from_ = r->Size();
    }
    void Apply(float eased) override {
        if (ui::RectTransform* r = component_.TryGet()) {
            r->SetSize({Lerp(from_.x, to_.x, eased), Lerp(from_.y, to_.y, eased)});
        }
    }

private:
    Vec2 to_;
    Vec2 from_;
};

// Common setup for the factories below: the tween is created in the manager of the component's own
// world. A negative duration becomes 0, which AdvanceTo finishes on the first run past the delay,
// at full progress.
std::shared_ptr<detail::TweenState> ComponentState(Component& component, float duration,
                                                   std::unique_ptr<detail::Tweener> tweener) {
    auto state = TweenManager::Of(component.GetWorld()).Create();
    state->duration = std::max(0.0f, duration);
    state->tweener = std::move(tweener);
    // The state keeps its own reference beside the tweener's, as an Object, so the tween has a
    // target that does not depend on the component's type.
    state->target = Ref<Object>(&component);
    state->hasTarget = true;
    return state;
}

}  // namespace

Tween Tween::Fade(ColorTarget& target, float alpha, float duration) {
    Component& component = ComponentOf(target);
    // Only the alpha of this colour counts, since the last argument selects alpha only; the white
    // is a filler.
    return Tween(ComponentState(component, duration,
                                std::make_unique<ColorTweener>(component, Color{1, 1, 1, alpha}, true)));
}

Tween Tween::Fade(ui::CanvasGroup& group, float alpha, float duration) {
    return Tween(ComponentState(group, duration, std::make_unique<GroupAlphaTweener>(group, alpha)));
}

Tween Tween::ToColor(ColorTarget& target, Color to, float duration) {
    Component& component = ComponentOf(target);
    // Unlike Fade, this also moves alpha, to the alpha of the given colour.
    return Tween(ComponentState(component, duration, std::make_unique<ColorTweener>(component, to, false)));
}

Tween Tween::Size(ui::RectTransform& rect, Vec2 to, float duration) {
    return Tween(ComponentState(rect, duration, std::make_unique<RectSizeTweener>(rect, to)));
}

}  // namespace engine::anim
