/*
 * Plays the states of a controller on a node. A Step first lets the parameters choose a
 * transition, then advances the clip, writes its pose and fires the events it passed. Parameter
 * setters just record values for the next Step, while Play enters a state at once. Enter resets
 * what belongs to a state and raises entries_, by which the event code notices that a handler has
 * switched states. Disabling leaves the AnimationSystem and makes the next enable start from the
 * default state, unless Play is called in between.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/assets/SpriteTarget.h"
#include "platform/core/ColorTarget.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace engine::anim {

namespace {

// Clip times are float sums of frame times: this close counts as reached.
constexpr float kEpsilon = 1e-5f;

// The outcome is stored in the key, found or not, so a missing sprite is searched and warned about
// once instead of in each frame. A name containing "#" or "/" is resolved as a path; a bare name
// is looked for in the loaded atlases.
std::shared_ptr<const Sprite> ResolveSprite(const Keyframe& key) {
    if (!key.looked) {
        key.looked = true;
        auto& library = SpriteLibrary::Get();
        const bool isPath = key.sprite.find_first_of("#/") != std::string::npos;
        key.resolved = isPath ? library.Resolve(key.sprite) : library.FindInLoadedAtlases(key.sprite);
        if (!key.resolved) Log::Warningf("animator: no sprite \"{}\"", key.sprite);
    }
    return key.resolved;
}

// The first component of `node` that implements interface I.
template <typename I>
Ref<Component> FirstWith(Node& node) {
    // The interface is not itself a Component, so the Ref is made from a cast across to one; a
    // node without such a component gives a null Ref.
    return Ref<Component>(dynamic_cast<Component*>(node.GetComponent<I>()));
}

template <typename I>
I* As(const Ref<Component>& component) {
    return dynamic_cast<I*>(component.TryGet());
}

}  // namespace

// ---------------------------------------------------------------- controller

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Parameters and bindings are matched to the controller by index, so they are dropped together
    // with the old one. A null controller leaves state_ at -1, which makes Step do nothing.
    controller_ = std::move(controller);
    parameters_.clear();
    bindings_.clear();
    state_ = -1;
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->Parameters()) {
        ParameterValue v;
        v.number = p.defaultInt;
        // Only a bool takes its flag from the default; a trigger starts unset.
        v.flag = p.type == ParameterType::Bool && p.defaultBool;
        parameters_.push_back(v);
    }
    Enter(controller_->DefaultState());
}

bool Animator::LoadController(std::string_view path) {
    auto controller = AnimatorController::Load(path);
    // On failure the previous controller stays in place and keeps playing.
    if (!controller) return false;
    SetController(std::move(controller));
    return true;
}

// Has no check of its own: callers must know that there is a controller and that state_ is not -1.
const AnimatorState& Animator::State() const { return controller_->States()[static_cast<size_t>(state_)]; }

const std::string& Animator::CurrentState() const {
    static const std::string none;
    return controller_ && state_ >= 0 ? State().name : none;
}

bool Animator::HasState(std::string_view state) const { return controller_ && controller_->FindState(state) >= 0; }

// ---------------------------------------------------------------- playing

void Animator::Play(std::string_view state, float normalizedTime) {
    const int index = controller_ ? controller_->FindState(state) : -1;
    if (index < 0) {
        Log::Warningf("animator on \"{}\" has no state \"{}\"", GetNode().Path(), state);
        return;
    }
    Enter(index);
    // Set after Enter, which puts the time to zero. The argument is a fraction of the clip: 0.5 of
    // a 2 second clip starts at 1 second.
    time_ = std::clamp(normalizedTime, 0.0f, 1.0f) * State().length;
    // Keeps OnEnable from replacing the chosen state with the default one when Play is called on a
    // disabled animator.
    restartOnEnable_ = false;
}

// Starts a state from its beginning, also when it is the current one. fresh_ lets events at the
// starting time fire, and the bindings are cleared because they belong to the tracks of the old
// state.
void Animator::Enter(int state) {
    state_ = state;
    time_ = 0.0f;
    fresh_ = true;
    finished_ = false;
    enteredFrame_ = GetWorld().GetClock().frameCount;
    ++entries_;
    bindings_.assign(State().tracks.size(), Binding{});
}

void Animator::Step(float deltaTime) {
    if (!controller_ || state_ < 0) return;
    EvaluateTransitions();
    // A state entered in this frame advances by zero: its first pose is applied and its starting
    // events fire, but the frame's time, which passed before it began, is not counted.
    const bool enteredThisFrame = enteredFrame_ == GetWorld().GetClock().frameCount;
    Advance(enteredThisFrame ? 0.0f : deltaTime * speed_ * State().speed);
}

void Animator::EvaluateTransitions() {
    // Transitions are tried in the controller's order and the first that fits is taken, at most
    // one per Step. A negative from matches any state.
    for (const AnimatorTransition& t : controller_->Transitions()) {
        if (t.from >= 0 && t.from != state_) continue;
        // Serves clips that ended with nowhere to go: finished_ stays set, so an at-end transition
        // can still be taken later, once its conditions hold.
        if (t.atEnd && !finished_) continue;
        if (!ConditionsHold(t)) continue;
        const bool edge = std::any_of(t.conditions.begin(), t.conditions.end(), [](const TransitionCondition& c) {
            return c.kind == ConditionKind::BecomesTrue || c.kind == ConditionKind::Trigger;
        });
        // A standing condition leads into its state once; only a change
        // (an edge or a trigger) or the end of the clip enters it again.
        if (t.to == state_ && !edge && !t.atEnd) continue;
        ConsumeTriggers(t);
        Enter(t.to);
        break;
    }
    // Cleared whether or not a transition used it, so a rise from false to true is seen by one
    // evaluation and does not linger.
    for (ParameterValue& p : parameters_) p.rose = false;
}

void Animator::Advance(float clipSeconds) {
    // A negative speed yields a negative step, which becomes zero here, so clips do not run
    // backwards.
    float remaining = std::max(0.0f, clipSeconds);
    // Bounded, so that a ring of empty states cannot spin within one frame.
    for (int hops = 0; hops < 32; ++hops) {
        const AnimatorState& state = State();
        const float from = time_;
        const bool inclusive = fresh_;
        // With no time to spend on a state that has already begun, the pose is still written
        // again, so it holds against other changes to the node.
        if (remaining <= 0.0f && !inclusive) {
            ApplyPose(state, time_);
            return;
        }
        // Example for a looping 1 second clip at 0.9 with a step of 0.25: to is 1.15, so 0.15
        // remains, the pose and events run up to 1.0, and the next round starts at 0 and ends at
        // 0.15.
        float to = from + remaining;
        const bool reachedEnd = state.length <= 0.0f || to >= state.length - kEpsilon;
        // What is left for the next loop or state; float dust is none.
        remaining = reachedEnd && to - state.length > kEpsilon ? to - state.length : 0.0f;
        if (reachedEnd) to = state.length;
        time_ = to;
        fresh_ = false;
        ApplyPose(state, to);
        // A handler has entered another state or disabled the animator, so the rest of this step
        // no longer applies and is dropped.
        if (!FireEvents(state, from, to, inclusive)) return;
        if (!reachedEnd) return;
        // The next loop or state begins at this same moment: its time-0
        // events fire in this frame too.
        if (state.loop && state.length > 0.0f) {
            time_ = 0.0f;
            fresh_ = true;
            continue;
        }
        finished_ = true;
        const int next = EndTransition();
        // Without a successor the clip stays on its last pose, with finished_ set.
        if (next < 0) return;
        // The leftover time is carried into the new state by the next round of the loop, so a
        // chain of short clips loses no time.
        Enter(next);
    }
}

// At-end transitions whose conditions hold go before the state's own next, which is the fallback
// and may be negative for none.
int Animator::EndTransition() {
    for (const AnimatorTransition& t : controller_->Transitions()) {
        if (!t.atEnd || (t.from >= 0 && t.from != state_)) continue;
        if (!ConditionsHold(t)) continue;
        ConsumeTriggers(t);
        return t.to;
    }
    return State().next;
}

// All conditions must hold, and an empty list holds. The index is valid because SetController
// makes one value per controller parameter, in the same order.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const TransitionCondition& c : t.conditions) {
        const ParameterValue& p = parameters_[static_cast<size_t>(c.parameter)];
        bool holds = true;
        switch (c.kind) {
            case ConditionKind::IsTrue: holds = p.flag; break;
            case ConditionKind::IsFalse: holds = !p.flag; break;
            // The flag is tested as well, so a bool set to true and back to false between two
            // steps does not count as a rise.
            case ConditionKind::BecomesTrue: holds = p.rose && p.flag; break;
            case ConditionKind::Equals: holds = p.number == c.value; break;
            case ConditionKind::NotEquals: holds = p.number != c.value; break;
            case ConditionKind::Greater: holds = p.number > c.value; break;
            case ConditionKind::Less: holds = p.number < c.value; break;
            case ConditionKind::Trigger: holds = p.flag; break;
        }
        if (!holds) return false;
    }
    return true;
}

// Clears just the triggers of the transition being taken; other triggers stay set until a
// transition uses them or they are reset.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const TransitionCondition& c : t.conditions) {
        if (c.kind == ConditionKind::Trigger) parameters_[static_cast<size_t>(c.parameter)].flag = false;
    }
}

// ---------------------------------------------------------------- pose

void Animator::ApplyPose(const AnimatorState& state, float time) {
    for (size_t i = 0; i < state.tracks.size() && i < bindings_.size(); ++i) {
        ApplyTrack(state.tracks[i], bindings_[i], time);
    }
}

void Animator::ApplyTrack(const AnimationTrack& track, Binding& binding, float time) {
    if (!binding.found) {
        // Set before the search, so a missing child is looked up once per state entry rather than
        // in each frame.
        binding.found = true;
        Node* node = track.path.empty() ? &GetNode() : GetNode().Find(track.path);
        if (!node) {
            // The bindings are cleared on every entry, so warned_ is what keeps a missing path
            // from being logged again each time.
            if (warned_.insert("path:" + track.path).second) {
                Log::Warningf("animator on \"{}\": no child \"{}\"", GetNode().Path(), track.path);
            }
            return;
        }
        binding.self = node == &GetNode();
        if (!binding.self) binding.node = Ref<Node>(node);
        binding.color = FirstWith<ColorTarget>(*node);
        // The cast pointer is kept to spare a dynamic_cast per frame. It does not track the
        // component's lifetime, so test binding.color before using it, as the cases below do; the
        // sprite pair works the same way.
        binding.colorTarget = As<ColorTarget>(binding.color);
        binding.group = Ref<ui::CanvasGroup>(node->GetComponent<ui::CanvasGroup>());
        binding.sprite = FirstWith<SpriteTarget>(*node);
        binding.spriteTarget = As<SpriteTarget>(binding.sprite);
    }
    Node* node = binding.self ? &GetNode() : binding.node.TryGet();
    if (!node) return;

    // The key in force (stepped) or the two keys around `time` (interpolated).
    const auto& keys = track.keys;
    // Finds the first key later than the time, so the keys must be sorted and not empty. Before
    // the first key the first one applies, after the last key the last. With keys 10 at 0 s and 20
    // at 1 s, a time of 0.25 gives 12.5.
    const auto after = keys.size() == 1 ? (time + kEpsilon < keys.front().time ? keys.begin() : keys.end())
                                        : std::upper_bound(keys.begin(), keys.end(), time + kEpsilon,
                                                           [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = after == keys.begin() ? keys.front() : *(after - 1);
    float v[4] = {a.value[0], a.value[1], a.value[2], a.value[3]};
    int count = a.count;
    if (!track.Stepped() && after != keys.begin() && after != keys.end()) {
        const Keyframe& b = *after;
        const float span = b.time - a.time;
        // The tolerance in the key search can pick a key slightly ahead of the time, which would
        // make the fraction negative, hence the clamp. Two keys at the same time go straight to
        // the later one.
        const float f = span > 0.0f ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 1.0f;
        for (int i = 0; i < 4; ++i) v[i] = Lerp(a.value[i], b.value[i], f);
        // The smaller count wins, so z is written only if both keys supply it.
        count = std::min(a.count, b.count);
    }
    switch (track.property) {
        case AnimatedProperty::Position:
        case AnimatedProperty::Scale: {
            const bool position = track.property == AnimatedProperty::Position;
            // Starts from the node's current vector, so that keys with two values leave z
            // untouched.
            Vec3 p = position ? node->LocalPosition() : node->LocalScale();
            p.x = v[0];
            p.y = v[1];
            if (count >= 3) p.z = v[2];
            if (position) {
                node->SetLocalPosition(p);
            } else {
                node->SetLocalScale(p);
            }
            break;
        }
        case AnimatedProperty::Rotation: node->SetLocalRotation(v[0]); break;
        case AnimatedProperty::Alpha:
            // A CanvasGroup takes precedence, and the colour target's own alpha is then left
            // alone.
            if (ui::CanvasGroup* group = binding.group.TryGet()) {
                group->SetAlpha(v[0]);
            } else if (binding.color) {
                binding.colorTarget->SetAlpha(v[0]);
            }
            break;
        case AnimatedProperty::Color:
            if (binding.color) binding.colorTarget->SetColor({v[0], v[1], v[2], v[3]});
            break;
        case AnimatedProperty::Active: {
            const bool active = v[0] > 0.5f;
            // Compared first, since the pose is written each frame and SetActive is wanted just on
            // a change.
            if (node->ActiveSelf() != active) node->SetActive(active);
            break;
        }
        case AnimatedProperty::Sprite:
            if (SpriteTarget* target = binding.sprite ? binding.spriteTarget : nullptr) {
                // Pictures cannot be blended, so the key in force is used. If it does not resolve,
                // the current sprite stays.
                auto sprite = ResolveSprite(a);
                if (sprite && target->GetSprite() != sprite) target->SetSprite(sprite);
            }
            break;
    }
}

// ---------------------------------------------------------------- events

bool Animator::FireEvents(const AnimatorState& state, float from, float to, bool inclusive) {
    // Compares the entry count and not the state, because a handler may enter the same state
    // again, which also restarts the clip.
    const uint64_t entry = entries_;
    for (const AnimationEvent& e : state.events) {
        // The range leaves out its start and includes its end, so an event on a frame boundary
        // fires once: with steps 0 to 0.1 and 0.1 to 0.2, an event at 0.1 fires in the first. A
        // fresh state or loop includes the start as well.
        const bool afterStart = inclusive ? e.time >= from - kEpsilon : e.time > from + kEpsilon;
        if (!afterStart) continue;
        // Stopping here relies on the events being sorted by time.
        if (e.time > to + kEpsilon) break;
        Dispatch(e);
        if (entries_ != entry || !IsActiveAndEnabled()) return false;
    }
    return true;
}

void Animator::Dispatch(const AnimationEvent& event) {
    Node& node = GetNode();
    bool answered = false;
    // Goes by index and asks for the count each round, since a handler may add or remove
    // components on this node.
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(c);
        if (!receiver || c->IsDestroying() || !receiver->AnswersAnimationEvent(event.method)) continue;
        answered = true;
        Guard(fmt::format("animation event {} on \"{}\"", event.method, node.Path()),
              [&] { receiver->ReceiveAnimationEvent(event); });
    }
    if (!answered && warned_.insert("event:" + event.method).second) {
        Log::Warningf("animation event \"{}\" on \"{}\" has no receiver", event.method, node.Path());
    }
}

// ---------------------------------------------------------------- parameters

const Animator::ParameterValue* Animator::Parameter(std::string_view name, ParameterType type) const {
    const int index = controller_ ? controller_->FindParameter(name) : -1;
    // A parameter of another type is treated like a missing one: null is returned, the setters do
    // nothing and the getters give false or 0. The warning comes once per name.
    if (index < 0 || controller_->Parameters()[static_cast<size_t>(index)].type != type) {
        if (warned_.insert("parameter:" + std::string(name)).second) {
            Log::Warningf("animator on \"{}\" has no {} parameter \"{}\"", GetNode().Path(),
                          type == ParameterType::Int ? "int" : type == ParameterType::Bool ? "bool" : "trigger", name);
        }
        return nullptr;
    }
    return &parameters_[static_cast<size_t>(index)];
}

Animator::ParameterValue* Animator::Parameter(std::string_view name, ParameterType type) {
    // The cast is valid because this overload is called on a non-const animator, whose parameters
    // are not const either.
    return const_cast<ParameterValue*>(std::as_const(*this).Parameter(name, type));
}

void Animator::SetBool(std::string_view name, bool value) {
    if (ParameterValue* p = Parameter(name, ParameterType::Bool)) {
        // Setting true again is no rise, so repeated calls do not re-enter a state that waits for
        // BecomesTrue.
        if (value && !p->flag) p->rose = true;
        p->flag = value;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const ParameterValue* p = Parameter(name, ParameterType::Bool);
    return p && p->flag;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (ParameterValue* p = Parameter(name, ParameterType::Int)) p->number = value;
}

int Animator::GetInteger(std::string_view name) const {
    const ParameterValue* p = Parameter(name, ParameterType::Int);
    return p ? p->number : 0;
}

// Stays set across steps until a transition uses it or ResetTrigger clears it.
void Animator::SetTrigger(std::string_view name) {
    if (ParameterValue* p = Parameter(name, ParameterType::Trigger)) p->flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (ParameterValue* p = Parameter(name, ParameterType::Trigger)) p->flag = false;
}

// ---------------------------------------------------------------- lifecycle

void Animator::OnEnable() {
    AnimationSystem::Of(GetWorld()).Add(*this);
    inSystem_ = true;
    // Restarts after a disable, unless Play has chosen a state in the meantime.
    if (restartOnEnable_ && controller_) Enter(controller_->DefaultState());
    restartOnEnable_ = false;
}

void Animator::OnDisable() {
    LeaveSystem();
    restartOnEnable_ = true;
}

void Animator::OnDestroy() { LeaveSystem(); }

void Animator::LeaveSystem() {
    // Both OnDisable and OnDestroy come here, so the second call, or one for an animator that
    // never joined, must do nothing.
    if (!inSystem_) return;
    inSystem_ = false;
    AnimationSystem::Of(GetWorld()).Remove(*this);
}

void Animator::Load(const nlohmann::json& fields) {
    if (auto it = fields.find("controller"); it != fields.end()) {
        // The raw field is kept so that Save can write it back when the controller could not be
        // loaded. A string is a path, an object is a controller described in place.
        controllerField_ = *it;
        if (it->is_string()) {
            LoadController(it->get<std::string>());
        } else if (it->is_object()) {
            std::string error;
            auto controller = AnimatorController::Parse(*it, error);
            if (controller) {
                SetController(std::move(controller));
            } else {
                Log::Errorf("animator on \"{}\": {}", GetNode().Path(), error);
            }
        }
    }
    if (auto it = fields.find("speed"); it != fields.end() && it->is_number()) SetSpeed(it->get<float>());
    if (auto it = fields.find("enabled"); it != fields.end() && it->is_boolean()) SetEnabled(it->get<bool>());
}

void Animator::Save(nlohmann::json& fields) const {
    if (controller_) {
        // A controller loaded from a path is saved as that path, one without a path as its full
        // description.
        fields["controller"] = controller_->Path().empty() ? controller_->Description()
                                                           : nlohmann::json(controller_->Path());
    } else if (!controllerField_.is_null()) {
        fields["controller"] = controllerField_;
    }
    fields["speed"] = speed_;
    if (!Enabled()) fields["enabled"] = false;
}

}  // namespace engine::anim
