#pragma once
// Behaviour attached to a node. The world calls the hooks in this order:
// Awake (when created on an active node, or when its node first becomes
// active), OnEnable, Start (once, before the first update), then Update,
// FixedUpdate and LateUpdate each frame, and OnDisable and OnDestroy at the end.

#include "platform/core/Ref.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <unordered_map>

namespace engine {

class Node;
class World;
class Routine;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    Node& GetNode() const { return *node_; }
    World& GetWorld() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on a node active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;
    bool IsDestroying() const { return destroying_; }

    // The name the component is registered under (empty when unregistered).
    const std::string& TypeName() const { return typeName_; }

    // Template fields in, authored state out (used by clone). Handlers bound at
    // run time are never part of it.
    virtual void Load(const nlohmann::json& /*fields*/) {}
    virtual void Save(nlohmann::json& /*fields*/) const {}

    // Step-wise routines owned by this component: they stop when it is
    // disabled or destroyed. The routine runs at once up to its first wait.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // Timed call after `seconds` of game time; cancelled with this component.
    void Invoke(float seconds, std::function<void()> call);
    void CancelInvokes();

    // Methods this component answers for engine::SendMessage.
    void AnswerMessage(const std::string& method, std::function<void(const std::string&)> handler);
    bool HasAnswer(const std::string& method) const { return answers_.count(method) != 0; }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void FixedUpdate(float /*step*/) {}
    virtual void LateUpdate(float /*dt*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Application events.
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Per-frame hooks are skipped for components that do not override them.
    virtual bool WantsUpdate() const { return true; }

private:
    friend class Node;
    friend class World;

    Node* node_ = nullptr;  // owner; the node outlives its components
    std::string typeName_;
    std::unordered_map<std::string, std::function<void(const std::string&)>> answers_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    int slot_ = -1;  // index in the world's update list, -1 when not in it
};

}  // namespace engine
