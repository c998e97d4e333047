#pragma once
// The hall tutorial overlay shown on a player's first visit: the screen is
// dimmed except for a rectangular hole, a finger points into it, and taps
// reach the lobby only through the hole. It leads from the first island to
// the first level button and then to the level-start dialog's start button.

#include "hall/Hall_NoviceData.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

namespace engine {
class Node;
namespace ui {
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

class hall_novice : public engine::ui::Graphic {
public:
    // Alpha of the dimmed area while a step shows, and while the hole is shut.
    static constexpr int kShownAlpha = 100;
    static constexpr int kHiddenAlpha = 1;
    static constexpr float kHiddenTime = 0.01f;

    Hall_NoviceData NoviceData;
    engine::Ref<engine::ui::Text> tipText;
    engine::Ref<engine::Node> finger;
    engine::Ref<engine::ui::RectTransform> _target;
    engine::Vec3 _targetmin;
    engine::Vec3 _targetmax;
    bool _canrefresh = true;
    engine::Ref<engine::ui::RectTransform> _cachetrans;
    float nextTime = 0.0f;

    void initNovice();
    // The current step's target was tapped: shut the hole for a moment, then
    // show the next step.
    void setResetTime();
    void setShowAndHide(bool isShow);
    void setLevelState(engine::Node& node, engine::ui::Text& text, engine::Node& fingerNode);
    void jumpNext();
    void clearAll();

    void Awake() override;
    void Update(float dt) override;
    bool WantsUpdate() const override { return true; }
    bool IsRaycastLocationValid(engine::Vec2 screenPoint) const override;

protected:
    void BuildMesh(engine::ui::Mesh& mesh) override;

private:
    void RefreshHole();
    void Skip();
    void ShowNextStep();
    void PlaceTip(const engine::ui::Rect& hole);
};
