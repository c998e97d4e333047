/*
 * Queued messages are shown one at a time by Update, which counts idleTime down and then has eject
 * dress a pooled view and start its tween sequence. The sequence ends by switching the view off,
 * and that inactive state is what marks it free for FreeView. Call initMenu before the first
 * message is due, because an empty pool has nothing to clone.
 */
#include "foundation/common_toastMenu.h"

#include "platform/anim/Tween.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"

#include <stdexcept>

namespace {

// Frame times summed in floats land a hair off zero; the tweens judge ends
// with the same margin, so the toast's second and the tweens agree.
constexpr float kTimeEpsilon = 1e-5f;

}  // namespace

void common_toastMenu::initMenu() {
    engine::Node* tip = &engine::ui::NeedChild(GetNode(), "toastTip");
    tip->SetActive(false);
    toastList.clear();
    toastList.emplace_back(tip);
    CanvasRect = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Of(GetNode()));
}

void common_toastMenu::addStr(const std::string& str) {
    tipStrList.push_back(str);
    GetNode().SetAsLastSibling();
}

void common_toastMenu::Update(float dt) {
    // The frame that uses up the wait also returns, so with steps of 0.25 four frames count 1.0
    // down and the fifth ejects.
    if (idleTime > kTimeEpsilon) {
        idleTime -= dt;
        return;
    }
    if (tipStrList.empty()) return;
    idleTime = kInterval;
    eject();
}

size_t common_toastMenu::FreeView() {
    for (size_t i = 0; i < toastList.size(); ++i) {
        const engine::Node* view = toastList[i].TryGet();
        if (view && !view->ActiveSelf()) return i;
    }
    // Reached only when no view is free. A toast lasts 0.4 + 1.0 + 0.3 = 1.7 seconds and starts
    // come at least a second apart, so two views normally suffice.
    const engine::Node* first = toastList.empty() ? nullptr : toastList.front().TryGet();
    if (!first) throw std::runtime_error("toast pool has lost its template view");
    engine::Node& copy = GetWorld().Clone(*first, &GetNode());
    toastList.emplace_back(&copy);
    return toastList.size() - 1;
}

void common_toastMenu::eject() {
    const size_t index = FreeView();
    engine::Node& toast = *toastList[index];
    auto* group = toast.GetComponent<engine::ui::CanvasGroup>();

    toast.SetActive(true);
    // The last use of this view faded it to kFadeTo, so full alpha has to be restored.
    if (group) group->SetAlpha(1.0f);
    toast.SetAsLastSibling();
    if (engine::Node* label = toast.Find("Text")) {
        if (auto* text = label->GetComponent<engine::ui::Text>()) text->SetText(tipStrList.front());
    }
    tipStrList.pop_front();

    const engine::ui::RectTransform* layer = CanvasRect.TryGet();
    const float height = layer ? layer->Size().y : 0.0f;
    toast.SetLocalPosition({0.0f, -0.25f * height, 0.0f});
    const engine::Vec3 scale = toast.LocalScale();
    toast.SetLocalScale({0.1f, 0.1f, scale.z});

    const std::string id = TweenId(index);
    // The id belongs to the pool slot, so this stops only this view's older sequence, whose
    // closing callback could otherwise hide the new toast early.
    engine::anim::KillTweens(id);
    auto sequence = engine::anim::Sequence::Create(GetWorld());
    sequence.Append(engine::anim::Tween::Scale(toast, 1.0f, kPopTime).SetEase(engine::anim::Ease::OutElastic))
        .AppendInterval(kStayTime);
    if (group) {
        sequence.Append(engine::anim::Tween::Fade(*group, kFadeTo, kFadeTime).SetEase(engine::anim::Ease::Linear));
    } else {
        // Without a CanvasGroup the toast cannot fade, but it stays as long.
        sequence.AppendInterval(kFadeTime);
    }
    // The weak reference covers a view destroyed before its sequence ends.
    sequence.AppendCallback([view = engine::Ref<engine::Node>(&toast)] {
        if (engine::Node* node = view.TryGet()) node->SetActive(false);
    });
    sequence.SetId(id);
}
