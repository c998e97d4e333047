#include "foundation/AnimationMgr.h"

#include "foundation/NumberMgr.h"
#include "foundation/ResMgr.h"
#include "foundation/common_alertTip.h"
#include "foundation/common_award.h"
#include "foundation/common_toastMenu.h"
#include "platform/anim/Tween.h"
#include "platform/anim/TweenManager.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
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
std::function<void()> Optional(AnimationMgr::Call call) {
    return [call = std::move(call)] {
        if (call) call();
    };
}

// The popup child `name` of the host, made once from its template.
engine::Node* FindOrCreate(engine::Node& host, const std::string& name, const std::string& templatePath) {
    if (engine::Node* existing = host.Find(name)) return existing;
    ResMgr::Prefab prefab = ResMgr::GetPrefab(templatePath);
    if (!prefab) {
        engine::Log::Errorf("popup template \"{}\" is missing", templatePath);
        return nullptr;
    }
    engine::Node& made = host.GetWorld().Instantiate(*prefab, &host);
    made.SetName(name);
    return &made;
}

}  // namespace

engine::Node* AnimationMgr::FindHost(engine::Node* canvas) {
    if (canvas) return canvas;
    if (!engine::World::HasCurrent()) return nullptr;
    engine::World& world = engine::World::Current();
    if (engine::Node* top = world.Find("TopCanvas")) return top;
    return world.Find("Canvas");
}

void AnimationMgr::KillAllTweens() {
    engine::anim::KillAllTweens(false);
    engine::anim::TweenManager::Of(engine::World::Current()).ClearPools();
}

void AnimationMgr::ShowMenu(engine::Node& node, Call call) {
    node.SetLocalScale({0.0f, 0.0f, 0.0f});
    Sequence::Create(node.GetWorld())
        .Append(Tween::Scale(node, 1.1f, 0.2f).SetEase(Ease::Linear))
        .Append(Tween::Scale(node, 1.0f, 0.1f).SetEase(Ease::Linear))
        .AppendCallback(Optional(std::move(call)))
        .SetTarget(node);
}

void AnimationMgr::HideMenu(engine::Node& node, Call call) {
    node.SetLocalScale({1.0f, 1.0f, 1.0f});
    Tween::Scale(node, 0.0f, 0.2f).SetEase(Ease::Linear).OnComplete(Optional(std::move(call)));
}

void AnimationMgr::FlyTarget(engine::Node& node, engine::Vec3 startPos, engine::Vec3 endPos, Call call) {
    node.SetPosition(startPos);
    Tween::Move(node, endPos, 0.6f).OnComplete(Optional(std::move(call)));
}

engine::Vec3 AnimationMgr::AttractControl(engine::Vec3 startPos, engine::Vec3 endPos) {
    const engine::Vec3 between = endPos - startPos;
    const float d = std::sqrt(between.x * between.x + between.y * between.y + between.z * between.z);
    const float theta = NumberMgr::GetAngle({startPos.x, startPos.y}, {endPos.x, endPos.y}) * engine::kDegToRad;
    const int r = NumberMgr::GetPlusMinusRandom(static_cast<int>(d / 2.0f), static_cast<int>(d));
    const engine::Vec3 mid = (startPos + endPos) * 0.5f;
    return {mid.x + static_cast<float>(r) * std::cos(theta), mid.y + static_cast<float>(r) * std::sin(theta), mid.z};
}

std::array<engine::Vec3, 5> AnimationMgr::AttractPath(engine::Vec3 startPos, engine::Vec3 control,
                                                      engine::Vec3 endPos) {
    std::array<engine::Vec3, 5> points{};
    for (size_t i = 0; i < points.size(); ++i) {
        const float t = 0.2f * static_cast<float>(i + 1);
        points[i] = NumberMgr::GetBezierPoint(t, startPos, control, endPos);
    }
    // t = 1.0 in floats must still land on the end point itself.
    points.back() = endPos;
    return points;
}

void AnimationMgr::Attract(engine::Node& node, engine::Vec3 startPos, engine::Vec3 endPos, Call call) {
    node.SetPosition(startPos);
    const auto points = AttractPath(startPos, AttractControl(startPos, endPos), endPos);
    Sequence::Create(node.GetWorld())
        .Append(Tween::Path(node, {points.begin(), points.end()}, kAttractTime, kAttractResolution))
        .AppendCallback(Optional(std::move(call)))
        .SetTarget(node);
}

void AnimationMgr::Rise(engine::Node& node, Call call) {
    Tween::LocalMoveY(node, node.LocalPosition().y + 20.0f, 0.5f)
        .SetEase(Ease::Linear)
        .OnComplete(Optional(std::move(call)));
}

void AnimationMgr::ejectTip(engine::Node& node, Call call) {
    node.SetActive(true);
    engine::anim::KillTweensOf(node);
    node.SetLocalScale({0.0f, 0.0f, 0.0f});
    Tween::Scale(node, 1.0f, 1.0f)
        .SetEase(Ease::OutBack)
        .OnComplete([target = engine::Ref<engine::Node>(&node), call = std::move(call)] {
            if (engine::Node* n = target.TryGet()) n->SetActive(false);
            if (call) call();
        });
}

engine::anim::Sequence AnimationMgr::Pulse(engine::Node& node) {
    auto sequence = Sequence::Create(node.GetWorld());
    sequence.Append(Tween::Scale(node, 1.5f, 0.2f)).Append(Tween::Scale(node, 1.0f, 0.2f));
    return sequence;
}

void AnimationMgr::ToastTip(engine::Node* canvas, const std::string& str) {
    engine::Node* host = FindHost(canvas);
    if (!host) return;
    engine::Node* layer = FindOrCreate(*host, "toastMenu", kToastPath);
    if (!layer) return;
    auto* menu = layer->GetComponent<common_toastMenu>();
    if (!menu) {
        auto& made = layer->AddComponent<common_toastMenu>();
        // A layer from a damaged template shows nothing (logged) rather than
        // throwing into the caller's reply handling; the half-made queue goes
        // so that it cannot fail again on every later frame.
        if (!engine::Guard("toast layer", [&] { made.initMenu(); })) {
            layer->GetWorld().Destroy(made);
            return;
        }
        menu = &made;
    }
    menu->addStr(str);
}

void AnimationMgr::OpenTip(engine::Node* canvas, bool isAlone, bool isJumpScene, const std::string& titleStr,
                           const std::string& str, Call successCall, Call failCall) {
    engine::Node* host = FindHost(canvas);
    if (!host) return;
    engine::Node* alert = FindOrCreate(*host, "Alert", kAlertPath);
    if (!alert) return;
    auto* tip = alert->GetComponent<common_alertTip>();
    if (!tip) tip = &alert->AddComponent<common_alertTip>();
    // An alert from a damaged template stays shut (logged) rather than
    // throwing into the caller's reply handling.
    const bool opened = engine::Guard("alert", [&] {
        tip->openAlertTipMenu(isAlone, isJumpScene, titleStr, str, std::move(successCall), std::move(failCall));
    });
    if (opened) alert->SetAsLastSibling();
}

void AnimationMgr::SettlementAward(engine::Node* canvas, engine::Vec3 healthPos, engine::Vec3 goldPos,
                                   engine::Vec3 diamondsPos, Call call) {
    engine::Node* host = FindHost(canvas);
    if (!host) return;
    engine::Node* popup = FindOrCreate(*host, "Award", kAwardPath);
    if (!popup) {
        // Without its template the popup cannot show; the win screen must
        // still lead on.
        if (call) engine::Guard("reward popup continuation", call);
        return;
    }
    auto* award = popup->GetComponent<common_award>();
    if (!award) award = &popup->AddComponent<common_award>();
    award->openAwardMenu(host, healthPos, goldPos, diamondsPos, std::move(call));
}

void AnimationMgr::flyTargetSprite(engine::Node& parent, engine::Vec3 start, engine::Vec3 target,
                                   std::shared_ptr<const engine::Sprite> sprite, Call call) {
    engine::Node& icon = parent.AddChild("flyIcon");
    icon.SetLocalScale({1.0f, 1.0f, 1.0f});
    engine::ui::RectTransform::Ensure(icon).SetSizeDelta({60.0f, 60.0f});
    auto& image = icon.AddComponent<engine::ui::Image>();
    image.SetSprite(std::move(sprite));
    image.SetRaycastTarget(false);
    icon.SetActive(true);
    Attract(icon, start, target, [node = engine::Ref<engine::Node>(&icon), call = std::move(call)] {
        if (call) call();
        if (engine::Node* flown = node.TryGet()) {
            flown->SetActive(false);
            flown->GetWorld().Destroy(*flown);
        }
    });
}

void AnimationMgr::CanvasShake(engine::Node* canvas, float time, float power, float delayedTime) {
    if (!canvas && engine::World::HasCurrent()) canvas = engine::World::Current().Find("TopCanvas");
    if (!canvas) return;
    engine::anim::KillTweens(kShakeId);
    canvas->SetLocalPosition({0.0f, 0.0f, 0.0f});
    const engine::Ref<engine::Node> target(canvas);
    Sequence::Create(canvas->GetWorld())
        .AppendInterval(delayedTime)
        .Append(Tween::ShakePosition(*canvas, time, power, 10, 90.0f, false, true))
        .AppendCallback([target] {
            if (engine::Node* node = target.TryGet()) node->SetLocalPosition({0.0f, 0.0f, 0.0f});
        })
        .SetId(kShakeId);
}
