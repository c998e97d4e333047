/*
 * Shows and hides a popup by pairing its node's active flag with the panel animation: opening
 * activates first and then animates, closing animates first and deactivates in the callback.
 */
#include "hall/HallMenu.h"

#include "foundation/AnimationMgr.h"
#include "hall/HallUi.h"
#include "platform/core/Node.h"
#include "platform/ui/TemplateWiring.h"

void HallMenu::Awake() {
    engine::Node& self = GetNode();
    menuBG = self.Find("BG");
    for (const std::string& path : CloseButtons()) {
        if (engine::Node* button = self.Find(path)) engine::ui::OnClick(*button, *this, [this] { CloseMenu(); });
    }
    self.SetActive(false);
}

void HallMenu::OpenMenu() {
    GetNode().SetActive(true);
    if (engine::Node* bg = menuBG.TryGet()) AnimationMgr::ShowMenu(*bg, nullptr);
}

void HallMenu::CloseMenu() {
    // The hide step may run after the node is destroyed, so it holds a Ref. Without a panel it
    // runs directly, and the menu still closes.
    engine::Ref<engine::Node> node(&GetNode());
    auto hide = [node] {
        if (engine::Node* n = node.TryGet()) n->SetActive(false);
    };
    if (engine::Node* bg = menuBG.TryGet()) {
        AnimationMgr::HideMenu(*bg, hide);
    } else {
        hide();
    }
}
