#pragma once
// Plays an animator controller on its node (registered "Animator"). One state
// plays at a time; its clip sets the keyframed properties of the node and its
// children each frame and fires the clip's events, which call named methods
// on this node's components (AnimationEventReceiver). Colour, alpha and
// sprite tracks reach UI images and world sprite renderers alike. Runs in the Animation
// phase on the scaled frame clock.
//
// - A state entered during a frame (Play, a transition) shows its first pose
//   and fires its time-0 events in that frame's animation step and moves on
//   from the next frame, so an event at 0.5 s fires 0.5 s after the Play.
// - Speed 0 freezes the clip; disabling the animator keeps the pose. When the
//   animator is enabled again (or its node shown again) it restarts in the
//   default state, unless a state was played while it was off.
// - Parameters keep their values across enable and disable.
//
// Template fields: {"type": "Animator", "controller": "Path/To/Controller"
// (or the controller itself, inline), "speed": 1, "enabled": true}.

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ColorTarget;
class Node;
class SpriteTarget;
namespace ui {
class CanvasGroup;
}  // namespace ui
}  // namespace engine

namespace engine::anim {

class Animator : public Component {
public:
    // Resets the parameters and enters the default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    bool LoadController(std::string_view path);
    const AnimatorController* Controller() const { return controller_.get(); }

    // Starts a state from a point of its clip (0..1 of its length). An
    // unknown name is logged and changes nothing.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    bool HasState(std::string_view state) const;
    // "" before a controller is set.
    const std::string& CurrentState() const;
    bool IsPlaying(std::string_view state) const { return CurrentState() == state; }
    // Seconds of clip time into the current state (within the current loop).
    float StateTime() const { return time_; }
    // A clip that does not loop has played to its end.
    bool IsStateFinished() const { return finished_; }

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed < 0.0f ? 0.0f : speed; }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // One animation step (the animation system calls it).
    void Step(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

private:
    struct ParameterValue {
        int number = 0;
        bool flag = false;
        bool rose = false;  // went from false to true since the last transition check
    };
    struct Binding {
        Ref<Node> node;         // unset for the animator's own node, which lives as long as it does
        Ref<Component> color;   // the first ColorTarget: a UI graphic or a world renderer
        Ref<ui::CanvasGroup> group;
        Ref<Component> sprite;  // the first SpriteTarget: an image or a sprite renderer
        // The interfaces of `color` and `sprite`, cast once; used only while their Ref is alive.
        ColorTarget* colorTarget = nullptr;
        SpriteTarget* spriteTarget = nullptr;
        bool found = false;
        bool self = false;
    };

    const AnimatorState& State() const;
    void Enter(int state);
    void EvaluateTransitions();
    // Where a clip that has just ended goes: an end transition, its next state, or -1.
    int EndTransition();
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void Advance(float clipSeconds);
    void ApplyPose(const AnimatorState& state, float time);
    void ApplyTrack(const AnimationTrack& track, Binding& binding, float time);
    // False when an event changed the state or switched the animator off.
    bool FireEvents(const AnimatorState& state, float from, float to, bool inclusive);
    void Dispatch(const AnimationEvent& event);
    ParameterValue* Parameter(std::string_view name, ParameterType type);
    const ParameterValue* Parameter(std::string_view name, ParameterType type) const;
    void LeaveSystem();

    std::shared_ptr<const AnimatorController> controller_;
    nlohmann::json controllerField_;  // as the template gave it
    std::vector<ParameterValue> parameters_;
    std::vector<Binding> bindings_;  // per track of the current state
    int state_ = -1;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    bool fresh_ = false;     // events at the current time have not fired yet
    bool finished_ = false;
    bool restartOnEnable_ = false;
    bool inSystem_ = false;
    int64_t enteredFrame_ = -1;
    uint64_t entries_ = 0;  // counts state entries, so an event can tell it was superseded
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine::anim
