#include "foundation/AnimationMgr.h"

#include "foundation/ResMgr.h"
#include "foundation/common_alertTip.h"
#include "foundation/common_award.h"
#include "foundation/common_toastMenu.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"

namespace {

// The popup child `name` of the host, made once from its template.
engine::Node* FindOrCreate(engine::Node& host, const std::string& name, const std::string& templatePath) {
    if (engine::Node* existing = host.Find(name)) return existing;
    ResMgr::Prefab prefab = ResMgr::GetPrefab(templatePath);
    if (!prefab) {
        engine::Log::Errorf("popup template \"{}\" is missing", templatePath);
        return nullptr;
    }
    engine::Node& made = host.GetWorld().Instantiate(*prefab, &host);
    made.SetName(name);
    return &made;
}

}  // namespace

engine::Node* AnimationMgr::FindHost(engine::Node* canvas) {
    if (canvas) return canvas;
    if (!engine::World::HasCurrent()) return nullptr;
    engine::World& world = engine::World::Current();
    if (engine::Node* top = world.Find("TopCanvas")) return top;
    return world.Find("Canvas");
}

void AnimationMgr::ToastTip(engine::Node* canvas, const std::string& str) {
    engine::Node* host = FindHost(canvas);
    if (!host) return;
    engine::Node* layer = FindOrCreate(*host, "toastMenu", kToastPath);
    if (!layer) return;
    auto* menu = layer->GetComponent<common_toastMenu>();
    if (!menu) {
        auto& made = layer->AddComponent<common_toastMenu>();
        // A layer from a damaged template shows nothing (logged) rather than
        // throwing into the caller's reply handling; the half-made queue goes
        // so that it cannot fail again on every later frame.
        if (!engine::Guard("toast layer", [&] { made.initMenu(); })) {
            layer->GetWorld().Destroy(made);
            return;
        }
        menu = &made;
    }
    menu->addStr(str);
}

void AnimationMgr::OpenTip(engine::Node* canvas, bool isAlone, bool isJumpScene, const std::string& titleStr,
                           const std::string& str, Call successCall, Call failCall) {
    engine::Node* host = FindHost(canvas);
    if (!host) return;
    engine::Node* alert = FindOrCreate(*host, "Alert", kAlertPath);
    if (!alert) return;
    auto* tip = alert->GetComponent<common_alertTip>();
    if (!tip) tip = &alert->AddComponent<common_alertTip>();
    // An alert from a damaged template stays shut (logged) rather than
    // throwing into the caller's reply handling.
    const bool opened = engine::Guard("alert", [&] {
        tip->openAlertTipMenu(isAlone, isJumpScene, titleStr, str, std::move(successCall), std::move(failCall));
    });
    if (opened) alert->SetAsLastSibling();
}

void AnimationMgr::SettlementAward(engine::Node* canvas, engine::Vec3 healthPos, engine::Vec3 goldPos,
                                   engine::Vec3 diamondsPos, Call call) {
    engine::Node* host = FindHost(canvas);
    if (!host) return;
    engine::Node* popup = FindOrCreate(*host, "Award", kAwardPath);
    if (!popup) {
        // Without its template the popup cannot show; the win screen must
        // still lead on.
        if (call) engine::Guard("reward popup continuation", call);
        return;
    }
    auto* award = popup->GetComponent<common_award>();
    if (!award) award = &popup->AddComponent<common_award>();
    award->openAwardMenu(host, healthPos, goldPos, diamondsPos, std::move(call));
}

