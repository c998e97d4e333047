/*
 * Keeps a number inside a range and shows it by moving the anchors of a fill and a handle rect.
 * The value, range and whole-number setters and pointer input end in Set, which clamps, stores,
 * redraws and then notifies if the value changed. Pointer input runs the drawing backwards: screen
 * point to fraction of the track, fraction to value. Load stores only raw fields and node paths;
 * Awake turns the paths into rects, clamps and draws, so loaded data takes full effect only when
 * Awake follows Load.
 */
#include "platform/ui/Slider.h"

#include "platform/core/Node.h"
#include "platform/ui/UiJson.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Indexed by the numeric value of Direction in Load and Save, so the order must match the enum.
const char* const kDirections[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};

}  // namespace

// Sorting the ends first lets a range run backwards, since std::clamp is undefined when its low
// bound exceeds its high one. Halves round away from zero: 2.5 becomes 3.
float Slider::Clamp(float v) const {
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

// The value and visuals are updated before listeners run, so a listener that reads Value() sees
// the new one. An equal value still redraws, which SetRange relies on.
void Slider::Set(float v, bool notify) {
    const float clamped = Clamp(v);
    const bool changed = clamped != value_;
    value_ = clamped;
    UpdateVisuals();
    if (changed && notify) onValueChanged_.Invoke("slider value listener", value_);
}

// Setting the old value again pulls it into the new range: 8 under a new range of 0 to 5 becomes
// 5, and listeners hear it.
void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // Equal ends would divide by zero. A backwards range works: from 10 to 0, the value 7.5 gives
    // -2.5 / -10 = 0.25.
    if (max_ == min_) return 0.0f;
    return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(min_, max_, Clamp01(t))); }

void Slider::SetFillRect(RectTransform* r) {
    fill_ = Ref<RectTransform>(r);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handle_ = Ref<RectTransform>(r);
    UpdateVisuals();
}

// At 0.25 the fill spans 0 to 0.25 when running forwards and 0.75 to 1 when reversed. The handle's
// two anchors meet at one point on the axis, 0.25 or 0.75. The other axis keeps 0 to 1.
void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    const int axis = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom ? 1 : 0;
    if (RectTransform* fill = fill_.TryGet()) {
        Vec2 min{0, 0};
        Vec2 max{1, 1};
        if (axis == 0) {
            (reversed ? min.x : max.x) = reversed ? 1.0f - t : t;
        } else {
            (reversed ? min.y : max.y) = reversed ? 1.0f - t : t;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handle_.TryGet()) {
        const float at = reversed ? 1.0f - t : t;
        Vec2 min{0, 0};
        Vec2 max{1, 1};
        if (axis == 0) {
            min.x = max.x = at;
        } else {
            min.y = max.y = at;
        }
        handle->SetAnchors(min, max);
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    // The handle's (or fill's) parent is the track the value runs along.
    const RectTransform* track = nullptr;
    if (const RectTransform* h = handle_.TryGet(); h && h->GetNode().Parent()) {
        track = RectTransform::Of(*h->GetNode().Parent());
    } else if (const RectTransform* f = fill_.TryGet(); f && f->GetNode().Parent()) {
        track = RectTransform::Of(*f->GetNode().Parent());
    }
    if (!track) track = RectTransform::Of(GetNode());
    if (!track) return;
    const ui::Rect r = track->GetRect();
    const Vec2 local = track->ScreenToLocal(screen);
    const bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    const float length = vertical ? r.height : r.width;
    // A collapsed track has no usable fraction, so the value stays as it is.
    if (length <= 0.0f) return;
    // With local x 50 on a track from -100 to 100 this gives 150 / 200 = 0.75, or 0.25 when
    // reversed. Points beyond the track are clamped by SetNormalizedValue.
    float t = vertical ? (local.y - r.YMin()) / length : (local.x - r.XMin()) / length;
    if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& /*e*/) {}

void Slider::Awake() {
    Selectable::Awake();
    Node& node = GetNode();
    // A rect already set from code wins over the template's path.
    if (!fill_.Alive() && !fillPath_.empty()) {
        if (Node* f = node.Find(fillPath_)) fill_ = Ref<RectTransform>(&RectTransform::Ensure(*f));
    }
    if (!handle_.Alive() && !handlePath_.empty()) {
        if (Node* h = node.Find(handlePath_)) handle_ = Ref<RectTransform>(&RectTransform::Ensure(*h));
    }
    // Assigned directly instead of through Set, so listeners are not told of this first clamp.
    value_ = Clamp(value_);
    UpdateVisuals();
}

void Slider::Load(const nlohmann::json& fields) {
    Selectable::Load(fields);
    min_ = json::ReadFloat(fields, "minValue", min_);
    max_ = json::ReadFloat(fields, "maxValue", max_);
    wholeNumbers_ = json::ReadBool(fields, "wholeNumbers", wholeNumbers_);
    value_ = json::ReadFloat(fields, "value", value_);
    fillPath_ = json::ReadString(fields, "fillRect", fillPath_);
    handlePath_ = json::ReadString(fields, "handleRect", handlePath_);
    const std::string direction = json::ReadString(fields, "direction");
    // A name that matches no entry leaves the direction unchanged.
    for (int i = 0; i < 4; ++i) {
        if (direction == kDirections[i]) direction_ = static_cast<Direction>(i);
    }
}

void Slider::Save(nlohmann::json& fields) const {
    Selectable::Save(fields);
    fields["minValue"] = min_;
    fields["maxValue"] = max_;
    fields["wholeNumbers"] = wholeNumbers_;
    fields["value"] = value_;
    // Only paths are written; a rect given through SetFillRect or SetHandleRect does not change
    // them.
    if (!fillPath_.empty()) fields["fillRect"] = fillPath_;
    if (!handlePath_.empty()) fields["handleRect"] = handlePath_;
    fields["direction"] = kDirections[static_cast<int>(direction_)];
}

}  // namespace engine::ui
