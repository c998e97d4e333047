#pragma once
// The world: scene roots, persistent objects, the frame loop and its phases,
// timed calls, routines, queued messages and per-world services.
//
// Frame order: the fixed steps due (each: FixedUpdate, then the FixedStep
// systems such as physics and its contact events), Input systems, queued
// messages, Update, timed calls, Tween systems, routines, Animation systems,
// LateUpdate, then end-of-frame destruction and scene changes.

#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

enum class Phase { FixedStep, Input, Tweens, Animation, PreRender, Count };

// The state of a background scene load, polled by the routine that asked.
class SceneLoad {
public:
    bool IsDone() const { return done_; }
    bool Failed() const { return failed_; }
    const std::string& SceneName() const { return name_; }

private:
    friend class World;
    std::string name_;
    bool done_ = false;
    bool failed_ = false;
    bool requested_ = false;  // one frame has passed since the request
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that free functions (Time, SendMessage, Find) talk to: the
    // most recently created one that is still alive.
    static World& Current();
    static bool HasCurrent();

    // ---- frame loop
    // Runs one frame of `dt` seconds of real time.
    void Frame(float dt);
    // Runs frames of `dt` until `seconds` of real time have passed.
    void AdvanceSeconds(float seconds, float dt = 1.0f / 60.0f);
    void AdvanceFrames(int frames, float dt = 1.0f / 60.0f);

    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    Input& GetInput() { return input_; }
    Screen& GetScreen() { return screen_; }

    // Systems run by the phases above, in the order they were added.
    using SystemId = int;
    SystemId AddSystem(Phase phase, std::function<void()> run);
    void RemoveSystem(SystemId id);

    // ---- objects
    Node& CreateRoot(std::string name);
    std::vector<Node*> Roots() const;
    // First active node with this name; a path with '/' starts at a root.
    Node* Find(std::string_view nameOrPath) const;
    // As Find, and "*/a/b" names the first active node whose path ends with a/b.
    Node* FindPath(std::string_view path) const;
    template <typename T>
    T* FindComponent() const {
        for (Node* root : Roots()) {
            if (T* t = root->GetComponentInChildren<T>()) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Node* root : Roots()) {
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        }
        return out;
    }

    // Deferred to the end of the frame; destroying a node takes its subtree.
    void Destroy(Node& node);
    void Destroy(Component& component);
    // Keeps a root node (and its subtree) alive across scene changes.
    void MakePersistent(Node& node);

    // Builds a node tree from its JSON description under `parent` (a scene
    // root when nullptr), then wakes it. The root gets the description's name.
    Node& Instantiate(const nlohmann::json& tree, Node* parent);
    // Copies a live node's authored state (no handlers bound at run time).
    Node& Clone(const Node& source, Node* parent);
    static nlohmann::json Describe(const Node& node);

    // ---- scenes
    using SceneBuilder = std::function<void(World&)>;
    void RegisterScene(const std::string& name, SceneBuilder build);
    bool HasScene(const std::string& name) const;
    // Replaces the current scene at the end of this frame.
    void LoadScene(const std::string& name);
    // Replaces it at the end of the next frame; poll the returned load.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    const std::string& ActiveScene() const { return activeScene_; }

    // ---- timed calls
    using CallId = uint64_t;
    CallId Invoke(Component* owner, float seconds, std::function<void()> call, bool unscaled = false);
    void CancelInvoke(CallId id);
    void CancelInvokes(const Component& owner);

    // ---- routines
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    size_t RoutineCount() const { return routines_.size(); }

    // ---- messages from the native side (any thread)
    void QueueMessage(std::string objectName, std::string method, std::string text);

    // ---- application events
    void SetFocus(bool focused);
    void SetPaused(bool paused);
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Tells every component the application ends (once).
    void NotifyQuit();

    // ---- services: one instance of T per world, made on first use and
    // given this world when it takes one.
    template <typename T>
    T& Service() {
        auto key = std::type_index(typeid(T));
        auto it = services_.find(key);
        if (it == services_.end()) {
            std::shared_ptr<T> made;
            if constexpr (std::is_constructible_v<T, World&>) {
                made = std::make_shared<T>(*this);
            } else {
                made = std::make_shared<T>();
            }
            T& ref = *made;
            services_.emplace(key, made);
            serviceOrder_.push_back(made);
            return ref;
        }
        return *static_cast<T*>(it->second.get());
    }
    template <typename T>
    T* FindService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    friend class Node;
    friend class Component;

    struct TimedCall {
        double due;
        uint64_t seq;
        std::shared_ptr<ObjectHandle> owner;  // empty when unowned
        const Component* ownerPtr;
        std::function<void()> call;
        bool unscaled;
    };
    struct RunningRoutine {
        Routine routine;
        std::shared_ptr<ObjectHandle> owner;
        const Component* ownerPtr;
        bool stopped = false;
    };
    struct QueuedMessage {
        std::string object, method, text;
    };
    struct System {
        SystemId id;
        Phase phase;
        std::function<void()> run;
    };

    // Lifecycle plumbing used by Node and Component.
    void OnAttached(Component& c);
    void WakeTree(Node& node);
    void EnableTree(Node& node);
    void DisableTree(Node& node);
    void Wake(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void Register(Component& c);
    void Unregister(const Component& c);
    void MarkDestroying(Node& node);
    std::unique_ptr<Node> Detach(Node& node);
    void AdoptRoot(std::unique_ptr<Node> node);

    void RunPendingStarts();
    void RunFixedSteps();
    void RunSystems(Phase phase);
    void DeliverMessages();
    void RunUpdates(float dt);
    void RunLateUpdates(float dt);
    void RunTimedCalls();
    void RunRoutines();
    void DrainDestroyQueue();
    void DestroyNow(Node& node);
    void DestroyNow(Component& c);
    void RemoveFromTree(Node& node);
    void ApplySceneChange();
    void Compact();
    void EraseStoppedRoutines();
    template <typename F>
    void CallHook(Component& c, const char* hook, F&& f);
    void RunBehaviours(const char* hook, unsigned bit, void (Component::*method)(float), float arg);

    Node& BuildTree(const nlohmann::json& tree, Node* parent);

    Clock clock_;
    Input input_;
    Screen screen_;
    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<Component*> behaviours_;  // enabled components in enable order; nulled when gone
    std::vector<Component*> pendingStart_;
    struct PendingDestroy {
        Ref<Node> node;
        Ref<Component> component;
    };
    std::deque<PendingDestroy> destroyQueue_;
    std::vector<TimedCall> timedCalls_;
    uint64_t nextCallSeq_ = 1;
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    int routineDepth_ = 0;  // > 0 while a routine is being stepped
    std::vector<System> systems_;
    SystemId nextSystemId_ = 1;
    std::mutex messageMutex_;
    std::vector<QueuedMessage> messages_;
    std::map<std::string, SceneBuilder> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    std::vector<std::shared_ptr<SceneLoad>> pendingLoads_;
    int buildDepth_ = 0;  // > 0 while a tree is being built: wake it afterwards
    bool quitRequested_ = false;
    bool quitNotified_ = false;
    bool behavioursDirty_ = false;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::shared_ptr<void>> serviceOrder_;
};

// Free functions on the current world.
void SendMessage(const std::string& objectName, const std::string& method, const std::string& text);
Node* Find(std::string_view nameOrPath);
void Destroy(Node& node);
void Destroy(Component& component);

}  // namespace engine
