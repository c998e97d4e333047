/*
 * Moves a content rect inside a viewport, from pointer drags and from motion of its own between
 * them. Each pass measures both rects in the viewport's space, asks CalculateOffset how far the
 * content leaves an edge of the view uncovered, then writes the content node's local position.
 * Dragging places the content directly, while LateUpdate samples the velocity during a drag and
 * afterwards spends it on coasting or spring-back. Load has to run before Awake for the stored
 * paths to count, since Awake turns them into the references everything else relies on.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/UiJson.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

constexpr float kStopSpeed = 1.0f;  // units per second below which motion ends

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

// The caller keeps velocity between frames, as each step continues from it. The polynomial in x
// approximates exp(x), so decay stays between 0 and 1 for any non-negative dt and a long frame
// cannot make the spring diverge.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (output > target)) {
        // Both tests agree when the step has passed the target from either side. Snapping there
        // also makes the velocity zero, so the spring comes to rest instead of swinging back.
        output = target;
        velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
    }
    return output;
}

// The result grows ever more slowly and stays below viewSize. A stretch of 100 in a view of 500
// gives (1 - 1 / 1.11) * 500, about 49.5; the sign of the stretch is kept.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// May still be null when this node is a plain one, so callers test the result.
RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport_.TryGet()) return v;
    return RectTransform::Of(GetNode());
}

// References that are already alive are kept, so one set from code before Awake wins over its
// path. The viewport comes first because the default content is looked up beneath it.
void ScrollRect::ResolveReferences() {
    Node& node = GetNode();
    if (!viewport_.Alive()) {
        Node* v = node.Find(viewportPath_.empty() ? "Viewport" : viewportPath_);
        if (v) viewport_ = Ref<RectTransform>(&RectTransform::Ensure(*v));
    }
    if (!content_.Alive()) {
        Node* c = contentPath_.empty() ? nullptr : node.Find(contentPath_);
        if (!c) {
            // Default: the viewport's first child (or this node's).
            Node* host = viewport_.Alive() ? &viewport_->GetNode() : &node;
            c = host->ChildCount() > 0 ? host->Child(0) : nullptr;
        }
        if (c) content_ = Ref<RectTransform>(&RectTransform::Ensure(*c));
    }
}

// Without a viewport or content both bounds come back empty.
void ScrollRect::UpdateBounds(Bounds& view, Bounds& content) const {
    const RectTransform* viewport = Viewport();
    const RectTransform* c = content_.TryGet();
    if (!viewport || !c) {
        view = content = {};
        return;
    }
    const ui::Rect v = viewport->GetRect();
    view = {v.Min(), v.Max()};
    const ui::Rect r = viewport->RectIn(*c);
    Vec2 size = r.Size();
    Vec2 centre = r.Center();
    // A content smaller than the view behaves as if it filled it.
    const Vec2 pivot = c->Pivot();
    // With a view 400 wide, content 300 wide and pivot x 0, the centre moves right by 50 and the
    // width becomes 400: the left edge stays put and only the right one grows.
    const Vec2 excess = view.Size() - size;
    if (excess.x > 0.0f) {
        centre.x -= excess.x * (pivot.x - 0.5f);
        size.x = view.Size().x;
    }
    if (excess.y > 0.0f) {
        centre.y -= excess.y * (pivot.y - 0.5f);
        size.y = view.Size().y;
    }
    content = {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the correction that closes a gap once the content has moved by delta, or zero if there
// is none. If the view starts at -200 and the content's left edge would land at -150, the x offset
// is -50. Locked axes are left at zero.
Vec2 ScrollRect::CalculateOffset(const Bounds& view, const Bounds& content, Vec2 delta) const {
    Vec2 offset;
    if (movement_ == Movement::Unrestricted) return offset;
    const Vec2 min = content.min + delta;
    const Vec2 max = content.max + delta;
    if (horizontal_) {
        if (min.x > view.min.x) {
            offset.x = view.min.x - min.x;
        } else if (max.x < view.max.x) {
            offset.x = view.max.x - max.x;
        }
    }
    if (vertical_) {
        if (max.y < view.max.y) {
            offset.y = view.max.y - max.y;
        } else if (min.y > view.min.y) {
            offset.y = view.min.y - min.y;
        }
    }
    return offset;
}

Vec2 ScrollRect::ContentPosition() const {
    const RectTransform* c = content_.TryGet();
    return c ? c->GetNode().LocalPosition().xy() : Vec2{};
}

// Locked axes and z keep their current values, so callers may pass a full position without
// checking the flags.
void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content_.TryGet();
    if (!c) return;
    Node& node = c->GetNode();
    Vec3 current = node.LocalPosition();
    if (!horizontal_) p.x = current.x;
    if (!vertical_) p.y = current.y;
    node.SetLocalPosition({p.x, p.y, current.z});
}

float ScrollRect::NormalizedPosition(int axis) const {
    Bounds view, content;
    UpdateBounds(view, content);
    // The hidden length is the scrollable range. Content 1000 high in a view of 400 hides 600;
    // with its bottom 300 below the view's bottom the position is 300 / 600 = 0.5.
    const float hidden = At(content.Size(), axis) - At(view.Size(), axis);
    if (hidden <= 0.0f) return At(view.min, axis) > At(content.min, axis) ? 1.0f : 0.0f;
    return (At(view.min, axis) - At(content.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content_.TryGet();
    if (!c) return;
    Bounds view, content;
    UpdateBounds(view, content);
    const float hidden = At(content.Size(), axis) - At(view.Size(), axis);
    // A value of 1 puts the content's far edge on the view's far edge, 0 does so for the near
    // edges. The value is not clamped, so going outside 0..1 places the content past its end.
    const float wantedMin = At(view.min, axis) - value * hidden;
    Node& node = c->GetNode();
    Vec3 p = node.LocalPosition();
    const float shift = wantedMin - At(content.min, axis);
    if (axis == 0) {
        p.x += shift;
    } else {
        p.y += shift;
    }
    node.SetLocalPosition(p);
    At(velocity_, axis) = 0.0f;
}

// Stops a coasting content even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*e*/) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled()) return;
    const RectTransform* viewport = Viewport();
    if (!viewport) return;
    // From the press point, so the content follows the finger exactly.
    pointerStartLocal_ = viewport->ScreenToLocal(e.pressPosition);
    contentStartPosition_ = ContentPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !IsActiveAndEnabled()) return;
    const RectTransform* viewport = Viewport();
    if (!viewport || !content_.Alive()) return;
    const Vec2 local = viewport->ScreenToLocal(e.position);
    // Measured from the start of the drag rather than from the last event, so edge corrections do
    // not add up over the drag.
    Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Bounds view, content;
    UpdateBounds(view, content);
    // The bounds describe the content where it is now, hence the delta from the current position.
    const Vec2 offset = CalculateOffset(view, content, position - ContentPosition());
    position += offset;
    // The offset has just put the content on the edge; elastic movement gives part of it back.
    // Pulled 100 too far right in a view of 500, offset.x is -100 and the content ends about 49.5
    // past the edge.
    if (movement_ == Movement::Elastic) {
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, view.Size().x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, view.Size().y);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*e*/) { dragging_ = false; }

void ScrollRect::LateUpdate(float /*dt*/) {
    if (!content_.Alive()) return;
    const float dt = GetWorld().GetClock().unscaledDeltaTime;
    Bounds view, content;
    UpdateBounds(view, content);
    const Vec2 offset = CalculateOffset(view, content, {});
    if (!dragging_ && dt > 0.0f && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 position = ContentPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // An overstretched axis springs back and ignores inertia, while the other axis may
            // still coast.
            if (movement_ == Movement::Elastic && At(offset, axis) != 0.0f) {
                float speed = At(velocity_, axis);
                At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed,
                                                elasticity_, dt);
                if (std::fabs(speed) < kStopSpeed) speed = 0.0f;
                At(velocity_, axis) = speed;
            } else if (inertia_) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 falls to 135 after one second.
                At(velocity_, axis) *= std::pow(decelerationRate_, dt);
                if (std::fabs(At(velocity_, axis)) < kStopSpeed) At(velocity_, axis) = 0.0f;
                At(position, axis) += At(velocity_, axis) * dt;
            } else {
                At(velocity_, axis) = 0.0f;
            }
        }
        if (movement_ == Movement::Clamped) {
            position += CalculateOffset(view, content, position - ContentPosition());
        }
        SetContentPosition(position);
        // The content has moved, and the comparison below needs its new bounds.
        UpdateBounds(view, content);
    }
    if (dragging_ && inertia_ && dt > 0.0f) {
        const Vec2 fresh = (ContentPosition() - prevPosition_) / dt;
        // Blending smooths uneven pointer movement: at dt 0.02, t is 0.2, so a fifth of the new
        // speed is taken in per frame.
        const float t = std::min(1.0f, dt * 10.0f);
        velocity_ = {Lerp(velocity_.x, fresh.x, t), Lerp(velocity_.y, fresh.y, t)};
    }
    if (!horizontal_) velocity_.x = 0.0f;
    if (!vertical_) velocity_.y = 0.0f;
    const Vec2 now = ContentPosition();
    // The first pass only records the state. Later a change of size counts as well as a move, and
    // the state is stored before the call, so a listener that moves the content is noticed next
    // frame.
    if (!hasPrev_ || !(view == prevView_) || !(content == prevContent_) || now != prevPosition_) {
        const bool first = !hasPrev_;
        hasPrev_ = true;
        prevView_ = view;
        prevContent_ = content;
        prevPosition_ = now;
        if (!first) onValueChanged_.Invoke("scroll value listener", GetNormalizedPosition());
    }
}

void ScrollRect::Awake() { ResolveReferences(); }

// A drag cut off here would otherwise still hold back the motion after enabling again.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::Load(const nlohmann::json& fields) {
    contentPath_ = json::ReadString(fields, "content", contentPath_);
    viewportPath_ = json::ReadString(fields, "viewport", viewportPath_);
    horizontal_ = json::ReadBool(fields, "horizontal", horizontal_);
    vertical_ = json::ReadBool(fields, "vertical", vertical_);
    // Text other than the two names below selects elastic.
    const std::string movement = json::ReadString(fields, "movementType", "elastic");
    movement_ = movement == "clamped"        ? Movement::Clamped
                : movement == "unrestricted" ? Movement::Unrestricted
                                             : Movement::Elastic;
    elasticity_ = json::ReadFloat(fields, "elasticity", elasticity_);
    inertia_ = json::ReadBool(fields, "inertia", inertia_);
    decelerationRate_ = json::ReadFloat(fields, "decelerationRate", decelerationRate_);
}

// Writes the paths, not the live references, so a content set from code is not stored.
void ScrollRect::Save(nlohmann::json& fields) const {
    if (!contentPath_.empty()) fields["content"] = contentPath_;
    if (!viewportPath_.empty()) fields["viewport"] = viewportPath_;
    fields["horizontal"] = horizontal_;
    fields["vertical"] = vertical_;
    fields["movementType"] = movement_ == Movement::Clamped        ? "clamped"
                             : movement_ == Movement::Unrestricted ? "unrestricted"
                                                                   : "elastic";
    fields["elasticity"] = elasticity_;
    fields["inertia"] = inertia_;
    fields["decelerationRate"] = decelerationRate_;
}

}  // namespace engine::ui
