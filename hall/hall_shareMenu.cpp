/*
 * Shares a link through WeChat and turns a successful result into a reward. Awake subscribes to
 * the share event and requests the share contents, whose reply stores the link and prepares the
 * icon and amount on the hidden reward panel. Share arms isWechatShare, WXShareCallBack disarms
 * it, and a success is reported by ShareSuccess, whose error-free reply shows the panel. Its
 * confirm button runs rewardFly, which refreshes the hearts and closes both menus.
 */
#include "hall/hall_shareMenu.h"

#include "account/Events.h"
#include "foundation/AnimationMgr.h"
#include "foundation/Debug.h"
#include "foundation/Net.h"
#include "foundation/NetMgr.h"
#include "hall/HallUi.h"
#include "hall/hallMgr.h"
#include "platform/services/Settings.h"
#include "platform/ui/TemplateWiring.h"

using Quon::Kesh::WeChatModule;

std::string hall_shareMenu::FallbackUrl() {
    // The configured address wins; the one built from the base URL is the default.
    return engine::Settings::String("/share/landing_url", Quon::Kesh::Net::Public::GetBaseUrl() + "/app/app/share");
}

void hall_shareMenu::Awake() {
    hallMgr = HallUi::HallCanvas().GetComponent<::hallMgr>();
    HallMenu::Awake();
    initButton();
    initReward();
    Quon::Kesh::Events::WXSDK::WXShareCallBackEvent.On(this, &hall_shareMenu::WXShareCallBack);
    // Requested after initReward, because the reply switches the icons which that call looks up.
    GetShareLink();
}

void hall_shareMenu::OnDestroy() {
    // Matches the On in Awake; without it the event would still call a destroyed menu.
    Quon::Kesh::Events::WXSDK::WXShareCallBackEvent.Off(this, &hall_shareMenu::WXShareCallBack);
}

void hall_shareMenu::initButton() {
    engine::ui::OnClick(engine::ui::NeedChild(GetNode(), "BG/Button_fenxiang"), *this, [this] { Share(); });
}

void hall_shareMenu::initReward() {
    engine::Node& reward = HallUi::Instantiate("Pub_Hall/shareRewardMenu", GetNode());
    rewardMenu = &reward;
    engine::Node& bg = engine::ui::NeedChild(reward, "BG");
    rewardBG = &bg;
    engine::ui::OnClick(engine::ui::NeedChild(bg, "confirmrewardBtn"), *this, [this] { rewardFly(); });
    for (size_t k = 0; k < showIconList.size(); ++k) {
        // The nodes count from one and the array from zero, so reward type 0 shows "showIcon1" and
        // type 2 shows "showIcon3".
        showIconList[k] = &engine::ui::NeedChild(bg, "showLayout/showIcon" + std::to_string(k + 1));
    }
    reward.SetActive(false);
}

void hall_shareMenu::openShareMenu() { OpenMenu(); }

void hall_shareMenu::GetShareLink() {
    engine::Ref<hall_shareMenu> self(this);
    Quon::Kesh::Net::Post("/app/app/get_share_contents", engine::HttpForm{}, [self](const std::string& reply) {
        hall_shareMenu* menu = self.TryGet();
        if (!menu) return;
        const auto link = NetMgr::CallBack::Read<Hall_Net::Get_Share_Link>(reply);
        if (!link || !NetMgr::CallBack::IsNoError(*link)) return;
        menu->wechatShare = {link->data.wechat};
        menu->openReward(link->data.wechat.reward);
    });
}

// The reward type picks the icon: one outside the three shows none.
void hall_shareMenu::openReward(const Hall_Net::Wechat_Share_Reward& reward) {
    // All icons go off first, so a second reply of another type does not leave two showing.
    for (auto& icon : showIconList) {
        if (engine::Node* n = icon.TryGet()) n->SetActive(false);
    }
    // Tested while still signed: cast to size_t, a type of -1 would become a huge index.
    if (reward.type < 0 || reward.type >= static_cast<int>(showIconList.size())) return;
    engine::Node* icon = showIconList[static_cast<size_t>(reward.type)].TryGet();
    if (!icon) return;
    icon->SetActive(true);
    HallUi::SetText(engine::ui::NeedChild(*icon, "numText"), std::to_string(reward.value));
}

void hall_shareMenu::Share() {
    if (!WeChatModule::IsInstallWx()) {
        AnimationMgr::ToastTip(nullptr, "未识别到微信应用程序，请配合微信使用");
        return;
    }
    // Armed before WeChat is called, because a result that finds the flag down is ignored. The
    // install check comes earlier, so a refused share leaves nothing armed.
    isWechatShare = true;
    if (wechatShare.empty()) {
        WeChatModule::ShareUrlWx(FallbackUrl(), kFallbackTitle, kFallbackSummary, WeChatModule::ShareType::Friend);
        return;
    }
    const Hall_Net::Wechat_Share_Link& link = wechatShare.front();
    WeChatModule::ShareUrlWx(link.share_url, link.title, link.summary, WeChatModule::ShareType::Friend);
}

// Any result ends this menu's share: a failed one must not leave it armed
// for a share another menu starts later.
void hall_shareMenu::WXShareCallBack(const WeChatModule::wxCallbackStruct& res) {
    Quon::Kesh::Debug::Log("share result " + res.FuncName + " " + (res.result ? "true" : "false") + " " + res.msg);
    if (!isWechatShare) return;
    // Cleared before the success is reported, so a repeated callback does not post it twice.
    isWechatShare = false;
    if (res.result) ShareSuccess();
}

void hall_shareMenu::ShareSuccess() {
    engine::Ref<hall_shareMenu> self(this);
    Quon::Kesh::Net::Post("/app/game/share_success", engine::HttpForm{}, [self](const std::string& reply) {
        hall_shareMenu* menu = self.TryGet();
        if (!menu) return;
        const auto result = NetMgr::CallBack::Read<Hall_Net::Fail_And_Success>(reply);
        if (!result || !NetMgr::CallBack::IsNoError(*result)) return;
        engine::Node* reward = menu->rewardMenu.TryGet();
        engine::Node* bg = menu->rewardBG.TryGet();
        if (!reward || !bg) return;
        reward->SetActive(true);
        AnimationMgr::ShowMenu(*bg, nullptr);
    });
}

void hall_shareMenu::rewardFly() {
    // Further taps are ignored until closed has run and lowered the flag.
    if (isAnimation) return;
    isAnimation = true;
    GetNode().SetActive(true);
    if (::hallMgr* hall = hallMgr.TryGet()) hall->UpdateHealth();
    engine::Ref<hall_shareMenu> self(this);
    auto closed = [self] {
        hall_shareMenu* menu = self.TryGet();
        if (!menu) return;
        if (engine::Node* reward = menu->rewardMenu.TryGet()) reward->SetActive(false);
        menu->GetNode().SetActive(false);
        menu->isAnimation = false;
    };
    if (engine::Node* bg = rewardBG.TryGet()) {
        AnimationMgr::HideMenu(*bg, closed);
    } else {
        // With no background to animate, the closing steps run at once; otherwise isAnimation
        // would stay set and block later taps.
        closed();
    }
}
