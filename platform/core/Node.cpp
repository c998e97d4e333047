/*
 * Keeps the scene tree and derives everything that depends on it: paths, active state, layout
 * marks and world transforms. Only local values are stored, so each world query walks up the
 * parents and follows their changes at once, at a cost that grows with depth. A node with a parent
 * sits in that parent's child list, a root in the world's list. Changes of effective active state
 * are handed to the world, which wakes and enables or disables the whole subtree.
 */
#include "platform/core/Node.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

Node::Node(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Node::~Node() {
    // Children go first (last to first), then this node's components.
    while (!children_.empty()) children_.pop_back();
    while (!components_.empty()) components_.pop_back();
}

void Node::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Errorf("node \"{}\": layer {} is outside 0..{}, kept {}", Path(), layer, kLayerCount - 1, layer_);
        return;
    }
    layer_ = layer;
}

std::string Node::Path() const {
    std::string path = name_;
    for (const Node* n = parent_; n; n = n->parent_) path = n->name_ + "/" + path;
    return path;
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->activeSelf_) return false;
    }
    return true;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Below an inactive ancestor only the flag changes, since the effective state of this subtree
    // stays off; the ancestor's own activation picks the flag up later.
    const bool parentActive = !parent_ || parent_->ActiveInHierarchy();
    activeSelf_ = active;
    if (active) MarkLayoutDirty();  // the layout pass skipped it while hidden
    if (!parentActive || destroying_) return;
    if (active) {
        // Waking comes first, so components that were never awake are woken before they are
        // enabled.
        world_->WakeTree(*this);
        world_->EnableTree(*this);
    } else {
        world_->DisableTree(*this);
    }
}

bool Node::IsPersistent() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    return root->persistent_;
}

Node& Node::Root() {
    Node* root = this;
    while (root->parent_) root = root->parent_;
    return *root;
}

std::vector<Node*> Node::Children() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    return out;
}

Node& Node::AddChild(std::string name) {
    children_.push_back(std::make_unique<Node>(*world_, std::move(name)));
    Node& child = *children_.back();
    // The parent must be set before marking, because MarkLayoutDirty climbs through parent_ to
    // flag the ancestors.
    child.parent_ = this;
    child.MarkLayoutDirty();
    return child;
}

void Node::MarkLayoutDirty() {
    layoutDirty_ = true;
    // Stops at the first ancestor already flagged, relying on the rule that everything above a
    // flagged node is flagged too. Clearing an ancestor's flag while a node below keeps its own
    // would hide later marks from the layout pass.
    for (Node* n = parent_; n && !n->layoutDirtyBelow_; n = n->parent_) n->layoutDirtyBelow_ = true;
}

// Descends one level per segment and takes the first child of that name, without going back to try
// a later sibling of the same name. An empty path, a leading or trailing slash and a double slash
// all produce an empty segment and return nullptr.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    size_t start = 0;
    while (current && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view segment = path.substr(start, slash == std::string_view::npos ? std::string_view::npos
                                                                                      : slash - start);
        if (segment.empty()) return nullptr;
        const Node* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == segment) {
                next = child.get();
                break;
            }
        }
        current = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<Node*>(current);
}

// Depth first, parent before children, in sibling order. Without includeInactive a node switched
// off hides its whole subtree, but ancestors above the starting node are not checked.
Node* Node::FindDeep(std::string_view name, bool includeInactive) {
    if (!includeInactive && !activeSelf_) return nullptr;
    if (name_ == name) return this;
    for (const auto& child : children_) {
        if (Node* found = child->FindDeep(name, includeInactive)) return found;
    }
    return nullptr;
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_) {
        if (n == &ancestor) return true;
    }
    return false;
}

void Node::SetParent(Node* parent, bool keepWorld) {
    if (parent == parent_) return;
    // A node placed under its own descendant would form a cycle cut off from the roots, and the
    // parent walks would never end.
    if (parent == this || (parent && parent->IsChildOf(*this))) {
        Log::Error("SetParent: a node cannot become a child of itself");
        return;
    }
    // Read before Detach, while the old parent chain is still in place; afterwards these would
    // give values for the new place in the tree.
    const Vec3 worldPos = Position();
    const float worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    const bool wasActive = ActiveInHierarchy();

    std::unique_ptr<Node> self = world_->Detach(*this);
    if (parent) {
        parent->children_.push_back(std::move(self));
        parent_ = parent;
    } else {
        parent_ = nullptr;
        world_->AdoptRoot(std::move(self));
    }
    MarkLayoutDirty();
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
        // Dividing by the parent's scale keeps the product the same: world scale 2 under a parent
        // scaled 4 gives local 0.5. An axis where the parent's scale is 0 gets 0, which avoids
        // dividing by zero.
        localScale_ = {parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                       parentScale.z != 0 ? worldScale.z / parentScale.z : 0};
    }
    const bool isActive = ActiveInHierarchy();
    // Components hear about the move only if the effective state flipped; moving between two
    // active parents runs neither enable nor disable.
    if (wasActive != isActive && !destroying_) {
        if (isActive) {
            world_->WakeTree(*this);
            world_->EnableTree(*this);
        } else {
            world_->DisableTree(*this);
        }
    }
}

int Node::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void Node::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    const int from = SiblingIndex();
    if (from < 0) return;
    const int last = static_cast<int>(list.size()) - 1;
    // A negative or too large index means the last place, which is how SetAsLastSibling works with
    // -1.
    const int to = (index < 0 || index > last) ? last : index;
    if (from == to) return;
    std::unique_ptr<Node> self = std::move(list[from]);
    list.erase(list.begin() + from);
    // The index counts after the removal, so the node ends exactly at `to`: moving A to 2 in A B C
    // D leaves B C D, then gives B C A D.
    list.insert(list.begin() + to, std::move(self));
}

Node::Affine Node::LocalMatrix() const {
    const float r = localRotation_ * kDegToRad;
    const float cs = std::cos(r), sn = std::sin(r);
    // Scales, then rotates, then translates. (a, b) is where the local x axis lands and (c, d) the
    // y axis: at 90 degrees with x scale 2, point (1, 0) moves to (0, 2) plus the position.
    return {cs * localScale_.x, sn * localScale_.x, -sn * localScale_.y, cs * localScale_.y, localPosition_.x,
            localPosition_.y};
}

Node::Affine Node::WorldMatrix() const {
    Affine m = LocalMatrix();
    for (const Node* p = parent_; p; p = p->parent_) {
        const Affine q = p->LocalMatrix();
        // Each parent multiplies from the left, so a point passes through the node's own transform
        // first and the root's last.
        m = {q.a * m.a + q.c * m.b, q.b * m.a + q.d * m.b, q.a * m.c + q.c * m.d,
             q.b * m.c + q.d * m.d, q.a * m.tx + q.c * m.ty + q.tx, q.b * m.tx + q.d * m.ty + q.ty};
    }
    return m;
}

Vec3 Node::Position() const {
    float z = localPosition_.z;
    // Depth simply adds up along the parents; their scale and rotation affect only x and y.
    for (const Node* p = parent_; p; p = p->parent_) z += p->localPosition_.z;
    const Vec2 xy = parent_ ? parent_->TransformPoint(localPosition_.xy()) : localPosition_.xy();
    return {xy.x, xy.y, z};
}

void Node::SetPosition(const Vec3& world) {
    float parentZ = 0.0f;
    for (const Node* p = parent_; p; p = p->parent_) parentZ += p->localPosition_.z;
    const Vec2 local = parent_ ? parent_->InverseTransformPoint(world.xy()) : world.xy();
    localPosition_ = {local.x, local.y, world.z - parentZ};
}

float Node::Rotation() const {
    float r = 0.0f;
    // A plain sum of degrees, not wrapped: 350 under a parent at 20 reads 370. Mirroring by
    // negative scale is not taken into account.
    for (const Node* n = this; n; n = n->parent_) r += n->localRotation_;
    return r;
}

void Node::SetRotation(float degrees) { localRotation_ = degrees - (parent_ ? parent_->Rotation() : 0.0f); }

Vec3 Node::LossyScale() const {
    Vec3 s = localScale_;
    for (const Node* p = parent_; p; p = p->parent_) {
        // Multiplies axis by axis and ignores rotation, so under a rotated parent with uneven
        // scale it only approximates what WorldMatrix does.
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    }
    return s;
}

Vec2 Node::TransformPoint(Vec2 local) const {
    const Affine m = WorldMatrix();
    return {m.a * local.x + m.c * local.y + m.tx, m.b * local.x + m.d * local.y + m.ty};
}

Vec2 Node::InverseTransformPoint(Vec2 world) const {
    const Affine m = WorldMatrix();
    const float det = m.a * m.d - m.b * m.c;
    // A scale of 0 on x or y flattens the matrix and leaves no inverse, so the local origin is
    // returned instead of dividing by nearly zero.
    if (std::fabs(det) < 1e-12f) return {0.0f, 0.0f};
    const float x = world.x - m.tx, y = world.y - m.ty;
    // For scale 2 and tx 10, world x 14 gives 4 after the shift, then 2 * 4 / 4 = 2 in local
    // space.
    return {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det};
}

void Node::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.node_ = this;
    // A name already set by AddComponentByName is kept; otherwise it is looked up by the
    // component's dynamic type.
    if (c.typeName_.empty()) c.typeName_ = ComponentRegistry::NameOf(std::type_index(typeid(c)));
    components_.push_back(std::move(component));
    // Comes last, so the world sees a component that already has its node and name and is owned by
    // the list.
    world_->OnAttached(c);
}

Component* Node::AddComponentByName(const std::string& typeName) {
    std::unique_ptr<Component> made = ComponentRegistry::Make(typeName);
    if (!made) return nullptr;
    made->typeName_ = typeName;
    Component* raw = made.get();
    Attach(std::move(made));
    return raw;
}

}  // namespace engine
