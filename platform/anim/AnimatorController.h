#pragma once
// An animator controller as authored in JSON beside the templates (format in
// docs/animator-format.md): parameters, states with their clips (keyframed
// node and UI properties plus timed events) and the transitions between
// states. Shared, read-only, by every animator that plays it.

#include "platform/anim/AnimationEvents.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct Sprite;
}

namespace engine::anim {

enum class ParameterType { Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatedProperty { Position, Scale, Rotation, Alpha, Color, Active, Sprite };

struct Keyframe {
    float time = 0.0f;
    float value[4] = {0, 0, 0, 0};  // numbers, vectors, colours; 0 or 1 for active
    int count = 1;                  // how many of `value` the key sets
    std::string sprite;             // sprite reference for sprite keys
    mutable std::shared_ptr<const Sprite> resolved;  // looked up on first use
    mutable bool looked = false;
};

struct AnimationTrack {
    std::string path;  // child path from the animator's node; "" for the node itself
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<Keyframe> keys;  // by time

    // Active and sprite keys hold until the next key; the rest interpolate.
    bool Stepped() const { return property == AnimatedProperty::Active || property == AnimatedProperty::Sprite; }
};

struct AnimatorState {
    std::string name;
    float length = 0.0f;  // seconds of clip time
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // by time
    int next = -1;                       // state entered when a clip that does not loop ends
};

enum class ConditionKind { IsTrue, IsFalse, BecomesTrue, Equals, NotEquals, Greater, Less, Trigger };

struct TransitionCondition {
    int parameter = -1;
    ConditionKind kind = ConditionKind::IsTrue;
    int value = 0;
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = -1;
    bool atEnd = false;  // only once the current clip has played to its end
    std::vector<TransitionCondition> conditions;
};

class AnimatorController {
public:
    // The controller at a resource path (JSON), shared while in use; nullptr
    // (with an error in the log) when it is missing or malformed.
    static std::shared_ptr<const AnimatorController> Load(std::string_view path);
    // Reads a controller description; nullptr with `error` set when it is malformed.
    static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& description, std::string& error);

    const std::string& Path() const { return path_; }
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorState>& States() const { return states_; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
    int DefaultState() const { return defaultState_; }

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    // The description it was read from (what templates save).
    const nlohmann::json& Description() const { return description_; }

private:
    static std::shared_ptr<const AnimatorController> Read(const nlohmann::json& description, std::string& error,
                                                          std::string path);

    std::string path_;
    nlohmann::json description_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;
};

}  // namespace engine::anim
