/*
 * Fills the lobby's top bar from server replies, switches the bottom tabs and runs the countdown
 * to the next heart. Awake binds the widgets first and then the buttons, which need the bottom bar
 * found by initUI. Heart replies end in setHealth, which stores the next heart's time in
 * Hall_DataMgr; setHealthCountDown reads it and calls UpdateHealth when it is reached. That
 * countdown adds one frame's time per call, so it has to be called once a frame. isUpdateHealth
 * keeps heart requests from overlapping.
 */
#include "hall/hall_frameMenu.h"

#include "foundation/Common.h"
#include "foundation/DataMgrScenes.h"
#include "foundation/Get_User_Gold.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/MusicMgr.h"
#include "foundation/Net.h"
#include "foundation/NetMgr.h"
#include "hall/HallUi.h"
#include "hall/Hall_Net.h"
#include "hall/hallMgr.h"
#include "platform/core/Time.h"
#include "platform/services/HttpForm.h"
#include "platform/ui/Button.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

namespace {

constexpr const char* kTabSound = "Hall/Music/Voice/menu_game_check";
constexpr float kIPhone14Drop = 16.0f;

}  // namespace

void hall_frameMenu::Awake() {
    if (!unixNow) unixNow = [] { return Quon::Kesh::Common::UniversalTimeSecond(); };
    initUI();
    initBtn();
}

void hall_frameMenu::initUI() {
    hallMgr = HallUi::HallCanvas().GetComponent<::hallMgr>();
    engine::Node& self = GetNode();
    topFrame = &engine::ui::NeedChild(self, "top");
    bottomFrame = &engine::ui::NeedChild(self, "bottom");
    // The order fixes the indices of topTextList: SetTotals writes 0 to 2 and the countdown writes
    // 3.
    const char* paths[4] = {"status_physicalStrength/Text", "status_gold/Text", "status_diamonds/Text",
                            "status_physicalStrength/time"};
    for (size_t i = 0; i < topTextList.size(); ++i) {
        topTextList[i] = &engine::ui::NeedComponent<engine::ui::Text>(*topFrame, paths[i]);
    }
    if (DataMgrScenes::judgeIPhone14()) {
        // The camera cut-out of that phone family covers the top row.
        for (size_t i = 0; i < 3; ++i) {
            // The countdown text is left out because it shares the hearts' group. Including it
            // would lower that group twice, by 32 instead of 16.
            engine::Node* group = topTextList[i]->GetNode().Parent();
            engine::Vec3 p = group->LocalPosition();
            p.y -= kIPhone14Drop;
            group->SetLocalPosition(p);
        }
    }
}

void hall_frameMenu::initBtn() {
    // The position here is the tab number used by SelectTab and passed to hallMgr's
    // bottomBtnEvent.
    const char* names[3] = {"gameBtn", "shopBtn", "rankBtn"};
    for (int t = 0; t < 3; ++t) {
        engine::Node& node = engine::ui::NeedChild(*bottomFrame, names[t]);
        tabs_[static_cast<size_t>(t)] = &engine::ui::OnClick(node, *this, [this, t] {
            ::hallMgr* hall = hallMgr.TryGet();
            // Leaving before SelectTab keeps the highlighted tab in step with the page while the
            // hall is animating.
            if (hall && hall->isAnimation) return;
            SelectTab(t);
            MusicMgr::PlaySound(kTabSound);
            if (hall) hall->bottomBtnEvent(t);
        });
    }
    // Has to follow the loop, since SelectTab uses all three buttons. This sets the first tab's
    // look without the sound or a call to the hall.
    SelectTab(0);
}

void hall_frameMenu::SelectTab(int tab) {
    // The current tab cannot be pressed again; the other two can.
    for (int t = 0; t < 3; ++t) tabs_[static_cast<size_t>(t)]->SetInteractable(t != tab);
}

void hall_frameMenu::UpdateCoin() {
    engine::Ref<hall_frameMenu> self(this);
    Quon::Kesh::Net::Post("/app/game/check_product", engine::HttpForm{}, [self](const std::string& reply) {
        hall_frameMenu* menu = self.TryGet();
        if (!menu) return;
        const auto totals = NetMgr::CallBack::Read<Hall_Net::Get_User_Gold>(reply);
        if (totals && NetMgr::CallBack::IsNoError(*totals)) menu->setTopData(totals->data);
    });
}

void hall_frameMenu::UpdateHealth() {
    if (isUpdateHealth) return;
    isUpdateHealth = true;
    engine::Ref<hall_frameMenu> self(this);
    Quon::Kesh::Net::Post("/app/user/new_health", engine::HttpForm{}, [self](const std::string& reply) {
        hall_frameMenu* menu = self.TryGet();
        // A refused reply leaves the flag set: no more heart requests this visit.
        if (!menu) return;
        const auto health = NetMgr::CallBack::Read<Hall_Net::Get_User_Health>(reply);
        if (health && NetMgr::CallBack::IsNoError(*health)) menu->setHealth(health->data);
    });
}

void hall_frameMenu::SetHearts(int health) { topTextList[0]->SetText(std::to_string(health) + "/30"); }

void hall_frameMenu::SetTotals(int health, int coin, int diamond) {
    SetHearts(health);
    topTextList[1]->SetText(std::to_string(coin));
    topTextList[2]->SetText(std::to_string(diamond));
}

void hall_frameMenu::setTopData(const Hall_Net::Get_User_Data& data) { SetTotals(data.health, data.coin, data.diamond); }

void hall_frameMenu::setTopData(const Hall_Net::User_Gold_Data& data) { SetTotals(data.health, data.coin, data.diamond); }

void hall_frameMenu::setHealth(const Hall_Net::User_Health_Data& data) {
    SetHearts(data.health);
    Hall_DataMgr::nextHealthTime = data.time_wait;
    // Cleared after the new time is stored, so the next countdown tick works with fresh data and
    // may ask again.
    isUpdateHealth = false;
}

void hall_frameMenu::setRankLevel() {
    SelectTab(2);
    MusicMgr::PlaySound(kTabSound);
    if (::hallMgr* hall = hallMgr.TryGet()) hall->bottomBtnEvent(2);
}

std::string hall_frameMenu::CountdownText(int64_t secondsLeft) {
    // A time already past shows as 00:00 instead of negative numbers; 125 seconds gives 02:05.
    if (secondsLeft < 0) secondsLeft = 0;
    return fmt::format("{:02}:{:02}", secondsLeft / 60, secondsLeft % 60);
}

void hall_frameMenu::setHealthCountDown() {
    nextTime += engine::Time::DeltaTime();
    if (nextTime <= kTick) return;
    // The remainder beyond the tick is dropped. This does not make the countdown drift, because
    // the time left is computed from the clock and not from the ticks.
    nextTime = 0.0f;

    engine::ui::Text& countdown = *topTextList[3];
    // Zero means that no next heart is due: the text is blank and no request is made.
    if (Hall_DataMgr::nextHealthTime == 0) {
        countdown.SetText("");
        return;
    }
    // Both times are Unix seconds, so the difference needs no time zone.
    const int64_t left = static_cast<int64_t>(Hall_DataMgr::nextHealthTime) - unixNow();
    // With 5 seconds left it shows 00:05 and stops here. At 0 it shows 00:00 and goes on to the
    // request; below 0 the text stays as it was.
    if (left >= 0) {
        countdown.SetText(CountdownText(left));
        if (left != 0) return;
    }
    // Checked before the retry time is stamped, so ticks during a pending request do not push the
    // next retry back.
    if (isUpdateHealth) return;
    if (left < 0) {
        // Already past: a server answering a stale time is asked only now
        // and then. The due second itself always asks.
        const double now = engine::Time::UnscaledNow();
        // After an overdue request at 10.0, ticks before 13.0 are turned away. The very low
        // starting value lets the first one through.
        if (now - lastOverdueRequest_ < kOverdueRetry) return;
        lastOverdueRequest_ = now;
    }
    UpdateHealth();
}
