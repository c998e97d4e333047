/*
 * Drives one toast from pop-up to removal with a single tween sequence. Start sets the position
 * and the tiny scale at once, then queues growing, staying, fading and clean-up with the timings
 * of common_toastMenu. The last step removes the toast, so its creator has nothing to call.
 */
#include "foundation/Toast.h"

#include "foundation/common_toastMenu.h"
#include "platform/anim/Tween.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Quon::Kesh {

void Toast::Start() {
    engine::Node& tip = GetNode();
    engine::Node* copy = tip.Parent();
    const engine::ui::RectTransform* layer = copy ? engine::ui::RectTransform::Of(*copy) : nullptr;
    const float height = layer ? layer->Size().y : 0.0f;
    rtf = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Of(tip));
    if (auto* rect = rtf.TryGet()) {
        // A layer 800 high gives -200; without a parent the height is 0 and so is the offset.
        rect->SetAnchoredPosition({0.0f, -0.25f * height});
    } else {
        tip.SetLocalPosition({0.0f, -0.25f * height, tip.LocalPosition().z});
    }
    tip.SetLocalScale({0.1f, 0.1f, 0.0f});

    using engine::anim::Tween;
    auto sequence = engine::anim::Sequence::Create(GetWorld());
    sequence.Append(Tween::Scale(tip, 1.0f, common_toastMenu::kPopTime).SetEase(engine::anim::Ease::OutElastic))
        .AppendInterval(common_toastMenu::kStayTime);
    if (auto* group = tip.GetComponent<engine::ui::CanvasGroup>()) {
        sequence.Append(
            Tween::Fade(*group, common_toastMenu::kFadeTo, common_toastMenu::kFadeTime).SetEase(engine::anim::Ease::Linear));
    } else {
        // With no CanvasGroup to fade, the same time is waited out, so the removal comes at the
        // same moment.
        sequence.AppendInterval(common_toastMenu::kFadeTime);
    }
    // Either node may be gone by the time this runs, hence the checked references.
    sequence.AppendCallback([view = engine::Ref<engine::Node>(&tip), whole = engine::Ref<engine::Node>(copy)] {
        if (engine::Node* node = view.TryGet()) node->SetActive(false);
        if (engine::Node* node = whole.TryGet()) node->GetWorld().Destroy(*node);
    });
}

}  // namespace Quon::Kesh
