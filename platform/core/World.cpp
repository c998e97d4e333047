/*
 * Runs a tree of nodes and components frame by frame: Frame advances the clock, then runs hooks,
 * systems, timed calls and routines in a set order and leaves destruction and scene changes for
 * the end. A component goes through Wake, Enable and a queued Start, and holds a slot in the
 * update list until it is disabled. Since hooks may change the very lists being walked, loops take
 * a length or a batch first, and removed entries are nulled or marked and swept later. What a
 * component hook throws is caught in CallHook and logged, so the frame goes on.
 */
#include "platform/core/World.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <typeinfo>

namespace engine {
namespace {

// Each world keeps the one it replaced in previous_ and puts it back when destroyed, so worlds
// nest like a stack.
World* g_current = nullptr;

// Fixed steps and timed calls compare with a little slack so that sums of
// float frame times land on the step they were meant for.
constexpr double kSlack = 1e-6;

// Builds the label for error logs, such as "Door.Update"; a component without a type name falls
// back to its typeid name.
std::string HookName(const Component& c, const char* hook) {
    const std::string& name = c.TypeName();
    return (name.empty() ? std::string(typeid(c).name()) : name) + "." + hook;
}

// Template values of the wrong type keep the default instead of failing the
// whole instantiation half-way.
Vec3 ReadVec3(const nlohmann::json& j, Vec3 fallback) {
    // Two elements are enough: [3, 4] with fallback {1, 1, 1} gives {3, 4, 1}. An element that is
    // not a number keeps its own fallback while the others are still read.
    if (!j.is_array() || j.size() < 2) return fallback;
    Vec3 v = fallback;
    if (j[0].is_number()) v.x = j[0].get<float>();
    if (j[1].is_number()) v.y = j[1].get<float>();
    if (j.size() > 2 && j[2].is_number()) v.z = j[2].get<float>();
    return v;
}

template <typename T>
T ReadField(const nlohmann::json& tree, const char* key, T fallback) {
    auto it = tree.find(key);
    if (it == tree.end()) return fallback;
    // Chosen at compile time, because bool and string need different JSON checks. A T other than
    // bool is read as a string.
    if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->get<bool>() : fallback;
    } else {
        return it->is_string() ? it->get<std::string>() : fallback;
    }
}

}  // namespace

// The barrier between component code and the world: after a throw the caller continues as if the
// hook had returned. Callers therefore update their own flags before the call, as Wake and Enable
// do.
template <typename F>
void World::CallHook(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogStepError(HookName(c, hook), e.what());
    } catch (...) {
        LogStepError(HookName(c, hook), "unknown exception");
    }
}

World::World() : previous_(g_current) { g_current = this; }

World::~World() {
    // Tear down the tree first (its hooks may still use services), then the
    // services in reverse order of creation.
    while (!roots_.empty()) {
        // The last root is looked up afresh each round, so roots added by a destroy hook are torn
        // down too.
        Node& last = *roots_.back();
        DestroyNow(last);
    }
    // Routine frames and stored calls go while the services still exist, since their captures may
    // refer to one.
    routines_.clear();
    timedCalls_.clear();
    while (!serviceOrder_.empty()) serviceOrder_.pop_back();
    services_.clear();
    if (g_current == this) g_current = previous_;
}

World& World::Current() {
    // Throws instead of returning null; code that may run without a world has to ask HasCurrent
    // first.
    if (!g_current) throw MissingObject("no engine world exists");
    return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------- frame loop

void World::Frame(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    clock_.unscaledDeltaTime = dt;
    // Scaled time advances by the clipped delta, unscaled time by the full one. A 2 second hitch
    // at scale 0.5 and the default maximum moves time by about 0.167 and unscaledTime by 2.
    const float clipped = std::min(dt, clock_.maximumDeltaTime);
    clock_.deltaTime = clipped * clock_.timeScale;
    clock_.frameCount++;
    clock_.time += clock_.deltaTime;
    clock_.unscaledTime += dt;

    // Components enabled since the last frame get their Start before their first FixedUpdate.
    RunPendingStarts();
    RunFixedSteps();
    input_.BeginFrame();
    RunSystems(Phase::Input);
    DeliverMessages();
    // Fixed steps, input systems and message handlers may have enabled more components; they start
    // here, in time for this frame's Update.
    RunPendingStarts();
    RunUpdates(clock_.deltaTime);
    RunTimedCalls();
    RunSystems(Phase::Tweens);
    RunRoutines();
    RunSystems(Phase::Animation);
    RunLateUpdates(clock_.deltaTime);
    DrainDestroyQueue();
    ApplySceneChange();
    // Closing gaps moves list indices, so it waits until the walks over the behaviours are over.
    Compact();
    RunSystems(Phase::PreRender);
}

void World::AdvanceSeconds(float seconds, float dt) {
    // Counts real time, so the time scale does not change the number of frames. The slack absorbs
    // rounding: 100 frames of 0.01f sum to just under 1, and without it a 101st would run. dt must
    // be positive, or the clock never reaches the end.
    const double end = clock_.unscaledTime + seconds - kSlack;
    while (clock_.unscaledTime < end) Frame(dt);
}

void World::AdvanceFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Frame(dt);
}

World::SystemId World::AddSystem(Phase phase, std::function<void()> run) {
    systems_.push_back({nextSystemId_, phase, std::move(run)});
    return nextSystemId_++;
}

void World::RemoveSystem(SystemId id) {
    for (System& s : systems_) {
        // The entry is emptied, not erased, because a system may remove itself or another while
        // RunSystems walks the list. Compact erases it later.
        if (s.id == id) s.run = nullptr;
    }
}

void World::RunSystems(Phase phase) {
    // A system added during the walk waits for the next run of its phase. The loop uses indices
    // because adding one can reallocate the vector.
    const size_t n = systems_.size();
    for (size_t i = 0; i < n; ++i) {
        if (systems_[i].phase != phase || !systems_[i].run) continue;
        auto run = systems_[i].run;  // the system may add or remove systems
        Guard("engine system", run);
    }
}

void World::RunPendingStarts() {
    // A Start hook may enable further components; they form the next batch and start within this
    // same call.
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        // Cleared for the whole batch before the first hook, so a component that is disabled and
        // enabled again by another's Start can be queued anew.
        for (Component* c : batch) c->startQueued_ = false;
        for (Component* c : batch) {
            // A component that is inactive by now drops out without starting. Its started_ stays
            // false, so the next Enable queues it again.
            if (c->started_ || !c->IsActiveAndEnabled() || c->node_->destroying_) continue;
            c->started_ = true;
            CallHook(*c, "Start", [c] { c->Start(); });
        }
    }
}

void World::RunFixedSteps() {
    const double step = clock_.fixedDeltaTime;
    // With a step of zero or less fixedTime could never catch up and the loop below would not end.
    if (step <= 0.0) return;
    // Runs as many whole steps as fixedTime lags behind time: with a step of 0.02 and a lag of
    // 0.05, two run and 0.01 is carried to the next frame. A short frame may run none.
    while (clock_.fixedTime + step <= clock_.time + kSlack) {
        clock_.fixedTime += step;
        // Makes Time::DeltaTime and Time::Now return fixed values to the hooks and systems of this
        // step. It has to be down again before Update.
        clock_.inFixedStep = true;
        RunBehaviours("FixedUpdate", &Component::FixedUpdate, static_cast<float>(step));
        RunSystems(Phase::FixedStep);
        clock_.inFixedStep = false;
    }
}

// Components enabled during the walk wait for the next frame: the list's
// length is taken first.
void World::RunBehaviours(const char* hook, void (Component::*method)(float), float arg) {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        // A null entry was unregistered earlier, perhaps by a hook in this walk. One not yet
        // started was enabled after the last RunPendingStarts and must get Start before its first
        // update.
        if (!c || !c->started_ || c->destroying_ || c->node_->destroying_) continue;
        CallHook(*c, hook, [c, method, arg] { (c->*method)(arg); });
    }
}

void World::RunUpdates(float dt) { RunBehaviours("Update", &Component::Update, dt); }

void World::RunLateUpdates(float dt) { RunBehaviours("LateUpdate", &Component::LateUpdate, dt); }

// ---------------------------------------------------------------- lifecycle

void World::OnAttached(Component& c) {
    // During a build nothing wakes one by one; the finished tree is woken as a whole, so an Awake
    // can find siblings and children in place.
    if (buildDepth_ > 0 || !c.node_->ActiveInHierarchy()) return;
    Wake(c);
    Enable(c);
}

void World::Wake(Component& c) {
    // Awake runs at most once. The flag is set before the hook, so an Awake that leads back here
    // does not recurse, and one that throws is not retried.
    if (c.awoken_ || c.destroying_) return;
    c.awoken_ = true;
    CallHook(c, "Awake", [&c] { c.Awake(); });
}

void World::Enable(Component& c) {
    // Repeated calls do nothing, and unfit components are turned away here, so EnableTree can pass
    // in whatever it finds.
    if (!c.awoken_ || c.enabledCalled_ || !c.enabled_ || c.destroying_ || c.node_->destroying_) return;
    if (!c.node_->ActiveInHierarchy()) return;
    // Flag, update slot and Start queue are settled before OnEnable, so a hook that disables its
    // own component finds a complete state to undo.
    c.enabledCalled_ = true;
    Register(c);
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back(&c);
    }
    CallHook(c, "OnEnable", [&c] { c.OnEnable(); });
}

void World::Disable(Component& c) {
    // Keeps OnDisable paired with OnEnable: a component that was not enabled gets neither the hook
    // nor the unregistering. A queued Start stays queued, and RunPendingStarts drops it if the
    // component is still inactive.
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    Unregister(c);
    CallHook(c, "OnDisable", [&c] { c.OnDisable(); });
}

void World::Register(Component& c) {
    // Components without per-frame hooks stay off the update list.
    if (c.slot_ >= 0 || !c.WantsUpdate()) return;
    c.slot_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(&c);
}

void World::Unregister(const Component& c) {
    if (c.slot_ < 0) return;
    // RunBehaviours may be walking the list by index, so the entry is nulled in place and Compact
    // closes the gap.
    behaviours_[static_cast<size_t>(c.slot_)] = nullptr;
    const_cast<Component&>(c).slot_ = -1;
    behavioursDirty_ = true;
}

void World::WakeTree(Node& node) {
    if (!node.activeSelf_) return;
    // The size is read again on each pass, because an Awake may add components or children to this
    // node.
    for (size_t i = 0; i < node.components_.size(); ++i) Wake(*node.components_[i]);
    for (size_t i = 0; i < node.children_.size(); ++i) WakeTree(*node.children_[i]);
}

void World::EnableTree(Node& node) {
    if (!node.activeSelf_) return;
    for (size_t i = 0; i < node.components_.size(); ++i) Enable(*node.components_[i]);
    for (size_t i = 0; i < node.children_.size(); ++i) EnableTree(*node.children_[i]);
}

void World::DisableTree(Node& node) {
    // Unlike WakeTree, this does not test the node's own activeSelf_, so it also works once that
    // flag has been cleared.
    for (size_t i = 0; i < node.components_.size(); ++i) {
        Component& c = *node.components_[i];
        // Deactivation ends routines for good; enabling the component again does not resume them.
        StopRoutines(c);
        Disable(c);
    }
    for (size_t i = 0; i < node.children_.size(); ++i) {
        // The subtree of a child that is itself switched off is not in use and needs no disabling.
        if (node.children_[i]->activeSelf_) DisableTree(*node.children_[i]);
    }
}

// ---------------------------------------------------------------- objects

Node& World::CreateRoot(std::string name) {
    // Nodes are held by pointer, so the returned reference stays valid when roots_ grows.
    roots_.push_back(std::make_unique<Node>(*this, std::move(name)));
    return *roots_.back();
}

std::vector<Node*> World::Roots() const {
    std::vector<Node*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

Node* World::Find(std::string_view nameOrPath) const {
    // The part before the first slash must name an active root, and the rest is looked up below
    // it: "UI/Menu/Play" asks root "UI" for "Menu/Play". Roots may share a name, so a miss in one
    // moves on to the next.
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view first = nameOrPath.substr(0, slash);
        const std::string_view rest = nameOrPath.substr(slash + 1);
        for (const auto& root : roots_) {
            if (!root->activeSelf_ || root->name_ != first) continue;
            if (Node* n = root->Find(rest); n && n->ActiveInHierarchy()) return n;
        }
        return nullptr;
    }
    for (const auto& root : roots_) {
        if (Node* n = root->FindDeep(nameOrPath)) return n;
    }
    return nullptr;
}

namespace {

bool PathEndsWith(const Node& node, std::string_view suffix) {
    const std::string path = node.Path();
    if (path.size() < suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    // Matches whole names: suffix "a/b" fits "a/b" and "x/a/b" but not "x/ca/b", where the
    // character before it is not a slash.
    return path.size() == suffix.size() || path[path.size() - suffix.size() - 1] == '/';
}

Node* FindSuffix(Node& node, std::string_view suffix) {
    // An inactive node hides its whole subtree. Otherwise a parent is tested before its children,
    // which makes the topmost match on a branch win.
    if (!node.ActiveSelf()) return nullptr;
    if (PathEndsWith(node, suffix)) return &node;
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        if (Node* found = FindSuffix(*node.Child(i), suffix)) return found;
    }
    return nullptr;
}

}  // namespace

Node* World::FindPath(std::string_view path) const {
    if (path.starts_with("*/")) {
        const std::string_view suffix = path.substr(2);
        for (const auto& root : roots_) {
            if (Node* found = FindSuffix(*root, suffix)) return found;
        }
        return nullptr;
    }
    return Find(path);
}

void World::Destroy(Node& node) {
    if (node.destroying_) return;
    // The subtree is marked at once, so updates and pending Starts skip it for the rest of the
    // frame, while OnDisable and OnDestroy wait for the queue. The mark also keeps a node from
    // being queued twice.
    MarkDestroying(node);
    destroyQueue_.push_back({Ref<Node>(&node), {}});
}

void World::Destroy(Component& component) {
    if (component.destroying_) return;
    component.destroying_ = true;
    destroyQueue_.push_back({{}, Ref<Component>(&component)});
}

void World::MarkDestroying(Node& node) {
    node.destroying_ = true;
    for (auto& child : node.children_) MarkDestroying(*child);
}

void World::MakePersistent(Node& node) {
    // Scene changes look at roots alone, so a child has to become one first. The flag is set after
    // the move because AdoptRoot clears it.
    if (node.parent_) node.SetParent(nullptr, true);
    node.persistent_ = true;
}

std::unique_ptr<Node> World::Detach(Node& node) {
    // Ownership passes to the caller, and dropping the result deletes the node. parent_ is left as
    // it was; null means the node was not in its owner's list.
    auto& list = node.parent_ ? node.parent_->children_ : roots_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &node) {
            std::unique_ptr<Node> owned = std::move(*it);
            list.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void World::AdoptRoot(std::unique_ptr<Node> node) {
    node->persistent_ = false;
    roots_.push_back(std::move(node));
}

void World::DrainDestroyQueue() {
    // Destroy hooks may ask for more destruction: the same pass drains it.
    while (!destroyQueue_.empty()) {
        // Taken off the queue before its hooks run, since those may push new entries.
        PendingDestroy next = std::move(destroyQueue_.front());
        destroyQueue_.pop_front();
        // An entry holds a node or a component. If the object has already gone, for instance with
        // its parent, neither resolves and the entry is skipped.
        if (Node* n = next.node.TryGet()) {
            DestroyNow(*n);
        } else if (Component* c = next.component.TryGet()) {
            DestroyNow(*c);
        }
    }
}

void World::DestroyNow(Component& c) {
    c.destroying_ = true;
    // Everything that could still call into the component is stopped first; then come OnDisable
    // and OnDestroy, and the memory goes last.
    StopRoutines(c);
    CancelInvokes(c);
    Disable(c);
    // A component that never woke has nothing to undo and gets no OnDestroy.
    if (c.awoken_) CallHook(c, "OnDestroy", [&c] { c.OnDestroy(); });
    if (c.startQueued_) {
        // pendingStart_ holds raw pointers, so the entry must go before the component is freed.
        pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), &c), pendingStart_.end());
        c.startQueued_ = false;
    }
    Unregister(c);
    auto& list = c.node_->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            // Moved out before the erase, so the destructor runs when the list no longer contains
            // the component.
            std::unique_ptr<Component> owned = std::move(*it);
            list.erase(it);
            break;
        }
    }
}

void World::DestroyNow(Node& node) {
    // Marked before the first hook, so no component in the subtree can be enabled again during the
    // teardown.
    MarkDestroying(node);
    // Children last to first, each subtree before its parent's own components.
    for (size_t i = node.children_.size(); i-- > 0;) {
        // A hook may have removed siblings, so the index is checked again.
        if (i < node.children_.size()) DestroyNow(*node.children_[i]);
    }
    while (!node.components_.empty()) DestroyNow(*node.components_.front());
    RemoveFromTree(node);
}

void World::RemoveFromTree(Node& node) {
    std::unique_ptr<Node> owned = Detach(node);
    // Dropping it deletes the (by now empty) node.
}

// ---------------------------------------------------------------- templates

Node& World::BuildTree(const nlohmann::json& tree, Node* parent) {
    // A description that is not an object still yields a node called "Node", so callers get a
    // valid reference.
    const std::string name = tree.is_object() ? ReadField(tree, "name", std::string("Node")) : "Node";
    Node& node = parent ? parent->AddChild(name) : CreateRoot(name);
    if (!tree.is_object()) {
        Log::Warningf("node description under \"{}\" is not an object", parent ? parent->Path() : "");
        return node;
    }
    // Written straight to the field: the tree is not awake yet, and Instantiate decides afterwards
    // what to wake.
    node.activeSelf_ = ReadField(tree, "active", true);
    node.tag_ = ReadField(tree, "tag", std::string());
    if (auto it = tree.find("layer"); it != tree.end() && it->is_number_integer()) node.SetLayer(it->get<int>());
    if (auto it = tree.find("position"); it != tree.end()) node.localPosition_ = ReadVec3(*it, {});
    if (auto it = tree.find("scale"); it != tree.end()) node.localScale_ = ReadVec3(*it, {1, 1, 1});
    if (auto it = tree.find("rotation"); it != tree.end() && it->is_number()) node.localRotation_ = it->get<float>();
    if (auto it = tree.find("components"); it != tree.end() && it->is_array()) {
        for (const auto& fields : *it) {
            const std::string type = fields.is_object() ? ReadField(fields, "type", std::string()) : "";
            Component* c = node.AddComponentByName(type);
            if (!c) {
                Log::Warningf("unknown component type \"{}\" on node \"{}\"", type, node.Path());
                // An unknown type costs one component; the rest of the tree is still built.
                continue;
            }
            // Load runs before later components and the children exist, so it must not look for
            // them; that belongs in Awake. If it throws, the component stays with what it had read
            // so far.
            CallHook(*c, "Load", [c, &fields] { c->Load(fields); });
        }
    }
    if (auto it = tree.find("children"); it != tree.end() && it->is_array()) {
        for (const auto& child : *it) BuildTree(child, &node);
    }
    return node;
}

Node& World::Instantiate(const nlohmann::json& tree, Node* parent) {
    // A counter and not a flag, because a Load hook or scene builder may instantiate in turn. The
    // outermost build does the waking.
    ++buildDepth_;
    Node* built = nullptr;
    try {
        built = &BuildTree(tree, parent);
    } catch (...) {
        // Without this a failed build would leave the count raised, and nothing attached later
        // would wake.
        --buildDepth_;
        throw;
    }
    --buildDepth_;
    if (buildDepth_ == 0 && built->ActiveInHierarchy()) {
        // Two passes, so each Awake in the tree has run before the first OnEnable.
        WakeTree(*built);
        EnableTree(*built);
    }
    return *built;
}

nlohmann::json World::Describe(const Node& node) {
    nlohmann::json out;
    out["name"] = node.name_;
    out["active"] = node.activeSelf_;
    if (!node.tag_.empty()) out["tag"] = node.tag_;
    if (node.layer_ != 0) out["layer"] = node.layer_;
    out["position"] = {node.localPosition_.x, node.localPosition_.y, node.localPosition_.z};
    out["scale"] = {node.localScale_.x, node.localScale_.y, node.localScale_.z};
    out["rotation"] = node.localRotation_;
    nlohmann::json components = nlohmann::json::array();
    for (const auto& c : node.components_) {
        // BuildTree creates components by type name, so one without a name could not be restored.
        if (c->typeName_.empty() || c->destroying_) continue;
        nlohmann::json fields = nlohmann::json::object();
        c->Save(fields);
        // Set after Save, so a field of the same name written there cannot change the type.
        fields["type"] = c->typeName_;
        components.push_back(std::move(fields));
    }
    out["components"] = std::move(components);
    nlohmann::json children = nlohmann::json::array();
    for (const auto& child : node.children_) {
        if (!child->destroying_) children.push_back(Describe(*child));
    }
    out["children"] = std::move(children);
    return out;
}

// The copy goes through JSON, so it holds what Save writes and Load reads back. The description is
// complete before building starts, so a node can even be cloned beneath itself.
Node& World::Clone(const Node& source, Node* parent) { return Instantiate(Describe(source), parent); }

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, SceneBuilder build) { scenes_[name] = std::move(build); }

bool World::HasScene(const std::string& name) const { return scenes_.count(name) != 0; }

void World::LoadScene(const std::string& name) {
    // An unknown name leaves an earlier request in place; among valid ones in a frame, the last
    // wins.
    if (!HasScene(name)) {
        Log::Errorf("scene \"{}\" is not registered", name);
        return;
    }
    pendingScene_ = name;
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->name_ = name;
    if (!HasScene(name)) {
        Log::Errorf("scene \"{}\" is not registered", name);
        // Marked done as well as failed, so a routine polling IsDone does not wait forever and
        // must check Failed itself.
        load->failed_ = true;
        load->done_ = true;
        return load;
    }
    pendingLoads_.push_back(load);
    return load;
}

void World::ApplySceneChange() {
    // A background load lands at the end of the frame after it was asked for;
    // a direct load at the end of this one, and it wins when both land.
    std::string target = pendingScene_;
    pendingScene_.clear();
    std::vector<std::shared_ptr<SceneLoad>> landing;
    for (auto it = pendingLoads_.begin(); it != pendingLoads_.end();) {
        if ((*it)->requested_) {
            if (pendingScene_.empty() && target.empty()) target = (*it)->name_;
            landing.push_back(*it);
            it = pendingLoads_.erase(it);
        } else {
            (*it)->requested_ = true;
            ++it;
        }
    }
    // Background loads on their first visit have just been marked and leave target empty, so the
    // scene stays for now.
    if (target.empty()) return;

    for (size_t i = roots_.size(); i-- > 0;) {
        if (i < roots_.size() && !roots_[i]->persistent_) DestroyNow(*roots_[i]);
    }
    // Carries out what the old scene's destroy hooks asked for before the new nodes exist.
    DrainDestroyQueue();

    // Keeps the builder's nodes asleep until the whole scene stands.
    ++buildDepth_;
    // A copy, so a builder that registers its own name again does not replace the function being
    // run.
    auto build = scenes_[target];
    Guard("scene " + target, [&] { build(*this); });
    --buildDepth_;
    activeScene_ = target;
    // The scene's roots are fixed before waking: an Awake that makes its root
    // persistent must not keep that root from being enabled.
    std::vector<Ref<Node>> built;
    for (const auto& root : roots_) {
        // Persistent roots have lived through the change and are not woken again. Refs are stored
        // because an Awake may destroy another root.
        if (!root->persistent_) built.emplace_back(root.get());
    }
    for (const Ref<Node>& root : built) {
        if (Node* n = root.TryGet()) WakeTree(*n);
    }
    for (const Ref<Node>& root : built) {
        if (Node* n = root.TryGet()) EnableTree(*n);
    }
    // Requests that lost to another target are completed too, so their pollers go on; the active
    // scene may then differ from the one they named.
    for (auto& load : landing) load->done_ = true;
}

// ---------------------------------------------------------------- timed calls

World::CallId World::Invoke(Component* owner, float seconds, std::function<void()> call, bool unscaled) {
    // The clock is fixed per call: at time scale 0 scaled calls stand still while unscaled ones
    // still come due.
    const double now = unscaled ? clock_.unscaledTime : clock_.time;
    // The shared handle tells whether the owner is alive. The raw pointer serves for comparison
    // and is followed only after that check.
    TimedCall t{now + seconds, nextCallSeq_++, owner ? owner->Handle() : nullptr, owner, std::move(call), unscaled};
    timedCalls_.push_back(std::move(t));
    return timedCalls_.back().seq;
}

void World::CancelInvoke(CallId id) {
    for (TimedCall& t : timedCalls_) {
        // An emptied call stays in the list until the next RunTimedCalls drops it.
        if (t.seq == id) t.call = nullptr;
    }
}

void World::CancelInvokes(const Component& owner) {
    for (TimedCall& t : timedCalls_) {
        if (t.ownerPtr == &owner) t.call = nullptr;
    }
}

void World::RunTimedCalls() {
    // Calls made while this runs wait for the next frame, even with delay 0.
    const uint64_t limit = nextCallSeq_;
    std::vector<TimedCall> due;
    for (auto it = timedCalls_.begin(); it != timedCalls_.end();) {
        const double now = it->unscaled ? clock_.unscaledTime : clock_.time;
        if (!it->call) {
            it = timedCalls_.erase(it);
        } else if (it->seq < limit && it->due <= now + kSlack) {
            // Due calls leave the list before the first one runs, because a call may invoke
            // another and grow timedCalls_.
            due.push_back(std::move(*it));
            it = timedCalls_.erase(it);
        } else {
            ++it;
        }
    }
    // If one long frame passes both 1.2 and 1.5, the call due at 1.2 runs first even if it was
    // requested later. Equal times keep the order of request.
    std::stable_sort(due.begin(), due.end(), [](const TimedCall& a, const TimedCall& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (TimedCall& t : due) {
        // The order of the tests matters: ownerPtr may be read only once the handle says the owner
        // is alive. Calls without an owner pass.
        if (t.ownerPtr && (!t.owner || !t.owner->alive || t.ownerPtr->destroying_)) continue;
        // Cancelled by an earlier call of this same batch?
        if (!t.call) continue;
        Guard("timed call", t.call);
    }
}

// ---------------------------------------------------------------- routines

void World::StartRoutine(Component& owner, Routine routine) {
    if (owner.destroying_ || !owner.node_->ActiveInHierarchy()) {
        Log::Warningf("routine not started: \"{}\" is inactive", owner.node_->Path());
        return;
    }
    auto running = std::make_unique<RunningRoutine>();
    running->routine = std::move(routine);
    running->owner = owner.Handle();
    running->ownerPtr = &owner;
    // The first step runs at once, up to the first wait. The record lives on the heap, so this
    // reference survives when the step starts another routine and routines_ grows.
    RunningRoutine& r = *running;
    routines_.push_back(std::move(running));
    // While the depth is above zero stopped routines are only marked, since erasing one would
    // destroy a coroutine frame that may be running.
    ++routineDepth_;
    // Starts as false, so a step that does not come back with true ends the routine.
    bool more = false;
    Guard("routine", [&] { more = r.routine.Step(); });
    --routineDepth_;
    if (!more) r.stopped = true;
    if (routineDepth_ == 0) EraseStoppedRoutines();
}

void World::StopRoutines(const Component& owner) {
    bool any = false;
    for (auto& r : routines_) {
        if (r->ownerPtr == &owner && !r->stopped) {
            r->stopped = true;
            any = true;
        }
    }
    // A routine may stop its own owner's routines; the sweep then waits for the outermost step to
    // finish.
    if (any && routineDepth_ == 0) EraseStoppedRoutines();
}

void World::EraseStoppedRoutines() {
    std::erase_if(routines_, [](const std::unique_ptr<RunningRoutine>& r) { return r->stopped; });
}

void World::RunRoutines() {
    // Routines started during the walk have had their first step in StartRoutine and wait for the
    // next frame.
    const size_t n = routines_.size();
    ++routineDepth_;
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RunningRoutine* r = routines_[i].get();
        if (r->stopped) continue;
        if (!r->owner->alive || r->ownerPtr->destroying_) {
            r->stopped = true;
            continue;
        }
        bool more = false;
        Guard("routine", [&] { more = r->routine.Step(); });
        if (!more) r->stopped = true;
    }
    --routineDepth_;
    if (routineDepth_ == 0) EraseStoppedRoutines();
}

// ---------------------------------------------------------------- messages

void World::QueueMessage(std::string objectName, std::string method, std::string text) {
    std::lock_guard lock(messageMutex_);
    messages_.push_back({std::move(objectName), std::move(method), std::move(text)});
}

void World::DeliverMessages() {
    std::vector<QueuedMessage> batch;
    {
        std::lock_guard lock(messageMutex_);
        // Handlers run after the lock is released, so one that queues a message does not deadlock;
        // that message is delivered next frame.
        batch.swap(messages_);
    }
    for (const QueuedMessage& m : batch) {
        // The name is resolved on delivery, so the target may have been created after the message
        // was queued.
        Node* target = Find(m.object);
        bool answered = false;
        if (target) {
            for (size_t i = 0; i < target->components_.size(); ++i) {
                Component& c = *target->components_[i];
                auto it = c.answers_.find(m.method);
                // Each component on the node with a handler for the method gets the message, not
                // just the first.
                if (it == c.answers_.end() || c.destroying_) continue;
                answered = true;
                // Copied, so a handler that rebinds its own method does not destroy itself while
                // running.
                auto handler = it->second;
                CallHook(c, m.method.c_str(), [&] { handler(m.text); });
            }
        }
        if (!answered) Log::Warningf("message {} to \"{}\" has no receiver", m.method, m.object);
    }
}

// ---------------------------------------------------------------- application

void World::SetFocus(bool focused) {
    // The list is complete before the first hook runs, so components added by a hook are not told
    // of this change.
    for (Component* c : FindComponents<Component>()) {
        CallHook(*c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
    }
}

void World::SetPaused(bool paused) {
    for (Component* c : FindComponents<Component>()) {
        CallHook(*c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    }
}

void World::NotifyQuit() {
    if (quitNotified_) return;
    // Set before the hooks, so an OnApplicationQuit that leads back here does not notify twice.
    quitNotified_ = true;
    for (Component* c : FindComponents<Component>()) {
        CallHook(*c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
}

void World::Compact() {
    if (behavioursDirty_) {
        std::erase(behaviours_, nullptr);
        // Slots must follow the new positions, or Unregister would null another component's entry:
        // [A, null, B] becomes [A, B], and B moves from slot 2 to 1.
        for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = static_cast<int>(i);
        behavioursDirty_ = false;
    }
    std::erase_if(systems_, [](const System& s) { return !s.run; });
}

// ---------------------------------------------------------------- free functions

void SendMessage(const std::string& objectName, const std::string& method, const std::string& text) {
    // The handler does not run inside this call but when a Frame reaches DeliverMessages.
    World::Current().QueueMessage(objectName, method, text);
}

Node* Find(std::string_view nameOrPath) { return World::Current().Find(nameOrPath); }
// Goes to the node's own world, which need not be the current one.
void Destroy(Node& node) { node.GetWorld().Destroy(node); }
void Destroy(Component& component) { component.GetWorld().Destroy(component); }

}  // namespace engine
