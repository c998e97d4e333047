#pragma once
// Behaviour attached to a node. The world calls the hooks in this order:
// Awake (when created on an active node, or when its node first becomes
// active), OnEnable, Start (once, before the first update), then Update,
// FixedUpdate and LateUpdate each frame, and OnDisable and OnDestroy at the end.
// A per-frame hook the component's type does not override is never called, so
// components without any stay off the update list.

#include "platform/core/Ref.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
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
    // nullptr until the component is added to a node.
    Node* TryNode() const { return node_; }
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

    // The per-frame hooks this component's type overrides (FrameHook bits).
    unsigned FrameHooks() const { return frameHooks_; }

    // Role bits a subsystem works out once per component and asks for every
    // frame (the UI's kinds), so the per-frame walks need no look-up.
    static constexpr unsigned kRolesUnknown = ~0u;
    unsigned CachedRoles() const { return roles_; }
    void CacheRoles(unsigned roles) const { roles_ = roles; }

private:
    friend class Node;
    friend class World;
    template <typename T, typename... Args>
    friend std::unique_ptr<T> MakeComponent(Args&&... args);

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
    unsigned frameHooks_ = 0;
    mutable unsigned roles_ = kRolesUnknown;
};

enum FrameHook : unsigned { kUpdateHook = 1u, kFixedUpdateHook = 2u, kLateUpdateHook = 4u };

// A hook that T inherits from Component keeps Component's member pointer type;
// an override anywhere between them changes the class in that type.
template <typename T>
constexpr unsigned FrameHooksOf() {
    unsigned hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)(float)>) hooks |= kUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)(float)>) hooks |= kFixedUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)(float)>) hooks |= kLateUpdateHook;
    return hooks;
}

// Every component is made here, so that its per-frame hooks are known.
template <typename T, typename... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    made->frameHooks_ = FrameHooksOf<T>();
    return made;
}

}  // namespace engine
