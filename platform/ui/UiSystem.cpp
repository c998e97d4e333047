/*
 * Holds plain pointers to registered layout groups and fitters, which it does not own, and hooks
 * RunLayout into two phases of the world's frame. A pass sorts the active ones by tree depth,
 * applies them, marks the roots dirty if the screen changed size, and only then syncs the rects,
 * so anchoring sees the results of the groups.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/Guard.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiWalk.h"

#include <algorithm>

namespace engine::ui {

namespace {

template <typename T>
void AddOnce(std::vector<T*>& list, T* item) {
    // Keeps repeated registration from laying the same item out twice in a pass.
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <typename T>
void RemoveItem(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    // Removing an absent item does nothing. Otherwise the last entry fills the gap, so list order
    // is not kept; RunLayout sorts for itself.
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

// Counts ancestors, so a root has depth 0.
int Depth(const Node& node) {
    int depth = 0;
    for (const Node* n = node.Parent(); n; n = n->Parent()) ++depth;
    return depth;
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(&world) {
    inputSystem_ = world_->AddSystem(Phase::Input, [this] { RunLayout(); });
    renderSystem_ = world_->AddSystem(Phase::PreRender, [this] { RunLayout(); });
}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Of(World& world) { return world.Service<UiSystem>(); }

void UiSystem::Add(LayoutGroup* group) { AddOnce(groups_, group); }
void UiSystem::Remove(LayoutGroup* group) { RemoveItem(groups_, group); }
void UiSystem::Add(ContentSizeFitter* fitter) { AddOnce(fitters_, fitter); }
void UiSystem::Remove(ContentSizeFitter* fitter) { RemoveItem(fitters_, fitter); }

void UiSystem::RunLayout() {
    // Deepest first: a fitted child has its size before its parent places it.
    struct Item {
        int depth;
        ContentSizeFitter* fitter;
        LayoutGroup* group;
    };
    std::vector<Item> items;
    items.reserve(groups_.size() + fitters_.size());
    for (LayoutGroup* g : groups_) {
        if (g->IsActiveAndEnabled()) items.push_back({Depth(g->GetNode()), nullptr, g});
    }
    for (ContentSizeFitter* f : fitters_) {
        if (f->IsActiveAndEnabled()) items.push_back({Depth(f->GetNode()), f, nullptr});
    }
    // Fitters before the group of the same node: the group lays out in the fitted size.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        // A fitter and a group at depth 3 and a group at depth 2 run in exactly that order. Items
        // that tie keep the order in which they were collected.
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.fitter && !b.fitter;
    });
    for (const Item& item : items) {
        if (item.fitter) {
            Guard("content size fitter", [&] { item.fitter->Apply(); });
        } else {
            Guard("layout group", [&] { item.group->SetLayout(); });
        }
    }
    const Screen& screen = world_->GetScreen();
    // lastScreen_ starts at 0 by 0, so the first pass with a real screen size marks every root
    // too.
    if (screen.width != lastScreen_.width || screen.height != lastScreen_.height) {
        lastScreen_ = screen;
        for (Node* root : world_->Roots()) root->MarkLayoutDirty();
    }
    SyncAllRects(*world_);
}

void ForceLayout(World& world) { UiSystem::Of(world).RunLayout(); }

}  // namespace engine::ui
