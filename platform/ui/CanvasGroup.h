#pragma once
// Group opacity and hit blocking for a subtree: graphics below multiply their
// alpha by every group above them (up to one that ignores its parents), and
// a group that does not block raycasts or is not interactable removes its
// subtree from taps or from widget interaction.

#include "platform/core/Component.h"

namespace engine {
class Node;
}

namespace engine::ui {

class CanvasGroup final : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // The product of the enabled groups' alphas from `node` upwards.
    static float AlphaOf(const Node& node);
    // False when an enabled group on the way up blocks no raycasts.
    static bool RaycastsAllowed(const Node& node);
    // False when an enabled group on the way up is not interactable.
    static bool InteractionAllowed(const Node& node);

    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine::ui
