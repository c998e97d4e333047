#pragma once
// The panel, toast, alert and icon animations every screen shares. No state
// of its own: the popups it opens live as children of their host ("Alert",
// "toastMenu", "Award") until the host's scene goes. Every callback is
// optional. Positions are world positions.
//
// Host: the canvas node given, else the scene object "TopCanvas", else
// "Canvas"; without one the popup operations do nothing. A popup whose
// template lacks a part it needs is logged and not shown; nothing throws.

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

class AnimationMgr {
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

    // Queues a message on the host's toast layer (one new toast a second).
    static void ToastTip(engine::Node* canvas, const std::string& str);
    // Shows the host's alert: one button (isAlone) or confirm and cancel. A
    // jump-scene alert locks after confirm instead of closing.
    static void OpenTip(engine::Node* canvas, bool isAlone, bool isJumpScene, const std::string& titleStr,
                        const std::string& str, Call successCall, Call failCall);
    // The reward popup on the host: slides in, flies the current level's
    // rewards from the three positions into the totals, then `call`.
    static void SettlementAward(engine::Node* canvas, engine::Vec3 healthPos, engine::Vec3 goldPos,
                                engine::Vec3 diamondsPos, Call call);
    static void flyTargetSprite(engine::Node& parent, engine::Vec3 start, engine::Vec3 target,
                                std::shared_ptr<const engine::Sprite> sprite, Call call);
    // Shakes the canvas (default "TopCanvas") after a delay; a new shake
    // replaces a running one and the canvas always ends at 0.
    static void CanvasShake(engine::Node* canvas, float time, float power, float delayedTime);

    // The host as the popups find it; nullptr when there is none.
    static engine::Node* FindHost(engine::Node* canvas);
    // The five points of an Attract flight through `control` (tests check
    // the bend).
    static std::array<engine::Vec3, 5> AttractPath(engine::Vec3 startPos, engine::Vec3 control, engine::Vec3 endPos);
    static engine::Vec3 AttractControl(engine::Vec3 startPos, engine::Vec3 endPos);
    // Scale 1.5 and back (0.2 s each), as a sequence to append.
    static engine::anim::Sequence Pulse(engine::Node& node);

    static inline const std::string kShakeId = "shake Power!";
    static inline const std::string kAlertPath = "Pub_UI/Alert";
    static inline const std::string kToastPath = "Pub_UI/toastMenu";
    static inline const std::string kAwardPath = "Pub_UI/Pub_top";
};
