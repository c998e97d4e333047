#pragma once
// The guided overlay of the tutorial levels: dark everywhere but a hole over
// the cells the player should touch, a tip with a picture and a finger.
// Touches inside the hole reach the board; the overlay takes the rest. The
// template carries this component ("Eliminate/Prefabs/noviceMenu").

#include "match3/Eliminate_NoviceData.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

namespace engine {
class Node;
namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

class eliminate_noviceMenu : public engine::ui::Graphic {
public:
    static constexpr const char* kTemplate = "Eliminate/Prefabs/noviceMenu";
    // Alpha (of 255) of the dark area while a step shows, and while it waits.
    static constexpr int kShownAlpha = 100;
    static constexpr int kHiddenAlpha = 1;
    // The wait after a move before the next step shows.
    static constexpr float kResetTime = 1.5f;
    static constexpr float kResetTimeLevelFour = 2.0f;

    // Levels with a guided overlay.
    static bool IsNoviceLevel(int level);

    Eliminate_NoviceData NoviceData;
    engine::Ref<engine::ui::Text> tipText;
    engine::Ref<engine::ui::Image> blockImage;
    engine::Ref<engine::Node> finger;
    engine::Ref<engine::ui::RectTransform> _target;
    engine::Vec3 _targetmin;
    engine::Vec3 _targetmax;
    bool _canrefresh = true;
    engine::Ref<engine::ui::RectTransform> _cachetrans;
    float nextTime = 0.0f;

    // Finds the parts, loads the level's steps, shows the first and binds the buttons.
    void initNovice();
    // A step was spent or the board refilled: hide the step and show the next after a delay.
    void setResetTime();
    void setShowAndHide(bool isShow);
    void setTarget(engine::ui::RectTransform& target);
    // Hides the overlay for the rest of the level (the win animation, the end
    // of the game): no step and no delay brings it back.
    void endNovice();
    bool isEnded() const { return ended_; }

    void Awake() override;
    void Update(float dt) override;
    bool IsRaycastLocationValid(engine::Vec2 screenPoint) const override;

protected:
    void BuildMesh(engine::ui::Mesh& mesh) override;

private:
    void RefreshHole();
    // The next step; with `onlyAfterExplanation` only when the shown step explains.
    void ShowNextStep(bool onlyAfterExplanation);
    void jumpNext();
    void Skip();
    engine::Node* TipFrame() const;

    bool ended_ = false;
};
