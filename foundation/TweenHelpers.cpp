/*
 * Builds the shared tweens that open, close, move and shake UI nodes. Helpers such as ShowMenu and
 * FlyTarget set the starting scale or position at once, queue a tween and return; the caller's
 * callback runs when the tween ends. Attract bends its route with AttractControl and samples it
 * with AttractPath, and flyTargetSprite sends a temporary icon along such a route. CanvasShake
 * alone keeps state between calls: the last shaken node and its rest position.
 */
#include "foundation/TweenHelpers.h"

#include "foundation/NumberMgr.h"
#include "platform/anim/Tween.h"
#include "platform/anim/TweenManager.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace {

using engine::anim::Ease;
using engine::anim::Sequence;
using engine::anim::Tween;

constexpr float kAttractTime = 0.8f;
constexpr int kAttractResolution = 10;

// Tween completions are guarded by the tween system; this only skips the
// absent ones.
std::function<void()> Optional(TweenHelpers::Call call) {
    // Invoking an empty std::function throws std::bad_function_call, so the test has to stay
    // inside the wrapper.
    return [call = std::move(call)] {
        if (call) call();
    };
}

}  // namespace

void TweenHelpers::KillAllTweens() {
    engine::anim::KillAllTweens(false);
    engine::anim::TweenManager::Of(engine::World::Current()).ClearPools();
}

void TweenHelpers::ShowMenu(engine::Node& node, Call call) {
    node.SetLocalScale({0.0f, 0.0f, 0.0f});
    Sequence::Create(node.GetWorld())
        .Append(Tween::Scale(node, 1.1f, 0.2f).SetEase(Ease::Linear))
        .Append(Tween::Scale(node, 1.0f, 0.1f).SetEase(Ease::Linear))
        .AppendCallback(Optional(std::move(call)))
        .SetTarget(node);
}

void TweenHelpers::HideMenu(engine::Node& node, Call call) {
    // A panel caught half open jumps to full size first, so closing starts from the same scale
    // each time.
    node.SetLocalScale({1.0f, 1.0f, 1.0f});
    Tween::Scale(node, 0.0f, 0.2f).SetEase(Ease::Linear).OnComplete(Optional(std::move(call)));
}

void TweenHelpers::FlyTarget(engine::Node& node, engine::Vec3 startPos, engine::Vec3 endPos, Call call) {
    node.SetPosition(startPos);
    Tween::Move(node, endPos, 0.6f).OnComplete(Optional(std::move(call)));
}

engine::Vec3 TweenHelpers::AttractControl(engine::Vec3 startPos, engine::Vec3 endPos) {
    const engine::Vec3 between = endPos - startPos;
    const float d = std::sqrt(between.x * between.x + between.y * between.y + between.z * between.z);
    // The factor turns the angle into radians, which std::cos and std::sin take.
    const float theta = NumberMgr::GetAngle({startPos.x, startPos.y}, {endPos.x, endPos.y}) * engine::kDegToRad;
    // The bend scales with the flight: a distance of 300 passes 150 and 300 as the bounds. The
    // casts drop fractions, so a distance of 5 passes 2 and 5.
    const int r = NumberMgr::GetPlusMinusRandom(static_cast<int>(d / 2.0f), static_cast<int>(d));
    const engine::Vec3 mid = (startPos + endPos) * 0.5f;
    return {mid.x + static_cast<float>(r) * std::cos(theta), mid.y + static_cast<float>(r) * std::sin(theta), mid.z};
}

std::array<engine::Vec3, 5> TweenHelpers::AttractPath(engine::Vec3 startPos, engine::Vec3 control,
                                                      engine::Vec3 endPos) {
    std::array<engine::Vec3, 5> points{};
    for (size_t i = 0; i < points.size(); ++i) {
        // Gives t = 0.2, 0.4, 0.6, 0.8 and 1.0. The start (t = 0) is not among the points, which
        // is why Attract puts the node there before the tween begins.
        const float t = 0.2f * static_cast<float>(i + 1);
        points[i] = NumberMgr::GetBezierPoint(t, startPos, control, endPos);
    }
    // t = 1.0 in floats must still land on the end point itself.
    points.back() = endPos;
    return points;
}

void TweenHelpers::Attract(engine::Node& node, engine::Vec3 startPos, engine::Vec3 endPos, Call call) {
    node.SetPosition(startPos);
    const auto points = AttractPath(startPos, AttractControl(startPos, endPos), endPos);
    Sequence::Create(node.GetWorld())
        .Append(Tween::Path(node, {points.begin(), points.end()}, kAttractTime, kAttractResolution))
        .AppendCallback(Optional(std::move(call)))
        .SetTarget(node);
}

void TweenHelpers::Rise(engine::Node& node, Call call) {
    // The target is an absolute local height taken now: a node at y = 100 rises to 120, and a
    // second call halfway up would aim 20 above that halfway point.
    Tween::LocalMoveY(node, node.LocalPosition().y + 20.0f, 0.5f)
        .SetEase(Ease::Linear)
        .OnComplete(Optional(std::move(call)));
}

void TweenHelpers::ejectTip(engine::Node& node, Call call) {
    node.SetActive(true);
    // An earlier run still going would keep driving the scale and, on completion, hide the tip
    // just reopened.
    engine::anim::KillTweensOf(node);
    node.SetLocalScale({0.0f, 0.0f, 0.0f});
    Tween::Scale(node, 1.0f, 1.0f)
        .SetEase(Ease::OutBack)
        .OnComplete([target = engine::Ref<engine::Node>(&node), call = std::move(call)] {
            // Hidden before the callback runs, so a callback that shows the tip again is not
            // undone.
            if (engine::Node* n = target.TryGet()) n->SetActive(false);
            if (call) call();
        });
}

// Sets no callback and hands the sequence back, so a caller can append it to a longer one or just
// let it run.
engine::anim::Sequence TweenHelpers::Pulse(engine::Node& node) {
    auto sequence = Sequence::Create(node.GetWorld());
    sequence.Append(Tween::Scale(node, 1.5f, 0.2f)).Append(Tween::Scale(node, 1.0f, 0.2f));
    return sequence;
}

void TweenHelpers::flyTargetSprite(engine::Node& parent, engine::Vec3 start, engine::Vec3 target,
                                   std::shared_ptr<const engine::Sprite> sprite, Call call) {
    engine::Node& icon = parent.AddChild("flyIcon");
    icon.SetLocalScale({1.0f, 1.0f, 1.0f});
    engine::ui::RectTransform::Ensure(icon).SetSizeDelta({60.0f, 60.0f});
    auto& image = icon.AddComponent<engine::ui::Image>();
    image.SetSprite(std::move(sprite));
    // The icon is decoration and must not catch taps meant for the controls beneath it.
    image.SetRaycastTarget(false);
    icon.SetActive(true);
    // The callback runs while the icon still exists; only then is the icon hidden and destroyed.
    // The reference covers an icon that went away with its parent during the flight.
    Attract(icon, start, target, [node = engine::Ref<engine::Node>(&icon), call = std::move(call)] {
        if (call) call();
        if (engine::Node* flown = node.TryGet()) {
            flown->SetActive(false);
            flown->GetWorld().Destroy(*flown);
        }
    });
}

void TweenHelpers::CanvasShake(engine::Node* canvas, float time, float power, float delayedTime) {
    if (!canvas && engine::World::HasCurrent()) canvas = engine::World::Current().Find("TopCanvas");
    if (!canvas) return;
    // The shaken node goes back to where it rested before the shake, so a
    // board placed off centre stays where its scene put it.
    static engine::Ref<engine::Node> shaken;
    static engine::Vec3 rest;
    // The order matters: kill, put back, then read the rest position. If a shake is cut off 7
    // units to the right, reading first would make those 7 units the new rest position. A count of
    // 0 means no shake was running, so there is nothing to put back.
    if (engine::anim::KillTweens(kShakeId) > 0) {
        if (engine::Node* node = shaken.TryGet()) node->SetLocalPosition(rest);
    }
    shaken = canvas;
    rest = canvas->LocalPosition();
    const engine::Ref<engine::Node> target(canvas);
    // The callback captures its own copies, because the statics are overwritten by the next shake,
    // which may be on another canvas.
    const engine::Vec3 home = rest;
    Sequence::Create(canvas->GetWorld())
        .AppendInterval(delayedTime)
        .Append(Tween::ShakePosition(*canvas, time, power, 10, 90.0f, false, true))
        .AppendCallback([target, home] {
            if (engine::Node* node = target.TryGet()) node->SetLocalPosition(home);
        })
        .SetId(kShakeId);
}
