#pragma once
// Taps, drags and typing by node path, through the same input queue and
// event system a player's finger goes through: a covered node is not
// reached, and handlers run in the Input phase of the next frame.

#include "platform/core/Math.h"
#include "platform/core/World.h"

#include <optional>
#include <string>
#include <string_view>

namespace kesh::test {

class UiDriver {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit UiDriver(engine::World& world) : world_(world) {}

    // Presses and releases at the node's centre, then runs one frame.
    // False when no active node has that path.
    bool Tap(std::string_view path);
    bool Tap(const engine::Node& node);
    // Presses and releases at a screen point, then runs one frame.
    void TapAt(engine::Vec2 screen);

    // Presses at the node's centre, moves by `delta` screen pixels (y down)
    // over `steps` frames, releases and runs a frame. `holdFrames` extra
    // frames pass before the release (a slow drag leaves no flick).
    bool Drag(std::string_view path, engine::Vec2 delta, int steps = 12, int holdFrames = 0);
    void DragAt(engine::Vec2 from, engine::Vec2 delta, int steps = 12, int holdFrames = 0);
    // The same without the release: the finger stays down at the end.
    void DragAndHold(engine::Vec2 from, engine::Vec2 delta, int steps = 12);
    void Release();

    // Focuses the input field at `path`, types `text` and ends the edit.
    // False when there is no active input field there.
    bool Type(std::string_view path, const std::string& text);

    static std::optional<engine::Vec2> ScreenPoint(const engine::Node& node);

private:
    engine::World& world_;
    engine::Vec2 last_;
};

}  // namespace kesh::test
