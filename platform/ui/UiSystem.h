#pragma once
// Per-world UI bookkeeping: the live graphics, layout groups and fitters, and
// the layout pass (layout groups, then anchoring) that runs before the event
// system reads input and again before rendering.

#include <vector>

namespace engine {
class World;
}

namespace engine::ui {

class Graphic;
class LayoutGroup;
class ContentSizeFitter;

class UiSystem {
public:
    UiSystem();
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem& Of(World& world);

    void Add(Graphic* graphic);
    void Remove(Graphic* graphic);
    void Add(LayoutGroup* group);
    void Remove(LayoutGroup* group);
    void Add(ContentSizeFitter* fitter);
    void Remove(ContentSizeFitter* fitter);

    // Enabled graphics on active nodes, in no particular order.
    const std::vector<Graphic*>& Graphics() const { return graphics_; }

    // Layout groups (deepest first), then anchoring of every rect.
    void RunLayout();

private:
    std::vector<Graphic*> graphics_;
    std::vector<LayoutGroup*> groups_;
    std::vector<ContentSizeFitter*> fitters_;
    World* world_ = nullptr;
    int inputSystem_ = 0;
    int renderSystem_ = 0;
};

// Runs the layout pass of `world` now (what a frame would do before input).
void ForceLayout(World& world);

}  // namespace engine::ui
