/*
 * Turns a JSON description into a controller whose states, transitions and conditions refer to
 * each other by index. The small readers throw BadController on malformed input and Read catches
 * it, so a caller gets either a complete controller or nullptr with an error text. Read works in a
 * fixed order (parameters, states, default state, transitions), because the later sections look up
 * names from the earlier ones. Load puts a cache keyed by path in front of the same reader.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/assets/Resources.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/ui/UiJson.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace engine::anim {

namespace {

using Json = nlohmann::json;

// Thrown while reading; caught by Parse and turned into its error text.
struct BadController {
    std::string message;
};

// Does not return, so the readers can go on after a check as if it had passed.
[[noreturn]] void Fail(std::string message) { throw BadController{std::move(message)}; }

// A missing key and an explicit null both give the fallback; only a value of the wrong type fails.
// The other field readers below follow the same rule.
std::string String(const Json& obj, const char* key, const std::string& fallback = {}) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_string()) Fail(fmt::format("\"{}\" must be a string", key));
    return it->get<std::string>();
}

float Number(const Json& obj, const char* key, float fallback) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_number()) Fail(fmt::format("\"{}\" must be a number", key));
    return it->get<float>();
}

// Saturates a value past the int range (a plain cast of it is undefined).
int WholeNumber(const Json& obj, const char* key, int fallback) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_number()) Fail(fmt::format("\"{}\" must be a number", key));
    return engine::json::SaturatingInt(*it, fmt::format("animator controller \"{}\"", key));
}

bool Flag(const Json& obj, const char* key, bool fallback) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_boolean()) Fail(fmt::format("\"{}\" must be true or false", key));
    return it->get<bool>();
}

// Returns a reference into `obj`, or to a static empty list that outlives the call, so looping
// over the result copies nothing. `obj` must stay alive while the result is used.
const Json& ArrayField(const Json& obj, const char* key) {
    static const Json empty = Json::array();
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return empty;
    if (!it->is_array()) Fail(fmt::format("\"{}\" must be a list", key));
    return *it;
}

// The match is exact, case included. A track without a property fails here too, because the
// fallback text is not in the table.
AnimatedProperty PropertyNamed(const std::string& name) {
    static const std::map<std::string, AnimatedProperty, std::less<>> names{
        {"position", AnimatedProperty::Position}, {"scale", AnimatedProperty::Scale},
        {"rotation", AnimatedProperty::Rotation}, {"alpha", AnimatedProperty::Alpha},
        {"color", AnimatedProperty::Color},       {"active", AnimatedProperty::Active},
        {"sprite", AnimatedProperty::Sprite},
    };
    auto it = names.find(name);
    if (it == names.end()) Fail(fmt::format("unknown property \"{}\"", name));
    return it->second;
}

// Writes into the four floats of Keyframe::value, so maxCount must not exceed 4. The size check
// has to come before the loop to keep the writes inside that array.
void ReadNumbers(const Json& v, Keyframe& key, size_t minCount, size_t maxCount) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        Fail(fmt::format("a key needs a list of {} to {} numbers", minCount, maxCount));
    }
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) Fail("key values must be numbers");
        key.value[i] = v[i].get<float>();
    }
    // Keeps how many numbers were written: [3, 4] gives a count of 2 and leaves value[2] at 0.
    key.count = static_cast<int>(v.size());
}

// The property decides which JSON shape the value may take. Everything but a sprite ends up as
// floats in `value`; rotation, alpha and active keys keep the default count of 1.
Keyframe ReadKey(const Json& entry, AnimatedProperty property) {
    if (!entry.is_array() || entry.size() != 2 || !entry[0].is_number()) {
        Fail("a key is written [time, value]");
    }
    Keyframe key;
    key.time = entry[0].get<float>();
    if (key.time < 0.0f) Fail("key times cannot be negative");
    const Json& v = entry[1];
    switch (property) {
        case AnimatedProperty::Position: ReadNumbers(v, key, 2, 3); break;
        case AnimatedProperty::Scale:
            if (v.is_number()) {
                // A single number scales all axes alike: 2 becomes 2, 2, 2 with a count of 3.
                key.value[0] = key.value[1] = key.value[2] = v.get<float>();
                key.count = 3;
            } else {
                ReadNumbers(v, key, 2, 3);
            }
            break;
        case AnimatedProperty::Rotation:
        case AnimatedProperty::Alpha:
            if (!v.is_number()) Fail("rotation and alpha keys are numbers");
            key.value[0] = v.get<float>();
            break;
        case AnimatedProperty::Color: {
            Color c;
            if (v.is_string()) {
                if (!ui::json::ParseHexColor(v.get<std::string>(), c)) Fail("colour keys are \"#rrggbb[aa]\" or [r, g, b, a]");
            } else {
                // Read into a scratch key first, so its count tells a missing alpha from one
                // written as 0. [1, 0.5, 0] becomes 1, 0.5, 0, 1, which is opaque.
                Keyframe numbers;
                ReadNumbers(v, numbers, 3, 4);
                c = {numbers.value[0], numbers.value[1], numbers.value[2], numbers.count == 4 ? numbers.value[3] : 1.0f};
            }
            key.value[0] = c.r;
            key.value[1] = c.g;
            key.value[2] = c.b;
            key.value[3] = c.a;
            key.count = 4;
            break;
        }
        case AnimatedProperty::Active:
            if (!v.is_boolean()) Fail("active keys are true or false");
            key.value[0] = v.get<bool>() ? 1.0f : 0.0f;
            break;
        case AnimatedProperty::Sprite:
            if (!v.is_string()) Fail("sprite keys name a sprite");
            // Only the reference is stored here; the sprite is not looked up, so a wrong name does
            // not make the controller malformed.
            key.sprite = v.get<std::string>();
            break;
    }
    return key;
}

AnimationTrack ReadTrack(const Json& j) {
    if (!j.is_object()) Fail("a track is an object");
    AnimationTrack track;
    track.path = String(j, "path");
    track.property = PropertyNamed(String(j, "property"));
    // The property must be read before the keys, as it selects their format.
    for (const Json& k : ArrayField(j, "keys")) track.keys.push_back(ReadKey(k, track.property));
    // Read takes keys.back() of each track to find the clip's length, so a track without keys must
    // not get past this point.
    if (track.keys.empty()) Fail("a track needs at least one key");
    // Keys may be written in any order. The sort is stable, so two keys at 0.5 keep their order
    // from the description.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return track;
}

AnimationEvent ReadEvent(const Json& j) {
    if (!j.is_object()) Fail("an event is an object");
    AnimationEvent e;
    e.time = Number(j, "time", 0.0f);
    e.method = String(j, "method");
    if (e.method.empty()) Fail("an event needs a method");
    e.intArgument = WholeNumber(j, "int", 0);
    e.floatArgument = Number(j, "float", 0.0f);
    e.stringArgument = String(j, "string");
    return e;
}

AnimatorParameter ReadParameter(const Json& j) {
    if (!j.is_object()) Fail("a parameter is an object");
    AnimatorParameter p;
    p.name = String(j, "name");
    if (p.name.empty()) Fail("a parameter needs a name");
    const std::string type = String(j, "type", "bool");
    if (type == "bool") {
        p.type = ParameterType::Bool;
        p.defaultBool = Flag(j, "default", false);
    } else if (type == "int") {
        p.type = ParameterType::Int;
        p.defaultInt = WholeNumber(j, "default", 0);
    } else if (type == "trigger") {
        // A trigger has no starting value; a "default" written on one is ignored.
        p.type = ParameterType::Trigger;
    } else {
        Fail(fmt::format("parameter \"{}\" has an unknown type \"{}\"", p.name, type));
    }
    return p;
}

}  // namespace

// Passes no path, so Path() is empty on a controller read this way.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const Json& description, std::string& error) {
    return Read(description, error, {});
}

// `error` is written only on failure. The controller is filled in locally and handed out only once
// every name has been resolved, so a half-read one is never returned.
std::shared_ptr<const AnimatorController> AnimatorController::Read(const Json& description, std::string& error,
                                                                   std::string path) {
    auto controller = std::make_shared<AnimatorController>();
    AnimatorController& c = *controller;
    c.path_ = std::move(path);
    try {
        if (!description.is_object()) Fail("a controller is an object");
        for (const Json& p : ArrayField(description, "parameters")) {
            c.parameters_.push_back(ReadParameter(p));
            // FindParameter returns the first match, so a new parameter must find itself. If "run"
            // sits at index 0 and is added again at index 2, the search gives 0 and the controller
            // is rejected.
            if (c.FindParameter(c.parameters_.back().name) != static_cast<int>(c.parameters_.size()) - 1) {
                Fail(fmt::format("parameter \"{}\" is defined twice", c.parameters_.back().name));
            }
        }

        const Json& states = ArrayField(description, "states");
        // A state may name a next state that comes later in the list, so the names wait here until
        // all states are known. Entry i belongs to state i.
        std::vector<std::string> nextNames;
        for (const Json& s : states) {
            if (!s.is_object()) Fail("a state is an object");
            AnimatorState state;
            state.name = String(s, "name");
            if (state.name.empty()) Fail("a state needs a name");
            // Runs before the state is added, so a hit here is an earlier state of the same name.
            if (c.FindState(state.name) >= 0) Fail(fmt::format("state \"{}\" is defined twice", state.name));
            // The inner try puts the state's name before the message, as in: state "Idle": a track
            // needs at least one key.
            try {
                for (const Json& t : ArrayField(s, "tracks")) state.tracks.push_back(ReadTrack(t));
                for (const Json& e : ArrayField(s, "events")) state.events.push_back(ReadEvent(e));
                // Without a "length" the clip ends at its last key or event: keys up to 0.8 and an
                // event at 1.2 give 1.2. A written length wins even when it is shorter, and a
                // negative one becomes 0.
                float end = 0.0f;
                for (const AnimationTrack& t : state.tracks) end = std::max(end, t.keys.back().time);
                for (const AnimationEvent& e : state.events) end = std::max(end, e.time);
                state.length = std::max(0.0f, Number(s, "length", end));
                state.loop = Flag(s, "loop", false);
                state.speed = std::max(0.0f, Number(s, "speed", 1.0f));
            } catch (const BadController& bad) {
                Fail(fmt::format("state \"{}\": {}", state.name, bad.message));
            }
            // Stable, so events at the same time keep the order in which they were written.
            std::stable_sort(state.events.begin(), state.events.end(),
                             [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
            nextNames.push_back(String(s, "next"));
            c.states_.push_back(std::move(state));
        }
        if (c.states_.empty()) Fail("a controller needs at least one state");
        for (size_t i = 0; i < c.states_.size(); ++i) {
            // A state without a next keeps -1.
            if (nextNames[i].empty()) continue;
            c.states_[i].next = c.FindState(nextNames[i]);
            if (c.states_[i].next < 0) {
                Fail(fmt::format("state \"{}\" goes on to an unknown state \"{}\"", c.states_[i].name, nextNames[i]));
            }
        }

        const std::string defaultName = String(description, "default");
        // Without a "default" the first state is used, which exists because an empty list has just
        // been rejected.
        c.defaultState_ = defaultName.empty() ? 0 : c.FindState(defaultName);
        if (c.defaultState_ < 0) Fail(fmt::format("unknown default state \"{}\"", defaultName));

        for (const Json& t : ArrayField(description, "transitions")) {
            if (!t.is_object()) Fail("a transition is an object");
            AnimatorTransition tr;
            const std::string from = String(t, "from", "any");
            const std::string to = String(t, "to");
            // -1 means both "any state" and "not found", so the check below also looks at the
            // name: "any" passes with -1, while a misspelt state fails.
            tr.from = from == "any" ? -1 : c.FindState(from);
            tr.to = c.FindState(to);
            if ((from != "any" && tr.from < 0) || tr.to < 0) {
                Fail(fmt::format("transition from \"{}\" to \"{}\" names an unknown state", from, to));
            }
            tr.atEnd = Flag(t, "atEnd", false);
            for (const Json& w : ArrayField(t, "when")) {
                if (!w.is_object()) Fail("a condition is an object");
                TransitionCondition cond;
                const std::string name = String(w, "parameter");
                cond.parameter = c.FindParameter(name);
                if (cond.parameter < 0) Fail(fmt::format("condition on an unknown parameter \"{}\"", name));
                // The parameter's type picks which fields of the condition are read, so a
                // condition on a trigger needs no more than the parameter's name.
                const ParameterType type = c.parameters_[static_cast<size_t>(cond.parameter)].type;
                if (type == ParameterType::Trigger) {
                    cond.kind = ConditionKind::Trigger;
                } else if (type == ParameterType::Bool) {
                    // "becomes" takes precedence over "is". With neither written, the condition is
                    // that the parameter is true.
                    if (w.contains("becomes")) {
                        if (!Flag(w, "becomes", true)) Fail("\"becomes\" can only be true");
                        cond.kind = ConditionKind::BecomesTrue;
                    } else {
                        cond.kind = Flag(w, "is", true) ? ConditionKind::IsTrue : ConditionKind::IsFalse;
                    }
                } else {
                    static const std::pair<const char*, ConditionKind> ops[] = {
                        {"equals", ConditionKind::Equals},   {"notEquals", ConditionKind::NotEquals},
                        {"greater", ConditionKind::Greater}, {"less", ConditionKind::Less}};
                    bool found = false;
                    // A condition holds one comparison. Each operator found overwrites the one
                    // before, so the last in table order stays.
                    for (const auto& [op, kind] : ops) {
                        if (!w.contains(op)) continue;
                        cond.kind = kind;
                        cond.value = WholeNumber(w, op, 0);
                        found = true;
                    }
                    if (!found) Fail(fmt::format("condition on \"{}\" needs equals, notEquals, greater or less", name));
                }
                tr.conditions.push_back(cond);
            }
            // With neither conditions nor atEnd, nothing would say when the transition is due.
            // atEnd alone is enough.
            if (tr.conditions.empty() && !tr.atEnd) {
                Fail(fmt::format("transition to \"{}\" needs a condition or atEnd", to));
            }
            c.transitions_.push_back(std::move(tr));
        }
    } catch (const BadController& bad) {
        error = bad.message;
        return nullptr;
    } catch (const Json::exception& e) {
        // Errors thrown by the JSON library take the same route out as our own.
        error = e.what();
        return nullptr;
    }
    // Copied only after a successful read, so Description() matches what was parsed.
    c.description_ = description;
    return controller;
}

// Failures are not cached, so the next call for that path tries the resource again.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view path) {
    // Shared while some animator holds it; read again once none does.
    static std::map<std::string, std::weak_ptr<const AnimatorController>, std::less<>> cache;
    if (auto it = cache.find(path); it != cache.end()) {
        // lock() tests and takes ownership in one step, so the controller cannot expire between
        // the check and the return.
        if (auto live = it->second.lock()) return live;
    }
    auto json = Resources::Get().LoadTemplate(path);
    if (!json) {
        Log::Errorf("animator controller \"{}\" is missing or is not JSON", path);
        return nullptr;
    }
    std::string error;
    auto parsed = Read(*json, error, std::string(path));
    if (!parsed) {
        Log::Errorf("animator controller \"{}\": {}", path, error);
        return nullptr;
    }
    // Also replaces an expired entry for the same path.
    cache[std::string(path)] = parsed;
    return parsed;
}

// Exact match in list order, -1 when absent. The index is the state's identity in transitions and
// `next`, so the list must not be reordered after reading.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Returns the first match; the duplicate check in Read depends on that.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine::anim
