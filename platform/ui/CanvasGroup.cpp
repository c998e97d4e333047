/*
 * Resolves how the groups on and above a node affect its opacity, hits and interaction. Each query
 * walks from the node towards the root and stops after the first enabled group that ignores its
 * parents. That group's own setting still counts, because it is applied before the walk stops.
 * Results are not cached, so a changed group takes effect at the next query.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Node.h"
#include "platform/ui/ComponentLookup.h"
#include "platform/ui/UiJson.h"

namespace engine::ui {

void CanvasGroup::SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }

float CanvasGroup::AlphaOf(const Node& node) {
    float alpha = 1.0f;
    for (const Node* n = &node; n; n = n->Parent()) {
        const CanvasGroup* group = FindUi<CanvasGroup>(*n);
        // A disabled group is skipped whole: its ignoreParentGroups_ does not stop the walk
        // either.
        if (!group || !group->Enabled()) continue;
        // Half-transparent groups on a node and on its parent give 0.5 * 0.5 = 0.25.
        alpha *= group->alpha_;
        if (group->ignoreParentGroups_) break;
    }
    return alpha;
}

bool CanvasGroup::RaycastsAllowed(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent()) {
        const CanvasGroup* group = FindUi<CanvasGroup>(*n);
        if (!group || !group->Enabled()) continue;
        if (!group->blocksRaycasts_) return false;
        if (group->ignoreParentGroups_) break;
    }
    return true;
}

bool CanvasGroup::InteractionAllowed(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent()) {
        const CanvasGroup* group = FindUi<CanvasGroup>(*n);
        if (!group || !group->Enabled()) continue;
        if (!group->interactable_) return false;
        if (group->ignoreParentGroups_) break;
    }
    return true;
}

void CanvasGroup::Load(const nlohmann::json& fields) {
    // Goes through the setter so that a loaded alpha is clamped too.
    SetAlpha(json::ReadFloat(fields, "alpha", alpha_));
    interactable_ = json::ReadBool(fields, "interactable", interactable_);
    blocksRaycasts_ = json::ReadBool(fields, "blocksRaycasts", blocksRaycasts_);
    ignoreParentGroups_ = json::ReadBool(fields, "ignoreParentGroups", ignoreParentGroups_);
}

void CanvasGroup::Save(nlohmann::json& fields) const {
    fields["alpha"] = alpha_;
    fields["interactable"] = interactable_;
    fields["blocksRaycasts"] = blocksRaycasts_;
    fields["ignoreParentGroups"] = ignoreParentGroups_;
}

}  // namespace engine::ui
