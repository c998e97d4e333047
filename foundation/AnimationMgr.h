#pragma once
// The popups every screen shares (toast, alert, reward popup) beside the
// tween helpers it inherits (TweenHelpers.h). The popups it opens live as
// children of their host ("Alert", "toastMenu", "Award") until the host's
// scene goes. Every callback is optional. Positions are world positions.
//
// Host: the canvas node given, else the scene object "TopCanvas", else
// "Canvas"; without one the popup operations do nothing. A popup whose
// template lacks a part it needs is logged and not shown; nothing throws.

#include "foundation/TweenHelpers.h"

#include <string>

class AnimationMgr : public TweenHelpers {
public:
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

    // The host as the popups find it; nullptr when there is none.
    static engine::Node* FindHost(engine::Node* canvas);

    static inline const std::string kAlertPath = "Pub_UI/Alert";
    static inline const std::string kToastPath = "Pub_UI/toastMenu";
    static inline const std::string kAwardPath = "Pub_UI/Pub_top";
};
