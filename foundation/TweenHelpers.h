#pragma once
// The panel and icon animations every screen shares, reached as
// AnimationMgr's operations (AnimationMgr.h adds the popups on top). No state
// of its own; every callback is optional. Positions are world positions.
// The popups use these helpers, so nothing here knows a popup.

#include "platform/assets/Sprite.h"
#include "platform/core/Math.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Node;
namespace anim {
class Sequence;
}
}  // namespace engine

class TweenHelpers {
public:
    using Call = std::function<void()>;

    // Every tween stops where it is (no completion) and the pools empty.
    static void KillAllTweens();

    // Scale 0 -> 1.1 (0.2 s) -> 1 (0.1 s), then `call`. Callers activate first.
    static void ShowMenu(engine::Node& node, Call call);
    // Scale 1 -> 0 (0.2 s), then `call` (where callers deactivate).
    static void HideMenu(engine::Node& node, Call call);
    static void FlyTarget(engine::Node& node, engine::Vec3 startPos, engine::Vec3 endPos, Call call);
    // A curved 0.8 s flight: a random bend to one side of the straight line.
    static void Attract(engine::Node& node, engine::Vec3 startPos, engine::Vec3 endPos, Call call);
    static void Rise(engine::Node& node, Call call);
    static void ejectTip(engine::Node& node, Call call);

    static void flyTargetSprite(engine::Node& parent, engine::Vec3 start, engine::Vec3 target,
                                std::shared_ptr<const engine::Sprite> sprite, Call call);
    // Shakes the canvas (default "TopCanvas") after a delay; a new shake
    // replaces a running one and the canvas always ends where it rested
    // (0 for a canvas).
    static void CanvasShake(engine::Node* canvas, float time, float power, float delayedTime);

    // The five points of an Attract flight through `control` (tests check
    // the bend).
    static std::array<engine::Vec3, 5> AttractPath(engine::Vec3 startPos, engine::Vec3 control, engine::Vec3 endPos);
    static engine::Vec3 AttractControl(engine::Vec3 startPos, engine::Vec3 endPos);
    // Scale 1.5 and back (0.2 s each), as a sequence to append.
    static engine::anim::Sequence Pulse(engine::Node& node);

    static inline const std::string kShakeId = "shake Power!";
};
