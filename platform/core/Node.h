#pragma once
// A named scene object: active flag, local transform, ordered children and
// components. The tree owns its children; a node's components live and die
// with it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class World;

class Node : public Object {
public:
    Node(World& world, std::string name);
    ~Node() override;

    World& GetWorld() const { return *world_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // A free label that contact callbacks report ("EmptyBox"); empty by default.
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // Collision layer 0..31: physics decides by layer pairs who meets whom.
    static constexpr int kLayerCount = 32;
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    // Slash path from the root object ("Canvas/hallMenu/BG").
    std::string Path() const;

    // Active state. Deactivating runs OnDisable below this node; activating
    // wakes components that were never awake and runs OnEnable.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    bool IsDestroying() const { return destroying_; }
    bool IsPersistent() const;

    // Hierarchy.
    Node* Parent() const { return parent_; }
    Node& Root();
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    std::vector<Node*> Children() const;
    // New empty child, appended after the existing ones.
    Node& AddChild(std::string name);
    // Child by slash path relative to this node, active or not ("BG/title").
    Node* Find(std::string_view path) const;
    // First node of this subtree (itself included) with that name.
    Node* FindDeep(std::string_view name, bool includeInactive = false);
    bool IsChildOf(const Node& ancestor) const;

    // Moves the node under `parent` (nullptr: a root of the current scene).
    // With keepWorld the world position, rotation and scale stay put.
    void SetParent(Node* parent, bool keepWorld = false);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }

    // Local transform (2D with z kept; rotation in degrees about z).
    // Rect layout bookkeeping: the UI pass re-anchors only the subtrees marked
    // here (a node added, moved or activated, a rect resized), so a still
    // screen costs no walk over its nodes. Marks this node and its ancestors.
    void MarkLayoutDirty();
    bool LayoutDirty() const { return layoutDirty_; }
    bool LayoutDirtyBelow() const { return layoutDirtyBelow_; }
    void ClearLayoutDirty() const { layoutDirty_ = layoutDirtyBelow_ = false; }

    const Vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) { localScale_ = s; }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }

    // World transform, composed through the parents.
    Vec3 Position() const;
    void SetPosition(const Vec3& world);
    float Rotation() const;
    void SetRotation(float degrees);
    Vec3 LossyScale() const;
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    // Affine world matrix [a c tx; b d ty], for code that maps many points.
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

        Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    };
    Affine WorldMatrix() const;

    // Components.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto owned = MakeComponent<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    // Adds a component registered by name; nullptr when the name is unknown.
    Component* AddComponentByName(const std::string& typeName);

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        }
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_) {
            if (T* t = n->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(size_t index) const {
        return index < components_.size() ? components_[index].get() : nullptr;
    }

private:
    friend class World;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
    }
    Affine LocalMatrix() const;

    World* world_;
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    Node* parent_ = nullptr;  // owner of this node, or nullptr for a root
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    float localRotation_ = 0.0f;
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool persistent_ = false;  // roots only
    mutable bool layoutDirty_ = true;  // a new node is anchored once
    mutable bool layoutDirtyBelow_ = false;
};

}  // namespace engine
