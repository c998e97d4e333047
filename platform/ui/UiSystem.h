#pragma once
// Per-world UI bookkeeping: the live layout groups and fitters, and
// the layout pass (layout groups, then anchoring) that runs before the event
// system reads input and again before rendering.

#include "platform/core/Input.h"

#include <vector>

namespace engine {
class World;
}

namespace engine::ui {

class LayoutGroup;
class ContentSizeFitter;

class UiSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem& Of(World& world);

    void Add(LayoutGroup* group);
    void Remove(LayoutGroup* group);
    void Add(ContentSizeFitter* fitter);
    void Remove(ContentSizeFitter* fitter);

    // Layout groups (deepest first), then anchoring of every rect.
    void RunLayout();

private:
    std::vector<LayoutGroup*> groups_;
    std::vector<ContentSizeFitter*> fitters_;
    World* world_ = nullptr;
    Screen lastScreen_{0, 0};  // a new screen size re-anchors every rect
    int inputSystem_ = 0;
    int renderSystem_ = 0;
};

// Runs the layout pass of `world` now (what a frame would do before input).
void ForceLayout(World& world);

}  // namespace engine::ui
