#pragma once
// Shared pieces of the physics tests: a world stepped one fixed step per
// frame on the virtual clock, bodies built from template JSON, and a
// component that writes down every contact callback it receives.

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Contact2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace kesh::test {

namespace physics = engine::physics;
using engine::Node;
using engine::Vec2;
using Json = nlohmann::json;

struct ContactNote {
    std::string kind;   // "CollisionEnter", "TriggerStay", ...
    std::string other;  // the other node's name
    std::string tag;
    Vec2 velocity;
    Vec2 relativeVelocity;
};

class ContactLog : public engine::Component, public physics::ContactReceiver2D {
public:
    std::vector<ContactNote> notes;
    // Runs after the note is taken.
    std::function<void(const std::string& kind, const physics::Contact2D&)> then;

    void OnCollisionEnter2D(const physics::Contact2D& c) override { Note("CollisionEnter", c); }
    void OnCollisionExit2D(const physics::Contact2D& c) override { Note("CollisionExit", c); }
    void OnTriggerEnter2D(const physics::Contact2D& c) override { Note("TriggerEnter", c); }
    void OnTriggerStay2D(const physics::Contact2D& c) override { Note("TriggerStay", c); }
    void OnTriggerExit2D(const physics::Contact2D& c) override { Note("TriggerExit", c); }
    bool WantsUpdate() const override { return false; }

    // "Kind:other/tag" lines, runs of the same line written once.
    std::vector<std::string> Story() const {
        std::vector<std::string> out;
        for (const ContactNote& n : notes) {
            std::string line = n.kind + ":" + n.other + (n.tag.empty() ? "" : "/" + n.tag);
            if (out.empty() || out.back() != line) out.push_back(line);
        }
        return out;
    }
    int Count(const std::string& kind) const {
        int count = 0;
        for (const ContactNote& n : notes) count += n.kind == kind;
        return count;
    }
    const ContactNote* Last(const std::string& kind) const {
        for (auto it = notes.rbegin(); it != notes.rend(); ++it) {
            if (it->kind == kind) return &*it;
        }
        return nullptr;
    }

private:
    void Note(const std::string& kind, const physics::Contact2D& c) {
        notes.push_back({kind, c.name, c.tag, c.velocity, c.relativeVelocity});
        if (then) then(kind, c);
    }
};

// Component fields of a body.
inline Json Rigidbody(const std::string& bodyType, Vec2 velocity = {}, float gravityScale = 0.0f) {
    return {{"type", "Rigidbody2D"},
            {"bodyType", bodyType},
            {"velocity", {velocity.x, velocity.y}},
            {"gravityScale", gravityScale}};
}
inline Json Box(Vec2 size, bool trigger = false) {
    return {{"type", "BoxCollider2D"}, {"size", {size.x, size.y}}, {"isTrigger", trigger}};
}
inline Json Circle(float radius, bool trigger = false) {
    return {{"type", "CircleCollider2D"}, {"radius", radius}, {"isTrigger", trigger}};
}
// Full bounce, no friction, bouncing at any approach speed.
inline Json Bouncy(Json collider) {
    collider["bounciness"] = 1.0;
    collider["friction"] = 0.0;
    collider["restitutionThreshold"] = 0.0;
    return collider;
}

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    engine::World& W() { return hw.World(); }
    physics::PhysicsWorld2D& Physics() { return physics::PhysicsWorld2D::Of(W()); }

    // Frames of exactly one fixed step each.
    void Steps(int n) { W().AdvanceFrames(n, kStep); }

    Node& Make(const std::string& name, Vec2 position, std::vector<Json> components, const std::string& tag = "",
               Node* parent = nullptr) {
        Json tree = {{"name", name}, {"position", {position.x, position.y, 0}}, {"components", components}};
        if (!tag.empty()) tree["tag"] = tag;
        return W().Instantiate(tree, parent);
    }
    ContactLog& Log(Node& node) { return node.AddComponent<ContactLog>(); }

    // Four static walls of thickness 1 around an inner box of `inner` size
    // centred on the origin.
    void Walls(Vec2 inner, bool bouncy = true) {
        const float hx = inner.x / 2, hy = inner.y / 2;
        const auto wall = [&](const char* name, Vec2 pos, Vec2 size) {
            Make(name, pos, {bouncy ? Bouncy(Box(size)) : Box(size)});
        };
        wall("Wall-Left", {-hx - 0.5f, 0}, {1, inner.y + 2});
        wall("Wall-Right", {hx + 0.5f, 0}, {1, inner.y + 2});
        wall("Wall-Bottom", {0, -hy - 0.5f}, {inner.x + 2, 1});
        wall("Wall-Top", {0, hy + 0.5f}, {inner.x + 2, 1});
    }

    HeadlessWorld hw;
};

}  // namespace kesh::test
